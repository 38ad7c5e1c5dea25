// The record forms of purposes, groups and special-field values, driven offscreen: captions
// by request, the duplicate-key refusal, the record changed by another station, the save
// question, required entries, the history key, delete without a window, and the refusals
// of a form that does not insert or delete.
#include "register/windows/AmacListesi.h"
#include "register/windows/FAmac.h"
#include "register/windows/FGrub.h"
#include "register/windows/OzelSahaListesi.h"
#include "register/windows/UpdateOzelSaha.h"
#include "ui/Form.h"
#include "ui/MessageBox.h"
#include "ui/Procedure.h"
#include "ui/UiTestSupport.h"

#include <QFormLayout>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace korvelan::testing {
namespace {

using dictionary::FileId;

// Each test works the same way: onNextWindow registers what to do in the next window of that type,
// then form.run() or a list's button opens the form, and the results are checked once it has
// closed. The callback has to be registered first, because run() does not return until the form is
// finished. Message boxes go to the scripted Ui of the process fixture, which gives the queued
// answers and keeps each box in shown; an answer must therefore be queued before the click that
// brings its question.
class RecordForms : public ::testing::Test {
protected:
    // Qt cannot build a widget without an application object, so it is made here, before any test
    // body runs.
    RecordForms() { application(); }

    // Puts the record of that code into the thread's buffer, as a list does before change;
    // the file stays open on the thread, as the list keeps it, until the thread ends.
    static void load(runtime::Thread& t, FileId file, int key, const store::FieldDef& field,
                     const std::string& code) {
        // The order matters: the file is opened, the buffer is cleared of what an earlier record
        // left, and then the key field is set, because fetch looks the record up by what the
        // buffer holds. The record must already be stored.
        t.relation(file).open();
        t.file(file).clear();
        dictionary::setText(t.file(file).buffer(), field, code);
        t.access(file).fetch(key);
    }

    // The event is built by hand because QTest::keyClick has no parameter for the native scan
    // code, and the form tells this key by its position on the keyboard. Passing another scan code
    // keeps the same character but stands for a different physical key.
    static void pressHistoryKey(QWidget* target, quint32 scanCode = ui::historyScanCode()) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Apostrophe, Qt::ControlModifier, scanCode, 0, 0,
                        QStringLiteral("'"));
        QApplication::sendEvent(target, &press);
    }

    // Looks the name up through the process and not through the test's own thread, whose buffer
    // may hold unsaved text. It knows only the process of fx; a test with a local fixture has to
    // call fieldOf itself. Pass found where a missing record must be told from a blank name.
    std::string purposeName(const std::string& code, bool* found = nullptr) {
        return fieldOf(fx.process, FileId::Amac, dictionary::ama::KeyKod, dictionary::ama::AMACKODU,
                       code, dictionary::ama::AMACADI, found);
    }

    // Made anew for each test, so no records or messages pass from one test to the next. The cases
    // of a loop inside one test do share it; they clear shown, remove their record, or use a local
    // fixture instead.
    ProcessFixture fx;
};

// One row: the name that makeForm understands, the request put on the thread before run(), and the
// title expected while the form is shown.
struct CaptionCase {
    const char* form;
    int request;
    const char* caption;
};

// Lets a table name its form by text. A name that matches no branch gives UpdateOzelSaha3, so a
// further form needs a branch of its own above the last line.
std::unique_ptr<ui::Form> makeForm(const std::string& name, runtime::Thread& t) {
    if (name == "FAmac") {
        return std::make_unique<registry::FAmac>(t);
    }
    if (name == "FGrub") {
        return std::make_unique<registry::FGrub>(t);
    }
    if (name == "UpdateOzelSaha1") {
        return std::make_unique<registry::UpdateOzelSaha1>(t);
    }
    if (name == "UpdateOzelSaha2") {
        return std::make_unique<registry::UpdateOzelSaha2>(t);
    }
    return std::make_unique<registry::UpdateOzelSaha3>(t);
}

