// FDegerleme: the record form of one year's revaluation and inflation figures: the year,
// the annual rate, the twelve monthly coefficients and price-index values, the kind, the
// previous period's marks and the month calculated. The year calculated is not on it.
#pragma once

#include "ui/Form.h"

#include <array>
#include <string_view>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace korvelan::registry {

// The month words of the coefficient list's headings and the form's month labels.
inline constexpr std::array<std::string_view, 12> DegerlemeMonths{
    "Ocak",   "Şubat",   "Mart",  "Nisan", "Mayıs", "Haziran",
    "Temmuz", "Agustos", "Eylül", "Ekim",  "Kasım", "Aralık"};

class FDegerleme : public ui::Form {
    Q_OBJECT
public:
    explicit FDegerleme(dictionary::Thread& thread, QWidget* parent = nullptr);

    QLineEdit* yearEntry() const { return year_; }
    QLineEdit* rateEntry() const { return rate_; }
    // Month m (1..12) of DEG:KATSAYIORANI and of DEG:TEFEORANI.
    QLineEdit* coefficientEntry(int month) const { return coefficients_.at(month - 1); }
    QLineEdit* indexEntry(int month) const { return indexes_.at(month - 1); }
    QCheckBox* continueCheck() const { return continue_; }
    QLineEdit* previousYearEntry() const { return previousYear_; }
    QLineEdit* previousMonthEntry() const { return previousMonth_; }
    QRadioButton* revaluationOption() const { return revaluation_; }
    QRadioButton* inflationOption() const { return inflation_; }
    QLineEdit* calculatedMonthEntry() const { return calculatedMonth_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* numberEntry(const char* objectName, int width);

    QLineEdit* year_;
    QLineEdit* rate_;
    std::array<QLineEdit*, 12> coefficients_{};
    QCheckBox* continue_;
    QLineEdit* previousYear_;
    QLineEdit* previousMonth_;
    std::array<QLineEdit*, 12> indexes_{};
    QRadioButton* revaluation_;
    QRadioButton* inflation_;
    QLineEdit* calculatedMonth_;
    QPushButton* ok_;
    QPushButton* cancel_;
};

} // namespace korvelan::registry
