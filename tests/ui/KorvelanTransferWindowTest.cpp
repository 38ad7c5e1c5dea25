// The code transfer window as a user meets it: the asset shown, a taken code refused as soon
// as it is typed (the entry blanked), "Transfer" recoding and closing, "İptal" changing
// nothing.
#include "register/windows/KorvelanTransferWindow.h"

#include "dictionary/Field.h"
#include "register/KorvelanTransfer.h"
#include "support/AssetSeed.h"
#include "ui/UiTestSupport.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace korvelan::registry {
namespace {

using dictionary::FileId;
namespace kvl = dictionary::kvl;
namespace otah = dictionary::otah;
namespace sde = dictionary::sde;

// Opens the window through runKorvelanTransfer and checks its response, its messages and the
// stored records. SetUp stores the assets A1 and B1 and a SatKvl record for A1, then leaves
// Korvelan open with A1 read into its buffer, and TearDown closes it. A test hands its clicks to
// onNextWindow before it starts the run, and the lambda copies what the window shows into locals
// that are checked once the run has returned. The assets are then looked up by key through the
// same Korvelan buffer.
class TransferWindow : public ::testing::Test {
protected:
    void SetUp() override {
        testing::application();
        addAsset("A1", "Torna Tezgahı");
        addAsset("B1", "Freze");
        // A failed ASSERT in SetUp ends it at once, and gtest then skips the test body but still
        // calls TearDown.
        ASSERT_TRUE(thread.relation(FileId::SatKvl).open());
        store::RecordFile& exits = thread.file(FileId::SatKvl);
        exits.clear();
        dictionary::setText(exits.buffer(), sde::KORVELANKODU, "A1");
        dictionary::setText(exits.buffer(), sde::SATISYIL, "2005");
        ASSERT_EQ(exits.add(), 0);
        thread.relation(FileId::SatKvl).close();
        // The list leaves its highlighted asset in the buffer.
        ASSERT_TRUE(thread.relation(FileId::Korvelan).open());
        store::RecordFile& f = thread.file(FileId::Korvelan);
        dictionary::setText(f.buffer(), kvl::KORVELANKODU, "A1");
        // Only the key field was filled in, and 0 means the read found A1, so the whole record is
        // now in the buffer.
        ASSERT_EQ(f.get(kvl::keykod), 0);
    }
    void TearDown() override { thread.relation(FileId::Korvelan).close(); }

    void addAsset(const std::string& code, const std::string& name) {
        testing::addAsset(thread, code,
                          [&](char* r) { dictionary::setText(r, kvl::KORVELANADI, name); });
    }

    // Needs Korvelan open, as SetUp leaves it. It overwrites the buffer that holds the highlighted
    // A1, so the tests call it only after the run.
    bool assetExists(const std::string& code) {
        store::RecordFile& f = thread.file(FileId::Korvelan);
        f.clear();
        dictionary::setText(f.buffer(), kvl::KORVELANKODU, code);
        return f.get(kvl::keykod) == 0;
    }