TEST_F(RecordForms, CaptionFollowsTheRequest) {
    // The expected captions say OzelSaha1 for the second and third special-field forms too. The
    // number in the caption does not follow the form's class, so these rows are not to be adjusted
    // to 2 and 3.
    const CaptionCase cases[] = {
        {"FAmac", runtime::request::Insert, "YeniGir"},
        {"FAmac", runtime::request::Change, "Değiştir"},
        {"FAmac", runtime::request::View, "View Record"},
        {"FGrub", runtime::request::Insert, "YeniGir"},
        {"FGrub", runtime::request::Change, "Değiştir"},
        {"FGrub", runtime::request::View, "View Record"},
        {"UpdateOzelSaha1", runtime::request::Insert, "Adding a OzelSaha1 Record"},
        {"UpdateOzelSaha2", runtime::request::Change, "Changing a OzelSaha1 Record"},
        {"UpdateOzelSaha3", runtime::request::Insert, "Adding a OzelSaha1 Record"},
        {"UpdateOzelSaha3", runtime::request::Change, "Changing a OzelSaha1 Record"},
        {"UpdateOzelSaha3", runtime::request::View, "View Record"},
    };
    runtime::Thread t(fx.process);
    for (const CaptionCase& c : cases) {
        auto form = makeForm(c.form, t);
        QString shown;
        // The callback takes the base class because the table mixes form classes, and it finds the
        // button by its object name. Nothing is typed before Cancel, so no save question comes up
        // and no answer is queued.
        onNextWindow<ui::Form>([&](ui::Form* f) {
            shown = f->windowTitle();
            QTest::mouseClick(f->findChild<QPushButton*>("cancelButton"), Qt::LeftButton);
        });
        // run() takes the request from the thread, which all cases share, so it is set anew before
        // each run.
        t.request = c.request;
        EXPECT_EQ(form->run(), runtime::response::Cancelled) << c.form;
        EXPECT_EQ(shown.toStdString(), c.caption) << c.form << " request " << c.request;
    }
}

// These forms are built but never run, so they still have the title given at construction; run()
// puts the caption of the request in its place.
TEST_F(RecordForms, WindowCaptionsBeforeTheRequestReplacesThem) {
    runtime::Thread t(fx.process);
    EXPECT_EQ(registry::FAmac(t).windowTitle(), "Update the Amac File");
    EXPECT_EQ(registry::FGrub(t).windowTitle(), "Update the Grub File");
    EXPECT_EQ(registry::UpdateOzelSaha1(t).windowTitle(), "Update the Departman File");
    EXPECT_EQ(registry::UpdateOzelSaha2(t).windowTitle(), "Update the Verilen Kişi File");
    EXPECT_EQ(registry::UpdateOzelSaha3(t).windowTitle(), "Update the Ürün Adı File");
}

TEST_F(RecordForms, SecondPurposeWithTheSameCodeInAnotherCaseIsADuplicate) {
    runtime::Thread t(fx.process);
    // The stored code is "A1" and the typed one "a1": the key compares without regard to case, so
    // the two collide although their texts differ.
    addPurpose(t, "A1", "Üretim");
    Shown<registry::AmacListesi> list(t);
    bool stayedOpen = false;
    onNextWindow<registry::FAmac>([&](registry::FAmac* form) {
        typeText(form->codeEntry(), "a1");
        typeText(form->nameEntry(), "İdare");
        QTest::mouseClick(form->okButton(), Qt::LeftButton);
        // The click returns after the form has handled it, so a window still visible here means
        // that the save was refused. The typed code and name are then unsaved changes, which is
        // why Cancel asks a question and needs the answer 2, Hayır.
        stayedOpen = form->isVisible();
        fx.ui.answer({2}); // leave without saving
        QTest::mouseClick(form->cancelButton(), Qt::LeftButton);
    });
    QTest::mouseClick(list->insertButton(), Qt::LeftButton);
    EXPECT_TRUE(stayedOpen);
    // Leaving the form adds the save question after the duplicate error, so the count is a lower
    // bound and only the first box is examined. The assertion stops the test before shown[0] could
    // be read from an empty list.
    ASSERT_GE(fx.ui.shown.size(), 1U);
    EXPECT_EQ(fx.ui.shown[0].caption, "Duplicate Key Error");
    EXPECT_EQ(fx.ui.shown[0].text,
              "Adding this record creates a duplicate entry for the key: Ama:KeyKod");
    EXPECT_EQ(recordCount(fx.process, FileId::Amac), 1);
    EXPECT_EQ(purposeName("A1"), "Üretim");
}

