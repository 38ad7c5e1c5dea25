// The record form: bindings between controls and the buffer, the request's set-up, the
// save at OK, the question at leaving, and the history key.
#include "ui/Form.h"

#include "runtime/Process.h"
#include "dictionary/Field.h"
#include "runtime/Thread.h"
#include "platform/evaluator/Picture.h"
#include "platform/text/Text.h"
#include "ui/MessageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include <cstring>

namespace korvelan::ui {

namespace {

// Scan code of the key: set 1 code 0x28 on Windows; evdev 40 plus the X offset of 8 on the
// X11 and Wayland platforms (and in tests, which send what X11 would).
constexpr quint32 WindowsHistoryScanCode = 0x28;
constexpr quint32 XHistoryScanCode = 48;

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

} // namespace

quint32 historyScanCode() {
    return QGuiApplication::platformName() == QLatin1String("windows") ? WindowsHistoryScanCode
                                                                       : XHistoryScanCode;
}

bool isHistoryKey(const QKeyEvent& event) {
    return (event.modifiers() & Qt::ControlModifier) && event.nativeScanCode() == historyScanCode();
}

struct Form::Binding {
    enum class Kind { Entry, Check, Options } kind;
    QWidget* control; // the entry or check box; the first option
    const store::FieldDef* field;
    int index = 1;
    std::string picture;
    bool required = false;
    std::vector<std::pair<QAbstractButton*, char>> options;
};

Form::Form(dictionary::Thread& thread, std::string name, dictionary::FileId file, QWidget* parent)
    : Procedure(thread, std::move(name), parent), file_(file) {}

Form::~Form() = default;

void Form::setCaptions(std::string insertCaption, std::string changeCaption) {
    insertCaption_ = std::move(insertCaption);
    changeCaption_ = std::move(changeCaption);
}

void Form::alsoOpen(dictionary::FileId file) {
    alsoOpen_.push_back(file);
}

void Form::setServes(bool inserts, bool deletes) {
    inserts_ = inserts;
    deletes_ = deletes;
}

void Form::bindEntry(QLineEdit* entry, const store::FieldDef& field, std::string picture,
                     bool required, int index) {
    auto b = std::make_unique<Binding>(
        Binding{Binding::Kind::Entry, entry, &field, index, std::move(picture), required, {}});
    const auto parsed = evaluator::parsePicture(b->picture);
    if (field.type == store::FieldType::String || field.type == store::FieldType::CString) {
        int length =
            static_cast<int>(field.type == store::FieldType::CString ? field.size - 1 : field.size);
        if (parsed && parsed->kind == evaluator::Picture::Kind::Text && parsed->width > 0) {
            length = std::min(length, parsed->width);
        }
        entry->setMaxLength(length);
        // Wide enough to show a full value without scrolling it.
        const QFontMetrics metrics(entry->font());
        entry->setMinimumWidth(metrics.horizontalAdvance(QString(length, QLatin1Char('n'))) +
                               2 * metrics.averageCharWidth());
    }
    Binding* raw = b.get();
    connect(entry, &QLineEdit::editingFinished, this, [this, raw] {
        if (!displaying_ && static_cast<QLineEdit*>(raw->control)->isModified()) {
            accept(*raw);
        }
    });
    entry->installEventFilter(this);
    bindings_.push_back(std::move(b));
}

void Form::bindCheck(QCheckBox* box, const store::FieldDef& field) {
    auto b =
        std::make_unique<Binding>(Binding{Binding::Kind::Check, box, &field, 1, {}, false, {}});
    Binding* raw = b.get();
    connect(box, &QCheckBox::toggled, this, [this, raw] {
        if (!displaying_) {
            accept(*raw);
        }
    });
    box->installEventFilter(this);
    bindings_.push_back(std::move(b));
}

void Form::bindOptions(std::vector<std::pair<QAbstractButton*, char>> options,
                       const store::FieldDef& field) {
    if (options.empty()) {
        return;
    }
    auto b = std::make_unique<Binding>(
        Binding{Binding::Kind::Options, options.front().first, &field, 1, {}, false, options});
    Binding* raw = b.get();
    for (auto& [button, letter] : options) {
        button->setCheckable(true);
        button->setAutoExclusive(true);
        connect(button, &QAbstractButton::toggled, this, [this, raw](bool on) {
            if (!displaying_ && on) {
                accept(*raw);
            }
        });
        button->installEventFilter(this);
    }
    bindings_.push_back(std::move(b));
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
            if (request() == dictionary::request::View) {
                finish(dictionary::response::Cancelled);
            } else {
                save();
            }
        });
    }
    if (cancel) {
        connect(cancel, &QAbstractButton::clicked, this, [this] { close(); });
    }
}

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

