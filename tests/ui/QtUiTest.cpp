// The Ui on Qt: message boxes with the given caption, text, icon and button labels, asked
// from a worker thread and answered on the GUI thread; the progress window and its Cancel;
// the program's warning and confirmation boxes; standard button texts.
#include "ui/QtUi.h"
#include "ui/MessageBox.h"
#include "ui/ProgressWindow.h"
#include "ui/UiTestSupport.h"
#include "ui/Worker.h"

#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QThread>

#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

namespace korvelan::testing {
namespace {

// Qt needs its QApplication before a widget can be built, so application() is called in the
// constructor, ahead of the test body.
class QtUiTest : public ::testing::Test {
protected:
    QtUiTest() { application(); }
};

// A frame of the program's opening size with its MDI area, for windows worked in as children.
struct Frame {
    QMainWindow window;
    QMdiArea* area = new QMdiArea(&window);

    Frame() {
        window.setCentralWidget(area);
        window.setGeometry(0, 0, 790, 590);
    }
    // Shows the frame and makes it the active window; false when it never came up.
    bool show() {
        window.show();
        if (!QTest::qWaitForWindowExposed(&window)) {
            return false;
        }
        window.activateWindow();
        return true;
    }
};

// A frame with two child windows, a list and, in front of it at bulkAt, a bulk window whose
// year entry has the focus: the bulk window is the one a run is started from.
struct ListAndBulk {
    Frame frame;
    QMdiSubWindow* listChild = nullptr;
    QWidget* bulk = new QWidget;
    QLineEdit* year = new QLineEdit(bulk);
    QMdiSubWindow* bulkChild = nullptr;

    // False when the frame never came up or the bulk window is not the current child.
    bool open(const QRect& bulkAt) {
        listChild = frame.area->addSubWindow(new QLineEdit);
        listChild->setGeometry(0, 0, 500, 300);
        bulkChild = frame.area->addSubWindow(bulk);
        bulkChild->setGeometry(bulkAt);
        if (!frame.show()) {
            return false;
        }
        frame.area->setActiveSubWindow(bulkChild);
        year->setFocus();
        QApplication::processEvents();
        return frame.area->activeSubWindow() == bulkChild;
    }
};

QStringList buttonTexts(QMessageBox* box) {
    QStringList out;
    for (QAbstractButton* b : box->buttons()) {
        out << b->text();
    }
    return out;
}

TEST_F(QtUiTest, QuestionFromAWorkerIsShownOnTheGuiThreadAndAnswered) {
    ui::QtUi qtUi;
    QThread* shownOn = nullptr;
    QString caption;
    QString text;
    QStringList labels;
    QString defaultLabel;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    onNextWindow<QMessageBox>([&](QMessageBox* box) {
        shownOn = QThread::currentThread();
        caption = box->windowTitle();
        text = box->text();
        labels = buttonTexts(box);
        defaultLabel = box->defaultButton() ? box->defaultButton()->text() : QString();
        icon = box->icon();
        box->buttons().at(0)->click();
    });
    int answer = 0;
    std::thread::id workerId;
    ui::runOnWorker(nullptr, [&] {
        workerId = std::this_thread::get_id();
        answer = qtUi.message("Onay Ekranı", "Kayıt silinsin mi?", runtime::Icon::Warning,
                              "&Evet|&Hayır", 2);
    });
    EXPECT_NE(workerId, std::this_thread::get_id());
    EXPECT_EQ(shownOn, QApplication::instance()->thread());
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(caption, "Onay Ekranı");
    EXPECT_EQ(text, "Kayıt silinsin mi?");
    EXPECT_EQ(labels, (QStringList{"&Evet", "&Hayır"}));
    EXPECT_EQ(defaultLabel, "&Hayır");
    EXPECT_EQ(icon, QMessageBox::Warning);
}

TEST_F(QtUiTest, EscapeAnswersNo) {
    ui::QtUi qtUi;
    onNextWindow<QMessageBox>([](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); });
    EXPECT_EQ(qtUi.message("Onay Ekranı", "?", runtime::Icon::Warning, "&Evet|&Hayır", 1), 2);
}

// The save question's buttons by their mnemonics, as a Turkish keyboard reports them: the
// "i" key comes as the key I, and answers to "&İptal".
TEST_F(QtUiTest, MnemonicsAnswerToTheTurkishLowerCaseKey) {
    struct KeyCase {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int answer;
    };
    const KeyCase cases[] = {
        {Qt::Key_I, Qt::AltModifier, 3},
        {Qt::Key_I, Qt::NoModifier, 3},
        {Qt::Key_E, Qt::AltModifier, 1},
        {Qt::Key_H, Qt::AltModifier, 2},
    };
    for (const KeyCase& c : cases) {
        ui::QtUi qtUi;
        onNextWindow<QMessageBox>([&](QMessageBox* box) {
            box->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(box));
            QTest::keyClick(box, c.key, c.modifiers);
            // A key that answers nothing would leave the box open.
            QTimer::singleShot(500, box, [box] { box->reject(); });
        });
        EXPECT_EQ(qtUi.message("Update Cancelled", "?", runtime::Icon::Question,
                               "&Evet|&Hayır|&İptal", 3 - 2 * (c.answer == 3)),
                  c.answer)
            << c.key;
    }
}

