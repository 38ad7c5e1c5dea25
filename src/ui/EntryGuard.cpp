// The entries' guard: each entry of the window is watched from the window's showing (or its
// first focus); what is typed into it is kept only as far as a record can store it.
#include "ui/EntryGuard.h"

#include "dictionary/Messages.h"
#include "platform/text/Text.h"
#include "runtime/Thread.h"
#include "runtime/Ui.h"
#include "ui/MessageBox.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QVariant>

namespace korvelan::ui {

namespace {

// The window property that names its guard, and the entry properties it keeps.
constexpr const char* GuardProperty = "korvelanEntryGuard";
constexpr const char* GuardedProperty = "korvelanEntryGuarded";
constexpr const char* FieldNameProperty = "korvelanFieldName";

// A prompt as a message names the field: no mnemonic mark, no closing colon or question.
std::string cleanPrompt(const QString& prompt) {
    QString name = prompt;
    name.remove(QLatin1Char('&'));
    name = name.trimmed();
    while (!name.isEmpty() &&
           (name.endsWith(QLatin1Char(':')) || name.endsWith(QLatin1Char('?')))) {
        name.chop(1);
        name = name.trimmed();
    }
    return name.toStdString();
}

// The label of the row the control stands in, in a form or grid layout below layout.
QString rowLabel(const QLayout* layout, const QWidget* control) {
    if (!layout) {
        return {};
    }
    if (const auto* form = qobject_cast<const QFormLayout*>(layout)) {
        if (auto* label =
                qobject_cast<QLabel*>(form->labelForField(const_cast<QWidget*>(control)))) {
            return label->text();
        }
    }
    if (const auto* grid = qobject_cast<const QGridLayout*>(layout)) {
        const int at = grid->indexOf(const_cast<QWidget*>(control));
        if (at >= 0) {
            int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
            grid->getItemPosition(at, &row, &column, &rowSpan, &columnSpan);
            for (int c = 0; c < column; ++c) {
                const QLayoutItem* item = grid->itemAtPosition(row, c);
                if (item && item->widget()) {
                    if (auto* label = qobject_cast<QLabel*>(item->widget())) {
                        return label->text();
                    }
                }
            }
        }
    }
    for (int i = 0; i < layout->count(); ++i) {
        if (const QLayout* inner = layout->itemAt(i)->layout()) {
            const QString found = rowLabel(inner, control);
            if (!found.isEmpty()) {
                return found;
            }
        }
    }
    return {};
}

// The guard that serves a control: the one of the nearest window around it.
EntryGuard* serving(const QWidget* control) {
    for (const QWidget* w = control; w; w = w->parentWidget()) {
        const QVariant v = w->property(GuardProperty);
        if (v.isValid()) {
            return qobject_cast<EntryGuard*>(v.value<QObject*>());
        }
    }
    return nullptr;
}

} // namespace

void setEntryFieldName(QLineEdit* entry, const std::string& name) {
    entry->setProperty(FieldNameProperty, QString::fromStdString(name));
}

std::string entryFieldName(const QLineEdit* entry) {
    const QVariant given = entry->property(FieldNameProperty);
    if (given.isValid() && !given.toString().isEmpty()) {
        return given.toString().toStdString();
    }
    // The entry of a spin box or a combo box is named by its box.
    const QWidget* control = entry;
    if (auto* box = qobject_cast<const QAbstractSpinBox*>(entry->parentWidget())) {
        control = box;
    } else if (auto* combo = qobject_cast<const QComboBox*>(entry->parentWidget())) {
        control = combo;
    }
    if (const QWidget* window = control->window()) {
        for (const QLabel* label : window->findChildren<QLabel*>()) {
            if (label->buddy() == control && !label->text().isEmpty()) {
                return cleanPrompt(label->text());
            }
        }
    }
    for (const QWidget* w = control->parentWidget(); w; w = w->parentWidget()) {
        const QString label = rowLabel(w->layout(), control);
        if (!label.isEmpty()) {
            return cleanPrompt(label);
        }
        if (w->isWindow()) {
            break;
        }
    }
    if (!control->accessibleName().isEmpty()) {
        return cleanPrompt(control->accessibleName());
    }
    return control->objectName().toStdString();
}

EntryGuard::EntryGuard(QWidget* window, runtime::Thread& thread)
    : QObject(window), window_(window), thread_(thread) {
    window->setProperty(GuardProperty, QVariant::fromValue(static_cast<QObject*>(this)));
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (auto* entry = qobject_cast<QLineEdit*>(now); entry && serving(entry) == this) {
            guard(entry);
        }
    });
}

void EntryGuard::guardEntries() {
    for (QLineEdit* entry : window_->findChildren<QLineEdit*>()) {
        if (serving(entry) == this) {
            guard(entry);
        }
    }
}

void EntryGuard::guard(QLineEdit* entry) {
    if (entry->property(GuardedProperty).toBool()) {
        return;
    }
    entry->setProperty(GuardedProperty, true);
    connect(entry, &QLineEdit::textEdited, this,
            [this, entry](const QString& text) { edited(entry, text); });
}

void EntryGuard::edited(QLineEdit* entry, const QString& text) {
    // The characters the record cannot hold go, the rest stays where it was typed.
    QString kept;
    int cursor = entry->cursorPosition();
    std::string first;
    for (int i = 0; i < text.size();) {
        const int length =
            text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2
                                                                                             : 1;
        const QString character = text.mid(i, length);
        const std::string unstorable = text::firstUnstorable(character.toStdString());
        if (unstorable.empty()) {
            kept += character;
        } else {
            if (first.empty()) {
                first = unstorable;
            }
            if (i < entry->cursorPosition()) {
                cursor -= length;
            }
        }
        i += length;
    }
    if (first.empty()) {
        return;
    }
    entry->setText(kept);
    entry->setCursorPosition(std::max(0, cursor));
    entry->setModified(true);
    tellEntry(thread_.ui(), UnstorableMessage, entryFieldName(entry), first);
    entry->setFocus();
}

} // namespace korvelan::ui
