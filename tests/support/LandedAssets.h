// The assets of the register whose writes both landed, as a run that failed midway must
// count them: by code, the asset record and the accrual record each tested for the run's
// change.
#pragma once

#include "dictionary/Field.h"
#include "dictionary/Layouts.h"
#include "runtime/Thread.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

namespace korvelan::testing {

// lastCode, when given: the highest code of those assets (blank: none).
inline long assetsLanded(runtime::Process& process,
                         const std::function<bool(const char*)>& assetChanged,
                         const std::function<bool(const char*)>& accrualChanged,
                         std::string* lastCode = nullptr) {
    using dictionary::FileId;
    std::map<std::string, int> landed; // by code: 2 when both writes are in the files
    runtime::Thread t(process);
    EXPECT_TRUE(t.relation(FileId::Korvelan).open());
    EXPECT_TRUE(t.relation(FileId::Tahakkuk).open());
    store::RecordFile& assets = t.file(FileId::Korvelan);
    EXPECT_EQ(assets.set(), 0);
    while (assets.next() == 0) {
        landed[dictionary::getText(assets.buffer(), dictionary::kvl::KORVELANKODU)] +=
            assetChanged(assets.buffer());
    }
    store::RecordFile& accruals = t.file(FileId::Tahakkuk);
    EXPECT_EQ(accruals.set(), 0);
    while (accruals.next() == 0) {
        landed[dictionary::getText(accruals.buffer(), dictionary::tah::KORVELANKODU)] +=
            accrualChanged(accruals.buffer());
    }
    t.relation(FileId::Tahakkuk).close();
    t.relation(FileId::Korvelan).close();
    long whole = 0;
    for (const auto& [code, writes] : landed) {
        whole += writes == 2;
        if (writes == 2 && lastCode != nullptr) {
            *lastCode = code;
        }
    }
    return whole;
}

} // namespace korvelan::testing
