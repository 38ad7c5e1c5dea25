// What the report tests share: a process with a thread, and report definitions written
// into its Rapor and DRapor files the way the definition forms write them.
#pragma once

#include "dictionary/Field.h"
#include "dictionary/Layouts.h"
#include "runtime/Thread.h"
#include "support/ProcessFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace korvelan::reports {

// A column line as a test writes it.
struct Line {
    // Tests fill this struct with positional braces, such as {1, "Kvl:KorvelanKodu", 'S', 10,
    // "Kod"}, so the order of the members is part of its use. A new member belongs at the end,
    // with a default.
    std::int16_t siraNo = 1;
    std::string fieldKod{};
    // The tests use 'S' with a text field, 'D' with an amount, and 'F' with an empty fieldKod and
    // a formula in formul.
    char ntlk = 'D';
    // Width of the column in characters; keep the picture in frml in step with it, as with 12 and
    // @n12.2.
    std::int16_t uzunluk = 10;
    std::string ad1{};
    std::string ad2{};
    std::string frml = "@n10.2";
    char yaz = 'E';
    // 'E' gives the column a sum in the closing total, 'H' leaves its place there without one.
    char topla = 'E';
    // Can refer to another column by its number: $02*2 is twice the value of column 2.
    std::string formul{};
    // A condition on the asset record; where it is false the column's value is cleared, but the
    // row is still printed.
    std::string filtre{};
    std::string sonYilYaz = "H";
};

// Writes a report definition in two parts, one header in Rapor and its column lines in DRapor,
// which belong together through the same family and number.
class DefinitionFixture : public ::testing::Test {
protected:
    DefinitionFixture() : thread(fx.process) {}

    // The heading goes into both AD and RAPORTEXT. The default width of 0 is stored as it is;
    // nothing here derives it from the column lines.
    void addHeader(const std::string& family, std::int16_t number, const std::string& heading,
                   const std::string& filter1 = "", const std::string& filter2 = "",
                   const std::string& filter3 = "", std::int16_t width = 0) {
        namespace rap = dictionary::rap;
        ASSERT_TRUE(thread.relation(dictionary::FileId::Rapor).open());
        store::RecordFile& f = thread.file(dictionary::FileId::Rapor);
        f.clear();
        char* r = f.buffer();
        dictionary::setText(r, rap::RAPKOD, family);
        dictionary::setShort(r, rap::RAPNO, number);
        dictionary::setText(r, rap::AD, heading);
        dictionary::setText(r, rap::RAPORTEXT, heading);
        dictionary::setShort(r, rap::UZUNLUK, width);
        dictionary::setText(r, rap::FILTRE1, filter1);
        dictionary::setText(r, rap::FILTRE2, filter2);
        dictionary::setText(r, rap::FILTRE3, filter3);
        ASSERT_EQ(f.add(), 0);
        thread.relation(dictionary::FileId::Rapor).close();
    }

    void addLine(const std::string& family, std::int16_t number, const Line& l) {
        namespace drp = dictionary::drp;
        ASSERT_TRUE(thread.relation(dictionary::FileId::DRapor).open());
        store::RecordFile& f = thread.file(dictionary::FileId::DRapor);
        f.clear();
        char* r = f.buffer();
        dictionary::setText(r, drp::RAPKOD, family);
        // The number is stored as text here but as a short in the header, so report 2 is "2" in
        // this file.
        dictionary::setText(r, drp::RAPNO, std::to_string(number));
        dictionary::setShort(r, drp::SIRANO, l.siraNo);
        dictionary::setText(r, drp::FIELDKOD, l.fieldKod);
        dictionary::setText(r, drp::NTLK, std::string(1, l.ntlk));
        dictionary::setShort(r, drp::UZUNLUK, l.uzunluk);
        // AD has two elements, counted from 1.
        dictionary::setText(r, drp::AD, l.ad1, 1);
        dictionary::setText(r, drp::AD, l.ad2, 2);
        dictionary::setText(r, drp::FRML, l.frml);
        dictionary::setText(r, drp::YAZ, std::string(1, l.yaz));
        dictionary::setText(r, drp::TOPLA, std::string(1, l.topla));
        dictionary::setText(r, drp::FORMUL, l.formul);
        dictionary::setText(r, drp::FILTRE, l.filtre);
        dictionary::setText(r, drp::SONYILYAZ, l.sonYilYaz);
        ASSERT_EQ(f.add(), 0);
        thread.relation(dictionary::FileId::DRapor).close();
    }

    // Declared before thread, since members are built in this order and thread needs the process.
    testing::ProcessFixture fx;
    runtime::Thread thread;
};

} // namespace korvelan::reports