// A character the record cannot hold ("✓" would be stored as "?") is refused by the field's
// name both as it is typed and when a text holding one is accepted; nothing is saved with it.
TEST_F(RecordForms, ACharacterTheRecordCannotHoldIsRefusedByTheFieldsName) {
    // The same sentence is expected twice, once from typing and once from OK. The name in front is
    // the field's own description, not the name of the widget.
    const std::string message = "Kullanım Amaç Adı: '✓' karakteri kaydedilemez.";
    runtime::Thread t(fx.process);
    Shown<registry::AmacListesi> list(t);
    QString afterTyping;
    bool stayedOpen = false;
    std::vector<std::string> typedMessages;
    onNextWindow<registry::FAmac>([&](registry::FAmac* form) {
        typeText(form->codeEntry(), "A1");
        form->nameEntry()->setFocus();
        // Only the refused character is dropped: the C typed after it still arrives, so the entry
        // ends as "BC".
        typeText(form->nameEntry(), "B✓C");
        afterTyping = form->nameEntry()->text();
        // Copied now, while typing is the only source of messages. The refusal at OK adds a second
        // one, which is why shown has two entries at the end and this copy one.
        typedMessages = fx.ui.texts();
        // A text put there without typing is refused at OK: the form stays, nothing saved.
        form->nameEntry()->setText(QStringLiteral("B✓"));
        QTest::mouseClick(form->okButton(), Qt::LeftButton);
        stayedOpen = form->isVisible();
        // With a text the record can hold, the same OK saves and closes the form, so no Cancel is
        // needed for run() to end.
        form->nameEntry()->setText(QStringLiteral("BC"));
        QTest::mouseClick(form->okButton(), Qt::LeftButton);
    });
    QTest::mouseClick(list->insertButton(), Qt::LeftButton);
    EXPECT_EQ(afterTyping, "BC");
    EXPECT_EQ(typedMessages, std::vector<std::string>{message});
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(fx.ui.shown.size(), 2U);
    EXPECT_EQ(fx.ui.shown[0].caption, "Geçersiz Karakter");
    EXPECT_EQ(fx.ui.shown[1].text, message);
    EXPECT_EQ(recordCount(fx.process, FileId::Amac), 1);
    EXPECT_EQ(purposeName("A1"), "BC");
}

