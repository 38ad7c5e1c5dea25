// The extra shortcuts of buttons whose mnemonic is a Turkish capital.
#include "ui/Mnemonics.h"

#include "platform/text/Text.h"

#include <QAbstractButton>
#include <QKeySequence>
#include <QShortcut>
#include <QVariant>
#include <QWidget>

namespace korvelan::ui {

namespace {

constexpr const char* HandledProperty = "korvelanTurkishMnemonic";

// The letter after the mnemonic mark, or a null character.
QChar mnemonicLetter(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == QLatin1Char('&')) {
            if (text[i + 1] == QLatin1Char('&')) {
                ++i; // "&&" is an ampersand shown
                continue;
            }
            return text[i + 1];
        }
    }
    return {};
}

void addShortcut(QAbstractButton* button, const QKeySequence& keys) {
    auto* shortcut = new QShortcut(keys, button);
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, button, [button] {
        if (button->isVisible() && button->isEnabled()) {
            button->animateClick();
        }
    });
}

} // namespace

void answerTurkishMnemonics(QWidget* window, bool plainKeyToo) {
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (button->property(HandledProperty).toBool()) {
            continue;
        }
        button->setProperty(HandledProperty, true);
        const QChar letter = mnemonicLetter(button->text());
        if (letter.isNull()) {
            continue;
        }
        // The key a keyboard reports for the Turkish lower-case letter is the letter
        // upper-cased without the Turkish pairs: "i" gives I, where the mnemonic waits for İ.
        const QString lower = QString::fromStdString(text::lower(QString(letter).toStdString()));
        if (lower.size() != 1) {
            continue;
        }
        const QChar reported = lower[0].toUpper();
        if (reported == letter.toUpper()) {
            continue;
        }
        addShortcut(button, QKeySequence(Qt::ALT | static_cast<Qt::Key>(reported.unicode())));
        if (plainKeyToo) {
            addShortcut(button, QKeySequence(static_cast<Qt::Key>(reported.unicode())));
        }
    }
}

} // namespace korvelan::ui
