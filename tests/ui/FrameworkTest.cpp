// The framework apart from the register's windows: a procedure started from the menu on a
// new Thread as a frame child, the GUI staying live while a worker owns a Thread, check
// boxes, option groups and number pictures bound to a record, the value-list message, and
// focus highlighting.
#include "ui/FocusHighlighter.h"
#include "ui/Form.h"
#include "ui/QtUi.h"
#include "ui/Worker.h"
#include "register/windows/AmacListesi.h"
#include "register/windows/RegisterProcedures.h"
#include "ui/UiTestSupport.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <thread>

namespace korvelan::testing {
namespace {

using dictionary::FileId;

class Framework : public ::testing::Test {
protected:
    Framework() { application(); }
    ProcessFixture fx;
};

TEST_F(Framework, MenuProcedureRunsOnANewThreadAsAFrameChild) {
    QMdiArea area;
    area.show();
    QPointer<ui::Procedure> first =
        ui::startOnNewThread(fx.process, &area, registry::registerProcedure("AmacListesi"));
    QPointer<ui::Procedure> second =
        ui::startOnNewThread(fx.process, &area, registry::registerProcedure("AmacListesi"));
    ASSERT_TRUE(first && second);
    EXPECT_NE(&first->thread(), &second->thread());
    EXPECT_EQ(area.subWindowList().size(), 2);
    EXPECT_TRUE(qobject_cast<QMdiSubWindow*>(first->parentWidget()));
    EXPECT_EQ(first->thread().currentProcedure(), "AmacListesi");

    // Its close button ends it, and its frame window and Thread go with it.
    QTest::mouseClick(first->findChild<QPushButton*>("closeButton"), Qt::LeftButton);
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(area.subWindowList().size(), 1);
    second->close();
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(second.isNull());
}

TEST_F(Framework, GuiStaysLiveWhileAWorkerOwnsTheThread) {
    dictionary::Thread t(fx.process);
    for (int i = 0; i < 50; ++i) {
        addPurpose(t, std::to_string(10 + i), "Amaç");
    }
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(1);
    std::atomic<bool> sawTicks{false};
    int walked = 0;
    ui::runOnWorker(nullptr, [&] {
        t.relation(FileId::Amac).open();
        store::RecordFile& f = t.file(FileId::Amac);
        f.setKey(dictionary::ama::KeyKod);
        while (f.next() == 0) {
            ++walked;
        }
        t.relation(FileId::Amac).close();
        // The run goes on until the GUI thread has shown it is still handling events.
        const int before = ticks;
        for (int i = 0; i < 100000 && !sawTicks; ++i) {
            std::this_thread::sleep_for(std::chrono::microseconds(100));
            sawTicks = ticks > before + 2;
        }
    });
    EXPECT_EQ(walked, 50);
    EXPECT_TRUE(sawTicks);
}

// A form over the coefficient file: a year, a rate with a number picture, the kind as an
// option group of letters and a flag as a check box.
class CoefficientForm : public ui::Form {
public:
    explicit CoefficientForm(dictionary::Thread& t)
        : Form(t, "CoefficientForm", FileId::Degerleme) {
        setCaptions("Yeni", "Değişiklik");
        auto* layout = new QVBoxLayout(this);
        year = new QLineEdit(this);
        rate = new QLineEdit(this);
        revaluation = new QRadioButton("Değerleme", this);
        inflation = new QRadioButton("Enflasyon", this);
        flag = new QCheckBox("Kalan sıfır ise devam", this);
        ok = new QPushButton("Tamam", this);
        cancel = new QPushButton("İptal", this);
        for (QWidget* w : std::initializer_list<QWidget*>{year, rate, revaluation, inflation, flag,
                                                          ok, cancel}) {
            layout->addWidget(w);
        }
        bindEntry(year, dictionary::deg::DEGERLEMEYILI, "@s4", true);
        bindEntry(rate, dictionary::deg::DEGERLEMEORANI, "@n10.2");
        bindOptions({{revaluation, 'D'}, {inflation, 'E'}}, dictionary::deg::HESAPSEKLI);
        bindCheck(flag, dictionary::deg::KALANSIFIRENFDEVAM);
        setButtons(ok, cancel);
    }
    QLineEdit* year;
    QLineEdit* rate;
    QRadioButton* revaluation;
    QRadioButton* inflation;
    QCheckBox* flag;
    QPushButton* ok;
    QPushButton* cancel;
};

TEST_F(Framework, CheckBoxesOptionGroupsAndPicturesBindToTheRecord) {
    dictionary::Thread t(fx.process);
    {
        CoefficientForm form(t);
        onNextWindow<CoefficientForm>([&](CoefficientForm* f) {
            typeText(f->year, "2004");
            f->rate->selectAll();
            typeText(f->rate, "1234.5");
            QTest::keyClick(f->rate, Qt::Key_Return);
            // Without a kind the record breaks its value list.
            QTest::mouseClick(f->ok, Qt::LeftButton);
            EXPECT_TRUE(f->isVisible());
            f->inflation->click();
            f->flag->click();
            QTest::mouseClick(f->ok, Qt::LeftButton);
        });
        t.request = dictionary::request::Insert;
        EXPECT_EQ(form.run(), dictionary::response::Completed);
    }
    ASSERT_EQ(fx.ui.shown.size(), 1U);
    EXPECT_EQ(fx.ui.shown[0].caption, "Value Error");
    EXPECT_EQ(fx.ui.shown[0].text,
              "The value of DEG:HesapSekli must be in the list : 'Degerleme','Enflasyon'.");
    const char* rec = t.file(FileId::Degerleme).buffer();
    EXPECT_EQ(dictionary::getReal(rec, dictionary::deg::DEGERLEMEORANI), 1234.5);
    EXPECT_EQ(dictionary::getText(rec, dictionary::deg::HESAPSEKLI), "E");
    EXPECT_EQ(dictionary::getByte(rec, dictionary::deg::KALANSIFIRENFDEVAM), 1);

    // Opened again for change, the controls show the stored record.
    CoefficientForm form(t);
    QString rateShown;
    bool inflationChecked = false;
    bool flagChecked = false;
    QString afterBadNumber;
    onNextWindow<CoefficientForm>([&](CoefficientForm* f) {
        rateShown = f->rate->text();
        inflationChecked = f->inflation->isChecked();
        flagChecked = f->flag->isChecked();
        f->rate->selectAll();
        typeText(f->rate, "yüzde on");
        QTest::keyClick(f->rate, Qt::Key_Return);
        afterBadNumber = f->rate->text();
        QTest::mouseClick(f->cancel, Qt::LeftButton);
    });
    t.request = dictionary::request::Change;
    EXPECT_EQ(form.run(), dictionary::response::Cancelled);
    EXPECT_EQ(rateShown, "1,234.50");
    EXPECT_TRUE(inflationChecked);
    EXPECT_TRUE(flagChecked);
    EXPECT_EQ(afterBadNumber, "1,234.50"); // a text that is no number is not taken
}

TEST_F(Framework, FocusedControlIsHighlightedAndGetsItsLookBack) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* entry = new QLineEdit(&window);
    auto* other = new QLineEdit(&window);
    auto* button = new QPushButton("Tamam", &window);
    layout->addWidget(entry);
    layout->addWidget(other);
    layout->addWidget(button);
    other->setStyleSheet("color: navy;");
    ui::FocusHighlighter highlighter(&window);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    entry->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(entry->styleSheet().contains("rgb(255,255,192)"));
    EXPECT_TRUE(entry->styleSheet().contains("rgb(128,128,128)"));
    EXPECT_TRUE(entry->styleSheet().contains("rgb(255,255,0)"));
    other->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(entry->styleSheet(), "");
    button->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(other->styleSheet(), "color: navy;");
    EXPECT_TRUE(button->styleSheet().contains("rgb(255,192,192)"));
}

} // namespace
} // namespace korvelan::testing