void Form::read(Binding& b) {
    const char* rec = thread().file(file_).buffer();
    switch (b.kind) {
    case Binding::Kind::Entry: {
        auto* entry = static_cast<QLineEdit*>(b.control);
        std::string shown;
        const store::FieldDef& f = *b.field;
        if (f.type == store::FieldType::String || f.type == store::FieldType::CString) {
            shown = dictionary::getText(rec, f, b.index);
            if (!b.picture.empty()) {
                shown = std::string(text::trimRight(evaluator::formatPicture(shown, b.picture)));
            }
        } else {
            const double value = numericValue(rec, f, b.index);
            shown = b.picture.empty() ? dictionary::valueText(rec, f, b.index)
                                      : evaluator::formatPicture(value, b.picture);
            const auto first = shown.find_first_not_of(' ');
            shown = first == std::string::npos ? std::string() : shown.substr(first);
        }
        entry->setText(QString::fromStdString(shown));
        entry->setModified(false);
        break;
    }
    case Binding::Kind::Check:
        static_cast<QCheckBox*>(b.control)->setChecked(dictionary::getByte(rec, *b.field) != 0);
        break;
    case Binding::Kind::Options: {
        const std::string letter = dictionary::getText(rec, *b.field);
        for (auto& [button, value] : b.options) {
            button->setChecked(!letter.empty() && letter.front() == value);
        }
        break;
    }
    }
}

bool Form::write(Binding& b) {
    char* rec = thread().file(file_).buffer();
    switch (b.kind) {
    case Binding::Kind::Entry: {
        const std::string typed = static_cast<QLineEdit*>(b.control)->text().toStdString();
        const store::FieldDef& f = *b.field;
        if (f.type == store::FieldType::String || f.type == store::FieldType::CString) {
            return dictionary::setText(rec, f, typed, b.index);
        }
        const auto picture = evaluator::parsePicture(b.picture);
        if (picture && picture->kind != evaluator::Picture::Kind::General &&
            picture->kind != evaluator::Picture::Kind::Text) {
            const auto value = evaluator::deformatPicture(typed, *picture);
            if (!value) {
                return false;
            }
            if (f.type == store::FieldType::Date) {
                return dictionary::setDate(rec, f, static_cast<std::int32_t>(*value), b.index);
            }
            return dictionary::setFromText(rec, f, dictionary::formatReal(*value), b.index);
        }
        return dictionary::setFromText(rec, f, typed, b.index);
    }
    case Binding::Kind::Check:
        return dictionary::setByte(rec, *b.field,
                                   static_cast<QCheckBox*>(b.control)->isChecked() ? 1 : 0);
    case Binding::Kind::Options:
        for (auto& [button, value] : b.options) {
            if (button->isChecked()) {
                return dictionary::setText(rec, *b.field, std::string(1, value));
            }
        }
        return dictionary::setText(rec, *b.field, "");
    }
    return false;
}

bool Form::accept(Binding& b) {
    if (!write(b)) {
        // A text the field cannot hold: the stored value comes back and the focus stays.
        QApplication::beep();
        read(b);
        b.control->setFocus();
        return false;
    }
    if (b.kind == Binding::Kind::Entry) {
        static_cast<QLineEdit*>(b.control)->setModified(false);
    }
    if (!fieldAccepted(b.control)) {
        b.control->setFocus();
        return false;
    }
    return true;
}

