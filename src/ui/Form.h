// The record form: a procedure whose controls are bound to fields of the thread's record
// buffer of its file. A form declares its fields and buttons as a table (FormDeclaration);
// the form builds the controls from it, lays them out, binds them and checks what is typed
// in them: numbers read the Turkish way under their picture, years, months, required entries
// and codes looked up in another file. It takes its caption from the request, primes a new
// record, re-reads the record when editing starts, saves by request (the refusals and
// messages of the access layer), deletes without showing itself, asks before unsaved changes
// are lost, and keeps a copy of the record saved last from which the history key puts a
// field's value back.
#pragma once

#include "ui/Procedure.h"
#include "ui/RecordUpdate.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QAbstractButton;
class QBoxLayout;
class QCheckBox;
class QGridLayout;
class QKeyEvent;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace korvelan::runtime {
class Ui;
} // namespace korvelan::runtime

namespace korvelan::ui {

// --- the declaration --------------------------------------------------------------------

// What kind of control stands for a field.
enum class ControlKind {
    Entry,   // a line entry shown and read in the field's picture
    Check,   // a check box bound to a byte: ticked 1, cleared 0
    Options, // an option group bound to a one-letter field, a button per letter
    Custom,  // a control of the form's own making, bound through the functions it gives
};

// A rule an entry keeps besides what its field's type and picture can hold.
enum class EntryRule {
    None,
    Year,  // four digits, or blank
    Month, // 1 to 12, or 0 (blank) for none
};

// One button of an option group.
struct OptionChoice {
    std::string_view text = {}; // its caption
    std::string_view name = {}; // its object name
    char letter = {};           // the letter it stands for
};

// Runs a list in select mode on the thread, its window a child of parent; returns the list's
// response. selectFrom<List> is the usual one.
using SelectListIn = std::function<int(runtime::Thread&, QWidget* parent)>;
template <class List> int selectFrom(runtime::Thread& thread, QWidget* parent) {
    List list(thread, parent);
    return list.run();
}

// A code looked up in another file: when it is accepted the code is fetched there and the
// list offered when it is absent; a "..." button beside the entry opens the list at once.
struct FieldLookup {
    // A field of the looked-up record copied into the form's record (a name shown beside
    // the code) when the code is found or chosen, and cleared when nothing was chosen.
    struct Copy {
        const store::FieldDef* from = nullptr; // in the looked-up file
        const store::FieldDef* to = nullptr;   // in the form's file
    };

