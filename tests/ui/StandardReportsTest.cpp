// The standard-report window "Rapor Düzenle" driven through its widgets offscreen: the
// number it refuses, the definitions its buttons write, and when it closes.
#include "reports/ReportRun.h"
#include "reports/windows/StdKvlRapor.h"
#include "ui/UiTestSupport.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace korvelan::testing {
namespace {

using dictionary::FileId;
using reports::StdKvlRapor;
namespace rap = dictionary::rap;

// Types a report number into the window, presses one of its standard buttons and reads back what
// was stored under that number. Messages the window raises are collected in fx.ui.shown, so a
// refusal shows there and in the record counts. The definitions belong to report code "1", which
// addHeader, loaded and the window all use.
class StandardReportWindow : public ::testing::Test {
protected:
    StandardReportWindow() : thread(fx.process) { application(); }

    // Stores a header without any column lines, which is enough to make the number count as used.
    // The name also goes into the heading text, so loaded can tell whether the header was
    // overwritten.
    void addHeader(std::int16_t number, const std::string& name) {
        addRecord(thread, FileId::Rapor, [&](char* rec) {
            dictionary::setText(rec, rap::RAPKOD, "1");
            dictionary::setShort(rec, rap::RAPNO, number);
            dictionary::setText(rec, rap::AD, name);
            dictionary::setText(rec, rap::RAPORTEXT, name);
        });
    }

    // The loaded definition of a number, read on a thread of its own.
    struct Loaded {
        std::string heading;
        std::int16_t width;
        std::size_t lines;
    };
    // A new thread makes the result come from the stored files and not from record buffers the
    // window has filled.
    Loaded loaded(int number) {
        runtime::Thread t(fx.process);
        reports::ReportRun run(t);
        run.RaporTanimYukle("1", std::to_string(number));
        return {run.heading(), run.lineWidth(), run.columns().size()};
    }

    static QLineEdit* numberEntry(StdKvlRapor* w) {
        return w->findChild<QLineEdit*>("numberEntry");
    }
    // The number is part of the object name: 2 finds "standardButton2". The result is null if
    // there is no such button.
    static QPushButton* button(StdKvlRapor* w, int i) {
        return w->findChild<QPushButton*>(QStringLiteral("standardButton%1").arg(i));
    }
    // Selecting the old text first makes the typing replace it. No Return is sent, so the number
    // is not yet accepted when a test goes on to press a button.
    static void typeNumber(StdKvlRapor* w, const QString& number) {
        QLineEdit* entry = numberEntry(w);
        entry->setFocus();
        entry->selectAll();
        typeText(entry, number);
    }