    // Declared before the thread, which is built from fx.process and so must also be destroyed
    // first.
    testing::ProcessFixture fx;
    runtime::Thread thread{fx.process};
};

TEST_F(TransferWindow, ATakenCodeIsRefusedAsTypedThenANewOneRecodesTheAsset) {
    QString shownCode, shownName, caption, afterRefusal;
    testing::onNextWindow<KorvelanTransferWindow>([&](KorvelanTransferWindow* w) {
        caption = w->windowTitle();
        shownCode = w->findChild<QLabel*>("code")->text();
        shownName = w->findChild<QLabel*>("name")->text();
        auto* entry = w->findChild<QLineEdit*>("newCode");
        entry->setFocus();
        // The stored asset is "B1" and the typed code "b1", so a difference in case must not get
        // past the refusal.
        testing::typeText(entry, "b1");
        // Emitted directly, so the code is checked without a Return key or a change of focus.
        emit entry->editingFinished();
        afterRefusal = entry->text();
        testing::typeText(entry, "C1");
        QTest::mouseClick(w->findChild<QPushButton*>("transfer"), Qt::LeftButton);
    });
    EXPECT_EQ(runKorvelanTransfer(thread, "A1"), runtime::response::Completed);
    EXPECT_EQ(caption, "Korvelan Kod Transferi");
    EXPECT_EQ(shownCode, "A1");
    EXPECT_EQ(shownName, "Torna Tezgahı");
    // The size is asserted before the first text is read. Exactly one message also shows that the
    // later move to C1 raised none.
    ASSERT_EQ(fx.ui.texts().size(), 1u);
    EXPECT_EQ(fx.ui.texts()[0], "Aynı Korvelan Kodu Zaten Kullanılmaktadır!");
    EXPECT_EQ(afterRefusal, "");
    // The recode moves the asset instead of copying it: C1 is found, A1 is gone, and B1, whose
    // code was refused, is still there.
    EXPECT_TRUE(assetExists("C1"));
    EXPECT_FALSE(assetExists("A1"));
    EXPECT_TRUE(assetExists("B1"));
}

TEST_F(TransferWindow, IptalChangesNothingAndABlankCodeIsRefused) {
    testing::onNextWindow<KorvelanTransferWindow>([&](KorvelanTransferWindow* w) {
        // The entry is still blank here. The refusal has to leave the window open, or the "cancel"
        // click after it would have nothing to close and the response would not be Cancelled.
        QTest::mouseClick(w->findChild<QPushButton*>("transfer"), Qt::LeftButton);
        QTest::mouseClick(w->findChild<QPushButton*>("cancel"), Qt::LeftButton);
    });
    EXPECT_EQ(runKorvelanTransfer(thread, "A1"), runtime::response::Cancelled);
    ASSERT_EQ(fx.ui.texts().size(), 1u);
    EXPECT_EQ(fx.ui.texts()[0], std::string(CodeRequired));
    EXPECT_TRUE(assetExists("A1"));
}

TEST_F(TransferWindow, ACodeTakenByAStrayPreviousPeriodRecordIsRefusedBeforeAnythingMoves) {
    // A1 has its previous-period copy, and a stray one stands under P1, where the transfer
    // would write A1's.
    ASSERT_TRUE(thread.relation(FileId::OTahakkuk).open());
    store::RecordFile& previous = thread.file(FileId::OTahakkuk);
    // P1 has no Korvelan record, so a check of the assets alone would accept the code. The clash
    // shows only in this file.
    for (const char* code : {"A1", "P1"}) {
        previous.clear();
        dictionary::setText(previous.buffer(), otah::KORVELANKODU, code);
        ASSERT_EQ(previous.add(), 0);
    }
    thread.relation(FileId::OTahakkuk).close();
    bool stayed = false;
    QString afterRefusal;
    testing::onNextWindow<KorvelanTransferWindow>([&](KorvelanTransferWindow* w) {
        auto* entry = w->findChild<QLineEdit*>("newCode");
        entry->setFocus();
        testing::typeText(entry, "P1");
        QTest::mouseClick(w->findChild<QPushButton*>("transfer"), Qt::LeftButton);
        // Read between the two clicks, because after "cancel" the state would no longer tell
        // whether the refusal itself kept the window open.
        afterRefusal = entry->text();
        stayed = w->running();
        QTest::mouseClick(w->findChild<QPushButton*>("cancel"), Qt::LeftButton);
    });
    EXPECT_EQ(runKorvelanTransfer(thread, "A1"), runtime::response::Cancelled);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(afterRefusal, "");
    // Comparing the whole list also proves that typing the code and clicking "Transfer" together
    // give one message, not two.
    EXPECT_EQ(fx.ui.texts(),
              std::vector<std::string>{"Aynı Korvelan Kodu Zaten Kullanılmaktadır!"});
    EXPECT_TRUE(assetExists("A1"));
    EXPECT_FALSE(assetExists("P1"));
}

TEST_F(TransferWindow, ACodeWithACharacterTheFilesCannotHoldIsRefusedTypedOrSet) {
    const std::string message = "Yeni Korvelan Kodu: '✓' karakteri kaydedilemez.";
    QString afterTyping;
    std::vector<std::string> typedMessages;
    bool stayed = false;
    testing::onNextWindow<KorvelanTransferWindow>([&](KorvelanTransferWindow* w) {
        auto* entry = w->findChild<QLineEdit*>("newCode");
        entry->setFocus();
        testing::typeText(entry, "C✓");
        afterTyping = entry->text();
        // Copied at this point because the refusal by "Transfer" below adds a second message to
        // the same list.
        typedMessages = fx.ui.texts();
        // Set without typing: "Transfer" refuses it, nothing moves.
        entry->setText(QStringLiteral("C✓"));
        QTest::mouseClick(w->findChild<QPushButton*>("transfer"), Qt::LeftButton);
        stayed = w->running();
        QTest::mouseClick(w->findChild<QPushButton*>("cancel"), Qt::LeftButton);
    });
    EXPECT_EQ(runKorvelanTransfer(thread, "A1"), runtime::response::Cancelled);
    // The character that cannot be stored is dropped and the rest stays: "C✓" leaves "C".
    EXPECT_EQ(afterTyping, "C");
    EXPECT_EQ(typedMessages, std::vector<std::string>{message});
    EXPECT_TRUE(stayed);
    // The first message comes from typing, the second from "Transfer" after the text was set.
    EXPECT_EQ(fx.ui.texts(), (std::vector<std::string>{message, message}));
    EXPECT_TRUE(assetExists("A1"));
    // A question mark is the usual substitute when a character has no place in a character set, so
    // a transfer that let the code through could have left the asset under "C?".
    EXPECT_FALSE(assetExists("C?"));
}

} // namespace
} // namespace korvelan::registry