    LookupTarget target = {};
    SelectListIn list = {};
    std::vector<Copy> copies = {};
    // A code typed or changed must be in the file at save (a blank one too, when the field
    // is required); a code kept as stored is not looked up again.
    bool checked = true;
};

// A control of a form's own making (a choice list, a computed text).
struct CustomControl {
    std::function<QWidget*(QWidget* parent)> make = {};
    std::function<void(QWidget* control, const char* record)> show = {}; // buffer -> control
    std::function<bool(QWidget* control, char* record)> take = {};       // control -> buffer
    // Whether the control holds something typed that its record does not show (a new
    // password, hashed only at save); leaving then asks about unsaved changes too.
    std::function<bool(QWidget* control)> edited = {};
};

// One field of a form, or a run of elements of an array field (count > 1), one control each.
struct FormField {
    ControlKind kind = ControlKind::Entry;
    // The control's object name; for a run, followed by each element's number
    // ("coefficientEntry" gives "coefficientEntry1" ...).
    std::string_view name = {};
    // The prompt before the control (a check box's own text, an option group's title); it
    // also names the field in the messages about what was typed in it.
    std::string_view label = {};
    const store::FieldDef* field = nullptr;
    std::string_view picture = {}; // "@s20", "@n13.5", "@d6"; none: the value as it is
    bool required = false;         // a blank entry is refused at save
    EntryRule rule = EntryRule::None;
    const FieldLookup* lookup = nullptr;
    bool recalled = true;    // the history key puts its value back
    bool insertOnly = false; // typed only when a record is inserted, else only shown
    bool readOnly = false;   // only shown, never typed (a name a look-up copies)
    int index = 1;           // the (first) element of an array field
    int count = 1;           // elements shown from index on
    // The prompts of the elements of a run; the element numbers when there are none.
    std::vector<std::string_view> elementLabels = {};
    std::vector<OptionChoice> choices = {}; // Options
    CustomControl custom = {};              // Custom
};

// Fields laid out together: in a titled box or in the form itself, in rows of prompt and
// control pairs, on a tab page or above the pages.
struct FormSection {
    std::string_view title = {}; // the box's title; none: no box
    std::string_view page = {};  // the tab page it stands on; none: in the form, above the pages
    int columns = 1;             // prompt and control pairs side by side
    std::vector<FormField> fields = {};
};

// The row of buttons at the foot of the form, right-aligned.
struct FormButtons {
    std::string_view ok = "Tamam";
    std::string_view cancel = "İptal";
};

struct FormDeclaration {
    std::vector<FormSection> sections = {};
    FormButtons buttons = {};
};

// --- the messages about what was typed ------------------------------------------------

// A message's title and text; %Field is the field's prompt, %Message what was typed, %File
// the label of the file a code is looked up in.
struct EntryMessage {
    std::string_view title;
    std::string_view text;
};
inline constexpr EntryMessage RequiredMessage{"Required Field", "A value is required for %Field."};
inline constexpr EntryMessage NotANumberMessage{"Invalid Value",
                                                "%Field: '%Message' is not a number."};
inline constexpr EntryMessage NotADateMessage{"Invalid Value", "%Field: '%Message' is not a date."};
inline constexpr EntryMessage DoesNotFitMessage{"Invalid Value",
                                                "%Field cannot hold the value '%Message'."};
inline constexpr EntryMessage NotAYearMessage{"Invalid Value",
                                              "%Field must be a year of four digits."};
inline constexpr EntryMessage NotAMonthMessage{"Invalid Value",
                                               "%Field must be a month from 1 to 12."};
inline constexpr EntryMessage NotInFileMessage{"Invalid Value",
                                               "%Field: '%Message' is not in the %File file."};

// Tells the user that an entry was refused: the message's title and its text with the
// field's prompt, what was typed and the file a code is looked up in put in, a warning with
// an OK button.
void tellEntry(runtime::Ui& ui, const EntryMessage& message, std::string_view field,
               std::string_view typed = {}, std::string_view file = {});

// --- the form ---------------------------------------------------------------------------

// The copy of the record a form saved last. A list keeps one for its update form, so the
// copy outlives each call of the form.
struct FormHistory {
    std::vector<char> image; // empty until a record is saved
};

// The history key: Ctrl+H, and Ctrl with the key of virtual-key code 222 (the key to the
// right of the semicolon key of a US keyboard, where the Turkish Q keyboard has "i"); for
// the second it is the physical key that counts, whatever character the layout gives it.
bool isHistoryKey(const QKeyEvent& event);
// The native scan code of that key on the running platform.
quint32 historyScanCode();

class Form : public Procedure {
    Q_OBJECT
public:
    Form(runtime::Thread& thread, std::string name, dictionary::FileId file,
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

    // The controls a declaration built, by object name (nullptr when there is none).
    QWidget* control(std::string_view name) const;
    QLineEdit* entry(std::string_view name) const;
    QPushButton* okButton() const;
    QPushButton* cancelButton() const;

protected:
    // Declaration, in the derived form's constructor.
    void setCaptions(std::string insertCaption, std::string changeCaption);
    // Files the form opens besides its own (look-up files are opened without asking).
    void alsoOpen(dictionary::FileId file);
    // Builds, lays out and binds the declared fields and the button row.
    void declare(const FormDeclaration& declaration);
    // A button of the form's own, in the button row before the OK button.
    QPushButton* addButton(std::string_view text, std::string_view name);
    // The controls a form makes itself, bound one by one.
    // An entry bound to a field; picture as the field is shown ("@s20", "@n10.2", "@d6").
    void bindEntry(QLineEdit* entry, const store::FieldDef& field, std::string picture = {},
                   bool required = false, int index = 1);
    void bindCheck(QCheckBox* box, const store::FieldDef& field);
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
    // How a save writes the record: insert or change (the request by default); any other
    // value means the form does not save (a view, a delete).
    virtual int saveRequest() const { return request(); }

    // Shows the buffer in every control (the window's reset).
    void display();
    // Writes every control into the buffer, without the accepted steps and the messages.
    void gather();
    // Editing starts over from the record now in the buffer: it is shown, and leaving asks
    // only when it was changed since (set-up does this; a form that reads its record itself
    // calls it after).
    void editingStarts();
    // The record editing started with.
    const std::vector<char>& startImage() const { return start_; }

    bool setUp() override;
    bool mayClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Binding;
    Binding& addBinding(std::unique_ptr<Binding> binding);
    Binding* bindingOf(const QObject* control);
    void buildField(const FormField& declared, QGridLayout* grid, int& cell, int columns,
                    QWidget* parent);
    void read(Binding& b);             // buffer -> control
    bool write(Binding& b, bool tell); // control -> buffer; false when refused
    bool accept(Binding& b);           // write, the look-up, then the accepted step
    bool lookUpCode(Binding& b);       // the typed code's look-up; false when not chosen
    bool codeInFile(Binding& b);       // the final check of a looked-up code
    void chooseCode(Binding& b);       // the "..." button
    // The look-up's copies into the form's record, by how the look-up went.
    void copyLookedUp(const Binding& b, LookupOutcome outcome);
    void tell(const Binding& b, const EntryMessage& message, std::string_view typed);
    bool acceptFocused();
    void recall(Binding& b); // the history key
    void restoreStart();
    SelectList listFor(const Binding& b);

    dictionary::FileId file_;
    std::vector<dictionary::FileId> alsoOpen_;
    std::vector<std::unique_ptr<Binding>> bindings_;
    std::string insertCaption_;
    std::string changeCaption_;
    QAbstractButton* ok_ = nullptr;
    QAbstractButton* cancel_ = nullptr;
    QBoxLayout* buttonRow_ = nullptr;
    bool discardWithoutAsking_ = false;
    bool inserts_ = true;
    bool deletes_ = true;
    FormHistory ownHistory_;
    FormHistory* history_ = &ownHistory_;
    std::vector<char> start_;
    bool displaying_ = false;
};

} // namespace korvelan::ui
