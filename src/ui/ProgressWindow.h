// The progress window of processes and reports: titled "Processing Records", a text line,
// a bar with the percent done below it ("0% Completed" at the start) and a "Cancel" button.
#pragma once

#include <QDialog>

#include <string>
#include <string_view>

class QLabel;
class QProgressBar;
class QPushButton;

namespace korvelan::ui {

inline constexpr std::string_view ProgressTitle = "Processing Records";
inline constexpr std::string_view ProgressCancel = "Cancel";

// "n% Completed".
std::string percentText(int percent);

class ProgressWindow : public QDialog {
    Q_OBJECT
public:
    explicit ProgressWindow(QWidget* parent = nullptr);

    void setText(const std::string& text);
    void setPercent(int percent);
    int percent() const { return percent_; }
    QString percentLabel() const;
    QString textLabel() const;
    QPushButton* cancelButton() const { return cancel_; }

signals:
    // The user asked to stop: the Cancel button, Escape or closing the window.
    void cancelRequested();

protected:
    void reject() override;
    // Made wide enough for a new title: the window manager cuts a title its window is too
    // narrow for in the middle.
    void changeEvent(QEvent* event) override;
    // Stands centred on the window the run was started from.
    void showEvent(QShowEvent* event) override;

private:
    QLabel* text_ = nullptr;
    QProgressBar* bar_ = nullptr;
    QLabel* percentText_ = nullptr;
    QPushButton* cancel_ = nullptr;
    int percent_ = 0;
};

} // namespace korvelan::ui
