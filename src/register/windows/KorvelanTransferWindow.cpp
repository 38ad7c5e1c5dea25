// The code transfer window: it shows the asset the list left in the Thread's buffer, checks
// the new code as soon as it is typed and again at "Transfer", and runs the recoding.
#include "register/windows/KorvelanTransferWindow.h"

#include "dictionary/Field.h"
#include "dictionary/Layouts.h"
#include "dictionary/Messages.h"
#include "platform/store/RecordFile.h"
#include "platform/text/Text.h"
#include "register/KorvelanTransfer.h"
#include "runtime/Thread.h"
#include "runtime/Ui.h"
#include "ui/EntryGuard.h"
#include "ui/MessageBox.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace korvelan::registry {

namespace {
using dictionary::FileId;
namespace kvl = dictionary::kvl;
// Gives one asset a new code through a small form. Leaving the new code's entry runs codeAccepted,
// which refuses a code in use and sets refused_; "Transfer" then runs transfer, which drops the
// click that follows such a refusal and otherwise hands the old and new codes to KorvelanTransfer.
// Completion or "İptal" ends the window with a response; any other outcome shows a message and
// returns the focus to the entry.
constexpr int CodeLength = 15;
constexpr std::string_view NewCodePrompt = "Yeni Korvelan Kodu";
} // namespace

KorvelanTransferWindow::KorvelanTransferWindow(runtime::Thread& thread, std::string oldCode,
                                               QWidget* parent)
    : Procedure(thread, std::string(KorvelanTransferName), parent), oldCode_(std::move(oldCode)) {
    setWindowTitle(QString::fromStdString(std::string(TransferCaption)));
    auto* layout = new QVBoxLayout(this);
    auto* fields = new QFormLayout;
    code_ = new QLabel(this);
    code_->setObjectName("code");
    name_ = new QLabel(this);
    name_->setObjectName("name");
    newCode_ = new QLineEdit(this);
    newCode_->setObjectName("newCode");
    newCode_->setMaxLength(CodeLength);
    newCode_->setMinimumWidth(newCode_->fontMetrics().horizontalAdvance(QString(CodeLength, 'W')));
    fields->addRow(QStringLiteral("Korvelan Kodu :"), code_);
    fields->addRow(QStringLiteral("Korvelan Adı :"), name_);
    fields->addRow(QString::fromUtf8(NewCodePrompt.data(), static_cast<int>(NewCodePrompt.size())),
                   newCode_);
    layout->addLayout(fields);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    transfer_ = new QPushButton(QStringLiteral("Transfer"), this);
    transfer_->setObjectName("transfer");
    cancel_ = new QPushButton(QStringLiteral("İptal"), this);
    cancel_->setObjectName("cancel");
    buttons->addWidget(transfer_);
    buttons->addWidget(cancel_);
    layout->addLayout(buttons);
    // Qt lets an auto-default button in a dialog answer Return; with that off, Return in the entry
    // ends the editing without pressing a button.
    transfer_->setAutoDefault(false);
    cancel_->setAutoDefault(false);

    connect(newCode_, &QLineEdit::editingFinished, this, &KorvelanTransferWindow::codeAccepted);
    // textEdited reports the user's typing but not clear(), so the clearing after a refusal leaves
    // refused_ set until something is typed again.
    connect(newCode_, &QLineEdit::textEdited, this, [this] { refused_ = false; });
    connect(transfer_, &QPushButton::clicked, this, &KorvelanTransferWindow::transfer);
    connect(cancel_, &QPushButton::clicked, this, [this] { finish(runtime::response::Cancelled); });
}

bool KorvelanTransferWindow::setUp() {
    // The list leaves its highlighted asset in the Thread's buffer; the window shows it.
    const char* asset = thread().file(FileId::Korvelan).buffer();
    // The labels come from the buffer while the recoding uses oldCode_, so the caller must leave
    // the record of that same asset in the buffer.
    code_->setText(QString::fromStdString(dictionary::getText(asset, kvl::KORVELANKODU)).trimmed());
    name_->setText(QString::fromStdString(dictionary::getText(asset, kvl::KORVELANADI)).trimmed());
    newCode_->setFocus();
    return true;
}

void KorvelanTransferWindow::warn(const std::string& text) {
    thread().ui().message("Uyarı Ekranı", text, runtime::Icon::Information, "&Tamam");
}

void KorvelanTransferWindow::codeAccepted() {
    const std::string typed = newCode_->text().toStdString();
    // A code the files cannot hold is refused at "Transfer"; it is looked up as no other.
    if (typed.empty() || !text::firstUnstorable(typed).empty() || !codeInUse(thread(), typed)) {
        return;
    }
    refused_ = true;
    warn(std::string(CodeInUse));
    newCode_->clear();
    newCode_->setFocus();
}

void KorvelanTransferWindow::transfer() {
    // One refusal swallows one click. A code in use is typed and "Transfer" clicked: codeAccepted
    // warns and empties the entry, this click returns here, and the next click goes on to the
    // recoding.
    if (std::exchange(refused_, false)) {
        return;
    }
    const TransferResult r = KorvelanTransfer(thread(), oldCode_, newCode_->text().toStdString());
    switch (r.outcome) {
    case TransferOutcome::Done:
        finish(runtime::response::Completed);
        return;
    case TransferOutcome::BlankCode:
        warn(std::string(CodeRequired));
        break;
    case TransferOutcome::Unstorable: {
        // The entry keeps its text here, so the character named in the message can be corrected in
        // place; a code in use is cleared instead.
        ui::tellEntry(thread().ui(), ui::UnstorableMessage, NewCodePrompt, r.character);
        break;
    }
    case TransferOutcome::InUse:
        warn(std::string(CodeInUse));
        newCode_->clear();
        break;
    case TransferOutcome::Failed:
        // The text depends on whether the recoding was left unfinished or failed outright,
        // followed by the file concerned and its store error.
        warn(std::string(r.unfinished ? TransferUnfinished : TransferFailed) + r.file + "  " +
             store::errorText(r.error));
        break;
    }
    newCode_->setFocus();
}

int runKorvelanTransfer(runtime::Thread& thread, const std::string& oldCode, QWidget* parent) {
    thread.request = runtime::request::Change;
    return ui::call<KorvelanTransferWindow>(thread, parent, oldCode);
}

} // namespace korvelan::registry
