// Entries hold only what a record can store: a character that Windows-1254 has no byte for
// would come back from the record as "?". Every text entry of a window refuses such a
// character as it is typed (or pasted), takes it out again and says so, naming the field.
#pragma once

#include "ui/Form.h"

#include <QObject>

#include <string>

class QLineEdit;
class QWidget;

namespace korvelan::runtime {
class Thread;
} // namespace korvelan::runtime

namespace korvelan::ui {

// Ours: %Field the entry's prompt, %Message the character.
inline constexpr EntryMessage UnstorableMessage{"Geçersiz Karakter",
                                                "%Field: '%Message' karakteri kaydedilemez."};

// The name an entry's messages give its field: the name a form gave it, else the prompt
// beside it (the label whose buddy it is, its row's label in a form or grid layout), else
// its accessible or object name; without a mnemonic mark or a closing colon.
std::string entryFieldName(const QLineEdit* entry);
// Sets the name the messages give the entry's field.
void setEntryFieldName(QLineEdit* entry, const std::string& name);

class EntryGuard : public QObject {
    Q_OBJECT
public:
    // Guards the entries inside window for as long as it lives; the messages go to the
    // thread's Ui.
    EntryGuard(QWidget* window, runtime::Thread& thread);

    // Guards every entry the window holds now (the window calls it when it is shown; an
    // entry made later is guarded when it first takes the focus).
    void guardEntries();

private:
    void guard(QLineEdit* entry);
    void edited(QLineEdit* entry, const QString& text);

    QWidget* window_;
    runtime::Thread& thread_;
};

} // namespace korvelan::ui
