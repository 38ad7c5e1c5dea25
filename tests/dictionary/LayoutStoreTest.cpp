// Each of the 22 layouts, keys included, is one the record store accepts: a file of it is
// created and opened in a temporary folder, takes a fresh record and keeps its length.
#include "dictionary/Layouts.h"

#include "platform/store/RecordFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace korvelan::dictionary {
namespace {

TEST(LayoutStore, EveryLayoutCanBeCreatedOpenedAndWritten) {
    const testing::TempDir dir;
    for (const store::FileLayout& l : allLayouts()) {
        SCOPED_TRACE(std::string(l.label));
        // Katsayi has no disk name of its own; its file is named after its label here.
        const std::string disk =
            l.diskName.empty() ? std::string(l.label) + ".Db" : std::string(l.diskName);
        const std::string name = dir.file(disk);
        store::RecordFile file(l);
        ASSERT_EQ(file.create(name), store::err::Ok);
        ASSERT_EQ(file.open(name), store::err::Ok);
        EXPECT_EQ(file.records(), 0);
        file.clear();
        EXPECT_EQ(file.add(), store::err::Ok);
        EXPECT_EQ(file.records(), 1);
        file.close();

        store::RecordFile again(l);
        ASSERT_EQ(again.open(name), store::err::Ok);
        EXPECT_EQ(again.records(), 1);
        EXPECT_EQ(again.length(), l.length);
    }
}

} // namespace
} // namespace korvelan::dictionary
