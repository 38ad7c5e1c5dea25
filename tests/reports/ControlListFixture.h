// What the control list's tests share: a company and assets written into the record files.
#pragma once

#include "dictionary/Field.h"
#include "dictionary/Layouts.h"
#include "platform/calendar/Calendar.h"
#include "runtime/Thread.h"
#include "support/AssetSeed.h"
#include "support/ProcessFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace korvelan::reports {

// Builds a process, a thread on it and, on request, records in the company and asset files, so
// that a test can run the list against real record files. The add functions open and close the
// relation around each record, which leaves the files closed when the report starts.
class ControlListFixture : public ::testing::Test {
protected:
    ControlListFixture() : thread(fx.process) {}

    // fill writes into the cleared record buffer, so fields it leaves alone keep their cleared
    // values. A failed ASSERT returns from this function only, not from the calling test.
    void add(dictionary::FileId id, const std::function<void(char*)>& fill) {
        ASSERT_TRUE(thread.relation(id).open());
        store::RecordFile& f = thread.file(id);
        f.clear();
        fill(f.buffer());
        ASSERT_EQ(f.add(), 0);
        thread.relation(id).close();
    }
    void addCompany(const std::string& title) {
        add(dictionary::FileId::Yasal,
            [&](char* r) { dictionary::setText(r, dictionary::yas::SIRKETUNVANI, title); });
    }
    // An asset of 2 desks bought on 15 March 2005 for 1,234.50 each, 1 left, rate 20.
    void addAsset(const std::string& code, const std::function<void(char*)>& more = {}) {
        namespace kvl = dictionary::kvl;
        // The defaults are set first and more runs last, so a test can override a single field:
        // passing a date of 0 blanks the purchase date and keeps the rest.
        testing::addAsset(thread, code, [&](char* r) {
            dictionary::setText(r, kvl::KORVELANADI, "Çalışma Masası");
            dictionary::setText(r, kvl::KORVELANGRUBU, "G1");
            dictionary::setDate(r, kvl::ALIMTARIH, calendar::dayNumber(2005, 3, 15));
            dictionary::setReal(r, kvl::MIKTAR, 2);
            dictionary::setReal(r, kvl::BIRIMTUTAR, 1234.5);
            dictionary::setReal(r, kvl::TUTAR, 2469);
            dictionary::setText(r, kvl::HESAPSEKLI, "N");
            dictionary::setText(r, kvl::AMORTISMANAYIRMASEKLI, "D");
            dictionary::setReal(r, kvl::AMORTISMANAYIRMAORANI, 20, 1);
            dictionary::setReal(r, kvl::KALANMIKTAR, 1);
            if (more)
                more(r);
        });
    }

    // Must stay declared before thread, which is constructed from fx.process and has to be
    // destroyed before it.
    testing::ProcessFixture fx;
    runtime::Thread thread;
};

} // namespace korvelan::reports
