// "Toplu Korvelan Hesaplama Ekranı": the ranges, year, month and options of a bulk
// calculation, the previous-period marks of the working year, and the buttons that run the
// accrual and currency runs (or the currency run alone) on the worker behind the progress
// window.
#pragma once

#include "engine/TopluKorvelanFiltreEkrani.h"
#include "engine/windows/BulkFields.h"
#include "ui/Procedure.h"

#include <string_view>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace korvelan::engine {

class TopluKorvelanFiltreEkraniWindow : public ui::Procedure {
    Q_OBJECT
public:
    explicit TopluKorvelanFiltreEkraniWindow(runtime::Thread& thread, BulkLookups lookups = {},
                                             QWidget* parent = nullptr);

    // The controls, by the variables they hold.
    CodeEntry* code(std::string_view name) const;      // BAMC, SAMC, BGRP, SGRP, DKODBAS, DKODSON
    QLineEdit* dateEntry(std::string_view name) const; // BTRH, STRH
    QLineEdit* yearEntry() const { return year_; }
    QComboBox* monthList() const { return month_; }
    QRadioButton* revaluationYes() const { return revalueYes_; }
    QRadioButton* revaluationNo() const { return revalueNo_; }
    QLineEdit* currencyYearEntry() const { return currencyYear_; }
    QCheckBox* option(std::string_view name) const;
    QLabel* previousPeriod() const { return previousPeriod_; }
    QPushButton* calculateButton() const { return calculate_; }
    QPushButton* currencyButton() const { return currency_; }
    QPushButton* closeButton() const { return close_; }

    // The window's variables as the controls hold them; false when a field could not be
    // taken (its look-up left without a choice, a date that is none).
    bool gather(TopluKorvelan& w);

protected:
    bool setUp() override;

private:
    void display();
    void run(bool currencyOnly);

    BulkLookups lookups_;
    CodeEntry* codes_[6];
    DateEntry dateFrom_;
    DateEntry dateTo_;
    QLineEdit* year_;
    QComboBox* month_;
    QRadioButton* revalueYes_;
    QRadioButton* revalueNo_;
    QLineEdit* currencyYear_;
    QCheckBox* ruvel_;
    QCheckBox* tasmora_;
    QCheckBox* buildingContinue_;
    QCheckBox* notExpensed_;
    QCheckBox* previousPeriodOption_;
    QLabel* previousPeriod_;
    QPushButton* calculate_;
    QPushButton* currency_;
    QPushButton* close_;
};

} // namespace korvelan::engine
