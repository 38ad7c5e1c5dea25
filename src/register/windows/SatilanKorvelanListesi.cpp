// The disposal list. The cancellation does its own delete: the exit record goes and the
// quantity comes back in one step, after both questions were answered, so a declined or
// failed delete never leaves the quantity given back while the exit stays.
#include "register/windows/SatilanKorvelanListesi.h"

#include "dictionary/Field.h"
#include "dictionary/Layouts.h"
#include "dictionary/Messages.h"
#include "platform/store/RecordFile.h"
#include "platform/text/Text.h"
#include "register/KorvelanSatisi.h"
#include "register/windows/FSatKorveLan.h"
#include "runtime/ErrorManager.h"
#include "runtime/Process.h"
#include "runtime/Thread.h"
#include "runtime/Ui.h"
#include "ui/ListExport.h"

#include <QPushButton>

namespace korvelan::registry {

namespace {
using dictionary::FileId;
namespace sde = dictionary::sde;
constexpr const char* ConfirmCaption = "Onay Ekranı";
constexpr const char* YesNo = "&Evet|&Hayır";
// Answers count from 1 in the order of YesNo: Evet is 1, Hayır is 2. The questions go on only when
// the answer is 1, so any other answer leaves the record as it was.
constexpr int No = 2;
} // namespace

SatilanKorvelanListesi::SatilanKorvelanListesi(runtime::Thread& thread, QWidget* parent)
    : ListWindow(thread, "SatilanKorvelanListesi", FileId::SatKvl, parent) {
    setWindowTitle(QStringLiteral("Satılan Korvelan Listesi"));
    ui::Browse* list = browse();
    list->addOrder({sde::keykod, ui::LocatorKind::TypeAhead, &sde::KORVELANKODU, nullptr,
                    "Satılıan Korvelan Listesi"});
    list->addColumn({"Korvelan Kodu", &sde::KORVELANKODU, "@s15"});
    list->addColumn({"Satis Tarihi", &sde::SATISTARIH, "@d6"});
    list->addColumn({"ÇS", &sde::CIKISSEBEBI, "@s1"});
    list->addColumn({"Satis Miktarı", &sde::SATISMIKTAR, "@n11"});
    list->addColumn({"Birim Tutarı", &sde::BIRIMTUTAR, "@n15.2"});
    list->addColumn({"Tutar", &sde::TUTAR, "@n18.2"});

    change_ = addButton("&Değiştir", "changeButton");
    cancelSale_ = addButton("&Satış İptali", "cancelSaleButton");
    delete_ = addButton("", "deleteButton");
    excel_ = addButton("Excel", "excelButton");
    connect(excel_, &QPushButton::clicked, this, [this] {
        // The numbers are column positions counted from 1 in the order of the addColumn calls: 2
        // is the sale date, 4 to 6 are quantity, unit price and total. Moving or inserting a
        // column above means changing them here too.
        ui::ExcelListeAktar(this->thread(), *browse(),
                            {{2, ui::ExportedColumn::Date},
                             {4, ui::ExportedColumn::Number},
                             {5, ui::ExportedColumn::Number},
                             {6, ui::ExportedColumn::Number}});
    });
    close_ = addButton("Kapat", "closeButton");
    // Only the change button is handed to the browse. Insert and delete stay null, because
    // removing an exit runs through cancelSale and deleteOutright with their own questions.
    list->setUpdateButtons(nullptr, change_, nullptr);
    list->setUpdateProcedure([this](runtime::Thread& t) {
        FSatKorveLan form(t, this);
        form.setHistory(formHistory());
        return form.run();
    });
    list->addPopupButton(cancelSale_);
    connect(cancelSale_, &QPushButton::clicked, this, &SatilanKorvelanListesi::cancelSale);
    connect(delete_, &QPushButton::clicked, this, &SatilanKorvelanListesi::deleteOutright);
    setCloseButton(close_);
    resize(640, 360);
}

bool SatilanKorvelanListesi::setUp() {
    if (!ListWindow::setUp()) {
        return false;
    }
    // A list opened only for viewing loses both buttons that remove an exit. This follows the base
    // set-up, whose failure ends the method first.
    if (request() == runtime::request::View) {
        cancelSale_->hide();
        delete_->hide();
    }
    return true;
}

void SatilanKorvelanListesi::cancelSale() {
    runtime::Thread& t = thread();
    if (!browse()->loadHighlighted()) {
        return;
    }
    // Taken right after the highlighted record is loaded, before any message is shown. The check
    // and the cancellation below both identify the exit by this position, not by what the buffer
    // holds later.
    const std::int64_t position = t.file(FileId::SatKvl).position();
    if (t.ui().message(ConfirmCaption, std::string(CancelQuestion), runtime::Icon::Warning, YesNo,
                       No) != 1) {
        return;
    }
    // Asked between the two questions, so nobody has to confirm a delete that is already known to
    // be refused.
    if (!cancellationAllowed(t, position)) {
        t.ui().message("Uyarı Ekranı", std::string(CancelRefused), runtime::Icon::Information,
                       "&Tamam");
        return;
    }
    if (t.process().errors().raise(dictionary::msg::ConfirmDelete) != 1) {
        return;
    }
    // The cancellation can still refuse after the check above let it through, so that outcome is
    // reported here again with the same text. A failure brings its own text instead.
    const ExitWrite done = cancelExit(t, position);
    if (done.outcome == ExitOutcome::Refused) {
        t.ui().message("Uyarı Ekranı", std::string(CancelRefused), runtime::Icon::Information,
                       "&Tamam");
    } else if (done.outcome == ExitOutcome::Failed) {
        t.ui().message("Uyarı Ekranı", done.failureText(), runtime::Icon::Information, "&Tamam");
    }
    // Reached after success, refusal and failure alike, so the list shows what the file now holds;
    // the early returns above changed nothing and skip it.
    browse()->refresh();
}

// Removes the exit record and nothing else: unlike cancelSale, it gives no quantity back and does
// not ask cancellationAllowed.
void SatilanKorvelanListesi::deleteOutright() {
    runtime::Thread& t = thread();
    if (!browse()->loadHighlighted()) {
        return; // nothing highlighted
    }
    store::RecordFile& exits = t.file(FileId::SatKvl);
    // The trailing blanks of the field are cut for the question, so "A100   " is shown as "A100".
    // A record whose code is all blank is left alone without a message.
    const std::string code(text::trimRight(dictionary::getText(exits.buffer(), sde::KORVELANKODU)));
    if (code.empty()) {
        return;
    }
    if (t.ui().message(ConfirmCaption, code + " Kodlu Korvelan Silinecektir!",
                       runtime::Icon::Warning, YesNo, No) != 1) {
        return;
    }
    // No position is passed: the delete relies on the record that loadHighlighted made current, so
    // no step in between may move this file.
    if (const int removed = exits.remove(); removed != store::err::Ok) {
        t.ui().message("Uyarı Ekranı",
                       std::string(ExitNotWritten) + "SatKvl  " + store::errorText(removed),
                       runtime::Icon::Information, "&Tamam");
    }
    browse()->refresh();
}

} // namespace korvelan::registry
