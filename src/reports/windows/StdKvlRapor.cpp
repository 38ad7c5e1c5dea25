// The standard-report window. A refused number shows as 0 until the user types another:
// leaving the entry by clicking a button refuses the number and then delivers the click, and
// that click must not write a definition under the 0 nobody chose.
#include "reports/windows/StdKvlRapor.h"

#include "runtime/Thread.h"
#include "reports/StandardReports.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace korvelan::reports {

namespace {

// Caps the entry's length and also bounds its validator pattern, so the highest number is 99 and
// fits a 16-bit number with room to spare.
constexpr int NumberDigits = 2;

} // namespace

StdKvlRapor::StdKvlRapor(runtime::Thread& thread, std::string family, QWidget* parent)
    : ui::Procedure(thread, "StdKvlRapor", parent), family_(std::move(family)) {
    setWindowTitle(QString::fromUtf8(Caption));

    number_ = new QLineEdit(QStringLiteral("1"), this);
    number_->setObjectName("numberEntry");
    number_->setMaxLength(NumberDigits);
    // The pattern admits an empty text, so a cleared entry still counts as acceptable and raises
    // editingFinished; number() then reads it as 0.
    number_->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(NumberDigits)), number_));
    number_->setAlignment(Qt::AlignRight);
    number_->setMaximumWidth(number_->fontMetrics().horizontalAdvance(QStringLiteral("0000")) +
                             2 * number_->fontMetrics().averageCharWidth());
    auto* label = new QLabel(QStringLiteral("Rapor No"), this);
    label->setBuddy(number_);

    auto* numberRow = new QHBoxLayout;
    numberRow->addWidget(label);
    numberRow->addWidget(number_);
    numberRow->addStretch();

    auto* grid = new QGridLayout;
    // The loop index fixes three things at once: the object name counted from 1, the slot in
    // buttons_ and the grid cell. Index 2 becomes standardButton3 in row 1, column 0. The list may
    // not grow past the four slots of buttons_.
    for (std::size_t i = 0; i < StandardReports.size(); ++i) {
        const StandardReport report = StandardReports[i];
        auto* button = new QPushButton(
            QString::fromUtf8(standardDefinition(report).button.data(),
                              static_cast<int>(standardDefinition(report).button.size())),
            this);
        button->setObjectName(QStringLiteral("standardButton%1").arg(i + 1));
        // In a dialog an auto-default button is pressed by Enter, so accepting the number with
        // that key would also write a definition.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, report] { write(report); });
        grid->addWidget(button, static_cast<int>(i / 2), static_cast<int>(i % 2));
        buttons_[i] = button;
    }
    close_ = new QPushButton(QStringLiteral("Çıkış"), this);
    close_->setObjectName("closeButton");
    close_->setAutoDefault(false);
    connect(close_, &QPushButton::clicked, this, [this] { close(); });
    auto* closeRow = new QHBoxLayout;
    closeRow->addStretch();
    closeRow->addWidget(close_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(numberRow);
    layout->addLayout(grid);
    layout->addLayout(closeRow);

    // editingFinished also comes when the entry merely loses focus. Only typing sets the modified
    // flag, and setText clears it, so the 0 placed by a refusal is not itself checked as a number.
    connect(number_, &QLineEdit::editingFinished, this, [this] {
        if (number_->isModified())
            numberAccepted();
    });
    // textEdited comes from the user's typing and not from setText. The 0 that refuseNumber puts
    // in therefore leaves refused_ set, while the first key typed afterwards clears it.
    connect(number_, &QLineEdit::textEdited, this, [this] { refused_.reset(); });
    number_->setFocus();
}

bool StdKvlRapor::setUp() {
    return openFile(dictionary::FileId::Rapor) && openFile(dictionary::FileId::DRapor);
}

std::int16_t StdKvlRapor::number() const {
    return static_cast<std::int16_t>(number_->text().toInt());
}

// The flag is cleared before the check, so a further editingFinished raised while the check runs
// does not start a second one.
void StdKvlRapor::numberAccepted() {
    number_->setModified(false);
    if (!reportNumberFree(thread(), family_, number()))
        refuseNumber(number());
}

// The argument is passed by value, because write() hands over the content of refused_, which is
// assigned here.
void StdKvlRapor::refuseNumber(std::int16_t refused) {
    refused_ = refused;
    number_->setText(QStringLiteral("0"));
    number_->setModified(false);
    number_->setFocus();
    number_->selectAll();
}

// Take 7 typed while 7 is in use, then a click on a button. Leaving the entry runs
// numberAccepted(), which stores 7 in refused_ and shows 0; the click then arrives here, finds
// refused_ set and returns without writing.
void StdKvlRapor::write(StandardReport report) {
    // Once the definition is written, its own number is in use. A modified flag left set would
    // make the next editingFinished refuse the number just written.
    number_->setModified(false);
    if (refused_) {
        // The number in the entry is the 0 of a refusal: the refused number is the choice.
        reportNumberFree(thread(), family_, *refused_);
        refuseNumber(*refused_);
        return;
    }
    // The number can still turn out to be in use at this point, and it is then refused just as if
    // the entry had been left.
    const WriteOutcome outcome = writeStandardReport(thread(), family_, number(), report);
    if (outcome == WriteOutcome::NumberInUse) {
        refuseNumber(number());
        return;
    }
    if (standardDefinition(report).closesWindow)
        finish(runtime::response::Completed);
}

} // namespace korvelan::reports
