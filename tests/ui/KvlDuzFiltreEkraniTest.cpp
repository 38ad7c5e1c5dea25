// The batch edit window driven offscreen: what it shows at the start, the part-year option
// that only a vehicle takes, the values typed reaching the assets through "Düzenle", a
// vehicle without its part-year mode refused with the focus on it, "Grup Düzenle", the
// group look-up, a date that cannot be read, and "Çıkış".
#include "register/windows/KvlDuzFiltreEkrani.h"

#include "platform/calendar/Calendar.h"
#include "register/windows/GrubListesi.h"
#include "register/windows/SecKorvelanListesi.h"
#include "ui/UiTestSupport.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace korvelan::testing {
namespace {

using dictionary::FileId;
using registry::KvlDuzFiltreEkrani;
namespace kvl = dictionary::kvl;

// Drives the batch edit window with real key presses and mouse clicks, then reads the stored
// assets back to see what changed. The constructor stores one Yasal record, the groups G1 and G2,
// and the assets A1 and A2, which are alike except for their codes, so a difference between them
// afterwards comes from the chosen range. A test opens the window through Shown, fills in ranges
// and new values, and presses one of the buttons. The window can still be questioned after it has
// closed, and fx.ui collects the messages shown.
class KvlDuzFiltreEkraniTest : public ::testing::Test {
protected:
    KvlDuzFiltreEkraniTest() {
        application();
        addRecord(thread, FileId::Yasal, [](char* r) {
            dictionary::setText(r, dictionary::yas::DONEMBASIAY, "1");
            dictionary::setText(r, dictionary::yas::DONEMSONUAY, "12");
        });
        addGroup(thread, "G1", "Makine", "");
        addGroup(thread, "G2", "Taşıt", "");
        for (const char* code : {"A1", "A2"}) {
            addRecord(thread, FileId::Korvelan, [&](char* r) {
                dictionary::setText(r, kvl::KORVELANKODU, code);
                dictionary::setText(r, kvl::KORVELANGRUBU, "G1");
                dictionary::setDate(r, kvl::ALIMTARIH, calendar::dayNumber(2002, 5, 10));
                // Differs from the 2002 purchase date above, so a corrected period year can be
                // told from an untouched one.
                dictionary::setText(r, kvl::DONEMYILI, "1990");
                dictionary::setText(r, kvl::HESAPSEKLI, "N");
                dictionary::setText(r, kvl::AMORTISMANAYIRMASEKLI, "D");
            });
        }
    }

    // The asset's record as stored.
    std::vector<char> asset(const std::string& code) {
        thread.relation(FileId::Korvelan).open();
        store::RecordFile& f = thread.file(FileId::Korvelan);
        f.clear();
        dictionary::setText(f.buffer(), kvl::KORVELANKODU, code);
        // EXPECT and not ASSERT, because a fatal gtest assertion can only be used in a function
        // that returns void.
        EXPECT_EQ(f.get(kvl::keykod), 0);
        // The whole record is copied before the file is closed, as the buffer is reused by the
        // next read. Two such images can be compared byte for byte to show that no field changed.
        std::vector<char> image(f.buffer(), f.buffer() + f.length());
        thread.relation(FileId::Korvelan).close();
        return image;
    }
    std::string text(const std::string& code, const store::FieldDef& field) {
        // The temporary image lives until the end of this statement, so its data is still there
        // while the result is built.
        return dictionary::getText(asset(code).data(), field);
    }

    // Replaces the content of an entry as a user would: selecting everything first stops the new
    // text from joining the old, and Return makes the QLineEdit finish editing, which sets off
    // checks such as the group look-up.
    static void type(QLineEdit* e, const QString& text) {
        e->setFocus();
        e->selectAll();
        typeText(e, text);
        QTest::keyClick(e, Qt::Key_Return);
    }

