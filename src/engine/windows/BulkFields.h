// What the bulk windows' controls share: the look-up lists they are given (the register's
// lists stand above the engine, so the frame hands them in), a code entry with its "..."
// button and its look-up, a date entry in picture d6, and the prompts of their rows.
#pragma once

#include "ui/Form.h"

#include <QObject>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace korvelan::runtime {
class Thread;
} // namespace korvelan::runtime

namespace korvelan::engine {

// The select lists of the range fields; an empty one means the typed code stands as it is.
struct BulkLookups {
    ui::SelectListIn purposes; // AmacListesi
    ui::SelectListIn groups;   // GrubListesi
    ui::SelectListIn assets;   // SecKorvelanListesi (the copy takes KorvelanListesi)
};

// A code typed in a range field. When it is accepted (Return, leaving the entry, or the
// window's button taking the pending field) it is looked for in its file; one that is not
// there opens the list in select mode and the chosen code comes back; a blank one is
// accepted as it is. The "..." button opens the list at once.
class CodeEntry : public QObject {
    Q_OBJECT
public:
    CodeEntry(runtime::Thread& thread, QWidget* window, const char* name, std::uint32_t size,
              ui::LookupTarget target, ui::SelectListIn list);

    QLineEdit* entry() const { return entry_; }
    QPushButton* button() const { return button_; }
    // The code as it stands (trailing blanks removed).
    std::string code() const;
    // Takes a typed code not yet looked up; false (the focus back on the entry) when the
    // list was left without a choice.
    bool take();

private:
    void lookUp(bool atOnce);

    runtime::Thread& thread_;
    QWidget* window_;
    QLineEdit* entry_;
    QPushButton* button_;
    store::FieldDef field_; // the code's place in value_
    ui::LookupTarget target_;
    ui::SelectListIn list_;
    std::string value_; // the code as a stored field holds it
    QString taken_;     // the text last looked up
    bool busy_ = false; // a list is open
};

// A purchase date typed in picture d6 ("31.12.07"), blank for no date.
class DateEntry {
public:
    // prompt names the field in the message about a typed text that is no date.
    DateEntry(QWidget* window, const char* name, std::string_view prompt);
    QLineEdit* entry() const { return entry_; }
    // The day number, 0 when blank; false when the text is no date (said, focus on it).
    bool take(runtime::Thread& thread, std::int32_t& day) const;

private:
    QLineEdit* entry_;
    std::string_view prompt_;
};

// A four-character year entry.
QLineEdit* yearEntry(QWidget* window, const char* name);

// A row of a range grid: the prompt, then the controls of "Başı" and "Sonu".
void addRangeRow(QGridLayout* grid, int row, std::string_view prompt, QWidget* from,
                 QWidget* fromButton, QWidget* to, QWidget* toButton);
// The grid's header row "Başı", "Sonu".
void addRangeHeader(QGridLayout* grid);
// The two asset code entries of a window whose only range is "Korvelan Kodu" (DKODBAS,
// DKODSON), and their grid with its header.
QGridLayout* assetCodeRange(runtime::Thread& thread, QWidget* window, const BulkLookups& lookups,
                            CodeEntry*& from, CodeEntry*& to);

// The month list 1..12.
QComboBox* monthList(QWidget* window, const char* name);
// The "Evet" / "Hayır" pair of a yes-or-no choice, in a row of its own.
QWidget* yesNoRow(QWidget* window, QRadioButton*& yes, const char* yesName, QRadioButton*& no,
                  const char* noName);
// An option's check box.
QCheckBox* optionBox(const char* text, const char* name, QWidget* window);
// A button of the window's button row; none of them is pressed by Return.
QPushButton* rowButton(QWidget* window, const char* text, const char* name);
// The buttons side by side, in a row added to layout.
void addButtonRow(QBoxLayout* layout, std::initializer_list<QPushButton*> buttons);

} // namespace korvelan::engine
