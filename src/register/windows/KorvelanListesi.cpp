// KorvelanListesi: the columns with the red rows of assets no longer held, the filter that
// "Hepsini Göster" lifts, the rights of the register's menu numbers, copy-insert, the guarded
// delete, the list export, and the buttons of the per-asset procedures: the depreciation
// window, the accrual view, the code transfer, the exit and the label.
#include "register/windows/KorvelanListesi.h"

#include "access/windows/RightsHelper.h"
#include "dictionary/Field.h"
#include "engine/windows/AmortismanHesabiWindow.h"
#include "engine/windows/VKorvelanWindow.h"
#include "register/AssetRules.h"
#include "register/windows/BarkodYaz.h"
#include "register/windows/FKorvelan.h"
#include "register/windows/KorvelanSatisiWindow.h"
#include "register/windows/KorvelanTransferWindow.h"
#include "runtime/Thread.h"
#include "ui/ListExport.h"
#include "ui/MessageBox.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTimer>

namespace korvelan::registry {

namespace {

namespace kvl = dictionary::kvl;
using dictionary::FileId;

// Menu numbers of the list's rights.
constexpr double RegisterRight = 1100;
constexpr double ExcelRight = 1110;
constexpr double DepreciationRight = 1120;
constexpr double AccrualsRight = 1130;
constexpr double TransferRight = 1140;
constexpr double ExitRight = 1150;
constexpr double LabelRight = 1160;

// The column that keeps its colours on a red row ("F.Ö", the life).
constexpr int LifeColumn = 11;

ui::CellColours rowColours(const char* asset, int column) {
    if (assetHeld(asset) || column == LifeColumn) {
        return {};
    }
    const QColor red(255, 0, 0);
    return {red, QColor(), QColor(), red};
}

} // namespace

KorvelanListesi::KorvelanListesi(runtime::Thread& thread, QWidget* parent)
    : ListWindow(thread, "KorvelanListesi", FileId::Korvelan, parent) {
    setWindowTitle(QStringLiteral("Korvelan Listesi"));
    ui::Browse* list = browse();
    entries_ = addAssetOrders(*list, "Grubu");
    list->addColumn({"Kodu", &kvl::KORVELANKODU, "@s15"});
    list->addColumn({"Grub", &kvl::KORVELANGRUBU, "@s3"});
    list->addColumn({"Yılı", &kvl::DONEMYILI, "@s4", "Başl."});
    list->addColumn({"Korvelan Adı", &kvl::KORVELANADI, "@s30"});
    list->addColumn({"Alım Tarihi", &kvl::ALIMTARIH, "@d6"});
    list->addColumn({"Alım", &kvl::MIKTAR, "@n7", "Miktar"});
    list->addColumn({"Kalan", &kvl::KALANMIKTAR, "@n7", "Miktar"});
    list->addColumn({"Birim Tutar", &kvl::BIRIMTUTAR, "@n18.2"});
    list->addColumn({"Tutar", &kvl::TUTAR, "@n18.2"});
    list->addColumn({"HS", &kvl::HESAPSEKLI, "@s1", "Amor."});
    list->addColumn({"AT", &kvl::AMORTISMANAYIRMASEKLI, "@s1", "Amor."});
    list->addColumn({"F.Ö", &kvl::AMORTISMANERITMEYILI, "@n2", "Amor."});
    // The rate of the asset's first year, element 1 of its table.
    list->addColumn({"%", &kvl::AMORTISMANAYIRMAORANI, "@n6.2", "Amor."});
    list->setCellColours(rowColours);
    list->setFilter(assetHeld);

    showAll_ = new QCheckBox(QStringLiteral("Hepsini Göster"), this);
    showAll_->setObjectName("showAllCheck");
    topRow()->addWidget(showAll_);
    topRow()->addStretch(1);
    const auto procedureButton = [this](const char* text, const char* name) {
        auto* button = new QPushButton(QString::fromUtf8(text), this);
        button->setObjectName(name);
        button->setAutoDefault(false);
        topRow()->addWidget(button);
        return button;
    };
    depreciation_ = procedureButton("Amortisman Hesabı", "depreciationButton");
    accruals_ = procedureButton("Amortisman Değerleri", "accrualsButton");
    transfer_ = procedureButton("Transfer", "transferButton");
    exit_ = procedureButton("Korvelan Cıkışı", "exitButton");
    label_ = procedureButton("Barkod Yaz", "labelButton");
    excel_ = procedureButton("Excel", "excelButton");

    select_ = addButton("S&eçim", "selectButton");
    insert_ = addButton("&YeniGir", "insertButton");
    copy_ = addButton("Kopyala", "copyButton");
    change_ = addButton("&Değiştir", "changeButton");
    delete_ = addButton("&Sil", "deleteButton");
    close_ = addButton("&Kapat", "closeButton");
    list->setSelectButton(select_);
    list->setUpdateButtons(insert_, change_, delete_);
    list->setUpdateProcedure([this](runtime::Thread& t) { return update(t); });
    list->addPopupButton(copy_);
    setCloseButton(close_);

    connect(showAll_, &QCheckBox::toggled, this, &KorvelanListesi::showAll);
    connect(copy_, &QPushButton::clicked, this, &KorvelanListesi::copy);
    connect(excel_, &QPushButton::clicked, this, &KorvelanListesi::exportList);
    connect(depreciation_, &QPushButton::clicked, this, &KorvelanListesi::depreciation);
    connect(accruals_, &QPushButton::clicked, this, &KorvelanListesi::accruals);
    connect(exit_, &QPushButton::clicked, this, &KorvelanListesi::assetExit);
    connect(transfer_, &QPushButton::clicked, this, &KorvelanListesi::transfer);
    connect(label_, &QPushButton::clicked, this, &KorvelanListesi::label);
    connect(list->model(), &QAbstractItemModel::modelReset, this,
            &KorvelanListesi::updateCopyButton);
    resize(1040, 520);
}

bool KorvelanListesi::setUp() {
    // The accrual file is read by the delete guard; the group file is the assets' parent.
    if (!openFile(FileId::Tahakkuk) || !openFile(FileId::Grub)) {
        setResponse(runtime::response::Cancelled);
        return false;
    }
    if (!ListWindow::setUp()) {
        return false;
    }
    copy_->setVisible(request() != runtime::request::View);
    updateCopyButton();
    return true;
}

void KorvelanListesi::applyRights() {
    access::RightsHelper rights(thread());
    const access::UserRights assets = rights.rights(RegisterRight);
    rights.applyToList(
        *browse(), RegisterRight, change_, [this](runtime::Thread& t) { return update(t); }, true);
    access::allowControl(copy_, assets.insert && request() != runtime::request::View);
    updateCopyButton();
    rights.showControl(excel_, ExcelRight);
    rights.showControl(depreciation_, DepreciationRight);
    rights.showControl(accruals_, AccrualsRight);
    rights.showControl(transfer_, TransferRight);
    rights.showControl(exit_, ExitRight);
    rights.showControl(label_, LabelRight);
}

int KorvelanListesi::update(runtime::Thread& t) {
    if (t.request == runtime::request::Delete) {
        return remove(t);
    }
    FKorvelan form(t, this);
    form.setHistory(formHistory());
    if (t.request == runtime::request::Insert && copying_) {
        form.startAsCopyOf(copied_);
    }
    copying_ = false;
    return form.run();
}

int KorvelanListesi::remove(runtime::Thread& t) {
    const std::string code =
        dictionary::getText(t.file(FileId::Korvelan).buffer(), kvl::KORVELANKODU);
    if (!ui::confirm(t.ui(), std::string(DeleteQuestion))) {
        return runtime::response::Cancelled;
    }
    switch (firstYearAccruals(t, code)) {
    case FirstYearAccruals::Calculated:
        ui::warn(t.ui(), std::string(AccrualsCalculated));
        return runtime::response::Cancelled;
    case FirstYearAccruals::Unreadable:
        ui::warn(t.ui(), std::string(AccrualsUnreadable));
        return runtime::response::Cancelled;
    case FirstYearAccruals::None:
        break;
    }
    t.request = runtime::request::Delete;
    FKorvelan form(t, this);
    const int response = form.run();
    if (response == runtime::response::Completed && !removeAccrualRecords(t, code)) {
        ui::warn(t.ui(), std::string(AccrualsNotRemoved));
    }
    return response;
}

void KorvelanListesi::showAll(bool all) {
    if (all) {
        browse()->setFilter({});
    } else {
        browse()->setFilter(assetHeld);
    }
    browse()->refresh();
}

void KorvelanListesi::copy() {
    if (!browse()->loadHighlighted()) {
        return;
    }
    const store::RecordFile& f = thread().file(FileId::Korvelan);
    copied_.assign(f.buffer(), f.buffer() + f.length());
    copying_ = true;
    // The copy runs as the insert button's own action, after this click is over.
    QTimer::singleShot(0, this, [this] {
        browse()->insert();
        copying_ = false;
    });
}

void KorvelanListesi::exportList() {
    // The purchase date, the two quantities, the unit price, the amount and the life.
    ui::ExcelListeAktar(thread(), *browse(),
                        {{5, ui::ExportedColumn::Date},
                         {6, ui::ExportedColumn::Number},
                         {7, ui::ExportedColumn::Number},
                         {8, ui::ExportedColumn::Number},
                         {9, ui::ExportedColumn::Number},
                         {12, ui::ExportedColumn::Number}});
}

void KorvelanListesi::runForHighlighted(
    const std::function<void(const std::string& code)>& procedure, bool refreshAfter) {
    if (!browse()->loadHighlighted()) {
        return;
    }
    const std::string code = highlightedCode();
    // The procedure shares the list's asset buffer and may run on the worker: the list must
    // not read its page meanwhile.
    browse()->whileBusy([&] { procedure(code); });
    if (refreshAfter) {
        browse()->refresh();
    }
}

void KorvelanListesi::depreciation() {
    if (thread().file(FileId::Korvelan).records() <= 0) {
        return;
    }
    browse()->refresh();
    // A calculation writes the asset's remaining quantity and fund.
    runForHighlighted(
        [this](const std::string& code) { engine::runAmortismanHesabi(thread(), code, {}, this); },
        true);
}

void KorvelanListesi::accruals() {
    // The accrual view writes only the accrual records, which the list does not show.
    runForHighlighted(
        [this](const std::string& code) { engine::runVKorvelan(thread(), code, this); }, false);
}

void KorvelanListesi::assetExit() {
    if (!browse()->loadHighlighted()) {
        return;
    }
    if (dictionary::getReal(thread().file(FileId::Korvelan).buffer(), kvl::KALANMIKTAR) == 0) {
        ui::warn(thread().ui(), std::string(NothingLeftToSell));
        return;
    }
    // An exit lowers the remaining quantity; the last one takes the asset off the list.
    runForHighlighted([this](const std::string& code) { runKorvelanSatisi(thread(), code, this); },
                      true);
}

void KorvelanListesi::transfer() {
    // The asset has a new code afterwards.
    runForHighlighted(
        [this](const std::string& code) { runKorvelanTransfer(thread(), code, this); }, true);
}

void KorvelanListesi::label() {
    runForHighlighted([this](const std::string& code) { runBarkodYaz(thread(), code, this); },
                      false);
}

std::string KorvelanListesi::highlightedCode() const {
    return dictionary::getText(thread().file(FileId::Korvelan).buffer(), kvl::KORVELANKODU);
}

void KorvelanListesi::updateCopyButton() {
    copy_->setEnabled(browse()->hasRows());
}

} // namespace korvelan::registry
