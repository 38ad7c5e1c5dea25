// The message boxes: standard button texts, the program's warning and confirmation boxes,
// and the Qt box behind Ui::message, centred on the window it speaks for.
#include "ui/MessageBox.h"

#include "ui/Mnemonics.h"
#include "ui/Placement.h"

#include <QAbstractButton>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QString>

#include <array>

namespace korvelan::ui {

namespace {

struct ButtonText {
    StandardButton button;
    std::string_view text;
    QMessageBox::ButtonRole role;
};

constexpr std::array buttonTexts{
    ButtonText{StandardButton::Ok, "&Tamam", QMessageBox::AcceptRole},
    ButtonText{StandardButton::Yes, "&Evet", QMessageBox::YesRole},
    ButtonText{StandardButton::No, "&Hayır", QMessageBox::NoRole},
    ButtonText{StandardButton::Abort, "&Vazgeç", QMessageBox::RejectRole},
    ButtonText{StandardButton::Retry, "&Yeniden Dene", QMessageBox::AcceptRole},
    ButtonText{StandardButton::Ignore, "&Hatayı Geç", QMessageBox::AcceptRole},
    ButtonText{StandardButton::Cancel, "&İptal", QMessageBox::RejectRole},
    ButtonText{StandardButton::Help, "&Yardım", QMessageBox::HelpRole},
};

QMessageBox::ButtonRole roleOf(const std::string& label) {
    for (const ButtonText& b : buttonTexts) {
        if (b.text == label) {
            return b.role;
        }
    }
    return QMessageBox::ActionRole;
}

QMessageBox::Icon qtIcon(runtime::Icon icon) {
    switch (icon) {
    case runtime::Icon::Information:
        return QMessageBox::Information;
    case runtime::Icon::Warning:
        return QMessageBox::Warning;
    case runtime::Icon::Question:
        return QMessageBox::Question;
    case runtime::Icon::Error:
        return QMessageBox::Critical;
    case runtime::Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// A box that stands centred on the window it speaks for. Qt would centre it on its parent's
// top-level window, which for a child window of the frame is the whole frame.
class CentredMessageBox : public QMessageBox {
public:
    CentredMessageBox(QWidget* parent, const QWidget* caller)
        : QMessageBox(parent), caller_(caller) {}

protected:
    void showEvent(QShowEvent* event) override {
        // The box takes its size here; it is not on the screen yet, so the move shows nothing.
        QMessageBox::showEvent(event);
        if (caller_) {
            centreOn(*this, *caller_);
        }
    }

private:
    const QWidget* caller_;
};

} // namespace

std::string_view standardButtonText(StandardButton button) {
    for (const ButtonText& b : buttonTexts) {
        if (b.button == button) {
            return b.text;
        }
    }
    return {};
}

std::string standardButtons(std::initializer_list<StandardButton> buttons) {
    std::string out;
    for (StandardButton b : buttons) {
        if (!out.empty()) {
            out += '|';
        }
        out += standardButtonText(b);
    }
    return out;
}

void warn(runtime::Ui& ui, const std::string& text) {
    ui.message(std::string(WarningCaption), text, runtime::Icon::Information,
               std::string(standardButtonText(StandardButton::Ok)), 1);
}

bool confirm(runtime::Ui& ui, const std::string& text) {
    return ui.message(std::string(ConfirmCaption), text, runtime::Icon::Warning,
                      standardButtons({StandardButton::Yes, StandardButton::No}), 2) == 1;
}

std::vector<std::string> splitButtons(const std::string& buttons) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= buttons.size()) {
        const std::size_t bar = buttons.find('|', start);
        const std::size_t end = bar == std::string::npos ? buttons.size() : bar;
        if (end > start) {
            out.push_back(buttons.substr(start, end - start));
        }
        if (bar == std::string::npos) {
            break;
        }
        start = bar + 1;
    }
    if (out.empty()) {
        out.emplace_back(standardButtonText(StandardButton::Ok));
    }
    return out;
}

int showMessageBox(QWidget* parent, const std::string& caption, const std::string& text,
                   runtime::Icon icon, const std::string& buttons, int defaultButton) {
    const QWidget* caller = workingWindow(parent);
    // The child window of the frame the box speaks for: the frame may make another child the
    // current one while the box has the focus, so that the window asking would drop behind.
    QPointer<QMdiSubWindow> child =
        const_cast<QMdiSubWindow*>(qobject_cast<const QMdiSubWindow*>(caller));
    CentredMessageBox box(parent, caller);
    box.setObjectName("messageBox");
    box.setWindowTitle(QString::fromStdString(caption));
    box.setText(QString::fromStdString(text));
    box.setIcon(qtIcon(icon));
    const std::vector<std::string> labels = splitButtons(buttons);
    std::vector<QPushButton*> pushButtons;
    for (const std::string& label : labels) {
        pushButtons.push_back(box.addButton(QString::fromStdString(label), roleOf(label)));
    }
    if (defaultButton >= 1 && defaultButton <= static_cast<int>(pushButtons.size())) {
        box.setDefaultButton(pushButtons[static_cast<std::size_t>(defaultButton - 1)]);
    }
    answerTurkishMnemonics(&box, true);
    box.exec();
    if (child && child->isVisible() && child->mdiArea()) {
        child->mdiArea()->setActiveSubWindow(child);
        child->raise();
    }
    QAbstractButton* clicked = box.clickedButton();
    for (std::size_t i = 0; i < pushButtons.size(); ++i) {
        if (pushButtons[i] == clicked) {
            return static_cast<int>(i) + 1;
        }
    }
    return 0;
}

} // namespace korvelan::ui
