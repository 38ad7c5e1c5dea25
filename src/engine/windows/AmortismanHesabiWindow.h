// "Korvelan Hesap Ekranı": one asset calculated or deleted year by year. The runs go to the
// framework's worker behind their progress windows, the controls disabled meanwhile.
#pragma once

#include "engine/AmortismanHesabi.h"
#include "ui/Procedure.h"

#include <functional>
#include <string>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace korvelan::engine {

class AmortismanHesabiWindow : public ui::Procedure {
    Q_OBJECT
public:
    // show opens the accrual view of the asset ("Göster"); by default the accrual view.
    AmortismanHesabiWindow(
        runtime::Thread& thread, std::string code,
        std::function<void(runtime::Thread&, const std::string&, QWidget*)> show = {},
        QWidget* parent = nullptr);

    // The controls, by what they hold.
    QLineEdit* yearEntry() const { return year_; }
    QComboBox* monthList() const { return month_; }
    QRadioButton* revaluationYes() const { return revalueYes_; }
    QRadioButton* revaluationNo() const { return revalueNo_; }
    QLineEdit* currencyYearEntry() const { return currencyYear_; }
    QCheckBox* option(std::string_view name) const;
    QPushButton* calculateButton() const { return calculate_; }
    QPushButton* showButton() const { return show_; }
    QPushButton* deleteButton() const { return delete_; }
    QPushButton* closeButton() const { return close_; }

protected:
    bool setUp() override;

private:
    void display();
    CalculationOptions options() const;
    void calculate();
    void showAccruals();
    void remove();
    void setBusy(bool busy);

    std::string code_;
    std::function<void(runtime::Thread&, const std::string&, QWidget*)> showAccruals_;
    std::string yearText_;
    QLabel* code_label_;
    QLabel* name_;
    QLabel* bought_;
    QLabel* lastYear_;
    QLabel* previousPeriod_;
    QLineEdit* year_;
    QComboBox* month_;
    QRadioButton* revalueYes_;
    QRadioButton* revalueNo_;
    QCheckBox* ruvel_;
    QCheckBox* tasmora_;
    QCheckBox* buildingContinue_;
    QLineEdit* currencyYear_;
    QCheckBox* previousPeriodOption_;
    QCheckBox* notExpensed_;
    QPushButton* calculate_;
    QPushButton* show_;
    QPushButton* delete_;
    QPushButton* close_;
};

// Opens the window for the asset `code`, modal on the caller's Thread.
int runAmortismanHesabi(
    runtime::Thread& thread, const std::string& code,
    std::function<void(runtime::Thread&, const std::string&, QWidget*)> show = {},
    QWidget* parent = nullptr);

} // namespace korvelan::engine
