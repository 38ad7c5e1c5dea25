// The record form: a procedure whose controls are bound to fields of the thread's record
// buffer of its file. It takes its caption from the request, primes a new record, re-reads
// the record when editing starts, saves by request (the refusals and messages of the access
// layer), deletes without showing itself, asks before unsaved changes are lost, and keeps a
// copy of the record saved last from which the history key puts a field's value back.
#pragma once

#include "ui/Procedure.h"
#include "ui/RecordUpdate.h"

#include <memory>
#include <string>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QKeyEvent;
class QLineEdit;

namespace korvelan::ui {

// The copy of the record a form saved last. A list keeps one for its update form, so the
// copy outlives each call of the form.
struct FormHistory {
    std::vector<char> image; // empty until a record is saved
};

// The history key: Ctrl with the key of virtual-key code 222, the key to the right of the
// semicolon key of a US keyboard (where the Turkish Q keyboard has "i"). It is the physical
// key that counts, whatever character the keyboard layout gives it.
bool isHistoryKey(const QKeyEvent& event);
// The native scan code of that key on the running platform.
quint32 historyScanCode();

class Form : public Procedure {
    Q_OBJECT
public:
    Form(dictionary::Thread& thread, std::string name, dictionary::FileId file,
         QWidget* parent = nullptr);
    ~Form() override;

    dictionary::FileId file() const { return file_; }
    // Saves as the OK button does; false when the form stays open.
    bool save();
    // Writes every control into the buffer and tells whether the record differs from the
    // one editing started with.
    bool changed();
    // The copy of the record saved last, kept by the caller across calls.
    void setHistory(FormHistory* history) { history_ = history; }

protected:
    // Declaration, in the derived form's constructor.
    void setCaptions(std::string insertCaption, std::string changeCaption);
    // Files the form opens besides its own (look-up files).
    void alsoOpen(dictionary::FileId file);
    // An entry bound to a field; picture as the field is shown ("@s20", "@n10.2", "@d6").
    void bindEntry(QLineEdit* entry, const store::FieldDef& field, std::string picture = {},
                   bool required = false, int index = 1);
    // A check box bound to a byte: ticked 1, cleared 0.
    void bindCheck(QCheckBox* box, const store::FieldDef& field);
    // An option group bound to a one-letter field: each button stands for its letter.
    void bindOptions(std::vector<std::pair<QAbstractButton*, char>> options,
                     const store::FieldDef& field);
    void setButtons(QAbstractButton* ok, QAbstractButton* cancel);
    // Leaving with unsaved changes discards them without asking.
    void setDiscardWithoutAsking(bool discard) { discardWithoutAsking_ = discard; }
    // Which requests the form serves (insert and change and delete by default).
    void setServes(bool inserts, bool deletes);

    // Insert priming, after the buffer was cleared: the new record's first values.
    virtual void prime() {}
    // A control's value went into the buffer (the user left it, or pressed Enter in it).
    // False puts the focus back into the control. Not called in the final pass at OK.
    virtual bool fieldAccepted(QWidget* /*control*/) { return true; }
    // The final check at OK, after every control went into the buffer; false keeps the
    // form open.
    virtual bool validate() { return true; }

    // Shows the buffer in every control (the window's reset).
    void display();
    // Writes every control into the buffer, without the accepted steps.
    void gather();
    // The record editing started with.
    const std::vector<char>& startImage() const { return start_; }

    bool setUp() override;
    bool mayClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Binding;
    Binding* bindingOf(const QObject* control);
    void read(Binding& b);   // buffer -> control
    bool write(Binding& b);  // control -> buffer; false when the text cannot be read
    bool accept(Binding& b); // write, then the accepted step
    bool acceptFocused();
    void recall(Binding& b); // the history key
    void restoreStart();

    dictionary::FileId file_;
    std::vector<dictionary::FileId> alsoOpen_;
    std::vector<std::unique_ptr<Binding>> bindings_;
    std::string insertCaption_;
    std::string changeCaption_;
    QAbstractButton* ok_ = nullptr;
    QAbstractButton* cancel_ = nullptr;
    bool discardWithoutAsking_ = false;
    bool inserts_ = true;
    bool deletes_ = true;
    FormHistory ownHistory_;
    FormHistory* history_ = &ownHistory_;
    std::vector<char> start_;
    bool displaying_ = false;
};

} // namespace korvelan::ui
