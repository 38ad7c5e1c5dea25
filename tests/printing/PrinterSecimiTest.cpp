// The printer choice "Printer Seçimi" on Qt's printer dialog over the queues of a CUPS
// scheduler of the test's own: what OK keeps, in the process and in the settings file,
// and that cancelling keeps nothing.

#include "PrivateCupsd.h"

#include "platform/ini/Settings.h"
#include "settings/YaziciAyarlari.h"
#include "settings/windows/PrinterSecimi.h"
#include "support/ProcessFixture.h"
#include "ui/UiTestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QPrintDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

namespace korvelan::settings {
namespace {

using testing::PrivateCupsd;

std::string fileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The dialog's list of printers.
QComboBox* printerList(QPrintDialog* dialog) {
    for (QComboBox* box : dialog->findChildren<QComboBox*>()) {
        if (box->findText("BARKOD") >= 0) {
            return box;
        }
    }
    return nullptr;
}

// Acts on the printer dialog once it runs modal. The timer belongs to the test's scope,
// so it goes when the test does, whether or not the dialog appeared.
class WhenDialogShows {
public:
    explicit WhenDialogShows(std::function<void(QPrintDialog*)> action) {
        QObject::connect(&timer_, &QTimer::timeout, [this, action] {
            if (auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
                timer_.stop();
                action(dialog);
            }
        });
        timer_.start(5);
    }

private:
    QTimer timer_;
};

class PrinterChoice : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The program's one QApplication, which other suites of this program use as well.
        testing::application();
        cupsd_ = new PrivateCupsd;
        if (cupsd_->running()) {
            // Threads made from now on read the variable; this one may have read it already.
            cupsd_->serveThisProcess();
            cupsd_->addRawQueue("BARKOD", "BARKOD") && cupsd_->addRawQueue("npq_Rapor", "NPQ TEST");
        }
    }
    static void TearDownTestSuite() {
        delete cupsd_;
        cupsd_ = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(cupsd_->running()) << cupsd_->error(); }

    std::filesystem::path settingsFile() const { return fx.dir.path() / "korvelan.INI"; }

    static PrivateCupsd* cupsd_;
    testing::ProcessFixture fx;
};

PrivateCupsd* PrinterChoice::cupsd_ = nullptr;

TEST_F(PrinterChoice, TheChosenQueueKeepsItsOwnNameInTheProcessAndTheSettingsFile) {
    fx.process.setPrinterName("BARKOD");
    std::string caption;
    int listed = -1;
    const WhenDialogShows chooser([&](QPrintDialog* dialog) {
        caption = dialog->windowTitle().toStdString();
        QComboBox* list = printerList(dialog);
        if (list == nullptr) {
            dialog->reject();
            return;
        }
        listed = list->count();
        list->setCurrentIndex(list->findText("npq_Rapor"));
        dialog->accept();
    });
    YaziciAyarlari(fx.process);

    EXPECT_EQ(caption, "Printer Seçimi");
    EXPECT_EQ(listed, 2);
    // Neither upper-cased nor cut: the name the queue answers to.
    EXPECT_EQ(fx.process.printerName(), "npq_Rapor");
    EXPECT_EQ(ini::Settings(settingsFile()).get("Printer", "Name"), "npq_Rapor");
    // The next start-up takes it back as it is.
    fx.process.setPrinterName("");
    loadChosenPrinter(fx.process);
    EXPECT_EQ(fx.process.printerName(), "npq_Rapor");
}

TEST_F(PrinterChoice, CancellingTheDialogChangesNothing) {
    ASSERT_TRUE(choosePrinter(fx.process, "BARKOD"));
    const std::string before = fileText(settingsFile());
    const WhenDialogShows canceller([](QPrintDialog* dialog) {
        if (QComboBox* list = printerList(dialog)) {
            list->setCurrentIndex(list->findText("npq_Rapor"));
        }
        dialog->reject();
    });
    YaziciAyarlari(fx.process);

    EXPECT_EQ(fx.process.printerName(), "BARKOD");
    EXPECT_EQ(fileText(settingsFile()), before);
}

} // namespace
} // namespace korvelan::settings
