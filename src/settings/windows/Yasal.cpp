// Yasal: the company record read at set-up and written back by "Tamam" (added when the file
// has none yet), the month rule of the period's first month, and "Dönemi Uygula" run on a
// worker thread while the button's caption follows the asset it has reached.
#include "settings/windows/Yasal.h"

#include "runtime/Process.h"
#include "dictionary/Field.h"
#include "dictionary/Layouts.h"
#include "runtime/Thread.h"
#include "ui/RecordUpdate.h"
#include "ui/Worker.h"
#include "runtime/FiscalYear.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTimer>
#include <QTreeView>

namespace korvelan::settings {

namespace {

using dictionary::FileId;
namespace yas = dictionary::yas;

// How often the button's caption takes up the asset the walk has reached.
constexpr int CaptionRefreshMs = 100;
// Room on the button for an asset's code (15) and name (35) with the blank between them.
constexpr int CaptionCharacters = 51;
constexpr int TitleWidth = 40; // YAS:SIRKETUNVANI, shown in full in the change caption

// A choice of the months "1" to "12" in a list headed "Ay".
class MonthChoice : public QComboBox {
public:
    using QComboBox::QComboBox;

    void showPopup() override {
        QComboBox::showPopup();
        // The list's one column fills the popup; laid out before the popup had its width,
        // the column would keep the header's default width and scroll its texts out of sight.
        auto* list = static_cast<QTreeView*>(view());
        list->header()->resizeSection(0, list->viewport()->width());
        list->horizontalScrollBar()->setValue(0);
    }
};

QComboBox* monthChoice(QWidget* parent) {
    auto* box = new MonthChoice(parent);
    auto* months = new QStandardItemModel(0, 1, box);
    months->setHorizontalHeaderLabels({QStringLiteral("Ay")});
    for (int m = 1; m <= 12; ++m) {
        auto* item = new QStandardItem(QString::number(m));
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        months->appendRow(item);
    }
    box->setModel(months);
    auto* list = new QTreeView(box);
    list->setRootIsDecorated(false);
    list->setHeaderHidden(false);
    box->setView(list);
    box->setCurrentIndex(-1);
    box->setMinimumContentsLength(3);
    return box;
}

// The title padded to its field's full width, as the change caption shows it.
QString fullWidth(const std::string& title) {
    QString shown = QString::fromStdString(title);
    if (shown.size() < TitleWidth) {
        shown += QString(TitleWidth - shown.size(), QLatin1Char(' '));
    }
    return shown;
}

} // namespace

Yasal::Yasal(runtime::Thread& thread, QWidget* parent)
    : Form(thread, "Yasal", FileId::Yasal, parent), captionTimer_(new QTimer(this)) {
    setWindowTitle(QString::fromUtf8(YasalCaption));
    // The frame never inserts or deletes a company record through this form.
    setServes(false, false);
    alsoOpen(FileId::Korvelan);
    alsoOpen(FileId::Tahakkuk);

    const auto month = [](const store::FieldDef& field) {
        return ui::CustomControl{
            .make = [](QWidget* host) -> QWidget* { return monthChoice(host); },
            .show =
                [&field](QWidget* control, const char* record) {
                    static_cast<QComboBox*>(control)->setCurrentIndex(
                        runtime::periodMonth(dictionary::getText(record, field)) - 1);
                },
            .take =
                [&field](QWidget* control, char* record) {
                    auto* box = static_cast<QComboBox*>(control);
                    return box->currentIndex() < 0 ||
                           dictionary::setText(record, field, box->currentText().toStdString());
                },
        };
    };
    declare({.sections = {
                 {.fields = {{.name = "titleEntry",
                              .label = "Şirket Ünvanı",
                              .field = &yas::SIRKETUNVANI,
                              .picture = "@s40"}}},
                 {.title = "Çalışılan Dönem",
                  .columns = 2,
                  .fields =
                      {
                          {.kind = ui::ControlKind::Custom,
                           .name = "firstMonthChoice",
                           .label = "Başı",
                           .field = &yas::DONEMBASIAY,
                           .custom = month(yas::DONEMBASIAY)},
                          {.kind = ui::ControlKind::Custom,
                           .name = "lastMonthChoice",
                           .label = "Sonu",
                           .field = &yas::DONEMSONUAY,
                           .custom = month(yas::DONEMSONUAY)},
                      }},
                 // The working year is free text: what the company calls its year.
                 {.fields = {{.name = "yearEntry",
                              .label = "Çalısılan Yil",
                              .field = &yas::CALISILANYIL,
                              .picture = "@s4"}}},
             }});
    apply_ = addButton(DonemiUygulaCaption, "applyButton");
    // The caption changes with every asset: the button keeps its width whatever it shows.
    // A fixed width, not an ignored hint: a row lays an ignored hint out at no width at all,
    // and the button's minimum then spreads it over "Tamam".
    apply_->setFixedWidth(fontMetrics().averageCharWidth() * (CaptionCharacters + 4));
    firstMonth_ = findChild<QComboBox*>("firstMonthChoice");
    lastMonth_ = findChild<QComboBox*>("lastMonthChoice");

    captionTimer_->setInterval(CaptionRefreshMs);
    connect(captionTimer_, &QTimer::timeout, this, &Yasal::showAppliedAsset);
    connect(firstMonth_, &QComboBox::activated, this, &Yasal::firstMonthChosen);
    connect(apply_, &QPushButton::clicked, this, &Yasal::applyPeriod);
}

Yasal::~Yasal() = default;

bool Yasal::setUp() {
    if (!Form::setUp()) {
        return false;
    }
    hasRecord_ = readCompany();
    editingStarts();
    const int req = request();
    if (req == runtime::request::Change) {
        setWindowTitle(QStringLiteral("Record Will Be Changed  [") +
                       fullWidth(dictionary::getText(thread().file(FileId::Yasal).buffer(),
                                                     yas::SIRKETUNVANI)) +
                       QStringLiteral("]"));
    } else if (req != runtime::request::View) {
        setWindowTitle(QString::fromUtf8(YasalCaption));
    }
    if (req == runtime::request::View) {
        apply_->setEnabled(false);
    }
    titleEntry()->setFocus();
    return true;
}

int Yasal::saveRequest() const {
    if (request() == runtime::request::View) {
        return 0;
    }
    // An empty company file gets the record; otherwise the one read at set-up is rewritten.
    return hasRecord_ ? runtime::request::Change : runtime::request::Insert;
}

bool Yasal::validate() {
    // The walk owns the thread's files until it ends.
    return !applying_;
}

bool Yasal::readCompany() {
    store::RecordFile& f = thread().file(FileId::Yasal);
    f.clear();
    // Through the access object, so "Tamam" can tell whether another station changed the
    // record since.
    if (f.set() != store::err::Ok ||
        thread().access(FileId::Yasal).tryNext() != runtime::outcome::Done) {
        f.clear();
        return false;
    }
    return true;
}

void Yasal::firstMonthChosen(int index) {
    if (index < 0) {
        return;
    }
    const int first = index + 1;
    const int last = first == 1 ? 12 : first - 1;
    lastMonth_->setCurrentIndex(last - 1);
}

void Yasal::applyPeriod() {
    if (applying_ || request() == runtime::request::View) {
        return;
    }
    gather();
    const char* rec = thread().file(FileId::Yasal).buffer();
    const int first = runtime::periodMonth(dictionary::getText(rec, yas::DONEMBASIAY));
    const int last = runtime::periodMonth(dictionary::getText(rec, yas::DONEMSONUAY));
    {
        std::lock_guard lock(shownMutex_);
        shownAsset_.clear();
        shownChanged_ = false;
    }
    applying_ = true;
    captionTimer_->start();
    DonemiUygulaResult result;
    auto finished = [this] {
        captionTimer_->stop();
        showAppliedAsset();
        applying_ = false;
    };
    try {
        ui::runOnWorker(this, [&] {
            result = DonemiUygula(thread(), first, last, thread().ui(),
                                  [this](const std::string& asset) {
                                      std::lock_guard lock(shownMutex_);
                                      shownAsset_ = QString::fromStdString(asset);
                                      shownChanged_ = true;
                                  });
        });
    } catch (...) {
        finished();
        throw;
    }
    finished();
    lastApply_ = result;
    if (result.complete()) {
        apply_->setText(
            QString::fromUtf8(AppliedCaption.data(), static_cast<int>(AppliedCaption.size())));
    }
}

void Yasal::showAppliedAsset() {
    QString shown;
    {
        std::lock_guard lock(shownMutex_);
        if (!shownChanged_) {
            return;
        }
        shownChanged_ = false;
        shown = shownAsset_;
    }
    apply_->setText(shown);
}

bool Yasal::mayClose() {
    // The walk owns the thread's files until it ends.
    if (applying_) {
        return false;
    }
    return Form::mayClose();
}

ui::Procedure* startYasal(runtime::Process& process, QMdiArea* area) {
    return ui::startOnNewThread(
        process, area, [](runtime::Thread& thread) { return std::make_unique<Yasal>(thread); });
}

} // namespace korvelan::settings
