// The transfer windows driven offscreen: the export window opens with the company's title
// and year, refuses a missing date and a name with an extension, writes the file and closes;
// the import window shows the header it read beside the selection, refuses a wrong
// extension, merges and closes, and keeps its file and window when the merge is refused.
#include "exchange/windows/TransferWindows.h"

#include "exchange/windows/TransferHeaderPanel.h"
#include "exchange/Installation.h"
#include "register/windows/GrubListesi.h"
#include "register/windows/KorvelanListesi.h"
#include "ui/UiTestSupport.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

namespace korvelan::exchange {
namespace {

// The export's file name takes 8 characters: the file is written in the working folder, which
// is the branch's folder while a test runs.
class WorkingFolder {
public:
    // The old folder is read in the initializer list, before the body changes it. The order
    // matters, since the destructor goes back to whatever before_ holds.
    explicit WorkingFolder(const std::filesystem::path& folder)
        : before_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    // The current folder belongs to the whole process, so it is put back even when a fatal
    // assertion ends a test early; otherwise later tests would run in this one's folder. Copying
    // is disabled because a second object would restore the folder a second time.
    ~WorkingFolder() { std::filesystem::current_path(before_); }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

private:
    std::filesystem::path before_;
};

// The branch holds two assets: D001 with one accrual and an exit of 0.5, and E001 with neither.
// The counts in the tests follow from this: a full export carries two assets, one accrual and one
// exit.
class TransferWindows : public ::testing::Test {
protected:
    TransferWindows() {
        testing::application();
        branch.company("ÖRNEK A.Ş.", "2012");
        branch.add(FileId::Korvelan, held(assetImage("D001", "253", day(2010, 3, 15))));
        branch.add(FileId::Tahakkuk, accrualImage("D001", 250.5));
        branch.add(FileId::SatKvl, exitImage("D001", "2011", day(2011, 9, 30), 0.5));
        branch.add(FileId::Korvelan, held(assetImage("E001", "100", day(2012, 1, 1))));
    }

    // An asset still held in full: the asset list shows it.
    static Image held(Image asset) {
        // Setting the remaining quantity to the full quantity is what marks the asset as held. The
        // image is taken by value, so the change is made to a copy and returned.
        dictionary::setReal(asset.data(), kvl::KALANMIKTAR,
                            dictionary::getReal(asset.data(), kvl::MIKTAR));
        return asset;
    }

    // Fills the export window's selection: both dates, the kinds, the file name.
    static void fill(AyristirWindow& w, const std::string& name) {
        // The dates run from 2000 to 2020 and so cover the records of 2010, 2011 and 2012 that the
        // fixture adds. The code ranges stay empty, which leaves both assets in the selection. The
        // values are set directly, without the key presses that would start a lookup.
        w.selection()->entry("BTRH")->setText("01.01.2000");
        w.selection()->entry("STRH")->setText("31.12.2020");
        w.selection()->check("KORVELAN")->setChecked(true);
        w.selection()->check("TAHAKKUK")->setChecked(true);
        w.selection()->check("SATKORVELAN")->setChecked(true);
        w.fileName()->setText(QString::fromStdString(name));
    }

    // The branch's file, written through the export window.
    std::string exported() {
        testing::Shown<AyristirWindow> w(branch.thread);
        fill(*w.get(), "SUBE1");
        QTest::mouseClick(w->exportButton(), Qt::LeftButton);
        // A fatal assertion cannot be used in a function that returns a value, so a window that
        // stays open is only recorded here, and the path is returned even then.
        EXPECT_TRUE(w.closed());
        return branch.file("SUBE1");
    }

