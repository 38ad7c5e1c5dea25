// HataKontrol and the error manager on a real thread: the box after a failed statement,
// silence after a successful one, and the texts of the numbered messages.
#include "runtime/ErrorManager.h"
#include "runtime/HataKontrol.h"
#include "dictionary/Field.h"
#include "support/ProcessFixture.h"

#include <gtest/gtest.h>

namespace korvelan::runtime {
namespace {

using dictionary::FileId;

// HataKontrol takes no error argument: it judges the last statement run on the thread, so the
// order of calls inside each test matters.
TEST(HataKontrol, ShowsNothingAfterASuccessfulStatement) {
    testing::ProcessFixture fx;
    runtime::Thread thread(fx.process);
    ASSERT_TRUE(thread.relation(FileId::Amac).open());
    // The count is both a check that the new file is empty and the successful statement
    // HataKontrol then looks at.
    ASSERT_EQ(thread.file(FileId::Amac).records(), 0);
    HataKontrol(thread, "KulAmac.Db");
    EXPECT_TRUE(fx.ui.shown.empty());
}

TEST(HataKontrol, ShowsElevenBlanksAndTheErrorTextCaptionedWithTheContext) {
    testing::ProcessFixture fx;
    // No relation is opened on this thread, so the add below fails before any record is written.
    runtime::Thread thread(fx.process);
    // A plain statement on a file nothing opened.
    EXPECT_EQ(thread.file(FileId::Grub).add(), store::err::FileNotOpen);
    HataKontrol(thread, "Grub Yazılıyor");
    ASSERT_EQ(fx.ui.shown.size(), 1u);
    EXPECT_EQ(fx.ui.shown[0].caption, "Grub Yazılıyor");
    EXPECT_EQ(fx.ui.shown[0].text, "           File Not Open");
    EXPECT_EQ(fx.ui.shown[0].icon, runtime::Icon::Information);
    EXPECT_EQ(fx.ui.shown[0].buttons, "&Tamam");
    // It changes nothing: a second call shows the same again.
    HataKontrol(thread, "again");
    // The list of shown boxes is cumulative, so two entries mean the second call added exactly
    // one.
    EXPECT_EQ(fx.ui.shown.size(), 2u);
}

TEST(HataKontrol, ReportsAFailedFileByNameStatement) {
    testing::ProcessFixture fx;
    runtime::Thread thread(fx.process);
    // The source file does not exist. The copy goes through the thread and not through a record
    // file, yet its error must still reach lastStatementError, from which the expected text is
    // built.
    EXPECT_NE(thread.copyFile(fx.dataFile("none.Db"), fx.dataFile("copy.Db")), 0);
    HataKontrol(thread, "Kopya");
    ASSERT_EQ(fx.ui.shown.size(), 1u);
    EXPECT_EQ(fx.ui.shown[0].text, "           " + store::errorText(thread.lastStatementError()));
}

TEST(ErrorManager, FatalMessagesCarryTheSuffixAndEndTheProgram) {
    testing::ProcessFixture fx;
    runtime::MessageArgs args;
    args.file = "Tahakkuk";
    args.errorText = "Access Denied";
    try {
        fx.process.errors().raise(29, args);
        FAIL() << "a fatal message must not return";
    } catch (const FatalStop& stop) {
        EXPECT_EQ(stop.id, 29);
    }
    // The box is recorded before the exception leaves raise, so it can still be checked after the
    // catch.
    ASSERT_EQ(fx.ui.shown.size(), 1u);
    EXPECT_EQ(fx.ui.shown[0].caption, "File Access Error");
    EXPECT_EQ(fx.ui.shown[0].text, "File Tahakkuk could not be opened.  Error: Access Denied."
                                   "  Press OK to end this application");
}

TEST(ErrorManager, QuestionsAskYesOrNoWithTheStandardButtonTexts) {
    testing::ProcessFixture fx;
    // Buttons count from 1 in the order of the button text, so 2 is "&Hayır", and raise hands that
    // number back unchanged.
    fx.ui.answer({2});
    EXPECT_EQ(fx.process.errors().raise(39), 2);
    ASSERT_EQ(fx.ui.shown.size(), 1u);
    EXPECT_EQ(fx.ui.shown[0].caption, "Record Delete Error");
    EXPECT_EQ(fx.ui.shown[0].buttons, "&Evet|&Hayır");
    EXPECT_EQ(fx.ui.shown[0].icon, runtime::Icon::Question);
}

} // namespace
} // namespace korvelan::runtime
