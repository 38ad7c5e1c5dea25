// The one way the tests seed an asset: a blank Korvelan record with its code, then the
// fields the test fills in, added through a thread's relation object. An insert the file
// refuses fails the test at once, naming the code, instead of leaving the register short.
#pragma once

#include "dictionary/Field.h"
#include "dictionary/Layouts.h"
#include "platform/calendar/Calendar.h"
#include "runtime/Thread.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace korvelan::testing {

inline void addAsset(runtime::Thread& thread, const std::string& code,
                     const std::function<void(char*)>& fill = {}) {
    auto& relation = thread.relation(dictionary::FileId::Korvelan);
    ASSERT_TRUE(relation.open());
    store::RecordFile& f = thread.file(dictionary::FileId::Korvelan);
    f.clear();
    dictionary::setText(f.buffer(), dictionary::kvl::KORVELANKODU, code);
    if (fill) {
        fill(f.buffer());
    }
    const int rc = f.add();
    relation.close();
    ASSERT_EQ(rc, 0) << "the asset " << code << " was not added";
}

// The asset the engine's run tests calculate, less what each test adds: straight-line ("D"),
// ordinary ("N"), bought on 1 January 2006 (fiscal year 2006, month 1) for 1,000.00, one of
// one left.
inline void fillStraightLineAssetOf2006(char* r) {
    namespace kvl = dictionary::kvl;
    dictionary::setText(r, kvl::AMORTISMANAYIRMASEKLI, "D");
    dictionary::setText(r, kvl::HESAPSEKLI, "N");
    dictionary::setDate(r, kvl::ALIMTARIH, calendar::dayNumber(2006, 1, 1));
    dictionary::setText(r, kvl::DONEMYILI, "2006");
    dictionary::setShort(r, kvl::DONEMAY, 1);
    dictionary::setReal(r, kvl::MIKTAR, 1);
    dictionary::setReal(r, kvl::KALANMIKTAR, 1);
    dictionary::setReal(r, kvl::TUTAR, 1000);
}

} // namespace korvelan::testing