    // Must stay ahead of the thread, which is built from its process in the constructor.
    ProcessFixture fx;
    runtime::Thread thread;
};

TEST_F(StandardReportWindow, ShowsTheNumberAndTheFourButtons) {
    Shown<StdKvlRapor> w(thread, std::string("1"));
    ASSERT_TRUE(w.opened());
    EXPECT_EQ(w->windowTitle().toStdString(), "Rapor Düzenle");
    EXPECT_EQ(numberEntry(w.get())->text().toStdString(), "1");
    // The first caption ends in a space, and the comparison is exact.
    const char* captions[] = {"Korvelan Defteri ", "Enflasyon Defteri",
                              "Önceki Dönem Korvelan Defteri", "Fark Korvelan Defteri"};
    for (int i = 1; i <= 4; ++i) {
        // Stops the test here, before the next line would use a null pointer.
        ASSERT_NE(button(w.get(), i), nullptr);
        EXPECT_EQ(button(w.get(), i)->text().toStdString(), captions[i - 1]);
    }
    EXPECT_EQ(w->findChild<QPushButton*>("closeButton")->text().toStdString(), "Çıkış");
    // Two digits at most.
    typeNumber(w.get(), "123");
    EXPECT_EQ(numberEntry(w.get())->text().toStdString(), "12");
}

TEST_F(StandardReportWindow, TheInflationLedgerIsWrittenAndTheWindowCloses) {
    Shown<StdKvlRapor> w(thread, std::string("1"));
    typeNumber(w.get(), "4");
    // The press alone has to take over the typed 4, as Return was not pressed.
    QTest::mouseClick(button(w.get(), 2), Qt::LeftButton);
    EXPECT_TRUE(w.closed());
    EXPECT_TRUE(fx.ui.shown.empty());
    const Loaded def = loaded(4);
    EXPECT_EQ(def.heading, "ENFLASYON DEFTERİ");
    EXPECT_EQ(def.width, 141);
    EXPECT_EQ(def.lines, 10u);
}

TEST_F(StandardReportWindow, ANumberInUseIsRefusedWhenAcceptedAndWhenAButtonIsPressed) {
    addHeader(7, "Benim Raporum");
    Shown<StdKvlRapor> w(thread, std::string("1"));
    typeNumber(w.get(), "7");
    QTest::keyClick(numberEntry(w.get()), Qt::Key_Return);
    // An assertion that ends the test, since the next lines index the first message.
    ASSERT_EQ(fx.ui.shown.size(), 1u);
    EXPECT_EQ(fx.ui.shown[0].caption, "Uyarı Ekranı");
    EXPECT_EQ(fx.ui.shown[0].text, "Aynı Rapor Kodu Zaten Kullanılmaktadır!");
    EXPECT_EQ(numberEntry(w.get())->text().toStdString(), "0");

    // A button pressed now takes the refused number, not the 0 that shows.
    QTest::mouseClick(button(w.get(), 1), Qt::LeftButton);
    ASSERT_EQ(fx.ui.shown.size(), 2u);
    EXPECT_EQ(fx.ui.shown[1].text, "Aynı Rapor Kodu Zaten Kullanılmaktadır!");
    // Typing the number again and pressing a button straight away: refused again.
    typeNumber(w.get(), "7");
    QTest::mouseClick(button(w.get(), 1), Qt::LeftButton);
    // The number of messages is left open here; the loop below requires that each of them is the
    // same refusal.
    ASSERT_GE(fx.ui.shown.size(), 3u);
    for (const ShownMessage& m : fx.ui.shown)
        EXPECT_EQ(m.text, "Aynı Rapor Kodu Zaten Kullanılmaktadır!");
    EXPECT_EQ(numberEntry(w.get())->text().toStdString(), "0");
    EXPECT_FALSE(w.closed());
    // Only the header stored at the start is there: the refused presses wrote neither a header nor
    // column lines.
    EXPECT_EQ(recordCount(fx.process, FileId::Rapor), 1);
    EXPECT_EQ(recordCount(fx.process, FileId::DRapor), 0);
    EXPECT_EQ(loaded(7).heading, "Benim Raporum");

    // A number typed after the refusal is taken.
    typeNumber(w.get(), "0");
    // Zero is a usable number as well: the definition is stored and can be read back under 0.
    QTest::mouseClick(button(w.get(), 1), Qt::LeftButton);
    EXPECT_TRUE(w.closed());
    EXPECT_EQ(loaded(0).heading, "KORVELAN DEFTERİ");
}

// Buttons 3 and 4 leave the window open, unlike 1 and 2, so several definitions can be written in
// one visit.
TEST_F(StandardReportWindow, ThePreviousPeriodAndDifferenceLedgersKeepTheWindowOpen) {
    Shown<StdKvlRapor> w(thread, std::string("1"));
    typeNumber(w.get(), "21");
    QTest::mouseClick(button(w.get(), 3), Qt::LeftButton);
    EXPECT_FALSE(w.closed());
    typeNumber(w.get(), "22");
    QTest::mouseClick(button(w.get(), 4), Qt::LeftButton);
    EXPECT_FALSE(w.closed());
    // The same number again is refused.
    QTest::mouseClick(button(w.get(), 4), Qt::LeftButton);
    // A single message also shows that the first press of each button passed without one.
    ASSERT_EQ(fx.ui.shown.size(), 1u);
    EXPECT_EQ(loaded(21).heading, "ÖNCEKİ KORVELAN DEFTERİ");
    EXPECT_EQ(loaded(22).heading, "FARK KORVELAN DEFTERİ");
    // Read after the refused press, so the definition written by the first one is still whole.
    EXPECT_EQ(loaded(22).lines, 19u);
    QTest::mouseClick(w->findChild<QPushButton*>("closeButton"), Qt::LeftButton);
    EXPECT_TRUE(w.closed());
}

} // namespace
} // namespace korvelan::testing
