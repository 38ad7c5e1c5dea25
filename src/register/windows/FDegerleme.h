// FDegerleme: the record form of one year's revaluation and inflation figures: the year,
// the annual rate, the twelve monthly coefficients and price-index values, the kind, the
// previous period's marks and the month calculated. The year calculated is not on it.
#pragma once

#include "ui/Form.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

#include <array>
#include <string>
#include <string_view>

namespace korvelan::registry {

// The month words of the coefficient list's headings and the form's month labels.
inline constexpr std::array<std::string_view, 12> DegerlemeMonths{
    "Ocak",   "Şubat",   "Mart",  "Nisan", "Mayıs", "Haziran",
    "Temmuz", "Agustos", "Eylül", "Ekim",  "Kasım", "Aralık"};

class FDegerleme : public ui::Form {
    Q_OBJECT
public:
    explicit FDegerleme(runtime::Thread& thread, QWidget* parent = nullptr);

    QLineEdit* yearEntry() const { return entry("yearEntry"); }
    QLineEdit* rateEntry() const { return entry("rateEntry"); }
    // Month m (1..12) of DEG:KATSAYIORANI and of DEG:TEFEORANI.
    QLineEdit* coefficientEntry(int month) const {
        return entry("coefficientEntry" + std::to_string(month));
    }
    QLineEdit* indexEntry(int month) const { return entry("indexEntry" + std::to_string(month)); }
    QCheckBox* continueCheck() const { return findChild<QCheckBox*>("continueCheck"); }
    QLineEdit* previousYearEntry() const { return entry("previousYearEntry"); }
    QLineEdit* previousMonthEntry() const { return entry("previousMonthEntry"); }
    QRadioButton* revaluationOption() const {
        return findChild<QRadioButton*>("revaluationOption");
    }
    QRadioButton* inflationOption() const { return findChild<QRadioButton*>("inflationOption"); }
    QLineEdit* calculatedMonthEntry() const { return entry("calculatedMonthEntry"); }
};

} // namespace korvelan::registry
