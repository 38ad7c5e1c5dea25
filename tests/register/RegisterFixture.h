// A small register on real files for the batch processes' tests: assets and accrual records
// added with the fields a case needs, and the whole of a file read back as record images
// by code, so a process's result is compared with the files it should leave.
#pragma once

#include "dictionary/Field.h"
#include "dictionary/Layouts.h"
#include "platform/calendar/Calendar.h"
#include "support/AssetSeed.h"
#include "support/ProcessFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace korvelan::testing {

using Image = std::vector<char>;
// A file's records by code (trailing blanks cut).
using FileImages = std::map<std::string, Image>;

class RegisterFixture {
public:
    // Adds an asset: its code, purchase date (0 for none) and first fiscal year, then what
    // fill sets.
    void addAsset(const std::string& code, std::int32_t bought, const std::string& firstYear,
                  const std::function<void(char*)>& fill = {}) {
        testing::addAsset(thread, code, [&](char* r) {
            namespace kvl = dictionary::kvl;
            dictionary::setText(r, kvl::KORVELANGRUBU, "G1");
            dictionary::setText(r, kvl::KORVELANADI, "Varlık " + code);
            dictionary::setDate(r, kvl::ALIMTARIH, bought);
            dictionary::setText(r, kvl::DONEMYILI, firstYear);
            dictionary::setText(r, kvl::HESAPSEKLI, "N");
            dictionary::setText(r, kvl::AMORTISMANAYIRMASEKLI, "D");
            if (fill) {
                fill(r);
            }
        });
    }

    // Adds an accrual record of a code, with what fill sets.
    void addAccruals(const std::string& code, const std::function<void(char*)>& fill = {}) {
        add(dictionary::FileId::Tahakkuk, [&](char* r) {
            dictionary::setText(r, dictionary::tah::KORVELANKODU, code);
            if (fill) {
                fill(r);
            }
        });
    }

    void add(dictionary::FileId id, const std::function<void(char*)>& fill) {
        ASSERT_TRUE(thread.relation(id).open());
        store::RecordFile& f = thread.file(id);
        f.clear();
        fill(f.buffer());
        EXPECT_EQ(f.add(), 0);
        thread.relation(id).close();
    }

    // Every record of a file, by its code.
    FileImages images(dictionary::FileId id) {
        const store::FieldDef& code = id == dictionary::FileId::Korvelan
                                          ? dictionary::kvl::KORVELANKODU
                                          : dictionary::tah::KORVELANKODU;
        FileImages out;
        EXPECT_TRUE(thread.relation(id).open());
        store::RecordFile& f = thread.file(id);
        EXPECT_EQ(f.set(), 0);
        while (f.next() == 0) {
            out[dictionary::getText(f.buffer(), code)] = Image(f.buffer(), f.buffer() + f.length());
        }
        thread.relation(id).close();
        return out;
    }

    static std::int32_t day(int year, int month, int d) {
        return calendar::dayNumber(year, month, d);
    }

    ProcessFixture fx;
    runtime::Thread thread{fx.process};
};

// A Ui that asks to cancel once it has been asked a number of times.
class CancellingUi : public ScriptedUi {
public:
    explicit CancellingUi(int allowed) : allowed_(allowed) {}
    bool cancelRequested() override { return asked_++ >= allowed_; }

private:
    int allowed_;
    int asked_ = 0;
};

} // namespace korvelan::testing
