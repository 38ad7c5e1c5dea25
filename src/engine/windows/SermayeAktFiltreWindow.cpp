// The capital transfer window: its work is engine/SermayeAkt's. The line is written from
// the worker through the GUI thread's queue, so it shows each asset as the passes reach it.
#include "engine/windows/SermayeAktFiltreWindow.h"

#include "dictionary/Layouts.h"
#include "dictionary/Messages.h"
#include "platform/evaluator/Picture.h"
#include "platform/text/Text.h"
#include "runtime/Thread.h"
#include "runtime/Ui.h"
#include "ui/Form.h"
#include "ui/MessageBox.h"
#include "ui/Worker.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace korvelan::engine {

namespace {

using dictionary::FileId;
namespace kvl = dictionary::kvl;

// Collects a code range, a year and an amount, and starts a transfer or its cancellation with
// them. Both buttons go through take(), which settles the pending codes and the amount and fills a
// TransferParams. A blank year is caught before the worker starts; otherwise the pass runs there
// and reports its text through the function from lineShown(). The outcome is then read on the GUI
// side, where it moves the focus to the year or updates the amount. Neither pass closes the
// window.
constexpr std::string_view AmountPicture = "@n18.2";
constexpr std::string_view AmountPrompt = "Sermayeye Aktarılacak Tutar";
constexpr int LineWidth = 40;

QString qt(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

} // namespace

SermayeAktFiltreWindow::SermayeAktFiltreWindow(runtime::Thread& thread, BulkLookups lookups,
                                               QWidget* parent)
    : Procedure(thread, std::string(SermayeAktFiltreName), parent), lookups_(std::move(lookups)) {
    setWindowTitle(QStringLiteral("Sermayeye Aktarım Ekranı"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(assetCodeRange(thread, this, lookups_, codeFrom_, codeTo_));

    auto* rows = new QFormLayout;
    year_ = engine::yearEntry(this, "YIL");
    amount_ = new QLineEdit(this);
    amount_->setObjectName("SERAKTTUTAR");
    amount_->setMaxLength(18);
    amount_->setAlignment(Qt::AlignRight);
    amount_->setMinimumWidth(
        amount_->fontMetrics().horizontalAdvance(QString(18, QLatin1Char('0'))));
    rows->addRow(QStringLiteral("Sermayeye Aktarım Yılı"), year_);
    rows->addRow(qt(AmountPrompt), amount_);
    layout->addLayout(rows);
    line_ = new QLabel(this);
    line_->setObjectName("LINE1");
    line_->setMinimumWidth(
        line_->fontMetrics().horizontalAdvance(QString(LineWidth, QLatin1Char('X'))));
    layout->addWidget(line_);

    transfer_ = rowButton(this, "Sermayeye Aktar", "transferButton");
    cancel_ = rowButton(this, "Aktarım İptali", "cancelButton");
    close_ = rowButton(this, "Çıkış", "closeButton");
    addButtonRow(layout, {transfer_, cancel_, close_});
    connect(transfer_, &QPushButton::clicked, this, &SermayeAktFiltreWindow::transfer);
    connect(cancel_, &QPushButton::clicked, this, &SermayeAktFiltreWindow::cancelTransfer);
    connect(close_, &QPushButton::clicked, this, [this] { finish(runtime::response::Completed); });
    // Return or leaving the amount runs the same check as the buttons, so a wrong figure is
    // reported at once and a good one is rewritten in the picture. The collected values are
    // dropped, as no pass starts here.
    connect(amount_, &QLineEdit::editingFinished, this, [this] {
        TransferParams ignored;
        take(ignored);
    });
}

// The asset file has to open before the window is used; on failure the controls are left as
// constructed.
bool SermayeAktFiltreWindow::setUp() {
    if (!openFile(FileId::Korvelan)) {
        return false;
    }
    showAmount(0);
    codeFrom_->entry()->setFocus();
    return true;
}

// Blanks around the formatted figure are cut, so they take no room in the 18 characters of the
// entry. setText does not emit editingFinished, so calling this from take() does not start another
// take.
void SermayeAktFiltreWindow::showAmount(double amount) {
    amount_->setText(qt(evaluator::formatPicture(amount, AmountPicture)).trimmed());
}

// The codes are settled first, then the amount, and params is filled after both were accepted; a
// false answer leaves it unchanged. The year is copied unchecked, and the callers test it for
// blank.
bool SermayeAktFiltreWindow::take(TransferParams& params) {
    if (!codeFrom_->take() || !codeTo_->take()) {
        return false;
    }
    const std::string typed(text::trimRight(amount_->text().trimmed().toStdString()));
    const auto picture = evaluator::parsePicture(AmountPicture);
    // A blank amount counts as 0, which transfer() treats as a request for the whole fund.
    const std::optional<double> amount =
        typed.empty() ? std::optional<double>(0.0) : evaluator::readTypedNumber(typed, *picture);
    if (!amount) {
        ui::tellEntry(thread().ui(), ui::NotANumberMessage, AmountPrompt, typed);
        amount_->setFocus();
        return false;
    }
    showAmount(*amount);
    params.codeFrom = codeFrom_->code();
    params.codeTo = codeTo_->code();
    params.year = year_->text().trimmed().toStdString();
    params.amount = *amount;
    return true;
}

LineShown SermayeAktFiltreWindow::lineShown() {
    QPointer<QLabel> line(line_);
    return [line](const std::string& text) {
        // The pass calls this on the worker, but a widget may be changed only on the GUI thread,
        // so the text is queued to the label's thread. It is captured by copy because the caller's
        // string may be gone when the queued call runs.
        QMetaObject::invokeMethod(
            line.data(),
            [line, text] {
                if (line) {
                    line->setText(QString::fromStdString(text));
                }
            },
            Qt::QueuedConnection);
    };
}

void SermayeAktFiltreWindow::transfer() {
    TransferParams params;
    if (!take(params)) {
        return;
    }
    const LineShown shown = lineShown();
    TransferResult result;
    if (!text::trimRight(params.year).empty()) {
        // params, shown and result are locals captured by reference, so this relies on runOnWorker
        // returning after the pass has ended. The result is read right below.
        ui::runOnWorker(this, [&] { result = SermayeyeAktar(thread(), params, shown); });
    } else {
        result.outcome = TransferOutcome::FocusYear;
    }
    if (result.outcome == TransferOutcome::FocusYear ||
        result.outcome == TransferOutcome::YearRefused) {
        year_->setFocus();
    }
    // A typed 250 stays as it is. After a 0 the entry holds the transferred figure, so a second
    // press asks for that figure and no longer for the whole fund.
    if (result.outcome == TransferOutcome::Done && params.amount == 0) {
        // The whole fund was asked for: the amount shows what that came to.
        showAmount(result.amount);
    }
}

void SermayeAktFiltreWindow::cancelTransfer() {
    TransferParams params;
    if (!take(params)) {
        return;
    }
    const LineShown shown = lineShown();
    // This starting value also serves the blank year: the worker is skipped and the test below
    // puts the focus on the year. The amount plays no part in that test, yet take() has already
    // refused the cancellation if it was no number.
    TransferOutcome outcome = TransferOutcome::FocusYear;
    if (!text::trimRight(params.year).empty()) {
        ui::runOnWorker(this, [&] { outcome = AktarimIptali(thread(), params, shown); });
    }
    if (outcome == TransferOutcome::FocusYear || outcome == TransferOutcome::YearRefused) {
        year_->setFocus();
    }
}

} // namespace korvelan::engine
