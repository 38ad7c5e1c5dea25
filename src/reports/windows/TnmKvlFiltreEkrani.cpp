// The filter window of the master reports: its controls and the run of the definition.
#include "reports/windows/TnmKvlFiltreEkrani.h"

#include "dictionary/Field.h"
#include "dictionary/Layouts.h"
#include "platform/evaluator/Picture.h"
#include "register/windows/GrubListesi.h"
#include "register/windows/KorvelanListesi.h"
#include "register/windows/OzelSahaListesi.h"
#include "reports/AssetReportFrame.h"
#include "reports/windows/KorvelanFiltreEkrani.h"
#include "reports/windows/PagePrinter.h"
#include "runtime/Thread.h"
#include "ui/Worker.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvelan::reports {

namespace {

using dictionary::FileId;
namespace grb = dictionary::grb;
namespace kvl = dictionary::kvl;
namespace rap = dictionary::rap;

// A string_view need not end in a zero byte, so the length is passed along with the pointer.
QString qt(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

// The position of a name is the index of its entry in codes_: 0 and 1 are the asset range, 2 and 3
// the group range, 4 to 6 the special fields. The layout and gather() address the entries by these
// numbers, so a changed order must be changed there too.
constexpr const char* CodeNames[] = {"BKOD", "SKOD", "BGRP", "SGRP", "OZ1", "OZ2", "OZ3"};
// In the order of dates_: the report date, then the first and last special date. gather() pairs
// its targets by the same order.
constexpr const char* DateNames[] = {"RTARIH", "BOTRH", "SOTRH"};

} // namespace

TnmKvlFiltreEkrani::TnmKvlFiltreEkrani(runtime::Thread& thread, QWidget* parent)
    : Procedure(thread, "TnmKvlFiltreEkrani", parent), dates_{{this, DateNames[0], "Rapor Tarihi"},
                                                              {this, DateNames[1],
                                                               "Verildiği Tarih"},
                                                              {this, DateNames[2],
                                                               "Verildiği Tarih"}},
      shown_(showPages) {
    setWindowTitle(qt(Caption));
    // targets, lists and Sizes are parallel tables with one row per kind of code: asset, group and
    // the three special fields. A kind added to one needs its row at the same place in the others.
    const ui::LookupTarget targets[] = {
        {FileId::Korvelan, kvl::keykod, &kvl::KORVELANKODU},
        {FileId::Grub, grb::KeyKod, &grb::GRUBKODU},
        {FileId::OzelSaha1, dictionary::oz1::KySaha, &dictionary::oz1::SAHA},
        {FileId::OzelSaha2, dictionary::oz2::KySaha, &dictionary::oz2::SAHA},
        {FileId::OzelSaha3, dictionary::oz3::KySaha, &dictionary::oz3::SAHA},
    };
    const ui::SelectListIn lists[] = {
        ui::selectFrom<registry::KorvelanListesi>,  ui::selectFrom<registry::GrubListesi>,
        ui::selectFrom<registry::OzelSaha1Listesi>, ui::selectFrom<registry::OzelSaha2Listesi>,
        ui::selectFrom<registry::OzelSaha3Listesi>,
    };
    constexpr std::uint32_t Sizes[] = {15, 3, 50, 50, 50};
    for (int k = 0; k < 7; ++k) {
        // The first four entries are pairs that share a kind, the last three have one each: k = 3
        // gives 3 / 2 = 1, the group, and k = 4 gives 4 - 2 = 2, the first special field.
        const int kind = k < 4 ? k / 2 : k - 2;
        codes_[k] = new engine::CodeEntry(thread, this, CodeNames[k], Sizes[kind], targets[kind],
                                          lists[kind]);
    }

    auto* layout = new QVBoxLayout(this);
    auto* ranges = new QGridLayout;
    engine::addRangeHeader(ranges);
    engine::addRangeRow(ranges, 1, "Korvelan Kodu", codes_[0]->entry(), codes_[0]->button(),
                        codes_[1]->entry(), codes_[1]->button());
    engine::addRangeRow(ranges, 2, "Grub Kodu:", codes_[2]->entry(), codes_[2]->button(),
                        codes_[3]->entry(), codes_[3]->button());
    layout->addLayout(ranges);
    auto* date = new QFormLayout;
    date->addRow(QStringLiteral("Rapor Tarihi"), dates_[0].entry());
    layout->addLayout(date);

    auto* special = new QGridLayout;
    const char* specialPrompts[] = {"Departman", "Verilen Kişi", "Ürün Adı"};
    // Row r takes entry 4 + r, since the special fields follow the two ranges in codes_; the
    // prompts must keep that order.
    for (int r = 0; r < 3; ++r) {
        special->addWidget(new QLabel(qt(specialPrompts[r]), this), r, 0);
        special->addWidget(codes_[4 + r]->entry(), r, 1);
        special->addWidget(codes_[4 + r]->button(), r, 2);
    }
    layout->addLayout(special);
    auto* dates = new QGridLayout;
    engine::addRangeHeader(dates);
    // The two null pointers stand where the code ranges pass their list buttons; a date has none.
    engine::addRangeRow(dates, 1, "Verildiği Tarih", dates_[1].entry(), nullptr,
                        dates_[2].entry(), nullptr);
    layout->addLayout(dates);

    excel_ = new QCheckBox(QStringLiteral(" Excel"), this);
    excel_->setObjectName("EXCEL");
    layout->addWidget(excel_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    print_ = new QPushButton(QStringLiteral("Yaz"), this);
    print_->setObjectName("printButton");
    close_ = new QPushButton(QStringLiteral("Çıkış"), this);
    close_->setObjectName("closeButton");
    for (QPushButton* b : {print_, close_}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);

    followExcelSwitch(excel_, print_);
    connect(print_, &QPushButton::clicked, this, &TnmKvlFiltreEkrani::print);
    connect(close_, &QPushButton::clicked, this, [this] { finish(runtime::response::Completed); });
}

// The name is compared by content and case; a name outside CodeNames gives null, which the caller
// has to check before using the entry.
engine::CodeEntry* TnmKvlFiltreEkrani::code(std::string_view name) const {
    for (int k = 0; k < 7; ++k) {
        if (name == CodeNames[k])
            return codes_[k];
    }
    return nullptr;
}

QLineEdit* TnmKvlFiltreEkrani::dateEntry(std::string_view name) const {
    for (int k = 0; k < 3; ++k) {
        if (name == DateNames[k])
            return dates_[k].entry();
    }
    return nullptr;
}

// The files behind the code entries are opened first, and the first one that fails ends the set-up
// with false, before the date and the focus are set. Rapor is not among them: the caller must
// already have it on the wanted definition.
bool TnmKvlFiltreEkrani::setUp() {
    for (FileId id : {FileId::Korvelan, FileId::Grub, FileId::OzelSaha1, FileId::OzelSaha2,
                      FileId::OzelSaha3}) {
        if (!openFile(id))
            return false;
    }
    // Today is a day number, written as text through the picture; gather() turns the text back
    // into a day number, so the user can overtype it like any other date.
    dates_[0].entry()->setText(
        qt(evaluator::formatPicture(static_cast<double>(systemToday()), "@d6")));
    codes_[0]->entry()->setFocus();
    return true;
}

// Stops at the first entry that cannot be taken. By then o may already hold some of the dates, so
// its content counts only when the result is true.
bool TnmKvlFiltreEkrani::gather(MasterReportOptions& o) {
    for (engine::CodeEntry* c : codes_) {
        if (!c->take())
            return false;
    }
    // Each pointer belongs to the date entry at the same index, so take() writes its day number
    // straight into the right option.
    std::int32_t* day[] = {&o.reportDate, &o.specialDateFrom, &o.specialDateTo};
    for (int k = 0; k < 3; ++k) {
        if (!dates_[k].take(thread(), *day[k]))
            return false;
    }
    // The definition is read at each run and not kept from the opening, so the Rapor buffer must
    // stay on the same record for as long as the window is open.
    const char* definition = thread().file(FileId::Rapor).buffer();
    o.family = dictionary::getText(definition, rap::RAPKOD);
    o.number = dictionary::getShort(definition, rap::RAPNO);
    // code() is read only after every take() above has succeeded.
    o.codeFrom = codes_[0]->code();
    o.codeTo = codes_[1]->code();
    o.groupFrom = codes_[2]->code();
    o.groupTo = codes_[3]->code();
    o.special = {codes_[4]->code(), codes_[5]->code(), codes_[6]->code()};
    o.excel = excel_->isChecked();
    return true;
}

void TnmKvlFiltreEkrani::print() {
    MasterReportOptions o;
    if (!gather(o))
        return;
    // Kept only once all fields were taken, so a refused field leaves the options and the result
    // of the previous run in place.
    last_ = o;
    MasterReportResult result;
    // The lambda holds references to the local o and result, and the result is read on the next
    // line. This relies on runOnWorker returning only when the work is done.
    ui::runOnWorker(this, [&] { result = TnmKvlMaster(thread(), o); });
    // The pages are shown from the member and not from the local, so the reference given to shown_
    // stays good after this method returns, until the next run replaces it.
    result_ = result;
    // A run without pages opens nothing. setPagesShown may also have stored an empty function, and
    // calling that would throw.
    if (!result_.pages.pages.empty() && shown_)
        shown_(result_.pages, this);
}

int runTnmKvlFiltreEkrani(runtime::Thread& thread, QWidget* parent) {
    return ui::call<TnmKvlFiltreEkrani>(thread, parent);
}

} // namespace korvelan::reports