// Entries of windows that are not record forms are guarded too, named by their prompts.
TEST_F(RecordForms, EveryWindowsEntriesRefuseACharacterTheRecordCannotHold) {
    runtime::Thread t(fx.process);
    ui::Procedure window(t, "Deneme");
    auto* layout = new QFormLayout(&window);
    auto* byRow = new QLineEdit(&window);
    // addRow makes the label itself and sets the entry as its buddy. The message is expected to
    // say "Korvelan Kodu", so the space and colon at the end of the prompt are left out of the
    // name.
    layout->addRow(QStringLiteral("Korvelan Kodu :"), byRow);
    auto* byBuddy = new QLineEdit(&window);
    auto* prompt = new QLabel(QStringLiteral("&Açıklama"), &window);
    // Here the label is tied to its entry by hand. The "&" that marks the mnemonic must not show
    // in the message: "&Açıklama" is named as "Açıklama".
    prompt->setBuddy(byBuddy);
    layout->addRow(prompt, byBuddy);
    window.show();
    struct Case {
        QLineEdit* entry;
        const char* typed;
        const char* kept;
        std::vector<std::string> messages;
    };
    // In the second row only the sign goes and the spaces on both sides stay, so "Çay ∞ ocağı"
    // becomes "Çay  ocağı" with two spaces. The third row is the counter-check: Turkish letters
    // and the euro sign pass unchanged and without a message.
    const Case cases[] = {
        {byRow, "K✓1", "K1", {"Korvelan Kodu: '✓' karakteri kaydedilemez."}},
        {byBuddy, "Çay ∞ ocağı", "Çay  ocağı", {"Açıklama: '∞' karakteri kaydedilemez."}},
        {byBuddy, "İş ğüşıöç €", "İş ğüşıöç €", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The cases share one Ui, so earlier messages are dropped; texts() can then be compared
        // with the messages of this case alone.
        fx.ui.shown.clear();
        c.entry->clear();
        typeText(c.entry, QString::fromUtf8(c.typed));
        EXPECT_EQ(c.entry->text(), QString::fromUtf8(c.kept));
        EXPECT_EQ(fx.ui.texts(), c.messages);
    }
    // A character outside the basic plane, as an input method gives it, in the middle.
    fx.ui.shown.clear();
    byRow->setText(QStringLiteral("AB"));
    byRow->setFocus();
    // The cursor stands between A and B. A refusal that put the old text back with setText alone
    // would leave the cursor at the end, at 2, so the position is checked as well as the text.
    byRow->setCursorPosition(1);
    QInputMethodEvent commit;
    // In a QString this character takes two UTF-16 units. Both halves have to be refused together,
    // and the message has to show the character whole and once, not as two broken ones.
    commit.setCommitString(QString::fromUtf8("😀"));
    QApplication::sendEvent(byRow, &commit);
    EXPECT_EQ(byRow->text(), "AB");
    EXPECT_EQ(byRow->cursorPosition(), 1);
    EXPECT_EQ(fx.ui.texts(),
              std::vector<std::string>{"Korvelan Kodu: '😀' karakteri kaydedilemez."});
}

TEST_F(RecordForms, SpecialFieldValueDifferingOnlyInCaseIsADuplicate) {
    runtime::Thread t(fx.process);
    addRecord(t, FileId::OzelSaha3,
              [](char* rec) { dictionary::setText(rec, dictionary::oz3::SAHA, "Çay Ocağı"); });
    Shown<registry::OzelSaha3Listesi> list(t);
    onNextWindow<registry::UpdateOzelSaha>([&](registry::UpdateOzelSaha* form) {
        // The pair needs Turkish case rules: the capital of the dotless "ı" is "I", and "ğ" goes
        // with "Ğ". A comparison that folds only the English letters would pair "I" with "i" and
        // let this value in as a new one.
        typeText(form->valueEntry(), "ÇAY OCAĞI");
        QTest::mouseClick(form->okButton(), Qt::LeftButton);
        fx.ui.answer({2});
        QTest::mouseClick(form->cancelButton(), Qt::LeftButton);
    });
    QTest::mouseClick(list->insertButton(), Qt::LeftButton);
    ASSERT_FALSE(fx.ui.shown.empty());
    EXPECT_EQ(fx.ui.shown[0].caption, "Duplicate Key Error");
    EXPECT_EQ(recordCount(fx.process, FileId::OzelSaha3), 1);
}

TEST_F(RecordForms, ChangeRefusedWhenAnotherStationChangedTheRecordFirst) {
    runtime::Thread t(fx.process);
    addPurpose(t, "01", "Eski Ad");
    Shown<registry::AmacListesi> list(t);
    QString shownAfterRefusal;
    QString recalled;
    onNextWindow<registry::FAmac>([&](registry::FAmac* form) {
        // Selecting the old name first makes the typed text replace "Eski Ad" instead of being
        // added to it.
        form->nameEntry()->selectAll();
        typeText(form->nameEntry(), "Benim Adım");
        {
            // Another station rewrites the record while this form is open.
            runtime::Thread other(fx.process);
            // A second runtime::Thread stands for the other station. It has a record buffer of its
            // own, so its fetch and update change the stored record but not what the open form
            // holds.
            other.relation(FileId::Amac).open();
            dictionary::setText(other.file(FileId::Amac).buffer(), dictionary::ama::AMACKODU, "01");
            other.access(FileId::Amac).fetch(dictionary::ama::KeyKod);
            dictionary::setText(other.file(FileId::Amac).buffer(), dictionary::ama::AMACADI,
                                "Onların Adı");
            EXPECT_EQ(other.relation(FileId::Amac).update(), runtime::outcome::Done);
            other.relation(FileId::Amac).close();
        }
        // The first OK finds the stored record changed, so it writes nothing and shows the other
        // station's name in the entry. The user's own text has to be kept for the history key that
        // follows.
        QTest::mouseClick(form->okButton(), Qt::LeftButton);
        shownAfterRefusal = form->nameEntry()->text();
        pressHistoryKey(form->nameEntry());
        recalled = form->nameEntry()->text();
        // The second OK is accepted because the form now starts from the other station's version.
        // The single message expected below confirms that this save was not refused again.
        QTest::mouseClick(form->okButton(), Qt::LeftButton);
    });
    QTest::mouseClick(list->changeButton(), Qt::LeftButton);
    ASSERT_EQ(fx.ui.shown.size(), 1U);
    EXPECT_EQ(fx.ui.shown[0].caption, "Record Was Not Updated");
    EXPECT_EQ(fx.ui.shown[0].text,
              "This record was changed by another station. Those changes will now be displayed. "
              "Use the Ditto Button or Ctrl+H to recall your changes.");
    EXPECT_EQ(shownAfterRefusal, "Onların Adı");
    EXPECT_EQ(recalled, "Benim Adım");
    EXPECT_EQ(purposeName("01"), "Benim Adım");
}

TEST_F(RecordForms, LeavingWithChangesAsksTheSaveQuestion) {
    struct Case {
        int answer; // Evet, Hayır, İptal
        bool closes;
        const char* stored; // the name stored afterwards
    };
    // Evet saves and closes, Hayır closes and leaves "Eski" stored, İptal stays in the form with
    // nothing written.
    const Case cases[] = {{1, true, "Yeni"}, {2, true, "Eski"}, {3, false, "Eski"}};
    for (const Case& c : cases) {
        // Each case stores its own record "01" and may change it, so each gets its own process.
        // Answers and messages must go through local.ui here, not fx.ui.
        ProcessFixture local;
        runtime::Thread t(local.process);
        addPurpose(t, "01", "Eski");
        load(t, FileId::Amac, dictionary::ama::KeyKod, dictionary::ama::AMACKODU, "01");
        registry::FAmac form(t);
        bool open = false;
        onNextWindow<registry::FAmac>([&](registry::FAmac* f) {
            f->nameEntry()->selectAll();
            typeText(f->nameEntry(), "Yeni");
            local.ui.answer({c.answer});
            QTest::mouseClick(f->cancelButton(), Qt::LeftButton);
            open = f->isVisible();
            // After İptal the form is still open and run() would go on waiting. A second Cancel
            // answered with Hayır ends it, which is also why the response for answer 3 is
            // Cancelled.
            if (open) {
                local.ui.answer({2});
                QTest::mouseClick(f->cancelButton(), Qt::LeftButton);
            }
        });
        t.request = runtime::request::Change;
        const int response = form.run();
        ASSERT_FALSE(local.ui.shown.empty());
        EXPECT_EQ(local.ui.shown[0].text, "Do you want to save the changes to this record?");
        EXPECT_EQ(local.ui.shown[0].buttons, "&Evet|&Hayır|&İptal");
        EXPECT_EQ(open, !c.closes) << "answer " << c.answer;
        EXPECT_EQ(response,
                  c.answer == 1 ? runtime::response::Completed : runtime::response::Cancelled);
        EXPECT_EQ(fieldOf(local.process, FileId::Amac, dictionary::ama::KeyKod,
                          dictionary::ama::AMACKODU, "01", dictionary::ama::AMACADI),
                  c.stored)
            << "answer " << c.answer;
    }
}

TEST_F(RecordForms, LeavingWithoutChangesAsksNothing) {
    runtime::Thread t(fx.process);
    addPurpose(t, "01", "Eski");
    load(t, FileId::Amac, dictionary::ama::KeyKod, dictionary::ama::AMACKODU, "01");
    registry::FAmac form(t);
    onNextWindow<registry::FAmac>(
        [](registry::FAmac* f) { QTest::mouseClick(f->cancelButton(), Qt::LeftButton); });
    t.request = runtime::request::Change;
    EXPECT_EQ(form.run(), runtime::response::Cancelled);
    // The same Cancel click asks the save question once a name has been typed; after a mere look
    // at the record it must show no box at all.
    EXPECT_TRUE(fx.ui.shown.empty());
}

TEST_F(RecordForms, BlankCodeIsNotSaved) {
    runtime::Thread t(fx.process);
    registry::FAmac form(t);
    bool stayedOpen = false;
    onNextWindow<registry::FAmac>([&](registry::FAmac* f) {
        typeText(f->nameEntry(), "Adsız");
        QTest::mouseClick(f->okButton(), Qt::LeftButton);
        stayedOpen = f->isVisible();
        // The typed name counts as a change even though the record could not be saved, so Cancel
        // asks and gets Hayır.
        fx.ui.answer({2});
        QTest::mouseClick(f->cancelButton(), Qt::LeftButton);
    });
    t.request = runtime::request::Insert;
    EXPECT_EQ(form.run(), runtime::response::Cancelled);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(recordCount(fx.process, FileId::Amac), 0);
}

// Enter on the button that has the focus presses it, whichever the button and whichever of
// the two Enter keys; in an entry it still only accepts the entry.
TEST_F(RecordForms, EnterPressesTheFocusedButton) {
    struct Case {
        bool ok; // Tamam has the focus, else İptal
        Qt::Key key;
        int response;
        int stored; // records afterwards
    };
    const Case cases[] = {{true, Qt::Key_Return, runtime::response::Completed, 1},
                          {true, Qt::Key_Enter, runtime::response::Completed, 1},
                          {false, Qt::Key_Return, runtime::response::Cancelled, 0}};
    for (const Case& c : cases) {
        ProcessFixture local;
        runtime::Thread t(local.process);
        registry::FAmac form(t);
        bool openAfterEntry = false;
        onNextWindow<registry::FAmac>([&](registry::FAmac* f) {
            typeText(f->codeEntry(), "07");
            // Return in an entry must neither save nor close. That is checked after both entries,
            // before any button has been given the focus.
            QTest::keyClick(f->codeEntry(), Qt::Key_Return);
            typeText(f->nameEntry(), "Yedi");
            QTest::keyClick(f->nameEntry(), Qt::Key_Return);
            openAfterEntry = f->isVisible();
            QAbstractButton* button = c.ok ? f->okButton() : f->cancelButton();
            button->setFocus();
            local.ui.answer({2}); // İptal after a change asks; the change is not saved
            // The keypad's Enter reports Key_Enter together with the keypad modifier, unlike the
            // main Return key, so the modifier is sent as a real keyboard would send it.
            QTest::keyClick(button, c.key,
                            c.key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
            // If the key did nothing, the form is closed here so that run() returns and the test
            // fails instead of waiting without end.
            if (f->isVisible()) {
                ADD_FAILURE() << "Enter did not press " << button->text().toStdString();
                f->close();
            }
        });
        t.request = runtime::request::Insert;
        EXPECT_EQ(form.run(), c.response);
        EXPECT_TRUE(openAfterEntry);
        EXPECT_EQ(recordCount(local.process, FileId::Amac), c.stored);
    }
}

TEST_F(RecordForms, HistoryKeyPutsBackTheFieldOfTheRecordSavedLast) {
    runtime::Thread t(fx.process);
    Shown<registry::AmacListesi> list(t);
    // This first insert supplies the history: a field can be recalled only from a record that was
    // saved before. The second form is opened from the same list and is a new insert, so its name
    // entry starts empty.
    onNextWindow<registry::FAmac>([](registry::FAmac* f) {
        typeText(f->codeEntry(), "01");
        typeText(f->nameEntry(), "Üretim Şubesi");
        QTest::mouseClick(f->okButton(), Qt::LeftButton);
    });
    QTest::mouseClick(list->insertButton(), Qt::LeftButton);
    QString recalled;
    QString otherKey;
    onNextWindow<registry::FAmac>([&](registry::FAmac* f) {
        typeText(f->codeEntry(), "02");
        // The same character from another physical key does nothing.
        pressHistoryKey(f->nameEntry(), ui::historyScanCode() + 1);
        otherKey = f->nameEntry()->text();
        pressHistoryKey(f->nameEntry());
        recalled = f->nameEntry()->text();
        QTest::mouseClick(f->okButton(), Qt::LeftButton);
    });
    QTest::mouseClick(list->insertButton(), Qt::LeftButton);
    EXPECT_EQ(otherKey, "");
    EXPECT_EQ(recalled, "Üretim Şubesi");
    // The recalled text is more than a display: it is saved with the new code just as if it had
    // been typed.
    EXPECT_EQ(purposeName("02"), "Üretim Şubesi");
}

// The keys that recall a field, as the keyboard layouts give them: Ctrl+H wherever the H key
// is, and Ctrl with the key right of the semicolon key ("i" on a Turkish Q keyboard).
TEST_F(RecordForms, HistoryKeyIsCtrlHOrTheKeyRightOfTheSemicolon) {
    struct KeyCase {
        Qt::Key key;
        quint32 scanCode;
        const char* text;
        bool recalls;
    };
    // A row recalls if the key is H, whatever its scan code, or if the scan code is that of the
    // history key, whatever character the layout gives it. The last row meets neither condition,
    // so the entry must stay empty.
    const KeyCase cases[] = {
        {Qt::Key_H, 43, "\x08", true},                          // Ctrl+H, US and Turkish Q
        {Qt::Key_H, 36, "\x08", true},                          // Ctrl+H where another key holds H
        {Qt::Key_I, ui::historyScanCode(), "\t", true},         // Turkish Q: the "i" key
        {Qt::Key_Apostrophe, ui::historyScanCode(), "'", true}, // US
        {Qt::Key_G, 42, "\x07", false},
    };
    for (const KeyCase& c : cases) {
        runtime::Thread t(fx.process);
        registry::FAmac form(t);
        // No list runs these forms, so the test hands the same history to both before they run:
        // saving in the first form fills it, and the key in the second reads from it.
        ui::FormHistory history;
        form.setHistory(&history);
        QString recalled;
        onNextWindow<registry::FAmac>([&](registry::FAmac* f) {
            typeText(f->codeEntry(), "07");
            typeText(f->nameEntry(), "Depo");
            QTest::mouseClick(f->okButton(), Qt::LeftButton);
        });
        t.request = runtime::request::Insert;
        ASSERT_EQ(form.run(), runtime::response::Completed);
        registry::FAmac again(t);
        again.setHistory(&history);
        onNextWindow<registry::FAmac>([&](registry::FAmac* f) {
            QKeyEvent press(QEvent::KeyPress, c.key, Qt::ControlModifier, c.scanCode, 0, 0,
                            QString::fromLatin1(c.text));
            QApplication::sendEvent(f->nameEntry(), &press);
            recalled = f->nameEntry()->text();
            fx.ui.answer({2});
            QTest::mouseClick(f->cancelButton(), Qt::LeftButton);
        });
        t.request = runtime::request::Insert;
        again.run();
        EXPECT_EQ(recalled, c.recalls ? "Depo" : "") << c.key << " " << c.scanCode;
        // The cases share one process, so the record "07" is removed again. Left in place, it
        // would make the next case's insert a duplicate, and its form would not end with
        // Completed.
        t.relation(FileId::Amac).open();
        t.file(FileId::Amac).clear();
        dictionary::setText(t.file(FileId::Amac).buffer(), dictionary::ama::AMACKODU, "07");
        t.access(FileId::Amac).fetch(dictionary::ama::KeyKod);
        t.relation(FileId::Amac).remove(false);
        t.relation(FileId::Amac).close();
    }
}

TEST_F(RecordForms, DeleteRequestShowsNoWindow) {
    runtime::Thread t(fx.process);
    addPurpose(t, "01", "Üretim");
    load(t, FileId::Amac, dictionary::ama::KeyKod, dictionary::ama::AMACKODU, "01");
    registry::FAmac form(t);
    // Delete has a question but no form window, so there is no callback to register; the 1
    // confirms the deletion.
    fx.ui.answer({1});
    t.request = runtime::request::Delete;
    EXPECT_EQ(form.run(), runtime::response::Completed);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(recordCount(fx.process, FileId::Amac), 0);
}

TEST_F(RecordForms, FailedDeleteOffersToTryAgain) {
    runtime::Thread t(fx.process);
    addPurpose(t, "01", "Üretim");
    // Loaded while the record still exists, so the thread goes on holding a record that the other
    // station then removes.
    load(t, FileId::Amac, dictionary::ama::KeyKod, dictionary::ama::AMACKODU, "01");
    {
        // Another station deletes the record first, so this delete cannot succeed.
        runtime::Thread other(fx.process);
        load(other, FileId::Amac, dictionary::ama::KeyKod, dictionary::ama::AMACKODU, "01");
        ASSERT_EQ(other.relation(FileId::Amac).remove(false), runtime::outcome::Done);
    }
    registry::FAmac form(t);
    // The first 1 confirms the delete, which fails; the second 1 tries again and fails again; the
    // 2 gives up. That makes three boxes, one confirmation and two errors, and the response
    // Cancelled.
    fx.ui.answer({1, 1, 2}); // delete, try again, give up
    t.request = runtime::request::Delete;
    EXPECT_EQ(form.run(), runtime::response::Cancelled);
    ASSERT_EQ(fx.ui.shown.size(), 3U);
    EXPECT_EQ(fx.ui.shown[0].caption, "Confirm Delete");
    EXPECT_EQ(fx.ui.shown[1].caption, "Record Delete Error");
    EXPECT_EQ(fx.ui.shown[1].text,
              "An error was experienced deleting this record. Do you want to try to delete it "
              "again?");
    EXPECT_EQ(fx.ui.shown[2].caption, "Record Delete Error");
}

TEST_F(RecordForms, ViewModeOkClosesAndWritesNothing) {
    runtime::Thread t(fx.process);
    addPurpose(t, "01", "Üretim");
    load(t, FileId::Amac, dictionary::ama::KeyKod, dictionary::ama::AMACKODU, "01");
    registry::FAmac form(t);
    bool readOnly = false;
    onNextWindow<registry::FAmac>([&](registry::FAmac* f) {
        // Read inside the callback, while the form is open in view mode, since the request takes
        // effect only in run().
        readOnly = f->nameEntry()->isReadOnly();
        QTest::mouseClick(f->okButton(), Qt::LeftButton);
    });
    t.request = runtime::request::View;
    form.run();
    EXPECT_TRUE(readOnly);
    EXPECT_TRUE(fx.ui.shown.empty());
    EXPECT_EQ(purposeName("01"), "Üretim");
}

TEST_F(RecordForms, BlankRequiredEntryIsNamedInTheMessage) {
    const std::pair<const char*, const char*> cases[] = {
        {"FAmac", "A value is required for Kullanım Amaç Kodu."},
        {"FGrub", "A value is required for Grub Kodu."},
        {"UpdateOzelSaha1", "A value is required for Departman."},
        {"UpdateOzelSaha3", "A value is required for Ürün Adı."},
    };
    for (const auto& [name, text] : cases) {
        fx.ui.shown.clear();
        runtime::Thread t(fx.process);
        std::unique_ptr<ui::Form> form = makeForm(name, t);
        bool stayedOpen = false;
        onNextWindow<ui::Form>([&](ui::Form* f) {
            QTest::mouseClick(f->okButton(), Qt::LeftButton);
            stayedOpen = f->isVisible();
            // Nothing was typed, so Cancel closes without the save question. This keeps the count
            // below at exactly one box, the required-entry message.
            QTest::mouseClick(f->cancelButton(), Qt::LeftButton);
        });
        t.request = runtime::request::Insert;
        EXPECT_EQ(form->run(), runtime::response::Cancelled) << name;
        EXPECT_TRUE(stayedOpen) << name;
        ASSERT_EQ(fx.ui.shown.size(), 1U) << name;
        EXPECT_EQ(fx.ui.shown[0].caption, "Required Field");
        EXPECT_EQ(fx.ui.shown[0].text, text);
    }
}

// Another station deletes the record this form is changing; the answer to the offer to add
// it again decides.
TEST_F(RecordForms, RecordDeletedByAnotherStationEndsTheEditOrComesBack) {
    // The order of the answers matters. After 2 the record stays deleted, so the next pass can add
    // "01" afresh; after 1 it is stored again, and adding it a second time would be a duplicate.
    for (const int answer : {2, 1}) {
        fx.ui.shown.clear();
        runtime::Thread t(fx.process);
        addPurpose(t, "01", "Eski Ad");
        load(t, FileId::Amac, dictionary::ama::KeyKod, dictionary::ama::AMACKODU, "01");
        registry::FAmac form(t);
        int tamamPresses = 0;
        onNextWindow<registry::FAmac>([&](registry::FAmac* f) {
            f->nameEntry()->selectAll();
            typeText(f->nameEntry(), "Yeni Ad");
            {
                runtime::Thread other(fx.process);
                other.relation(FileId::Amac).open();
                dictionary::setText(other.file(FileId::Amac).buffer(), dictionary::ama::AMACKODU,
                                    "01");
                // The other station has to fetch the record first, so that its remove works on
                // this record and not just on a buffer with a code in it.
                other.access(FileId::Amac).fetch(dictionary::ama::KeyKod);
                EXPECT_EQ(other.relation(FileId::Amac).remove(false), runtime::outcome::Done);
                other.relation(FileId::Amac).close();
            }
            fx.ui.answer({answer});
            // The form closes at the first Tamam either way.
            while (f->isVisible() && tamamPresses < 3) {
                // The limit of three presses keeps a form that refuses to close from looping for
                // ever; the count of 1 checked afterwards then reports the failure.
                ++tamamPresses;
                QTest::mouseClick(f->okButton(), Qt::LeftButton);
            }
        });
        t.request = runtime::request::Change;
        const int response = form.run();
        EXPECT_EQ(tamamPresses, 1);
        ASSERT_EQ(fx.ui.shown.size(), 1U);
        EXPECT_EQ(fx.ui.shown[0].caption, "Record Was Not Updated");
        EXPECT_EQ(fx.ui.shown[0].text,
                  "This record was deleted by another station. Do you want to add it again?");
        // With the answer 2 the record must be absent, which an empty name alone would not prove,
        // so found is asked for.
        bool found = false;
        const std::string name = purposeName("01", &found);
        if (answer == 2) {
            EXPECT_EQ(response, runtime::response::Cancelled);
            EXPECT_FALSE(found);
        } else {
            EXPECT_EQ(response, runtime::response::Completed);
            EXPECT_EQ(name, "Yeni Ad");
        }
        t.relation(FileId::Amac).close();
    }
}

// A form that serves neither insert nor delete.
class ChangeOnlyForm : public ui::Form {
public:
    explicit ChangeOnlyForm(runtime::Thread& t)
        : Form(t, "ChangeOnlyForm", dictionary::FileId::Amac) {
        // With both switched off, run() turns the two requests away itself, before a window is
        // shown.
        setServes(false, false);
    }
};

TEST_F(RecordForms, RefusedRequestsGiveTheirMessages) {
    runtime::Thread t(fx.process);
    // The record gives the delete request something it could remove, so the count at the end shows
    // that the refusal left it alone.
    addPurpose(t, "01", "Üretim");
    for (const auto& [req, text] :
         {std::pair{runtime::request::Insert, "This form cannot be used to insert a record"},
          std::pair{runtime::request::Delete, "This form cannot be used to delete a record"}}) {
        fx.ui.shown.clear();
        load(t, FileId::Amac, dictionary::ama::KeyKod, dictionary::ama::AMACKODU, "01");
        ChangeOnlyForm form(t);
        t.request = req;
        EXPECT_EQ(form.run(), runtime::response::Cancelled);
        // Exactly one box: the refusal comes before the "Confirm Delete" question, and no answer
        // is queued for one.
        ASSERT_EQ(fx.ui.shown.size(), 1U);
        EXPECT_EQ(fx.ui.shown[0].caption, "Invalid Request");
        EXPECT_EQ(fx.ui.shown[0].text, text);
    }
    EXPECT_EQ(recordCount(fx.process, FileId::Amac), 1);
}

} // namespace
} // namespace korvelan::testing