bool Form::acceptFocused() {
    QWidget* focused = QApplication::focusWidget();
    Binding* b = focused ? bindingOf(focused) : nullptr;
    if (b && b->kind == Binding::Kind::Entry && static_cast<QLineEdit*>(b->control)->isModified()) {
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

void Form::gather() {
    displaying_ = true;
    for (auto& b : bindings_) {
        write(*b);
    }
    displaying_ = false;
}

bool Form::changed() {
    gather();
    const store::RecordFile& f = thread().file(file_);
    return start_.size() != f.length() || std::memcmp(start_.data(), f.buffer(), f.length()) != 0;
}

void Form::restoreStart() {
    store::RecordFile& f = thread().file(file_);
    if (start_.size() == f.length()) {
        std::memcpy(f.buffer(), start_.data(), start_.size());
    }
}

bool Form::setUp() {
    const int req = request();
    if (!requestServed(thread(), req, inserts_, deletes_)) {
        setResponse(dictionary::response::Cancelled);
        return false;
    }
    if (!openFile(file_)) {
        setResponse(dictionary::response::Cancelled);
        return false;
    }
    for (dictionary::FileId other : alsoOpen_) {
        if (!openFile(other)) {
            setResponse(dictionary::response::Cancelled);
            return false;
        }
    }
    store::RecordFile& f = thread().file(file_);
    if (req == dictionary::request::Delete) {
        // A delete shows no window: the confirmation and the delete are all there is.
        setResponse(deleteRecord(thread(), file_));
        return false;
    }
    switch (req) {
    case dictionary::request::Insert:
        f.clear();
        prime();
        setWindowTitle(QString::fromStdString(insertCaption_));
        break;
    case dictionary::request::Change: {
        // Editing starts from the record as stored now, and a save is checked against it.
        const std::int64_t position = f.position();
        if (position != 0) {
            f.getByPosition(position);
        }
        thread().access(file_).watch();
        setWindowTitle(QString::fromStdString(changeCaption_));
        break;
    }
    case dictionary::request::View:
        setWindowTitle(QString::fromUtf8(ViewCaption.data(), static_cast<int>(ViewCaption.size())));
        for (auto& b : bindings_) {
            if (b->kind == Binding::Kind::Entry) {
                static_cast<QLineEdit*>(b->control)->setReadOnly(true);
            } else {
                for (auto& option : b->options) {
                    option.first->setEnabled(false);
                }
                b->control->setEnabled(false);
            }
        }
        break;
    default:
        break;
    }
    start_.assign(f.buffer(), f.buffer() + f.length());
    display();
    if (!bindings_.empty()) {
        bindings_.front()->control->setFocus();
    }
    return true;
}

bool Form::save() {
    const int req = request();
    if (req != dictionary::request::Insert && req != dictionary::request::Change) {
        return false;
    }
    if (!acceptFocused()) {
        return false;
    }
    // The final pass: every control into the buffer, required entries filled in.
    for (auto& b : bindings_) {
        if (!write(*b)) {
            QApplication::beep();
            b->control->setFocus();
            return false;
        }
        if (b->required && b->kind == Binding::Kind::Entry &&
            text::trimRight(static_cast<QLineEdit*>(b->control)->text().toStdString()).empty()) {
            QApplication::beep();
            b->control->setFocus();
            return false;
        }
    }
    if (!validate()) {
        return false;
    }
    store::RecordFile& f = thread().file(file_);
    const std::vector<char> attempted(f.buffer(), f.buffer() + f.length());
    switch (saveRecord(thread(), file_, req)) {
    case SaveOutcome::Saved:
        history_->image.assign(f.buffer(), f.buffer() + f.length());
        finish(dictionary::response::Completed);
        return true;
    case SaveOutcome::ChangedByAnother:
        // The other station's record is shown; the values given here stay recallable with
        // the history key, as the message says.
        history_->image = attempted;
        start_.assign(f.buffer(), f.buffer() + f.length());
        display();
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

bool Form::mayClose() {
    const int req = request();
    if (req != dictionary::request::Insert && req != dictionary::request::Change) {
        return true;
    }
    if (!changed() || discardWithoutAsking_) {
        restoreStart();
        return true;
    }
    const int answer = thread().ui().message(
        std::string(SaveQuestionCaption), std::string(SaveQuestion), app::Icon::Question,
        standardButtons({StandardButton::Yes, StandardButton::No, StandardButton::Cancel}), 3);
    if (answer == 1) {
        save(); // closes the form when the record was saved
        return false;
    }
    if (answer == 2) {
        restoreStart();
        return true;
    }
    return false;
}

void Form::recall(Binding& b) {
    if (history_->image.size() != thread().file(file_).length()) {
        return;
    }
    char* rec = thread().file(file_).buffer();
    const store::FieldDef& f = *b.field;
    const std::uint32_t offset = f.offsetOf(b.index);
    const std::uint32_t bytes = b.kind == Binding::Kind::Entry ? f.size : f.bytes();
    std::memcpy(rec + offset, history_->image.data() + offset, bytes);
    displaying_ = true;
    read(b);
    displaying_ = false;
    if (b.kind == Binding::Kind::Entry) {
        static_cast<QLineEdit*>(b.control)->setModified(true);
    }
}

bool Form::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && isHistoryKey(*static_cast<QKeyEvent*>(event))) {
        if (Binding* b = bindingOf(watched)) {
            if (request() != dictionary::request::View) {
                recall(*b);
            }
            return true;
        }
    }
    return Procedure::eventFilter(watched, event);
}

} // namespace korvelan::ui
