// The report designer: the definition list of one family (TnmDepRaporlar), the definition
// form with its column lines (TnmRapor), the column-line form (TnmDetRapor) and the field
// picker over the report field catalogue (DataList).
//
// The family belongs to the list that was opened: it goes to the forms and the pickers
// called from that list, so two lists of different families open at once never write
// definitions into, or pick fields from, each other's family.
#pragma once

#include "ui/Form.h"
#include "ui/ListWindow.h"

#include <cstdint>
#include <functional>
#include <string>

class QPushButton;

namespace korvelan::reports {

// The field picker: the catalogue entries of one family in name order.
class DataList : public ui::ListWindow {
    Q_OBJECT
public:
    DataList(runtime::Thread& thread, std::string family, QWidget* parent = nullptr);
    static constexpr const char* Caption = "Tanımlanabilir Saha Listesi";
    QPushButton* selectButton() const { return select_; }
    QPushButton* closeButton() const { return close_; }

protected:
    bool setUp() override;

private:
    std::string family_;
    QPushButton* select_;
    QPushButton* close_;
};

// How the forms run the picker: the catalogue of a family in select mode, its response.
// The chosen entry is in the thread's DataList buffer when the response is completed.
using FieldPicker =
    std::function<int(runtime::Thread&, const std::string& family, QWidget* parent)>;
int pickField(runtime::Thread& thread, const std::string& family, QWidget* parent);

// The column-line form.
class TnmDetRapor : public ui::Form {
    Q_OBJECT
public:
    // family and reportNumber: the header's, primed into a new line.
    TnmDetRapor(runtime::Thread& thread, std::string family, std::string reportNumber,
                FieldPicker picker = pickField, QWidget* parent = nullptr);
    static constexpr const char* Caption = "Rapor Değiştir";

    QPushButton* expressionPicker() const { return expressionPicker_; }
    QPushButton* filterPicker() const { return filterPicker_; }

protected:
    void prime() override;
    bool setUp() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pickExpression();
    void pickFilter();
    void kindChosen();

    std::string family_;
    std::string reportNumber_;
    FieldPicker picker_;
    QPushButton* expressionPicker_ = nullptr;
    QPushButton* filterPicker_ = nullptr;
};

// The definition form with the list of its column lines.
class TnmRapor : public ui::Form {
    Q_OBJECT
public:
    TnmRapor(runtime::Thread& thread, std::string family, FieldPicker picker = pickField,
             QWidget* parent = nullptr);
    static constexpr const char* Caption = "Rapor Tanımı";

    ui::Browse* lines() const { return lines_; }
    QPushButton* upButton() const { return up_; }
    QPushButton* downButton() const { return down_; }
    QPushButton* filterPicker(int k) const { return pickers_[k - 1]; }
    QPushButton* lineInsertButton() const { return lineInsert_; }
    QPushButton* lineChangeButton() const { return lineChange_; }
    QPushButton* lineDeleteButton() const { return lineDelete_; }

protected:
    void prime() override;
    bool setUp() override;
    // Says when the printed columns reach past what a report line keeps; the save goes on.
    bool validate() override;

private:
    // The lines of the definition now in the buffer, and its width from them.
    void fillLines();
    void move(bool up);
    void pickFilter(int k);
    std::string reportNumber();

    std::string family_;
    FieldPicker picker_;
    ui::Browse* lines_ = nullptr;
    QPushButton* lineInsert_ = nullptr;
    QPushButton* lineChange_ = nullptr;
    QPushButton* lineDelete_ = nullptr;
    QPushButton* up_ = nullptr;
    QPushButton* down_ = nullptr;
    QPushButton* pickers_[3] = {};
};

// The definition list of one family ("1" or "10").
class TnmDepRaporlar : public ui::ListWindow {
    Q_OBJECT
public:
    // The filter window "&Yazdır" opens for the highlighted definition (its Rapor record in
    // the thread's buffer); none: the button does nothing.
    using RunWindow = std::function<void(runtime::Thread&, QWidget* parent)>;

    TnmDepRaporlar(runtime::Thread& thread, std::string family, RunWindow run = {},
                   QWidget* parent = nullptr);
    static constexpr const char* Caption = "Korvelan Rapor Listesi";
    // The menu number whose rights the list follows.
    static constexpr double RightsNumber = 100;

    const std::string& family() const { return family_; }
    QPushButton* printButton() const { return print_; }
    QPushButton* standardButton() const { return standard_; }
    QPushButton* copyButton() const { return copy_; }
    QPushButton* insertButton() const { return insert_; }
    QPushButton* changeButton() const { return change_; }
    QPushButton* deleteButton() const { return delete_; }
    QPushButton* closeButton() const { return close_; }

protected:
    bool setUp() override;
    void applyRights() override;

private:
    void print();
    void standard();
    void copy();
    int update(runtime::Thread& t);

    std::string family_;
    RunWindow run_;
    QPushButton* print_;
    QPushButton* standard_;
    QPushButton* copy_;
    QPushButton* insert_;
    QPushButton* change_;
    QPushButton* delete_;
    QPushButton* close_;
};

} // namespace korvelan::reports