    ProcessFixture fx;
    runtime::Thread thread{fx.process};
};

TEST_F(KvlDuzFiltreEkraniTest, ShowsItsRangesValuesAndButtons) {
    Shown<KvlDuzFiltreEkrani> window(thread);
    ASSERT_TRUE(window.opened());
    EXPECT_EQ(window->windowTitle(), "Korvelan Düzenleme Ekranı");
    for (const char* name : {"BGRP", "SGRP", "BHS", "SHS", "BTRH", "STRH", "GRUP",
                             "AMORTISMANAYIRMAORANI", "AMORTISMANERITMEYILI"}) {
        // Fatal, since the next line uses the pointer. The streamed name tells which entry of the
        // loop failed.
        ASSERT_NE(window->entry(name), nullptr) << name;
        EXPECT_TRUE(window->entry(name)->text().isEmpty()) << name;
    }
    for (const char* name : {"BGRP", "SGRP", "BHS", "SHS"}) {
        EXPECT_NE(window->lookupButton(name), nullptr) << name;
    }
    // The new group is the one code entry without a look-up button, so an unknown code there is
    // met by a message and not by a list.
    EXPECT_EQ(window->lookupButton("GRUP"), nullptr);
    EXPECT_EQ(window->optionGroup("HESAPSEKLI")->title(), "Hesap Sekli");
    EXPECT_EQ(window->option("HESAPSEKLI", 'B')->text(), "Bos");
    // Options are found by their character. In this group the blank choice has the key ' ', while
    // 'B' is a different option that is clicked further down; in HESAPSEKLI the key 'B' is the one
    // labelled "Bos".
    EXPECT_EQ(window->option("AMORTISMANAYIRMASEKLI", ' ')->text(), " Bos");
    EXPECT_EQ(window->option("AMORTISMANAYIRMASEKLI", 'T')->text(), " Taşıt");
    EXPECT_EQ(window->optionGroup("AMORTISMANAYIRMASEKLI")->title(), "Amortisman Ayirma Sekli");
    EXPECT_EQ(window->optionGroup("KISTHESAPSEKLI")->title(), "Kıst. Hesap Şekli");
    EXPECT_EQ(window->option("KISTHESAPSEKLI", 'Y')->text(), " Yıl Sonu İtibari ile");
    EXPECT_EQ(window->periodFix()->text(), " Dönem Düzelt");
    // At the start: no method chosen, the type kept, no part-year option to choose.
    EXPECT_FALSE(window->option("HESAPSEKLI", 'B')->isChecked());
    EXPECT_TRUE(window->option("AMORTISMANAYIRMASEKLI", ' ')->isChecked());
    EXPECT_FALSE(window->optionGroup("KISTHESAPSEKLI")->isEnabled());
    QTest::mouseClick(window->option("AMORTISMANAYIRMASEKLI", 'T'), Qt::LeftButton);
    EXPECT_TRUE(window->optionGroup("KISTHESAPSEKLI")->isEnabled());
    // Leaving the vehicle option has to disable the group again, so its state follows the current
    // choice and is not merely switched on once.
    QTest::mouseClick(window->option("AMORTISMANAYIRMASEKLI", 'B'), Qt::LeftButton);
    EXPECT_FALSE(window->optionGroup("KISTHESAPSEKLI")->isEnabled());
    EXPECT_EQ(window->editButton()->text(), "Düzenle");
    EXPECT_EQ(window->groupEditButton()->text(), "Grup Düzenle");
    EXPECT_EQ(window->exitButton()->text(), "Çıkış");
    QTest::mouseClick(window->exitButton(), Qt::LeftButton);
    EXPECT_TRUE(window.closed());
    // The options clicked above are dropped on exit: the asset keeps its group and no message
    // appears.
    EXPECT_EQ(text("A1", kvl::KORVELANGRUBU), "G1");
    EXPECT_TRUE(fx.ui.shown.empty());
}

TEST_F(KvlDuzFiltreEkraniTest, DuzenleTakesWhatWasTypedAndClosesTheWindow) {
    Shown<KvlDuzFiltreEkrani> window(thread);
    // Only the lower end of the code range is given. With "SHS" blank the range runs from A2
    // upwards, which leaves out A1 and gives the single edited asset checked below.
    type(window->entry("BHS"), "A2");
    type(window->entry("GRUP"), "G2");
    type(window->entry("AMORTISMANAYIRMAORANI"), "40");
    QTest::mouseClick(window->option("YHESAPSEKLI", 'H'), Qt::LeftButton);
    // Has to come before the part-year click: that group is disabled until the vehicle type is
    // chosen, and a disabled button ignores the mouse.
    QTest::mouseClick(window->option("AMORTISMANAYIRMASEKLI", 'T'), Qt::LeftButton);
    QTest::mouseClick(window->option("KISTHESAPSEKLI", 'P'), Qt::LeftButton);
    // On its box, at the left: the check box stretches across the window.
    QTest::mouseClick(window->periodFix(), Qt::LeftButton, {},
                      QPoint(6, window->periodFix()->height() / 2));
    EXPECT_TRUE(window->periodFix()->isChecked());
    QTest::mouseClick(window->editButton(), Qt::LeftButton);
    EXPECT_TRUE(window.closed());
    // The result and the label are read after the window has closed, so both must outlast the
    // closing.
    EXPECT_EQ(window->lastRun().edited, 1);
    EXPECT_EQ(window->line1()->text(), "A2");

    EXPECT_EQ(text("A1", kvl::KORVELANGRUBU), "G1"); // before the code range
    const std::vector<char> a2 = asset("A2");
    EXPECT_EQ(dictionary::getText(a2.data(), kvl::KORVELANGRUBU), "G2");
    EXPECT_EQ(dictionary::getText(a2.data(), kvl::HESAPSEKLI), "H");
    EXPECT_EQ(dictionary::getText(a2.data(), kvl::AMORTISMANAYIRMASEKLI), "T");
    EXPECT_EQ(dictionary::getText(a2.data(), kvl::KISTHESAPSEKLI), "P");
    // The period comes from the purchase date: 10 May 2002 gives the year "2002" in place of the
    // stored "1990", and month 5.
    EXPECT_EQ(dictionary::getText(a2.data(), kvl::DONEMYILI), "2002");
    EXPECT_EQ(dictionary::getShort(a2.data(), kvl::DONEMAY), 5);
    // Neither the fixture nor this test enters this value; only the rate of 40 was typed.
    EXPECT_EQ(dictionary::getReal(a2.data(), kvl::AMORTISMANERITMEYILI), 5);
    EXPECT_EQ(dictionary::getReal(a2.data(), kvl::AMORTISMANAYIRMAORANI, 5), 40);
    // The one typed rate must reach both rate fields.
    EXPECT_EQ(dictionary::getReal(a2.data(), kvl::YAMORTISMANAYIRMAORANI, 5), 40);
    EXPECT_TRUE(fx.ui.shown.empty());
}

TEST_F(KvlDuzFiltreEkraniTest, AVehicleWithoutItsPartYearModeEditsNothingAndAsksForIt) {
    Shown<KvlDuzFiltreEkrani> window(thread);
    // A full image taken before the clicks, so the comparison below would catch a change in any
    // field and not just in the group.
    const std::vector<char> before = asset("A1");
    type(window->entry("GRUP"), "G2");
    QTest::mouseClick(window->option("AMORTISMANAYIRMASEKLI", 'T'), Qt::LeftButton);
    QTest::mouseClick(window->editButton(), Qt::LeftButton);
    EXPECT_FALSE(window.closed());
    EXPECT_EQ(asset("A1"), before);
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    // The focus belongs to a button inside the group box and not to the box itself, hence the test
    // for an ancestor. Any option of the group will do.
    EXPECT_TRUE(window->optionGroup("KISTHESAPSEKLI")->isAncestorOf(focus));
    // The refusal is silent: the moved focus is the only sign the user gets.
    EXPECT_TRUE(fx.ui.shown.empty());
}

TEST_F(KvlDuzFiltreEkraniTest, GrupDuzenleMovesTheAssetsOfTheRanges) {
    Shown<KvlDuzFiltreEkrani> window(thread);
    type(window->entry("BHS"), "A1");
    // Both ends are A1 and the range includes them, so exactly one asset moves and A2 stays in G1.
    type(window->entry("SHS"), "A1");
    type(window->entry("GRUP"), "G2");
    QTest::mouseClick(window->groupEditButton(), Qt::LeftButton);
    EXPECT_TRUE(window.closed());
    EXPECT_EQ(text("A1", kvl::KORVELANGRUBU), "G2");
    EXPECT_EQ(text("A2", kvl::KORVELANGRUBU), "G1");
}

TEST_F(KvlDuzFiltreEkraniTest, AnUnknownNewGroupIsRefusedAndTheWindowStays) {
    Shown<KvlDuzFiltreEkrani> window(thread);
    type(window->entry("GRUP"), "G9");
    QTest::mouseClick(window->groupEditButton(), Qt::LeftButton);
    EXPECT_FALSE(window.closed());
    // One message for the typing and the click together. The size is asserted first because the
    // next line reads the first element.
    ASSERT_EQ(fx.ui.shown.size(), 1u);
    EXPECT_EQ(fx.ui.shown[0].text, "Yeni Grup Kodu Tanımlı Değil!");
    EXPECT_EQ(text("A1", kvl::KORVELANGRUBU), "G1");
    // The focus goes back to the refused entry, so the code can be corrected at once.
    EXPECT_EQ(QApplication::focusWidget(), window->entry("GRUP"));
}

TEST_F(KvlDuzFiltreEkraniTest, AGroupNotInTheFileIsChosenFromTheGroupList) {
    Shown<KvlDuzFiltreEkrani> window(thread);
    bool listShown = false;
    // Registered before the code is typed, because the list opens while the Return key is being
    // handled.
    onNextWindow<registry::GrubListesi>([&](registry::GrubListesi* list) {
        listShown = true;
        QTest::mouseClick(list->selectButton(), Qt::LeftButton);
    });
    type(window->entry("SGRP"), "G15");
    EXPECT_TRUE(listShown);
    // As text "G15" sorts after "G1" and before "G2", so a list opened at that place highlights
    // G2, and the select button takes it.
    EXPECT_EQ(window->entry("SGRP")->text(), "G2");
    // A code that is there is taken as typed.
    type(window->entry("BGRP"), "g1");
    // The group is found although it is stored as "G1", and the entry keeps the typed lower case
    // instead of being rewritten.
    EXPECT_EQ(window->entry("BGRP")->text(), "g1");
}

TEST_F(KvlDuzFiltreEkraniTest, AnAssetCodeIsChosenFromTheAssetSelectList) {
    Shown<KvlDuzFiltreEkrani> window(thread);
    int listsShown = 0;
    // Accepts whichever row is highlighted when the list opens, so the code that comes back shows
    // where the list was positioned.
    const auto choose = [&](registry::SecKorvelanListesi* list) {
        ++listsShown;
        QTest::mouseClick(list->selectButton(), Qt::LeftButton);
    };
    // Not in the file: the list opens at the typed code and its choice is taken.
    onNextWindow<registry::SecKorvelanListesi>(choose);
    type(window->entry("BHS"), "A15");
    EXPECT_EQ(listsShown, 1);
    // "A15" falls between "A1" and "A2" in text order, so the highlighted row is A2.
    EXPECT_EQ(window->entry("BHS")->text(), "A2");
    // In the file: taken as typed; the look-up button offers the list all the same.
    type(window->entry("SHS"), "A1");
    EXPECT_EQ(listsShown, 1);
    EXPECT_EQ(window->entry("SHS")->text(), "A1");
    // Registered again for the second opening; the count of 2 below shows that the button did open
    // the list.
    onNextWindow<registry::SecKorvelanListesi>(choose);
    QTest::mouseClick(window->lookupButton("SHS"), Qt::LeftButton);
    EXPECT_EQ(listsShown, 2);
    // The list opened at the code already in the entry, so choosing its highlighted row gives A1
    // again.
    EXPECT_EQ(window->entry("SHS")->text(), "A1");
    EXPECT_TRUE(fx.ui.shown.empty());
}

TEST_F(KvlDuzFiltreEkraniTest, ADateThatCannotBeReadIsSaidAndNothingRuns) {
    Shown<KvlDuzFiltreEkrani> window(thread);
    const std::vector<char> before = asset("A1");
    type(window->entry("BTRH"), "31.02.x");
    // A valid group, so the unreadable date is the only thing that can stop the run.
    type(window->entry("GRUP"), "G2");
    QTest::mouseClick(window->groupEditButton(), Qt::LeftButton);
    EXPECT_FALSE(window.closed());
    ASSERT_EQ(fx.ui.shown.size(), 1u);
    // The message names the entry and quotes the text exactly as typed, so the entry must not have
    // altered or cleared it beforehand.
    EXPECT_EQ(fx.ui.shown[0].text, "Alım Tarihi: '31.02.x' is not a date.");
    EXPECT_EQ(asset("A1"), before);
}

} // namespace
} // namespace korvelan::testing