TEST_F(QtUiTest, ProgressWindowShowsItsTextsAndPassesCancelToTheRun) {
    ui::QtUi qtUi;
    QString title;
    QString percentAtStart;
    QString cancelText;
    onNextWindow<ui::ProgressWindow>([&](ui::ProgressWindow* w) {
        title = w->windowTitle();
        percentAtStart = w->percentLabel();
        cancelText = w->cancelButton()->text();
        w->cancelButton()->click();
    });
    // Stays -1 when the loop runs out without seeing the cancel, and EXPECT_GE then fails.
    int stoppedAt = -1;
    ui::runOnWorker(nullptr, [&] {
        qtUi.progressOpen("");
        // Bounds the test if Cancel gets lost: a million records at 50 microseconds or more each
        // is at least 50 seconds. Integer division keeps the percentage between 0 and 99, and the
        // first 10000 records all report 0.
        for (int record = 0; record < 1000000; ++record) {
            qtUi.progressPercent(record / 10000);
            if (qtUi.cancelRequested()) {
                stoppedAt = record;
                break;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
        qtUi.progressClose();
    });
    EXPECT_EQ(title, "Processing Records");
    EXPECT_EQ(percentAtStart, "0% Completed");
    EXPECT_EQ(cancelText, "Cancel");
    EXPECT_GE(stoppedAt, 0);
    EXPECT_EQ(qtUi.progressWindow(), nullptr);
}

// A run's caption longer than the window's bar: the window manager would cut it in the
// middle, so the window is made wide enough for the title in its bold title-bar font.
TEST_F(QtUiTest, AProgressWindowIsWideEnoughForItsRunsCaption) {
    ui::QtUi qtUi;
    const QString caption = QString::fromUtf8("Tahakkuk Önceki Dönem Tahakuk Aktar");
    qtUi.progressOpen(caption.toStdString());
    ui::ProgressWindow* w = qtUi.progressWindow();
    ASSERT_NE(w, nullptr);
    QFont bold = w->font();
    bold.setBold(true);
    EXPECT_EQ(w->windowTitle(), caption);
    EXPECT_GT(w->width(), QFontMetrics(bold).horizontalAdvance(caption) + 100);
    qtUi.progressClose();
}

TEST_F(QtUiTest, ProgressShowsWhatTheRunReportedLast) {
    ui::QtUi qtUi;
    qtUi.progressOpen("");
    ASSERT_NE(qtUi.progressWindow(), nullptr);
    qtUi.progressText("D-0001");
    qtUi.progressPercent(42);
    // Shown at the next repaint: a fraction of a second, later on a loaded machine.
    for (int i = 0; i < 400 && qtUi.progressWindow()->percentLabel() != "42% Completed"; ++i) {
        QTest::qWait(25);
    }
    EXPECT_EQ(qtUi.progressWindow()->percentLabel(), "42% Completed");
    EXPECT_EQ(qtUi.progressWindow()->textLabel(), "D-0001");
    qtUi.progressClose();
}

TEST_F(QtUiTest, ACancelButtonLabelLastsForItsWindowOnly) {
    ui::QtUi qtUi;
    ui::runOnWorker(nullptr, [&] {
        qtUi.progressOpen("Çalışıyor...");
        qtUi.progressCancelLabel("İptal");
    });
    ASSERT_NE(qtUi.progressWindow(), nullptr);
    EXPECT_EQ(qtUi.progressWindow()->windowTitle(), "Çalışıyor...");
    EXPECT_EQ(qtUi.progressWindow()->cancelButton()->text(), "İptal");
    qtUi.progressOpen("");
    EXPECT_EQ(qtUi.progressWindow()->cancelButton()->text(), "Cancel");
    qtUi.progressClose();
    qtUi.progressOpen("");
    EXPECT_EQ(qtUi.progressWindow()->cancelButton()->text(), "Cancel");
    qtUi.progressClose();
}

TEST_F(QtUiTest, WorkerFailureReachesTheCaller) {
    EXPECT_THROW(ui::runOnWorker(nullptr, [] { throw runtime::FatalStop{26}; }),
                 runtime::FatalStop);
}

TEST(ProgramBoxes, WarningAndConfirmation) {
    ScriptedUi scripted;
    ui::warn(scripted, "Kalan Miktar 0 Satış Yapılamaz!");
    scripted.answer({1});
    EXPECT_TRUE(ui::confirm(scripted, "Korvelan Tanımı Silinsin mi ?"));
    EXPECT_FALSE(ui::confirm(scripted, "Korvelan Tanımı Silinsin mi ?")); // the default: Hayır
    ASSERT_EQ(scripted.shown.size(), 3U);
    EXPECT_EQ(scripted.shown[0].caption, "Uyarı Ekranı");
    EXPECT_EQ(scripted.shown[0].buttons, "&Tamam");
    EXPECT_EQ(scripted.shown[0].icon, runtime::Icon::Information);
    EXPECT_EQ(scripted.shown[1].caption, "Onay Ekranı");
    EXPECT_EQ(scripted.shown[1].buttons, "&Evet|&Hayır");
    EXPECT_EQ(scripted.shown[1].icon, runtime::Icon::Warning);
}

// A message or a progress window asked for while the user works in a child window of the
// frame stands centred on that window, not on the frame.
TEST_F(QtUiTest, MessageAndProgressStandCentredOnTheWindowWorkedIn) {
    Frame frame;
    QMdiArea* area = frame.area;
    auto* entry = new QLineEdit;
    QMdiSubWindow* child = area->addSubWindow(entry);
    child->setGeometry(420, 300, 300, 200);
    ASSERT_TRUE(frame.show());
    entry->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), entry);
    const QPoint childCentre(child->mapToGlobal(child->rect().center()));
    const auto near = [&](const QPoint& centre) {
        return (centre - childCentre).manhattanLength() <= 2;
    };

    ui::QtUi qtUi;
    QPoint centre;
    onNextWindow<QMessageBox>([&](QMessageBox* box) {
        centre = box->frameGeometry().center();
        box->buttons().at(0)->click();
    });
    qtUi.message("Update Cancelled", "?", runtime::Icon::Question, "&Evet|&Hayır", 1);
    EXPECT_TRUE(near(centre)) << "message at " << centre.x() << "," << centre.y();

    // The user is back in the child window when the run starts.
    frame.window.activateWindow();
    entry->setFocus();
    QApplication::processEvents();
    qtUi.progressOpen("");
    ASSERT_NE(qtUi.progressWindow(), nullptr);
    centre = qtUi.progressWindow()->frameGeometry().center();
    EXPECT_TRUE(near(centre)) << "progress at " << centre.x() << "," << centre.y();
    qtUi.progressClose();
}

