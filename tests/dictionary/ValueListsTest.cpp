// The fields whose value must come from a list of letters: which values pass, which are
// refused, which list a record fails first, and the refusal message they produce.
#include "dictionary/ValueLists.h"
#include "dictionary/Field.h"
#include "dictionary/Messages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvelan::dictionary {
namespace {

// These tests check the table behind valueLists() and the check firstFailingValueList() makes with
// it on a raw record buffer. Records start blank, are made to pass by writing a listed letter into
// each listed field, and then have one field spoiled, so a refusal can be traced to that field. A
// null result means that no list refused the record; otherwise the returned list supplies the
// field name and list text for the refusal message.
std::vector<char> blankRecord(FileId id) {
    return std::vector<char>(layout(id).length, ' ');
}

// A record of the file that passes every list of it.
std::vector<char> passingRecord(FileId id) {
    // Only the fields that have a list are filled, each with the first letter of its list; the
    // rest stays blank. A DRapor record, for example, gets E in both SONYILYAZ and TOPLA.
    std::vector<char> rec = blankRecord(id);
    for (const ValueList& list : valueLists())
        if (list.file == id)
            setText(rec.data(), *list.field, std::string(1, list.letters.front()));
    return rec;
}

TEST(ValueLists, TheSixListedFieldsWithTheirLettersAndMessageTexts) {
    struct Case {
        FileId file;
        const char* field;
        const char* letters;
        const char* fieldName;
        const char* listText;
    };
    const Case cases[] = {
        {FileId::Degerleme, "DEG:HESAPSEKLI", "DE", "DEG:HesapSekli", "'Degerleme','Enflasyon'"},
        {FileId::SatKvl, "SDE:CIKISSEBEBI", "SIK", "SDE:CikisSebebi", "'Satış','İmha','Kayıp'"},
        {FileId::DRapor, "DRP:SONYILYAZ", "EH", "DRP:SonYilYaz", "'Evet','Hayır'"},
        {FileId::DRapor, "DRP:TOPLA", "EH", "DRP:Topla", "'Evet','Hayır'"},
        {FileId::KulDGrups, "DGRP:IZLE", "EH", "Dgrp:Izle", "'Evet','Hayır'"},
        {FileId::KulDUsers, "DUSR:IZLE", "EH", "Dusr:Izle", "'Evet','Hayır'"},
    };
    // The lists are compared by position below, so the count must match first, and the order of
    // the table is part of what is tested.
    ASSERT_EQ(valueLists().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const ValueList& list = valueLists()[i];
        SCOPED_TRACE(cases[i].field);
        EXPECT_EQ(list.file, cases[i].file);
        EXPECT_EQ(list.field->name, cases[i].field);
        EXPECT_EQ(findField(cases[i].field)->file, cases[i].file);
        EXPECT_EQ(list.letters, cases[i].letters);
        EXPECT_EQ(list.fieldName, cases[i].fieldName);
        EXPECT_EQ(list.listText, cases[i].listText);
    }
}

TEST(ValueLists, OnlyAListedUpperCaseLetterPasses) {
    struct Case {
        FileId file;
        store::FieldDef field;
        const char* value;
        bool accepted;
    };
    const Case cases[] = {
        {FileId::SatKvl, sde::CIKISSEBEBI, "S", true},
        {FileId::SatKvl, sde::CIKISSEBEBI, "I", true},
        {FileId::SatKvl, sde::CIKISSEBEBI, "K", true},
        {FileId::SatKvl, sde::CIKISSEBEBI, "X", false},
        {FileId::SatKvl, sde::CIKISSEBEBI, "İ", false},
        {FileId::SatKvl, sde::CIKISSEBEBI, "", false},
        {FileId::DRapor, drp::TOPLA, "E", true},
        {FileId::DRapor, drp::TOPLA, "H", true},
        {FileId::DRapor, drp::TOPLA, "e", false},
        {FileId::DRapor, drp::TOPLA, "h", false},
        {FileId::DRapor, drp::TOPLA, " ", false},
        {FileId::DRapor, drp::SONYILYAZ, "E", true},
        {FileId::DRapor, drp::SONYILYAZ, "EH", false},
        {FileId::DRapor, drp::SONYILYAZ, " E", false},
        {FileId::Degerleme, deg::HESAPSEKLI, "D", true},
        {FileId::Degerleme, deg::HESAPSEKLI, "d", false},
        {FileId::KulDGrups, dgrp::IZLE, "H", true},
        {FileId::KulDUsers, dusr::IZLE, "N", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field.name) + " = '" + c.value + "'");
        // The other lists of the file already pass, so a refusal can only come from the field
        // under test. With SONYILYAZ set to EH, TOPLA still holds E and cannot be the list
        // reported.
        std::vector<char> rec = passingRecord(c.file);
        // The write itself must succeed; otherwise the record would keep its passing letter and a
        // refused case would fail for the wrong reason.
        ASSERT_TRUE(setText(rec.data(), c.field, c.value));
        const ValueList* failed = firstFailingValueList(c.file, rec.data());
        if (c.accepted) {
            EXPECT_EQ(failed, nullptr);
        } else {
            // The pointer is followed on the next line, so a missing refusal has to end the test
            // here.
            ASSERT_NE(failed, nullptr);
            EXPECT_EQ(failed->field->name, c.field.name);
        }
    }
}

TEST(ValueLists, AZeroByteInTheFieldIsRefused) {
    std::vector<char> rec = passingRecord(FileId::SatKvl);
    // The byte is written straight into the record, past setText(), because the case is about a
    // zero byte and not about a blank or an empty text.
    rec[sde::CIKISSEBEBI.offset] = '\0';
    EXPECT_NE(firstFailingValueList(FileId::SatKvl, rec.data()), nullptr);
}

TEST(ValueLists, TheFirstFailingListInDeclarationOrderIsReported) {
    // Blanks fail both lists of DRapor, so the first answer shows which list is tried first. Once
    // SONYILYAZ holds H, only TOPLA is left to fail and becomes the one reported.
    std::vector<char> rec = blankRecord(FileId::DRapor);
    const ValueList* failed = firstFailingValueList(FileId::DRapor, rec.data());
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->fieldName, "DRP:SonYilYaz");
    setText(rec.data(), drp::SONYILYAZ, "H");
    failed = firstFailingValueList(FileId::DRapor, rec.data());
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->fieldName, "DRP:Topla");
}

TEST(ValueLists, FilesWithoutListsPassAnyRecord) {
    for (FileId id : {FileId::Korvelan, FileId::Grub, FileId::KulUsers, FileId::PVersion}) {
        // Zero bytes would be refused by a list, as the test of the zero byte shows, so a null
        // result here means that the file has no list to apply.
        const std::vector<char> rec(layout(id).length, '\0');
        EXPECT_EQ(firstFailingValueList(id, rec.data()), nullptr) << layout(id).label;
    }
}

TEST(ValueLists, ARefusalNamesTheFieldAndTheListInMessage19) {
    std::vector<char> rec = passingRecord(FileId::SatKvl);
    setText(rec.data(), sde::CIKISSEBEBI, "X");
    const ValueList* failed = firstFailingValueList(FileId::SatKvl, rec.data());
    ASSERT_NE(failed, nullptr);
    // The message takes the field name and the list text in the spelling of the table,
    // SDE:CikisSebebi and not the upper-case name of the field definition.
    EXPECT_EQ(
        messageText(msg::ValueError, {.field = failed->fieldName, .message = failed->listText}),
        "The value of SDE:CikisSebebi must be in the list : 'Satış','İmha','Kayıp'.");
}

} // namespace
} // namespace korvelan::dictionary
