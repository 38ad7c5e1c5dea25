// The one way the tests seed an asset: a blank Korvelan record with its code, then the
// fields the test fills in, added through a thread's relation object. An insert the file
// refuses fails the test at once, naming the code, instead of leaving the register short.
#pragma once

#include "dictionary/Field.h"
#include "dictionary/Layouts.h"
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

} // namespace korvelan::testing