TEST_F(QtUiTest, AMessageAMidRunStandsOverTheWindowWorkedIn) {
    // A run that stops at once with a message (a label printer that is missing, say): the
    // window it runs for is disabled and the progress window has just opened when the
    // message comes from the worker.
    Frame frame;
    QMdiArea* area = frame.area;
    auto* list = new QWidget;
    auto* entry = new QLineEdit(list);
    QMdiSubWindow* child = area->addSubWindow(list);
    child->setGeometry(420, 300, 300, 200);
    ASSERT_TRUE(frame.show());
    entry->setFocus();
    QApplication::processEvents();
    const QPoint childCentre(child->mapToGlobal(child->rect().center()));

    ui::QtUi qtUi;
    QPoint centre;
    onNextWindow<QMessageBox>([&](QMessageBox* box) {
        centre = box->frameGeometry().center();
        box->buttons().at(0)->click();
    });
    ui::runOnWorker(list, [&] {
        qtUi.progressOpen("Progress...");
        qtUi.message("Uyarı Ekranı", "BARKOD Yazıcısı Tanımlanmamıştır.!",
                     runtime::Icon::Information, "&Tamam", 1);
        qtUi.progressClose();
    });
    EXPECT_LE((centre - childCentre).manhattanLength(), 2)
        << "message at " << centre.x() << "," << centre.y() << ", window at " << childCentre.x()
        << "," << childCentre.y();
}

