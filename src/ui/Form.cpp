// The record form: building and binding the declared controls, reading what is typed in
// them, the request's set-up, the save at OK, the question at leaving, and the history key.
#include "ui/Form.h"

#include "dictionary/Field.h"
#include "dictionary/LinkValues.h"
#include "dictionary/Messages.h"
#include "platform/evaluator/Picture.h"
#include "platform/money/Money.h"
#include "platform/text/Text.h"
#include "runtime/Process.h"
#include "runtime/Thread.h"
#include "runtime/Ui.h"
#include "ui/EntryGuard.h"
#include "ui/MessageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace korvelan::ui {

namespace {

// Scan code of the key: set 1 code 0x28 on Windows; evdev 40 plus the X offset of 8 on the
// X11 and Wayland platforms (and in tests, which send what X11 would).
constexpr quint32 WindowsHistoryScanCode = 0x28;
constexpr quint32 XHistoryScanCode = 48;

// Text fields give 0 here; read() sends them another way and calls this only for dates and
// numbers. A double holds each of these types, so one path serves pictures for all of them.
double numericValue(const char* rec, const store::FieldDef& f, int index) {
    switch (f.type) {
    case store::FieldType::Real:
        return dictionary::getReal(rec, f, index);
    case store::FieldType::Short:
        return dictionary::getShort(rec, f, index);
    case store::FieldType::Byte:
        return dictionary::getByte(rec, f, index);
    case store::FieldType::Date:
        return dictionary::getDate(rec, f, index);
    case store::FieldType::String:
    case store::FieldType::CString:
        break;
    }
    return 0;
}

bool isText(const store::FieldDef& f) {
    return f.type == store::FieldType::String || f.type == store::FieldType::CString;
}

// An empty text does not count as digits, so a caller may convert the text to a number once this
// has said yes.
bool allDigits(std::string_view s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Whether a whole number fits the field's type.
bool fitsType(const store::FieldDef& f, double value) {
    // Short and Byte take whole numbers only: 12.5 is refused for both, 300 fits a Short but not a
    // Byte, and NaN fails every comparison. Real takes what is finite. Other types pass unchecked,
    // since write() handles dates and text before it comes here.
    switch (f.type) {
    case store::FieldType::Short:
        return value == std::trunc(value) && value >= std::numeric_limits<std::int16_t>::min() &&
               value <= std::numeric_limits<std::int16_t>::max();
    case store::FieldType::Byte:
        return value == std::trunc(value) && value >= 0 && value <= 255;
    case store::FieldType::Real:
        return std::isfinite(value);
    default:
        return true;
    }
}

// The prompt as a message names the field: without its mnemonic mark and closing colon.
std::string fieldName(std::string_view label) {
    // Every ampersand goes, then blanks and closing marks at the end, then blanks at the front:
    // "&Kod:" becomes "Kod". A label of nothing but such marks gives an empty name, for which
    // addBinding() puts in the field's own.
    std::string name;
    for (const char c : label) {
        if (c != '&') {
            name += c;
        }
    }
    name = std::string(text::trimRight(name));
    while (!name.empty() && (name.back() == ':' || name.back() == '?')) {
        name.pop_back();
    }
    const auto first = name.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : name.substr(first);
}

QString qs(std::string_view text) {
    // The length is passed along because a string_view need not end in a null byte.
    return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

// The characters an entry shows its field's values in.
int entryWidth(const store::FieldDef& field, const std::optional<evaluator::Picture>& picture) {
    // A CString keeps one byte for its terminator, so 21 bytes show 20 characters. A text picture
    // can only narrow the entry: for a String of 30 bytes, width 20 gives 20, and width 40 still
    // gives 30, so nothing longer than the field can be typed.
    if (isText(field)) {
        int length =
            static_cast<int>(field.type == store::FieldType::CString ? field.size - 1 : field.size);
        if (picture && picture->kind == evaluator::Picture::Kind::Text && picture->width > 0) {
            length = std::min(length, picture->width);
        }
        return length;
    }
    if (picture && picture->kind == evaluator::Picture::Kind::Number && picture->width > 0) {
        return picture->width;
    }
    if (picture && picture->kind == evaluator::Picture::Kind::Date) {
        return 10;
    }
    // Number fields with no picture width of their own get this many characters; it sets the
    // entry's width on screen and not what may be typed.
    return 12;
}

} // namespace

quint32 historyScanCode() {
    return QGuiApplication::platformName() == QLatin1String("windows") ? WindowsHistoryScanCode
                                                                       : XHistoryScanCode;
}

// The key counts by its place on the keyboard or by its letter, so it works where the layout puts
// H elsewhere. Only Ctrl is tested for, so further modifiers held with it do not matter.
bool isHistoryKey(const QKeyEvent& event) {
    return (event.modifiers() & Qt::ControlModifier) &&
           (event.nativeScanCode() == historyScanCode() || event.key() == Qt::Key_H);
}

// Ties one control, or one group of options, to one field element of the record, with the rules
// its value must meet. The form owns each Binding through a pointer in bindings_, so its address
// stays the same as the list grows; the signal handlers keep that address, and a Binding must not
// be removed while its controls live.
struct Form::Binding {
    Binding(ControlKind k, QWidget* c, const store::FieldDef* f, int i = 1)
        : kind(k), control(c), field(f), index(i) {}

    ControlKind kind;
    QWidget* control; // the entry, check box or custom control; the first option
    // Not owned: the field definition has to outlive the form.
    const store::FieldDef* field;
    int index = 1;
    std::string picture;
    // For an entry, save() refuses a blank text. A looked-up code that is required is also looked
    // for when it is blank.
    bool required = false;
    std::string name; // names the field in messages
    EntryRule rule = EntryRule::None;
    // Points into the declaration and is not a copy, so the declared lookup has to outlive the
    // form. Null when the field has no lookup.
    const FieldLookup* lookup = nullptr;
    QPushButton* lookupButton = nullptr;
    // Whether the history key may bring back the last saved value; buildField() turns it off for
    // read-only fields.
    bool recalled = true;
    // The value can be given on an insert only; setUp() locks the control for the other requests.
    bool insertOnly = false;
    // Each button with the letter it stores. The first button is also the Binding's control, so it
    // takes the focus when the group is refused.
    std::vector<std::pair<QAbstractButton*, char>> options;
    CustomControl custom;
};

Form::Form(runtime::Thread& thread, std::string name, dictionary::FileId file, QWidget* parent)
    : Procedure(thread, std::move(name), parent), file_(file) {}

// Defined here, where Binding is a complete type, because destroying the owned bindings needs its
// full definition.
Form::~Form() = default;

void Form::setCaptions(std::string insertCaption, std::string changeCaption) {
    insertCaption_ = std::move(insertCaption);
    changeCaption_ = std::move(changeCaption);
}

void Form::alsoOpen(dictionary::FileId file) {
    // The form's own file and a file already listed are passed over, so several fields may look up
    // in the same file and setUp() still opens it once.
    if (file != file_ && std::find(alsoOpen_.begin(), alsoOpen_.end(), file) == alsoOpen_.end()) {
        alsoOpen_.push_back(file);
    }
}

void Form::setServes(bool inserts, bool deletes) {
    inserts_ = inserts;
    deletes_ = deletes;
}

QWidget* Form::control(std::string_view name) const {
    // Finds the control by the object name buildField() gave it. For a repeated field that name
    // ends in the element's index, as in "Phone2". The result is null when no child has the name.
    return findChild<QWidget*>(qs(name));
}

QLineEdit* Form::entry(std::string_view name) const {
    return findChild<QLineEdit*>(qs(name));
}

QPushButton* Form::okButton() const {
    return qobject_cast<QPushButton*>(ok_);
}

QPushButton* Form::cancelButton() const {
    return qobject_cast<QPushButton*>(cancel_);
}

// Takes ownership, connects the control's signals to accept() and puts the form's event filter on
// it for the history key. The handlers do nothing while displaying_ is set, because read() fires
// the same signals when it fills a control.
Form::Binding& Form::addBinding(std::unique_ptr<Binding> binding) {
    Binding* raw = binding.get();
    if (raw->name.empty()) {
        raw->name = std::string(raw->field->name);
    }
    switch (raw->kind) {
    case ControlKind::Entry:
        connect(static_cast<QLineEdit*>(raw->control), &QLineEdit::editingFinished, this,
                [this, raw] {
                    // Qt also sends editingFinished when an untouched entry loses the focus. The
                    // modified mark lets only new text through, and read() clears it after
                    // acceptance, so Enter followed by leaving the entry accepts once.
                    if (!displaying_ && static_cast<QLineEdit*>(raw->control)->isModified()) {
                        accept(*raw);
                    }
                });
        break;
    case ControlKind::Check:
        connect(static_cast<QCheckBox*>(raw->control), &QCheckBox::toggled, this, [this, raw] {
            if (!displaying_) {
                accept(*raw);
            }
        });
        break;
    case ControlKind::Options:
        for (auto& [button, letter] : raw->options) {
            button->setCheckable(true);
            button->setAutoExclusive(true);
            connect(button, &QAbstractButton::toggled, this, [this, raw](bool on) {
                // Choosing another option toggles two buttons, the old one off and the new one on.
                // Only the one going on is accepted, so a choice is handled once.
                if (!displaying_ && on) {
                    accept(*raw);
                }
            });
            button->installEventFilter(this);
        }
        break;
    case ControlKind::Custom:
        break;
    }
    // For options this is the first button, which already has the filter from the loop above. Qt
    // moves a filter installed twice instead of calling it twice.
    raw->control->installEventFilter(this);
    bindings_.push_back(std::move(binding));
    return *raw;
}

// Binds an entry the caller made and placed itself. A text entry gets its length limit and least
// width here; a number is left free to type and is checked against its picture in write().
void Form::bindEntry(QLineEdit* entry, const store::FieldDef& field, std::string picture,
                     bool required, int index) {
    auto b = std::make_unique<Binding>(ControlKind::Entry, entry, &field, index);
    b->picture = std::move(picture);
    b->required = required;
    if (isText(field)) {
        const int length = entryWidth(field, evaluator::parsePicture(b->picture));
        entry->setMaxLength(length);
        // Wide enough to show a full value without scrolling it.
        const QFontMetrics metrics(entry->font());
        entry->setMinimumWidth(metrics.horizontalAdvance(QString(length, QLatin1Char('n'))) +
                               2 * metrics.averageCharWidth());
    }
    addBinding(std::move(b));
}

void Form::bindCheck(QCheckBox* box, const store::FieldDef& field) {
    addBinding(std::make_unique<Binding>(ControlKind::Check, box, &field));
}

void Form::bindOptions(std::vector<std::pair<QAbstractButton*, char>> options,
                       const store::FieldDef& field) {
    // A group without buttons has no first button to stand as its control, so nothing is bound.
    if (options.empty()) {
        return;
    }
    // The first button is read before the list is moved into the Binding on the next line; after
    // the move the list can no longer be relied on.
    auto b = std::make_unique<Binding>(ControlKind::Options, options.front().first, &field);
    b->options = std::move(options);
    addBinding(std::move(b));
}

void Form::setButtons(QAbstractButton* ok, QAbstractButton* cancel) {
    ok_ = ok;
    cancel_ = cancel;
    // The buttons take no focus from a click, so the entry being edited is accepted by the
    // button's own step, in order, before the save.
    for (QAbstractButton* b : {ok, cancel}) {
        if (b) {
            b->setFocusPolicy(Qt::TabFocus);
            if (auto* push = qobject_cast<QPushButton*>(b)) {
                push->setAutoDefault(false);
            }
        }
    }
    if (ok) {
        connect(ok, &QAbstractButton::clicked, this, [this] {
            // When only viewing there is nothing to save, so OK ends the form with the same
            // response as a cancel.
            if (request() == runtime::request::View) {
                finish(runtime::response::Cancelled);
            } else {
                save();
            }
        });
    }
    if (cancel) {
        connect(cancel, &QAbstractButton::clicked, this, [this] { close(); });
    }
}

// --- building a declaration -----------------------------------------------------------

void Form::declare(const FormDeclaration& declaration) {
    // Puts the sections down the window in the order declared, then the button row. Sections that
    // name a page share the tab of that name, even when they do not stand together; the tab widget
    // takes the place of the first such section. Call it once, before setUp(), because it installs
    // the form's own layout and collects the files to open.
    auto* body = new QVBoxLayout(this);
    QTabWidget* pages = nullptr;
    // The page names are views into the declaration, which is enough because the list is gone when
    // this method returns.
    std::vector<std::pair<std::string_view, QVBoxLayout*>> pageLayouts;
    for (const FormSection& section : declaration.sections) {
        QWidget* host = this;
        QBoxLayout* into = body;
        if (!section.page.empty()) {
            if (!pages) {
                pages = new QTabWidget(this);
                pages->setObjectName(QStringLiteral("pages"));
                body->addWidget(pages);
            }
            auto it = std::find_if(pageLayouts.begin(), pageLayouts.end(),
                                   [&](const auto& p) { return p.first == section.page; });
            if (it == pageLayouts.end()) {
                auto* page = new QWidget(pages);
                pages->addTab(page, qs(section.page));
                pageLayouts.emplace_back(section.page, new QVBoxLayout(page));
                // Adding to the vector may have moved its elements, so the iterator is taken
                // afresh.
                it = pageLayouts.end() - 1;
            }
            into = it->second;
            host = into->parentWidget();
        }
        QWidget* parent = host;
        QGridLayout* grid = nullptr;
        if (!section.title.empty()) {
            auto* box = new QGroupBox(qs(section.title), host);
            grid = new QGridLayout(box);
            into->addWidget(box);
            parent = box;
        } else {
            grid = new QGridLayout;
            into->addLayout(grid);
        }
        // One declared column takes two grid columns, the prompt and the control. A count below 1
        // is raised to 1, because buildField() divides by it.
        const int columns = std::max(1, section.columns);
        int cell = 0;
        for (const FormField& field : section.fields) {
            buildField(field, grid, cell, columns, parent);
        }
        // The grid column after the last control takes the spare width, so prompts and controls
        // stay together at the left when the window widens.
        grid->setColumnStretch(2 * columns, 1);
    }
    for (auto& [name, layout] : pageLayouts) {
        layout->addStretch(1);
    }
    auto* row = new QHBoxLayout;
    // Kept for addButton(), which counts on this row ending with OK and Cancel.
    buttonRow_ = row;
    row->addStretch(1);
    auto* ok = new QPushButton(qs(declaration.buttons.ok), this);
    ok->setObjectName(QStringLiteral("okButton"));
    auto* cancel = new QPushButton(qs(declaration.buttons.cancel), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    row->addWidget(ok);
    row->addWidget(cancel);
    body->addLayout(row);
    setButtons(ok, cancel);
}

QPushButton* Form::addButton(std::string_view text, std::string_view name) {
    auto* button = new QPushButton(qs(text), this);
    button->setObjectName(qs(name));
    button->setAutoDefault(false);
    // A click takes no focus, so the entry being edited is accepted before the action.
    button->setFocusPolicy(Qt::TabFocus);
    if (buttonRow_) {
        // The new button goes just before OK. The row starts with a stretch, OK and Cancel, so its
        // count is 3 and the first button goes in at 1; the next finds a count of 4 and goes in at
        // 2, after the first. Without declare() there is no row, and the caller places the button.
        buttonRow_->insertWidget(buttonRow_->count() - 2, button);
    }
    return button;
}

// Makes the controls for one declared field, one per element, and binds each. The cell counter
// belongs to the whole section and moves on by one per element, so the next field carries on where
// this one stopped.
void Form::buildField(const FormField& declared, QGridLayout* grid, int& cell, int columns,
                      QWidget* parent) {
    const int count = std::max(1, declared.count);
    for (int e = 0; e < count; ++e) {
        const int index = declared.index + e;
        std::string name(declared.name);
        std::string prompt(declared.label);
        std::string messageName = fieldName(declared.label);
        // Elements are told apart by index. A field labelled "Phone:" with two elements from index
        // 1 and no element labels gets the prompts "1" and "2" and is called "Phone 1" and "Phone
        // 2" in messages.
        if (count > 1) {
            name += std::to_string(index);
            prompt = static_cast<std::size_t>(e) < declared.elementLabels.size()
                         ? std::string(declared.elementLabels[static_cast<std::size_t>(e)])
                         : std::to_string(index);
            messageName = messageName.empty() ? prompt : messageName + " " + prompt;
        }
        // With 2 columns, cell 3 falls in row 1 and grid column 2: the second line, right-hand
        // pair.
        const int row = cell / columns;
        const int column = 2 * (cell % columns);
        ++cell;
        std::unique_ptr<Binding> b;
        switch (declared.kind) {
        case ControlKind::Entry: {
            auto* entry = new QLineEdit(parent);
            entry->setObjectName(QString::fromStdString(name));
            const auto picture = evaluator::parsePicture(declared.picture);
            const int width = entryWidth(*declared.field, picture);
            const QFontMetrics metrics(entry->font());
            if (isText(*declared.field)) {
                // Only text is limited in length. A number may be typed longer than its picture,
                // and write() then refuses it with a message.
                entry->setMaxLength(width);
                entry->setFixedWidth(metrics.horizontalAdvance(QString(width, QLatin1Char('n'))) +
                                     2 * metrics.averageCharWidth());
            } else {
                entry->setAlignment(Qt::AlignRight);
                entry->setFixedWidth(metrics.horizontalAdvance(QString(width, QLatin1Char('9'))) +
                                     3 * metrics.averageCharWidth());
            }
            if (declared.readOnly) {
                entry->setReadOnly(true);
                // Without focus the Tab key passes it by, and so does setUp() when it looks for
                // the first control to start on.
                entry->setFocusPolicy(Qt::NoFocus);
            }
            b = std::make_unique<Binding>(ControlKind::Entry, entry, declared.field, index);
            b->picture = std::string(declared.picture);
            b->required = declared.required;
            auto* label = new QLabel(QString::fromStdString(prompt), parent);
            // Makes the prompt's mnemonic lead to the entry, and lets entryFieldName() find the
            // prompt.
            label->setBuddy(entry);
            grid->addWidget(label, row, column);
            if (declared.lookup) {
                auto* line = new QHBoxLayout;
                line->addWidget(entry);
                auto* button = new QPushButton(QStringLiteral("..."), parent);
                button->setObjectName(QString::fromStdString(name + "Lookup"));
                button->setAutoDefault(false);
                button->setFocusPolicy(Qt::TabFocus);
                button->setFixedWidth(button->fontMetrics().horizontalAdvance(button->text()) +
                                      3 * button->fontMetrics().averageCharWidth());
                line->addWidget(button);
                line->addStretch(1);
                grid->addLayout(line, row, column + 1);
                b->lookupButton = button;
                // The lookup file has to be open before codeInFile() or copyLookedUp() uses its
                // buffer, so it joins the files that setUp() opens.
                alsoOpen(declared.lookup->target.file);
            } else {
                grid->addWidget(entry, row, column + 1);
            }
            break;
        }
        case ControlKind::Check: {
            auto* box = new QCheckBox(QString::fromStdString(prompt), parent);
            box->setObjectName(QString::fromStdString(name));
            grid->addWidget(box, row, column, 1, 2);
            b = std::make_unique<Binding>(ControlKind::Check, box, declared.field, index);
            break;
        }
        case ControlKind::Options: {
            auto* group = new QGroupBox(QString::fromStdString(prompt), parent);
            group->setObjectName(QString::fromStdString(name));
            auto* line = new QHBoxLayout(group);
            std::vector<std::pair<QAbstractButton*, char>> options;
            for (const OptionChoice& choice : declared.choices) {
                auto* button = new QRadioButton(qs(choice.text), group);
                button->setObjectName(qs(choice.name));
                line->addWidget(button);
                options.emplace_back(button, choice.letter);
            }
            line->addStretch(1);
            grid->addWidget(group, row, column, 1, 2);
            if (options.empty()) {
                // Goes on to the next element: with no choices there is no button to bind, though
                // the empty group keeps its cell.
                continue;
            }
            b = std::make_unique<Binding>(ControlKind::Options, options.front().first,
                                          declared.field, index);
            b->options = std::move(options);
            break;
        }
        case ControlKind::Custom: {
            // The declaration must supply make, which is called unchecked and has to return a
            // widget. The show, take and edited hooks may be left empty.
            QWidget* made = declared.custom.make(parent);
            made->setObjectName(QString::fromStdString(name));
            if (!prompt.empty()) {
                auto* label = new QLabel(QString::fromStdString(prompt), parent);
                label->setBuddy(made);
                grid->addWidget(label, row, column);
            }
            grid->addWidget(made, row, column + 1);
            b = std::make_unique<Binding>(ControlKind::Custom, made, declared.field, index);
            b->custom = declared.custom;
            break;
        }
        }
        // Set before addBinding(), which replaces an empty name with the field's own.
        b->name = messageName;
        if (auto* entry = qobject_cast<QLineEdit*>(b->control)) {
            // EntryGuard then names the field as the form's own messages do. An empty name is
            // ignored there, and the prompt is used.
            setEntryFieldName(entry, messageName);
        }
        b->rule = declared.rule;
        b->lookup = declared.lookup;
        b->recalled = declared.recalled && !declared.readOnly;
        b->insertOnly = declared.insertOnly;
        Binding& bound = addBinding(std::move(b));
        if (bound.lookupButton) {
            Binding* raw = &bound;
            connect(bound.lookupButton, &QPushButton::clicked, this,
                    [this, raw] { chooseCode(*raw); });
        }
    }
}

// Finds the Binding by its control or by any button of an option group. Null for other widgets,
// such as a lookup button.
Form::Binding* Form::bindingOf(const QObject* control) {
    for (auto& b : bindings_) {
        if (b->control == control) {
            return b.get();
        }
        for (auto& option : b->options) {
            if (option.first == control) {
                return b.get();
            }
        }
    }
    return nullptr;
}

// --- buffer and controls ----------------------------------------------------------------

void Form::read(Binding& b) {
    // Shows the buffer's value in the control. The file must be open, and callers set displaying_
    // around the call, or filling a check box or an option would count as the user's own choice.
    const char* rec = thread().file(file_).buffer();
    switch (b.kind) {
    case ControlKind::Entry: {
        auto* entry = static_cast<QLineEdit*>(b.control);
        std::string shown;
        const store::FieldDef& f = *b.field;
        if (isText(f)) {
            shown = dictionary::getText(rec, f, b.index);
            if (!b.picture.empty()) {
                shown = std::string(text::trimRight(evaluator::formatPicture(shown, b.picture)));
            }
        } else {
            const double value = numericValue(rec, f, b.index);
            shown = b.picture.empty() ? dictionary::valueText(rec, f, b.index)
                                      : evaluator::formatPicture(value, b.picture);
            // A number or date may come padded with blanks at the front; they are dropped, since
            // the entry aligns the text itself.
            const auto first = shown.find_first_not_of(' ');
            shown = first == std::string::npos ? std::string() : shown.substr(first);
        }
        entry->setText(QString::fromStdString(shown));
        // Text put in by the form is not the user's edit, so leaving the entry will not accept it
        // again.
        entry->setModified(false);
        break;
    }
    case ControlKind::Check:
        static_cast<QCheckBox*>(b.control)->setChecked(dictionary::getByte(rec, *b.field) != 0);
        break;
    case ControlKind::Options: {
        const std::string letter = dictionary::getText(rec, *b.field);
        for (auto& [button, value] : b.options) {
            // An exclusive button cannot be cleared while it is exclusive, and a letter
            // that no button stands for (a blank) must leave none of them checked.
            button->setAutoExclusive(false);
            button->setChecked(!letter.empty() && letter.front() == value);
            button->setAutoExclusive(true);
        }
        break;
    }
    case ControlKind::Custom:
        if (b.custom.show) {
            b.custom.show(b.control, rec);
        }
        break;
    }
}

// Takes the control's value into the buffer, and returns false when it cannot be stored. With
// tellWhy the user gets a message and sees the stored value again; without it a refused text is
// passed over in silence and stays in the entry, which is what gather() needs.
bool Form::write(Binding& b, bool tellWhy) {
    char* rec = thread().file(file_).buffer();
    switch (b.kind) {
    case ControlKind::Entry: {
        const std::string typed = static_cast<QLineEdit*>(b.control)->text().toStdString();
        // The rules and the number reader see the text without outer blanks; a text field is
        // stored from what was typed.
        const std::string trimmed = [&] {
            const std::string right(text::trimRight(typed));
            const auto first = right.find_first_not_of(' ');
            return first == std::string::npos ? std::string() : right.substr(first);
        }();
        const auto refuse = [&](const EntryMessage& message) {
            if (tellWhy) {
                // The stored value comes back before the message, so the entry shows it.
                displaying_ = true;
                // Showing the value also clears the modified mark, so if the message takes the
                // focus from the entry, that does not start a second acceptance.
                read(b);
                displaying_ = false;
                tell(b, message, trimmed);
            }
            return false;
        };
        const store::FieldDef& f = *b.field;
        if (isText(f)) {
            // A character the record cannot hold is never stored as another one.
            if (const std::string unstorable = text::firstUnstorable(typed); !unstorable.empty()) {
                if (tellWhy) {
                    displaying_ = true;
                    read(b);
                    displaying_ = false;
                    tell(b, UnstorableMessage, unstorable);
                }
                return false;
            }
            // A blank year is allowed: "2024" passes and "24" is refused.
            if (b.rule == EntryRule::Year && !trimmed.empty() &&
                !(trimmed.size() == 4 && allDigits(trimmed))) {
                return refuse(NotAYearMessage);
            }
            // The digits are tested before std::stoi, which throws on letters. "3" and "03" pass,
            // "0" and "13" do not, and a blank is allowed.
            if (b.rule == EntryRule::Month && !trimmed.empty() &&
                !(allDigits(trimmed) && std::stoi(trimmed) >= 1 && std::stoi(trimmed) <= 12)) {
                return refuse(NotAMonthMessage);
            }
            return dictionary::setText(rec, f, typed, b.index);
        }
        auto picture = evaluator::parsePicture(b.picture);
        // Without a picture that can read numbers, a plain number picture is made up. Its 20
        // decimals for a Real switch off the rounding below; other types get 0 decimals and so
        // whole numbers.
        if (!picture || picture->kind == evaluator::Picture::Kind::General ||
            picture->kind == evaluator::Picture::Kind::Text) {
            picture = evaluator::Picture{};
            picture->kind = evaluator::Picture::Kind::Number;
            picture->decimals = f.type == store::FieldType::Real ? 20 : 0;
        }
        const auto value = evaluator::readTypedNumber(trimmed, *picture);
        if (!value) {
            return refuse(picture->kind == evaluator::Picture::Kind::Date ? NotADateMessage
                                                                          : NotANumberMessage);
        }
        double v = *value;
        // A date ends here, before the rounding, range and rule checks, which are meant for plain
        // numbers.
        if (f.type == store::FieldType::Date) {
            if (!dictionary::setDate(rec, f, static_cast<std::int32_t>(v), b.index)) {
                return refuse(NotADateMessage);
            }
            return true;
        }
        if (picture->kind == evaluator::Picture::Kind::Number) {
            // What is stored is what the picture shows.
            if (picture->decimals < 20) {
                // Two decimals give a step of 0.01 and none gives 1, so the record never keeps
                // decimals that the entry would not show.
                v = money::roundTo(v, std::pow(10.0, -picture->decimals));
            }
            const std::string shown = evaluator::formatPicture(v, *picture);
            // A number too wide for its picture is formatted with "#" signs, which is how the
            // misfit is noticed. Without a width there is nothing to overrun.
            if (picture->width > 0 && shown.find('#') != std::string::npos) {
                return refuse(DoesNotFitMessage);
            }
        }
        if (!fitsType(f, v)) {
            return refuse(DoesNotFitMessage);
        }
        // In a number field 0 stands for no month given, so 0 to 12 pass here, unlike in a text
        // field, where "0" is refused.
        if (b.rule == EntryRule::Month && (v < 0 || v > 12)) {
            return refuse(NotAMonthMessage);
        }
        // 0 means no year given; otherwise four digits are needed, so 24 is refused and 1000 to
        // 9999 pass.
        if (b.rule == EntryRule::Year && v != 0 && (v < 1000 || v > 9999)) {
            return refuse(NotAYearMessage);
        }
        return dictionary::setFromText(rec, f, dictionary::formatReal(v), b.index);
    }
    case ControlKind::Check:
        return dictionary::setByte(
            rec, *b.field, static_cast<QCheckBox*>(b.control)->isChecked() ? 1 : 0, b.index);
    case ControlKind::Options:
        for (auto& [button, value] : b.options) {
            if (button->isChecked()) {
                return dictionary::setText(rec, *b.field, std::string(1, value), b.index);
            }
        }
        // With no option chosen the field is left blank. read() checks no button for a blank, so a
        // blank field comes through a display and a gather unchanged.
        return dictionary::setText(rec, *b.field, "", b.index);
    case ControlKind::Custom:
        // A control without a take hook has nothing to store and counts as written.
        return !b.custom.take || b.custom.take(b.control, rec);
    }
    return false;
}

// Fills the field name, the typed text and the file's label into the message and shows it with a
// single OK button. EntryGuard uses it too, so it needs no form.
void tellEntry(runtime::Ui& ui, const EntryMessage& message, std::string_view field,
               std::string_view typed, std::string_view file) {
    dictionary::MessageValues values;
    values.field = field;
    values.message = typed;
    values.file = file;
    ui.message(std::string(message.title), dictionary::fill(message.text, values),
               runtime::Icon::Warning, standardButtons({StandardButton::Ok}), 1);
}

void Form::tell(const Binding& b, const EntryMessage& message, std::string_view typed) {
    tellEntry(thread().ui(), message, b.name, typed,
              b.lookup ? dictionary::layout(b.lookup->target.file).label : std::string_view());
}

// Runs one control through all its steps: store, show as stored, look up the code, then ask
// fieldAccepted(). The lookup comes before that call, so the form's own handling finds the copied
// fields already in the buffer. Any step that fails puts the focus back and stops the rest.
bool Form::accept(Binding& b) {
    if (!write(b, true)) {
        // The old value is shown again and the focus stays for another try.
        b.control->setFocus();
        return false;
    }
    if (b.kind == ControlKind::Entry) {
        // Shown as stored, in the field's picture.
        displaying_ = true;
        read(b);
        displaying_ = false;
    }
    if (b.lookup && !lookUpCode(b)) {
        b.control->setFocus();
        return false;
    }
    if (!fieldAccepted(b.control)) {
        b.control->setFocus();
        return false;
    }
    return true;
}

SelectList Form::listFor(const Binding& b) {
    const FieldLookup* lookup = b.lookup;
    // Only the lookup and the form are captured, not the Binding. The result must not be used
    // after the form is gone.
    return [this, lookup](runtime::Thread& t) { return lookup->list(t, this); };
}

bool Form::lookUpCode(Binding& b) {
    // The other controls go into the buffer first, because display() below refills every control
    // from it and would otherwise wipe out what was typed but not yet accepted.
    gather();
    const auto outcome = ui::lookUp(thread(), thread().file(file_).buffer(), *b.field,
                                    b.lookup->target, b.required, listFor(b));
    copyLookedUp(b, outcome);
    display();
    // Only a list left without a choice keeps the user at the entry; every other outcome lets the
    // acceptance go on.
    return outcome != LookupOutcome::NotChosen;
}

// Fills the fields that follow the code, such as a name beside it, from the record in the lookup
// file's buffer. When nothing was chosen they are emptied, so no text of an earlier code stays
// beside this one. Any other outcome leaves them alone.
void Form::copyLookedUp(const Binding& b, LookupOutcome outcome) {
    char* rec = thread().file(file_).buffer();
    const char* found = thread().file(b.lookup->target.file).buffer();
    for (const FieldLookup::Copy& copy : b.lookup->copies) {
        if (outcome == LookupOutcome::Found || outcome == LookupOutcome::Chosen) {
            dictionary::copyValue(found, *copy.from, rec, *copy.to);
        } else if (outcome == LookupOutcome::NotChosen) {
            dictionary::setFromText(rec, *copy.to, "");
        }
    }
}

// The check at save that a code exists in its file. Unlike lookUpCode() it opens no list: it gives
// a message, puts the focus on the control and returns false.
bool Form::codeInFile(Binding& b) {
    const char* rec = thread().file(file_).buffer();
    const std::string code(text::trimRight(dictionary::valueText(rec, *b.field, b.index)));
    if (blankCode(rec, *b.field) && !b.required) {
        return true;
    }
    // A code kept as it was stored is not looked up again: its record may have been deleted
    // since, which leaves the code standing.
    const std::uint32_t offset = b.field->offsetOf(b.index);
    // The code's bytes are compared with the record as editing began. An insert has no stored
    // record behind it, so there even an untouched code is looked up.
    if (start_.size() == thread().file(file_).length() &&
        std::memcmp(start_.data() + offset, rec + offset, b.field->size) == 0 &&
        request() != runtime::request::Insert) {
        return true;
    }
    const LookupTarget& target = b.lookup->target;
    // The fetch by key takes its value from the target file's own buffer, so the code goes there
    // first. Whatever record that buffer held is lost.
    dictionary::copyValue(rec, *b.field, thread().file(target.file).buffer(), *target.field);
    if (thread().access(target.file).tryFetch(target.key) == runtime::outcome::Done) {
        return true;
    }
    tell(b, NotInFileMessage, code);
    b.control->setFocus();
    return false;
}

void Form::chooseCode(Binding& b) {
    if (request() == runtime::request::View) {
        return;
    }
    // As in lookUpCode(), what was typed is kept before the controls are filled again. A list left
    // without a choice changes nothing, and the code stands.
    gather();
    const auto outcome = chooseFromList(thread(), thread().file(file_).buffer(), *b.field,
                                        b.lookup->target, listFor(b));
    if (outcome == LookupOutcome::Chosen) {
        copyLookedUp(b, outcome);
    }
    display();
    b.control->setFocus();
}

// A click on OK leaves the focus in the entry, so its editingFinished has not come yet. This
// accepts the pending text by hand, and returns true when there is none.
bool Form::acceptFocused() {
    QWidget* focused = QApplication::focusWidget();
    Binding* b = focused ? bindingOf(focused) : nullptr;
    if (b && b->kind == ControlKind::Entry && static_cast<QLineEdit*>(b->control)->isModified()) {
        return accept(*b);
    }
    return true;
}

void Form::display() {
    displaying_ = true;
    for (auto& b : bindings_) {
        read(*b);
    }
    displaying_ = false;
}

// Brings the buffer up to date with the controls without any message. A text that cannot be stored
// leaves the field's earlier value in the buffer.
void Form::gather() {
    displaying_ = true;
    for (auto& b : bindings_) {
        write(*b, false);
    }
    displaying_ = false;
}

// Compares the whole record with the one editing began from, so a value changed and typed back is
// no change. Custom controls are also asked, for edits that do not show in the record. The buffer
// holds the typed values afterwards; restoreStart() puts the old ones back.
bool Form::changed() {
    gather();
    const store::RecordFile& f = thread().file(file_);
    if (start_.size() != f.length() || std::memcmp(start_.data(), f.buffer(), f.length()) != 0) {
        return true;
    }
    for (const auto& b : bindings_) {
        if (b->kind == ControlKind::Custom && b->custom.edited && b->custom.edited(b->control)) {
            return true;
        }
    }
    return false;
}

void Form::restoreStart() {
    store::RecordFile& f = thread().file(file_);
    // Before editingStarts() has run there is no starting record, and the buffer is left as it is.
    if (start_.size() == f.length()) {
        std::memcpy(f.buffer(), start_.data(), start_.size());
    }
}

// Takes the record now in the buffer as the one that changed(), codeInFile() and restoreStart()
// compare with or go back to. It has to come after the record is read or primed, or the form's own
// preset values would pass for the user's changes.
void Form::editingStarts() {
    const store::RecordFile& f = thread().file(file_);
    start_.assign(f.buffer(), f.buffer() + f.length());
    display();
}

// --- the request ------------------------------------------------------------------------

bool Form::setUp() {
    // Makes the form ready for the thread's request. True means the window has something to show;
    // every false comes with a response already set, because the request was refused, a file did
    // not open or a delete has been dealt with.
    const int req = request();
    if (!requestServed(thread(), req, inserts_, deletes_)) {
        setResponse(runtime::response::Cancelled);
        return false;
    }
    if (!openFile(file_)) {
        setResponse(runtime::response::Cancelled);
        return false;
    }
    for (dictionary::FileId other : alsoOpen_) {
        if (!openFile(other)) {
            setResponse(runtime::response::Cancelled);
            return false;
        }
    }
    store::RecordFile& f = thread().file(file_);
    if (req == runtime::request::Delete) {
        // A delete shows no window: the confirmation and the delete are all there is.
        setResponse(deleteRecord(thread(), file_));
        return false;
    }
    switch (req) {
    case runtime::request::Insert:
        // The buffer still holds the last record used, so it is emptied before prime() puts in the
        // starting values.
        f.clear();
        prime();
        setWindowTitle(QString::fromStdString(insertCaption_));
        break;
    case runtime::request::Change: {
        // Editing starts from the record as stored now, and a save is checked against it.
        const std::int64_t position = f.position();
        if (position != 0) {
            f.getByPosition(position);
        }
        thread().access(file_).watch();
        setWindowTitle(QString::fromStdString(changeCaption_));
        break;
    }
    case runtime::request::View:
        setWindowTitle(QString::fromUtf8(ViewCaption.data(), static_cast<int>(ViewCaption.size())));
        for (auto& b : bindings_) {
            if (b->kind == ControlKind::Entry) {
                // A read-only entry, unlike a disabled one, still lets its text be selected and
                // copied.
                static_cast<QLineEdit*>(b->control)->setReadOnly(true);
            } else {
                for (auto& option : b->options) {
                    option.first->setEnabled(false);
                }
                b->control->setEnabled(false);
            }
            if (b->lookupButton) {
                b->lookupButton->setEnabled(false);
            }
        }
        break;
    default:
        break;
    }
    // This also runs for a view, where it additionally takes the locked entries out of the Tab
    // order and so out of the search for the first focus.
    if (req != runtime::request::Insert) {
        for (auto& b : bindings_) {
            if (b->insertOnly && b->kind == ControlKind::Entry) {
                static_cast<QLineEdit*>(b->control)->setReadOnly(true);
                b->control->setFocusPolicy(Qt::NoFocus);
            } else if (b->insertOnly) {
                b->control->setEnabled(false);
            }
            if (b->insertOnly && b->lookupButton) {
                b->lookupButton->setEnabled(false);
            }
        }
    }
    editingStarts();
    // The focus starts on the first control that can be typed into.
    for (auto& b : bindings_) {
        if (b->control->focusPolicy() != Qt::NoFocus && b->control->isEnabled()) {
            b->control->setFocus();
            break;
        }
    }
    return true;
}

// Stores the record in fixed order: the entry being edited, all controls, the codes, the form's
// own validate(), then the file. The first failure stops it and the form stays open. It returns
// true only when the record was saved.
bool Form::save() {
    const int how = saveRequest();
    if (how != runtime::request::Insert && how != runtime::request::Change) {
        return false;
    }
    // Comes first because the loop below only writes; the lookup and fieldAccepted() for the entry
    // still being edited happen here alone.
    if (!acceptFocused()) {
        return false;
    }
    // The final pass: every control into the buffer, required entries filled in, looked-up
    // codes in their files.
    for (auto& b : bindings_) {
        if (!write(*b, true)) {
            b->control->setFocus();
            return false;
        }
        // A text of blanks counts as missing. A shown 0 does not, so a required number may be 0.
        if (b->required && b->kind == ControlKind::Entry &&
            text::trimRight(static_cast<QLineEdit*>(b->control)->text().toStdString()).empty()) {
            tell(*b, RequiredMessage, "");
            b->control->setFocus();
            return false;
        }
    }
    // A separate pass, so the codes are looked for only once every control is in the buffer.
    for (auto& b : bindings_) {
        if (b->lookup && b->lookup->checked && !codeInFile(*b)) {
            return false;
        }
    }
    if (!validate()) {
        return false;
    }
    store::RecordFile& f = thread().file(file_);
    // Copied before the save, which may replace the buffer with another station's record.
    const std::vector<char> attempted(f.buffer(), f.buffer() + f.length());
    switch (saveRecord(thread(), file_, how)) {
    case SaveOutcome::Saved:
        // Taken from the buffer after the save, so the history key brings back the values as they
        // were stored.
        history_->image.assign(f.buffer(), f.buffer() + f.length());
        finish(runtime::response::Completed);
        return true;
    case SaveOutcome::ChangedByAnother:
        // The other station's record is shown; the values given here stay recallable with
        // the history key, as the message says.
        history_->image = attempted;
        // The other station's record becomes the new starting point, so leaving now without an
        // edit asks no question.
        editingStarts();
        return false;
    case SaveOutcome::Vanished:
        // Another station deleted the record and the user did not add it again: there is
        // nothing left to edit.
        history_->image = attempted;
        finish(runtime::response::Cancelled);
        return false;
    case SaveOutcome::Refused:
    case SaveOutcome::Failed:
        if (!bindings_.empty()) {
            bindings_.front()->control->setFocus();
        }
        return false;
    }
    return false;
}

// True lets the form go. A request that saves nothing closes at once; otherwise the user is asked
// only when something changed.
bool Form::mayClose() {
    const int how = saveRequest();
    if (how != runtime::request::Insert && how != runtime::request::Change) {
        return true;
    }
    if (!changed() || discardWithoutAsking_) {
        // changed() has just written the controls into the buffer, so the starting record is put
        // back for whoever uses the buffer next.
        restoreStart();
        return true;
    }
    const int answer = thread().ui().message(
        std::string(SaveQuestionCaption), std::string(SaveQuestion), runtime::Icon::Question,
        standardButtons({StandardButton::Yes, StandardButton::No, StandardButton::Cancel}), 3);
    // The answers follow the order of the buttons: 1 is Yes, 2 is No, and anything else stays in
    // the form.
    if (answer == 1) {
        save(); // closes the form when the record was saved
        // False also after a good save, which has already finished the form. After a refused save
        // it keeps the window open for a correction.
        return false;
    }
    if (answer == 2) {
        restoreStart();
        return true;
    }
    return false;
}

void Form::recall(Binding& b) {
    // Before the first save the history is empty, its size does not match the record's, and the
    // key does nothing.
    if (history_->image.size() != thread().file(file_).length()) {
        return;
    }
    char* rec = thread().file(file_).buffer();
    const store::FieldDef& f = *b.field;
    const std::uint32_t offset = f.offsetOf(b.index);
    // An entry takes back its own element only, so the other elements of a repeated field keep
    // what they hold.
    const std::uint32_t bytes = b.kind == ControlKind::Entry ? f.size : f.bytes();
    std::memcpy(rec + offset, history_->image.data() + offset, bytes);
    displaying_ = true;
    read(b);
    displaying_ = false;
    if (b.kind == ControlKind::Entry) {
        // read() has just cleared the mark. Setting it again makes the recalled value pass through
        // accept() like a typed one, with its lookup and checks, when the entry is left.
        static_cast<QLineEdit*>(b.control)->setModified(true);
    }
}

bool Form::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && isHistoryKey(*static_cast<QKeyEvent*>(event))) {
        if (Binding* b = bindingOf(watched)) {
            if (request() != runtime::request::View && b->recalled) {
                recall(*b);
            }
            // The key is used up on every bound control, even where nothing may be recalled, so
            // the control never acts on it in its own way.
            return true;
        }
    }
    return Procedure::eventFilter(watched, event);
}

} // namespace korvelan::ui
