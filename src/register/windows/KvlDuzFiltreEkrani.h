// "Korvelan Düzenleme Ekranı": the ranges of group, asset code and purchase date, the method
// to select by, the new values, and the buttons "Düzenle", "Grup Düzenle" and "Çıkış". Either
// run goes to the worker behind the progress window, and the window closes once it ran.
#pragma once

#include "register/KvlDuzFiltreEkrani.h"
#include "ui/Form.h"
#include "ui/Procedure.h"

#include <map>
#include <string>
#include <string_view>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace korvelan::registry {

class KvlDuzFiltreEkrani : public ui::Procedure {
    Q_OBJECT
public:
    explicit KvlDuzFiltreEkrani(runtime::Thread& thread, QWidget* parent = nullptr);

    // The controls by the names of the window's variables ("BGRP", "SHS", "STRH", "GRUP",
    // "AMORTISMANAYIRMAORANI", ...), the look-up buttons by the variable's name followed by
    // "Lookup".
    QLineEdit* entry(std::string_view name) const;
    QPushButton* lookupButton(std::string_view name) const;
    // An option button by its variable and the letter it stands for (' ' for " Bos" of the
    // type).
    QRadioButton* option(std::string_view variable, char letter) const;
    QGroupBox* optionGroup(std::string_view variable) const;
    QCheckBox* periodFix() const { return periodFix_; }
    QLabel* line1() const { return line1_; }
    QPushButton* editButton() const { return edit_; }
    QPushButton* groupEditButton() const { return groupEdit_; }
    QPushButton* exitButton() const { return exit_; }

    // How the last run ended, once one has run.
    const BatchEditResult& lastRun() const { return last_; }

protected:
    bool setUp() override;
    bool mayClose() override;

private:
    struct Lookup {
        dictionary::FileId file;
        int key;
        const store::FieldDef* field;
        ui::SelectListIn list; // offered when the code is not in the file
    };
    QLineEdit* addEntry(const char* name, int maxLength);
    QGroupBox* addOptions(const char* variable, const char* title,
                          std::initializer_list<std::pair<const char*, char>> choices);
    void addLookup(QLineEdit* entry, const Lookup& lookup);
    bool lookUp(QLineEdit* entry, const Lookup& lookup, bool fromButton);
    char letterOf(std::string_view variable) const;
    void typeChosen();
    // The ranges and values as typed; false (said, focus on the entry) when one cannot be
    // read.
    bool gather(BatchEditRanges& ranges, BatchEditValues& values);
    bool readNumber(QLineEdit* entry, const char* prompt, std::string_view picture, double& out);
    bool readDate(QLineEdit* entry, const char* prompt, std::int32_t& out);
    void edit();
    void groupEdit();
    void runAndClose(const std::function<BatchEditResult()>& run);

    std::map<std::string, QLineEdit*, std::less<>> entries_;
    std::map<std::string, QPushButton*, std::less<>> lookups_;
    std::map<std::string, QButtonGroup*, std::less<>> options_;
    std::map<std::string, QGroupBox*, std::less<>> optionBoxes_;
    QCheckBox* periodFix_;
    QLabel* line1_;
    QPushButton* edit_;
    QPushButton* groupEdit_;
    QPushButton* exit_;
    bool running_ = false;
    BatchEditResult last_;
};

} // namespace korvelan::registry