TEST_F(QtUiTest, AfterARunTheWindowItRanForIsStillTheOneWorkedIn) {
    // Disabling the window for the run hands the frame to another child window; when the run
    // ends the user is back where the run was started, with the focus where it was.
    ListAndBulk w;
    ASSERT_TRUE(w.open(QRect(40, 40, 300, 200)));
    QMdiArea* area = w.frame.area;
    QWidget* bulk = w.bulk;
    QMdiSubWindow* bulkChild = w.bulkChild;
    QLineEdit* year = w.year;

    ui::runOnWorker(bulk, [] {});
    QApplication::processEvents();
    EXPECT_EQ(area->activeSubWindow(), bulkChild);
    EXPECT_EQ(QApplication::focusWidget(), year);
    EXPECT_TRUE(bulk->isEnabled());
}

// A run asks two questions for the child window it runs for and ends with a message: each
// question stands over that window, which stays the frame's current child in front of the
// others, and the progress window is out of sight while a message is shown.
TEST_F(QtUiTest, TheWindowThatAsksStaysInFrontAndTheProgressWindowGivesWayToMessages) {
    ListAndBulk w;
    ASSERT_TRUE(w.open(QRect(240, 200, 300, 200)));
    QMdiArea* area = w.frame.area;
    QWidget* bulk = w.bulk;
    QMdiSubWindow* bulkChild = w.bulkChild;
    const QPoint bulkCentre(bulkChild->mapToGlobal(bulkChild->rect().center()));

    ui::QtUi qtUi;
    struct Seen {
        std::string text;
        bool current = false; // the bulk window is the frame's current child
        bool inFront = false; // and the topmost of the children
        bool over = false;    // the box stands centred on it
        bool progressShown = true;
    };
    std::vector<Seen> seen;
    std::function<void(QMessageBox*)> answer = [&](QMessageBox* box) {
        Seen s;
        s.text = box->text().toStdString();
        s.current = area->currentSubWindow() == bulkChild;
        s.inFront = area->subWindowList(QMdiArea::StackingOrder).last() == bulkChild;
        s.over = (box->frameGeometry().center() - bulkCentre).manhattanLength() <= 2;
        s.progressShown = qtUi.progressWindow() && qtUi.progressWindow()->isVisible();
        seen.push_back(s);
        if (seen.size() < 3) {
            onNextWindow<QMessageBox>(answer);
        }
        box->buttons().at(0)->click();
    };
    onNextWindow<QMessageBox>(answer);
    bool shownBetween = false;
    ui::runOnWorker(bulk, [&] {
        qtUi.progressOpen("");
        qtUi.message("Onay Ekranı", "Birinci", runtime::Icon::Question, "&Evet|&Hayır", 1);
        QMetaObject::invokeMethod(
            &qtUi, [&] { shownBetween = qtUi.progressWindow()->isVisible(); },
            Qt::BlockingQueuedConnection);
        qtUi.message("Onay Ekranı", "İkinci", runtime::Icon::Question, "&Evet|&Hayır", 1);
        qtUi.message("Uyarı Ekranı", "Son", runtime::Icon::Information, "&Tamam", 1);
        qtUi.progressClose();
    });
    ASSERT_EQ(seen.size(), 3u);
    for (const Seen& s : seen) {
        SCOPED_TRACE(s.text);
        EXPECT_TRUE(s.current);
        EXPECT_TRUE(s.inFront);
        EXPECT_TRUE(s.over);
        EXPECT_FALSE(s.progressShown);
    }
    EXPECT_TRUE(shownBetween) << "the run goes on behind its progress window";
    EXPECT_EQ(area->activeSubWindow(), bulkChild);
}

TEST(ProgramBoxes, StandardButtonTexts) {
    using B = ui::StandardButton;
    EXPECT_EQ(ui::standardButtons(
                  {B::Ok, B::Yes, B::No, B::Abort, B::Retry, B::Ignore, B::Cancel, B::Help}),
              "&Tamam|&Evet|&Hayır|&Vazgeç|&Yeniden Dene|&Hatayı Geç|&İptal|&Yardım");
    EXPECT_EQ(ui::splitButtons("&Evet|&Hayır"), (std::vector<std::string>{"&Evet", "&Hayır"}));
    EXPECT_EQ(ui::splitButtons(""), (std::vector<std::string>{"&Tamam"}));
}

} // namespace
} // namespace korvelan::testing
