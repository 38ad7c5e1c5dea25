// The group form's purpose look-up: a typed code that is found, one that is not (the
// purpose list opens in select mode at the code and the chosen code comes back), a blank
// one, the list cancelled, and the "..." button.
#include "register/windows/AmacListesi.h"
#include "register/windows/FGrub.h"
#include "ui/UiTestSupport.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace korvelan::testing {
namespace {

using dictionary::FileId;

// Runs the group form modally and judges it by what lands in the group record. Handlers are queued
// by window type before form.run(), because run() returns only once the form has closed. The
// form's handler types into the fields, and when a key or click there opens the purpose list, the
// list's own handler runs inside that call. Results are therefore copied into locals of the test
// and compared after run(). Every test gets a new fixture, so groups stored by one are not seen by
// another.
class PurposeLookup : public ::testing::Test {
protected:
    PurposeLookup() {
        // Qt needs its application object before any widget is built, so this comes before a test
        // body can create a form.
        application();
        runtime::Thread setup(fx.process);
        // The gaps between the codes matter: 04 falls between 01 and 05, while 77 and qq match no
        // purpose.
        addPurpose(setup, "01", "Üretim");
        addPurpose(setup, "05", "Yönetim");
        addPurpose(setup, "09", "Satış");
    }

    // Reads the stored group back by its code through KeyKod and returns its purpose code. The
    // found flag tells a group with a blank purpose from one that was not stored.
    std::string groupPurpose(const std::string& code, bool* found = nullptr) {
        return fieldOf(fx.process, FileId::Grub, dictionary::grb::KeyKod, dictionary::grb::GRUBKODU,
                       code, dictionary::grb::AMACKODU, found);
    }

