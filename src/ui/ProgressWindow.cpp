// The progress window: text line, bar, percent text and Cancel button.
#include "ui/ProgressWindow.h"

#include "ui/Placement.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace korvelan::ui {

std::string percentText(int percent) {
    return std::to_string(percent) + "% Completed";
}

ProgressWindow::ProgressWindow(QWidget* parent) : QDialog(parent) {
    setObjectName("progressWindow");
    setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(this);
    text_ = new QLabel(this);
    text_->setObjectName("progressText");
    bar_ = new QProgressBar(this);
    bar_->setRange(0, 100);
    bar_->setValue(0);
    bar_->setTextVisible(false);
    bar_->setMinimumWidth(260);
    percentText_ = new QLabel(QString::fromStdString(percentText(0)), this);
    percentText_->setObjectName("progressPercent");
    percentText_->setAlignment(Qt::AlignCenter);
    cancel_ =
        new QPushButton(QString::fromUtf8(ProgressCancel.data(), ProgressCancel.size()), this);
    cancel_->setObjectName("progressCancel");
    cancel_->setAutoDefault(false);
    layout->addWidget(text_);
    layout->addWidget(bar_);
    layout->addWidget(percentText_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel_);
    buttons->addStretch();
    layout->addLayout(buttons);
    connect(cancel_, &QPushButton::clicked, this, &ProgressWindow::cancelRequested);
    // Titled once its parts stand: the title decides the window's least width.
    setWindowTitle(QString::fromUtf8(ProgressTitle.data(), ProgressTitle.size()));
}

void ProgressWindow::setText(const std::string& text) {
    text_->setText(QString::fromStdString(text));
}

void ProgressWindow::setPercent(int percent) {
    percent_ = std::clamp(percent, 0, 100);
    bar_->setValue(percent_);
    percentText_->setText(QString::fromStdString(percentText(percent_)));
}

QString ProgressWindow::percentLabel() const {
    return percentText_->text();
}

QString ProgressWindow::textLabel() const {
    return text_->text();
}

void ProgressWindow::showEvent(QShowEvent* event) {
    // Laid out and not yet on the screen: the move shows nothing.
    QDialog::showEvent(event);
    if (const QWidget* over = parentWidget() ? workingWindow(parentWidget()) : nullptr) {
        centreOn(*this, *over);
    }
}

void ProgressWindow::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::WindowTitleChange) {
        // Title bars are drawn bold; their icon and buttons take about this much beside it.
        constexpr int TitleBarExtras = 130;
        QFont bold = font();
        bold.setBold(true);
        const int wanted = QFontMetrics(bold).horizontalAdvance(windowTitle()) + TitleBarExtras;
        setMinimumWidth(std::max(wanted, bar_->minimumWidth()));
    }
}

void ProgressWindow::reject() {
    // Closing the window does not end the run by itself: the run polls for the request
    // and closes the window when it has stopped.
    emit cancelRequested();
}

} // namespace korvelan::ui