    Installation branch;
    // It is declared after the branch because it needs the branch's folder. Being destroyed first,
    // it also leaves that folder before the branch is taken down.
    WorkingFolder folder{branch.fx.dir.path()};
};

TEST_F(TransferWindows, TheExportOpensWithTheCompanyAndWritesTheSelection) {
    testing::Shown<AyristirWindow> w(branch.thread);
    ASSERT_TRUE(w.opened());
    EXPECT_EQ(w->windowTitle(), "Bilgi Ayrıştırma Ekranı");
    EXPECT_EQ(w->selection()->entry("SUNVAN")->text(), "ÖRNEK A.Ş.");
    EXPECT_EQ(w->selection()->entry("CALISILANYIL")->text(), "2012");
    EXPECT_TRUE(w->selection()->entry("BTRH")->text().isEmpty());
    EXPECT_FALSE(w->selection()->check("KORVELAN")->isChecked());
    EXPECT_EQ(w->selection()->check("TAHAKKUK")->text(), " Korvelan Tahakkuk Bilgileri");
    EXPECT_EQ(w->deleteBox()->text(), " Aktarılan Bilgiler SilinecekMi?");
    EXPECT_EQ(w->fileName()->maxLength(), 8);
    EXPECT_EQ(w->exportButton()->text(), "Ayrıştır");
    EXPECT_EQ(w->exitButton()->text(), "Çıkış");

    fill(*w.get(), "SUBE1");
    // With D001 as the last asset code, E001 falls outside the range. The file then holds the
    // header and one record each of asset, accrual and exit, which is the list of four kinds
    // checked below.
    w->selection()->entry("SKVL")->setText("D001");
    QTest::mouseClick(w->exportButton(), Qt::LeftButton);
    EXPECT_TRUE(w.closed());
    EXPECT_EQ(w->response(), runtime::response::Completed);
    EXPECT_TRUE(w->lastExport().complete());
    const std::string bytes = readBytes(branch.file("SUBE1"));
    EXPECT_EQ(kinds(bytes), (std::vector<std::string>{"BB ", "KVL", "TAH", "SDE"}));
    // Each record starts with its kind, KindLength bytes long, so the header's fields are read
    // from behind it. The range typed in the window and the company's title both have to be in the
    // header.
    EXPECT_EQ(dictionary::getText(bytes.data() + KindLength, ayr::SKVL), "D001");
    EXPECT_EQ(dictionary::getText(bytes.data() + KindLength, ayr::SUNVAN), "ÖRNEK A.Ş.");
    EXPECT_EQ(branch.fx.ui.progressCaptions, std::vector<std::string>{"Dosya Aktarımı"});
    EXPECT_TRUE(branch.fx.ui.shown.empty());
    EXPECT_EQ(branch.codes(FileId::Korvelan), (std::vector<std::string>{"D001", "E001"}))
        << "nothing deleted";
}

TEST_F(TransferWindows, TheExportRefusesAMissingDateOrAnExtensionAndStaysOpen) {
    testing::Shown<AyristirWindow> w(branch.thread);
    fill(*w.get(), "SUBE1");
    // The last date is the one missing, yet the focus is expected on the first: the two are
    // treated as a pair, and the user is sent to its start.
    w->selection()->entry("STRH")->clear();
    QTest::mouseClick(w->exportButton(), Qt::LeftButton);
    EXPECT_FALSE(w.closed());
    EXPECT_EQ(QApplication::focusWidget(), w->selection()->entry("BTRH"));

    w->selection()->entry("STRH")->setText("31.12.2020");
    // "VERI.TXT" is exactly 8 characters, so it fits the entry's limit uncut and the extension is
    // still there when the button checks it.
    w->fileName()->setText("VERI.TXT");
    QTest::mouseClick(w->exportButton(), Qt::LeftButton);
    EXPECT_FALSE(w.closed());

    // The name with the extension is still in its entry, so two things are wrong now. The message
    // expected is the one about the date, which shows that the dates are read before the name is
    // checked.
    w->selection()->entry("BTRH")->setText("32.13.2000");
    QTest::mouseClick(w->exportButton(), Qt::LeftButton);
    EXPECT_FALSE(w.closed());
    ASSERT_EQ(branch.fx.ui.shown.size(), 3u);
    EXPECT_EQ(branch.fx.ui.shown[0].text, "Tarih Giriniz.");
    EXPECT_EQ(branch.fx.ui.shown[1].text, "Dosya Adının Uzantısı Boş Olmalı");
    EXPECT_EQ(branch.fx.ui.shown[2].text, "Alım Tarihi Başı: '32.13.2000' is not a date.");
    EXPECT_FALSE(std::filesystem::exists(branch.file("SUBE1")));
    EXPECT_FALSE(std::filesystem::exists(branch.file("VERI.TXT")));
}

TEST_F(TransferWindows, CodesAreLookedUpInTheirLists) {
    testing::Shown<AyristirWindow> w(branch.thread);
    QLineEdit* lower = w->selection()->entry("BGRUP");
    bool listShown = false;
    // The action must be waiting before Return is pressed, since the list opens from that key. It
    // takes the row the list opened on, and listShown records that the list really appeared.
    testing::onNextWindow<registry::GrubListesi>([&](registry::GrubListesi* list) {
        listShown = true;
        QTest::mouseClick(list->selectButton(), Qt::LeftButton);
    });
    lower->setFocus();
    lower->selectAll();
    testing::typeText(lower, "9");
    QTest::keyClick(lower, Qt::Key_Return);
    EXPECT_TRUE(listShown) << "a group that is not there offers the list";
    EXPECT_EQ(lower->text(), "253") << "the list starts at the code typed";

    // A code that is there is taken as typed; "..." opens the list at once.
    QLineEdit* upper = w->selection()->entry("SGRUP");
    upper->setFocus();
    testing::typeText(upper, "200");
    QTest::keyClick(upper, Qt::Key_Return);
    EXPECT_EQ(upper->text(), "200");
    // The flag is still true from the first list, so it is reset before each new lookup; otherwise
    // a button that opens nothing would pass.
    listShown = false;
    testing::onNextWindow<registry::GrubListesi>([&](registry::GrubListesi* list) {
        listShown = true;
        QTest::mouseClick(list->selectButton(), Qt::LeftButton);
    });
    // The lookup buttons have no accessor and are found by object name, which is the entry's name
    // followed by "Lookup". Renaming one in the panel would make this search return null.
    QTest::mouseClick(w->selection()->findChild<QPushButton*>("SGRUPLookup"), Qt::LeftButton);
    EXPECT_TRUE(listShown);

    // Asset codes come from the asset list, which a master user sees whole.
    branch.fx.process.GloMasterUser = true;
    listShown = false;
    testing::onNextWindow<registry::KorvelanListesi>([&](registry::KorvelanListesi* list) {
        listShown = true;
        QTest::mouseClick(list->selectButton(), Qt::LeftButton);
    });
    QTest::mouseClick(w->selection()->findChild<QPushButton*>("BKVLLookup"), Qt::LeftButton);
    EXPECT_TRUE(listShown);
    EXPECT_EQ(w->selection()->entry("BKVL")->text(), "D001");
    EXPECT_TRUE(branch.fx.ui.shown.empty());
}

TEST_F(TransferWindows, ADeclinedDeleteWritesNothing) {
    testing::Shown<AyristirWindow> w(branch.thread);
    fill(*w.get(), "SUBE1");
    w->deleteBox()->setChecked(true);
    // The answer is queued before the click because the question comes up while the click is
    // handled. The question comes before the writing: after a refusal there is no file, both
    // assets are still stored and the window stays open.
    branch.fx.ui.answer({2}); // "&Hayır"
    QTest::mouseClick(w->exportButton(), Qt::LeftButton);
    EXPECT_FALSE(w.closed());
    ASSERT_EQ(branch.fx.ui.shown.size(), 1u);
    EXPECT_EQ(branch.fx.ui.shown[0].caption, "Onay Ekranı");
    EXPECT_FALSE(std::filesystem::exists(branch.file("SUBE1")));
    EXPECT_EQ(branch.codes(FileId::Korvelan).size(), 2u);
}

TEST_F(TransferWindows, TheImportShowsTheHeaderItReadAndMergesIt) {
    const std::string file = exported();
    // The second installation is the receiving side, with files of its own. No company or asset is
    // added to it here, so the title shown after the pick can only come from the header of the
    // file.
    Installation head;
    testing::Shown<BirlestirWindow> w(head.thread);
    ASSERT_TRUE(w.opened());
    EXPECT_EQ(w->windowTitle(), "Bilgi Ayrıştırma Ekranı");
    EXPECT_EQ(w->replaceBox()->text(), " Korvelan Bilgilerini Yenile");
    EXPECT_EQ(w->mergeButton()->text(), "Birleştir");
    EXPECT_EQ(w->selection()->findChild<QLineEdit*>("VERSION")->text(), "301007");
    // The chooser stands in for the file dialog and returns the path at once. It has to be set
    // before the lookup button is pressed.
    w->setChooser([&](QWidget*) { return QString::fromStdString(file); });
    QTest::mouseClick(w->lookupFileButton(), Qt::LeftButton);
    EXPECT_EQ(w->fileName()->text().toStdString(), file);
    EXPECT_TRUE(w->mergeButton()->isEnabled());
    EXPECT_EQ(w->exported()->findChild<QLineEdit*>("VERSION")->text(), "301007");
    // Picking a file fills both panels with the same header. They differ in use: the selection can
    // still be edited, while the panel beside it is read-only and its boxes are disabled.
    for (TransferHeaderPanel* panel : {w->selection(), w->exported()}) {
        EXPECT_EQ(panel->entry("SUNVAN")->text(), "ÖRNEK A.Ş.");
        EXPECT_EQ(panel->entry("BTRH")->text(), "01.01.2000");
        EXPECT_EQ(panel->entry("STRH")->text(), "31.12.2020");
        EXPECT_TRUE(panel->check("SATKORVELAN")->isChecked());
    }
    EXPECT_TRUE(w->exported()->entry("SUNVAN")->isReadOnly());
    EXPECT_FALSE(w->exported()->check("KORVELAN")->isEnabled());

    // The merge takes what is typed in the selection, not the header beside it.
    w->selection()->check("SATKORVELAN")->setChecked(false);
    // The file does hold an exit for D001, so zero exits added shows that the unticked box
    // decided. The assets and accruals are compared whole with the branch's, so a changed field
    // would fail as well as a missing record.
    QTest::mouseClick(w->mergeButton(), Qt::LeftButton);
    EXPECT_TRUE(w.closed());
    EXPECT_EQ(w->response(), runtime::response::Completed);
    EXPECT_EQ(w->lastMerge().assetsAdded, 2);
    EXPECT_EQ(w->lastMerge().accrualsAdded, 1);
    EXPECT_EQ(w->lastMerge().exitsAdded, 0);
    EXPECT_EQ(head.all(FileId::Korvelan), branch.all(FileId::Korvelan));
    EXPECT_EQ(head.all(FileId::Tahakkuk), branch.all(FileId::Tahakkuk));
    EXPECT_TRUE(head.all(FileId::SatKvl).empty());
    EXPECT_TRUE(head.fx.ui.shown.empty());
}

// The import's own file picker: archives first, then every file, so that the file the export
// has just written (a name without an extension) is found under the second filter.
TEST_F(TransferWindows, ThePickersSecondFilterListsTheFileTheExportWrote) {
    const std::string file = exported();
    Installation head;
    testing::Shown<BirlestirWindow> w(head.thread);
    ASSERT_TRUE(w.opened());
    // The names the folder view of the picker lists now.
    const auto listed = [](QFileDialog* d) {
        QStringList names;
        auto* model = d->findChild<QFileSystemModel*>();
        if (!model) {
            return names;
        }
        const QModelIndex shown = model->index(d->directory().absolutePath());
        for (int r = 0; r < model->rowCount(shown); ++r) {
            names << model->index(r, 0, shown).data().toString();
        }
        return names;
    };
    QStringList filters;
    QStringList underZip;
    QStringList underAll;
    // The dialog blocks the click that opens it, so all the work on it is done in this action, and
    // the results are kept in variables outside to be checked after the click returns.
    testing::onNextWindow<QFileDialog>([&](QFileDialog* d) {
        filters = d->nameFilters();
        // The file model loads the folder in the background. Without the wait, the list could
        // still be empty, and the check that SUBE1 is hidden under the first filter would pass for
        // the wrong reason.
        QTest::qWait(200);
        underZip = listed(d);
        d->selectNameFilter(filters.value(1));
        // The filter also takes effect with a delay, so the list is polled up to 100 times at 20
        // ms, about two seconds, and the loop ends as soon as the name appears.
        for (int i = 0; i < 100 && !listed(d).contains("SUBE1"); ++i) {
            QTest::qWait(20);
        }
        underAll = listed(d);
        // Chosen as a user does: the name typed, then the dialog's open button.
        if (auto* name = d->findChild<QLineEdit*>("fileNameEdit")) {
            name->setText("SUBE1");
        }
        if (auto* buttons = d->findChild<QDialogButtonBox*>()) {
            if (QPushButton* open = buttons->button(QDialogButtonBox::Open)) {
                open->click();
            }
        }
        // If the open button did not close the dialog, it is rejected here. Otherwise the click on
        // the lookup button would not return and the test would hang instead of failing.
        if (d->isVisible()) {
            d->reject();
        }
    });
    QTest::mouseClick(w->lookupFileButton(), Qt::LeftButton);
    EXPECT_EQ(filters, (QStringList{"Zip Dosyasi (*.Zip *.zip *.ZIP)", "Bütün Dosyalar (*)"}));
    EXPECT_FALSE(underZip.contains("SUBE1")) << underZip.join(",").toStdString();
    EXPECT_TRUE(underAll.contains("SUBE1")) << underAll.join(",").toStdString();
    // Only the last part of the path is compared, because the name was typed without a folder and
    // the dialog puts its own in front.
    EXPECT_EQ(std::filesystem::path(w->fileName()->text().toStdString()).filename(), "SUBE1");
    EXPECT_TRUE(w->mergeButton()->isEnabled());
}

TEST_F(TransferWindows, TheImportRefusesAWrongExtensionAndKeepsARefusedMergeOpen) {
    const std::string file = exported();
    Installation head;
    testing::Shown<BirlestirWindow> w(head.thread);
    // Nothing in this test creates VERI.TXT: the extension in the name is enough for the refusal.
    // The refusal leaves the file name and the header panel empty and turns the merge button off,
    // until a good file is picked through the same window.
    w->setChooser([&](QWidget*) { return QString::fromStdString(head.file("VERI.TXT")); });
    QTest::mouseClick(w->lookupFileButton(), Qt::LeftButton);
    EXPECT_FALSE(w->mergeButton()->isEnabled());
    EXPECT_TRUE(w->fileName()->text().isEmpty());
    EXPECT_TRUE(w->exported()->entry("SUNVAN")->text().isEmpty());

    w->setChooser([&](QWidget*) { return QString::fromStdString(file); });
    QTest::mouseClick(w->lookupFileButton(), Qt::LeftButton);
    ASSERT_TRUE(w->mergeButton()->isEnabled());
    // The date is removed from the selection only, while the header beside it still has it. The
    // merge is refused all the same, because it goes by the selection.
    w->selection()->entry("BTRH")->clear();
    QTest::mouseClick(w->mergeButton(), Qt::LeftButton);
    EXPECT_FALSE(w.closed());
    EXPECT_TRUE(w->mergeButton()->isEnabled()) << "the file stays open";
    EXPECT_EQ(QApplication::focusWidget(), w->selection()->entry("BTRH"));

    w->selection()->entry("BTRH")->setText("01.01.2000");
    // The second try runs without picking the file again, which works only because the refused
    // merge kept it open. The message count of two, one for each refusal, shows that the
    // successful merge adds none.
    QTest::mouseClick(w->mergeButton(), Qt::LeftButton);
    EXPECT_TRUE(w.closed());
    EXPECT_EQ(head.codes(FileId::Korvelan), (std::vector<std::string>{"D001", "E001"}));
    ASSERT_EQ(head.fx.ui.shown.size(), 2u);
    EXPECT_EQ(head.fx.ui.shown[0].text, "Yanlış Dosya, Dosyanın Uzantısı 'Zip' Olmalı!");
    EXPECT_EQ(head.fx.ui.shown[1].text, "Tarih Giriniz.");
}

TEST_F(TransferWindows, MergingBeforeAFileIsPickedNamesBothVersions) {
    Installation head;
    testing::Shown<BirlestirWindow> w(head.thread);
    // The button is enabled from the start and is turned off only by a refused pick, so a merge
    // can be asked for with no file. The version check catches that case.
    ASSERT_TRUE(w->mergeButton()->isEnabled());
    QTest::mouseClick(w->mergeButton(), Qt::LeftButton);
    EXPECT_FALSE(w.closed());
    ASSERT_EQ(head.fx.ui.shown.size(), 1u);
    // No header has been read, so the incoming version is empty and nothing follows its bracket,
    // while the expected one is 301007. The text is compared whole, line breaks included.
    EXPECT_EQ(head.fx.ui.shown[0].text,
              "Version Uyumsuzlugu\nGelen [\n Olması Gereken [301007]");
    EXPECT_TRUE(head.all(FileId::Korvelan).empty());
}

} // namespace
} // namespace korvelan::exchange