    ProcessFixture fx;
};

TEST_F(PurposeLookup, AbsentCodeOpensThePurposeListAndCopiesTheChosenCode) {
    runtime::Thread t(fx.process);
    registry::FGrub form(t);
    bool listOpened = false;
    bool selecting = false;
    QString highlightedAtStart;
    onNextWindow<registry::AmacListesi>([&](registry::AmacListesi* list) {
        listOpened = true;
        selecting = list->selectButton()->isVisible();
        ui::Browse* browse = list->browse();
        // Read before the click below, since choosing a row ends the list.
        highlightedAtStart = browse->cellText(browse->highlightedRow(), 0).trimmed();
        QTest::mouseClick(list->selectButton(), Qt::LeftButton);
    });
    QString purposeShown;
    onNextWindow<registry::FGrub>([&](registry::FGrub* f) {
        typeText(f->codeEntry(), "G10");
        typeText(f->purposeEntry(), "04");
        // Return makes the form check the code. The list opens, is answered and closes within this
        // call, so the next line already reads the chosen code.
        QTest::keyClick(f->purposeEntry(), Qt::Key_Return);
        purposeShown = f->purposeEntry()->text();
        QTest::mouseClick(f->okButton(), Qt::LeftButton);
    });
    t.request = runtime::request::Insert;
    EXPECT_EQ(form.run(), runtime::response::Completed);
    EXPECT_TRUE(listOpened);
    EXPECT_TRUE(selecting);
    EXPECT_EQ(highlightedAtStart, "05"); // the first purpose not below the typed "04"
    EXPECT_EQ(purposeShown, "05");
    EXPECT_EQ(groupPurpose("G10"), "05");
}

TEST_F(PurposeLookup, ExistingCodeIsTakenWithoutTheList) {
    runtime::Thread t(fx.process);
    registry::FGrub form(t);
    // Set before run(), because the keystroke that could open the list is sent while the form is
    // running.
    noWindow<registry::AmacListesi>();
    onNextWindow<registry::FGrub>([&](registry::FGrub* f) {
        typeText(f->codeEntry(), "G11");
        typeText(f->purposeEntry(), "09");
        QTest::keyClick(f->purposeEntry(), Qt::Key_Return);
        QTest::mouseClick(f->okButton(), Qt::LeftButton);
    });
    t.request = runtime::request::Insert;
    EXPECT_EQ(form.run(), runtime::response::Completed);
    EXPECT_EQ(groupPurpose("G11"), "09");
}

TEST_F(PurposeLookup, BlankPurposeSavesWithoutTheList) {
    runtime::Thread t(fx.process);
    registry::FGrub form(t);
    noWindow<registry::AmacListesi>();
    onNextWindow<registry::FGrub>([&](registry::FGrub* f) {
        typeText(f->codeEntry(), "G12");
        typeText(f->nameEntry(), "Demirbaşlar");
        QTest::keyClick(f->purposeEntry(), Qt::Key_Return);
        QTest::mouseClick(f->okButton(), Qt::LeftButton);
    });
    t.request = runtime::request::Insert;
    EXPECT_EQ(form.run(), runtime::response::Completed);
    // A blank purpose alone would not show that G12 was saved, so the flag is checked as well.
    bool found = false;
    EXPECT_EQ(groupPurpose("G12", &found), "");
    EXPECT_TRUE(found);
}

TEST_F(PurposeLookup, CancelledListKeepsTheFocusInTheField) {
    runtime::Thread t(fx.process);
    registry::FGrub form(t);
    onNextWindow<registry::AmacListesi>([](registry::AmacListesi* list) {
        QTest::mouseClick(list->closeButton(), Qt::LeftButton);
    });
    bool focusBack = false;
    QString kept;
    onNextWindow<registry::FGrub>([&](registry::FGrub* f) {
        f->activateWindow();
        typeText(f->codeEntry(), "G13");
        typeText(f->purposeEntry(), "77");
        QTest::keyClick(f->purposeEntry(), Qt::Key_Return);
        // Taken straight after the list has closed and before Cancel is clicked, as that click
        // ends the form.
        focusBack = f->focusWidget() == f->purposeEntry();
        kept = f->purposeEntry()->text();
        // The reply must be waiting before Cancel is clicked, because the click is handled to its
        // end before the handler goes on.
        fx.ui.answer({2});
        QTest::mouseClick(f->cancelButton(), Qt::LeftButton);
    });
    t.request = runtime::request::Insert;
    EXPECT_EQ(form.run(), runtime::response::Cancelled);
    EXPECT_TRUE(focusBack);
    EXPECT_EQ(kept, "77");
    // The fixture stores purposes but no groups, so a count of zero shows that the cancelled
    // insert left nothing behind.
    EXPECT_EQ(recordCount(fx.process, FileId::Grub), 0);
}

TEST_F(PurposeLookup, UnknownPurposeIsRefusedAtSave) {
    runtime::Thread t(fx.process);
    registry::FGrub form(t);
    onNextWindow<registry::AmacListesi>([](registry::AmacListesi* list) {
        QTest::mouseClick(list->closeButton(), Qt::LeftButton);
    });
    bool stayedOpen = false;
    onNextWindow<registry::FGrub>([&](registry::FGrub* f) {
        f->activateWindow();
        typeText(f->codeEntry(), "G14");
        typeText(f->purposeEntry(), "qq");
        QTest::keyClick(f->purposeEntry(), Qt::Key_Return);
        // The list was closed without a choice; Tamam does not take the code either.
        QTest::mouseClick(f->okButton(), Qt::LeftButton);
        // Sampled between the two clicks on the OK button: the first is refused with qq in the
        // field, the second is accepted with 05.
        stayedOpen = f->isVisible();
        // Selects the refused code so that the typed 05 replaces it instead of being added to qq.
        f->purposeEntry()->selectAll();
        typeText(f->purposeEntry(), "05");
        QTest::mouseClick(f->okButton(), Qt::LeftButton);
    });
    t.request = runtime::request::Insert;
    EXPECT_EQ(form.run(), runtime::response::Completed);
    EXPECT_TRUE(stayedOpen);
    // An assertion that stops the test, since the lines below index the first message. Exactly one
    // also means that closing the list without a choice raised no message of its own.
    ASSERT_EQ(fx.ui.shown.size(), 1U);
    EXPECT_EQ(fx.ui.shown[0].caption, "Invalid Value");
    EXPECT_EQ(fx.ui.shown[0].text, "Kullanım Amaç Kodu: 'qq' is not in the Amac file.");
    EXPECT_EQ(groupPurpose("G14"), "05");
}

TEST_F(PurposeLookup, PurposeDeletedSinceIsKeptWhenTheGroupIsSaved) {
    runtime::Thread t(fx.process);
    // Purpose 77 is not among those the fixture adds, which gives the state left when a purpose is
    // deleted after a group has used it.
    addGroup(t, "G15", "Eski", "77");
    t.relation(FileId::Grub).open();
    t.file(FileId::Grub).clear();
    // The key field is filled after clear() and before fetch(), which looks the record up by
    // KeyKod. The form in Change mode then works on the G15 record held by this thread.
    dictionary::setText(t.file(FileId::Grub).buffer(), dictionary::grb::GRUBKODU, "G15");
    t.access(FileId::Grub).fetch(dictionary::grb::KeyKod);
    registry::FGrub form(t);
    onNextWindow<registry::FGrub>([&](registry::FGrub* f) {
        f->nameEntry()->selectAll();
        typeText(f->nameEntry(), "Yeni");
        QTest::mouseClick(f->okButton(), Qt::LeftButton);
    });
    t.request = runtime::request::Change;
    EXPECT_EQ(form.run(), runtime::response::Completed);
    // Only the name was edited, so the unknown 77 is not refused here, unlike the newly typed qq
    // in the test above.
    EXPECT_TRUE(fx.ui.shown.empty());
    EXPECT_EQ(groupPurpose("G15"), "77");
    t.relation(FileId::Grub).close();
}

TEST_F(PurposeLookup, LookupButtonOpensTheListAtTheTypedCode) {
    runtime::Thread t(fx.process);
    registry::FGrub form(t);
    QString highlightedAtStart;
    onNextWindow<registry::AmacListesi>([&](registry::AmacListesi* list) {
        ui::Browse* browse = list->browse();
        highlightedAtStart = browse->cellText(browse->highlightedRow(), 0).trimmed();
        // Moves from the highlighted 01 to the next purpose, 05, so the stored result proves that
        // the list's choice replaced the typed code.
        browse->lineDown();
        QTest::mouseClick(list->selectButton(), Qt::LeftButton);
    });
    QString nameKept;
    onNextWindow<registry::FGrub>([&](registry::FGrub* f) {
        typeText(f->codeEntry(), "G14");
        typeText(f->nameEntry(), "Binalar");
        typeText(f->purposeEntry(), "01");
        // The button opens the list even though 01 exists, whereas Return on an existing code does
        // not.
        QTest::mouseClick(f->lookupButton(), Qt::LeftButton);
        // Checks that text typed in another field before the look-up is still there after the
        // purpose has been copied in.
        nameKept = f->nameEntry()->text();
        QTest::mouseClick(f->okButton(), Qt::LeftButton);
    });
    t.request = runtime::request::Insert;
    EXPECT_EQ(form.run(), runtime::response::Completed);
    EXPECT_EQ(highlightedAtStart, "01");
    EXPECT_EQ(nameKept, "Binalar");
    EXPECT_EQ(groupPurpose("G14"), "05");
}

} // namespace
} // namespace korvelan::testing
