// "Amortisman Değerleri": one asset's accrual values five years at a time, in the current
// period, the previous period or their difference, corrected by hand and saved with
// "Kaydet". Runs on its caller's Thread.
#pragma once

#include "engine/AccrualView.h"
#include "ui/Procedure.h"

#include <array>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace korvelan::engine {

class YearBox;

class VKorvelanWindow : public ui::Procedure {
    Q_OBJECT
public:
    VKorvelanWindow(runtime::Thread& thread, std::string code, QWidget* parent = nullptr);

    // The entry of row r (as accrualRows()) and column c (0..4); the singles' entries.
    QLineEdit* cell(std::size_t r, int c) const { return cells_[r][static_cast<std::size_t>(c)]; }
    QLineEdit* single(std::size_t s) const { return singles_[s]; }
    QLabel* yearLabel(int c) const { return years_[static_cast<std::size_t>(c)]; }
    QLabel* rateLabel(int c) const { return rates_[static_cast<std::size_t>(c)]; }
    // What the window shows of the asset: its code, name, first fiscal year, purchase date,
    // amount, first-year rate, currency amount and funds, by the names below.
    QLabel* assetValue(const char* name) const;
    // The vehicle's adjusted first-year amount not expensed; shown for a vehicle only.
    QLineEdit* vehicleEntry() const { return vehicleEntry_; }
    QSpinBox* yearBox() const;
    QPushButton* currentButton() const { return current_; }
    QPushButton* previousButton() const { return previous_; }
    QPushButton* differenceButton() const { return difference_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* closeButton() const { return close_; }
    // A year typed into the year field and accepted.
    void typeYear(int year);

protected:
    bool setUp() override;

private:
    void showView(AccrualViewKind view);
    void fill(int startYear);
    void display();
    // The edited cells into the block, then the block into the record of its view; false
    // (said, the focus on it, nothing taken) when an edited value cannot be read.
    bool takeBack();
    bool refuse(QLineEdit* entry, const std::string& field);
    void moveTo(int startYear);
    void save();
    char* recordOf(AccrualViewKind view);

    std::string code_;
    int firstYear_ = 0;
    AccrualViewKind view_ = AccrualViewKind::Current;
    AccrualBlock block_;
    std::vector<std::array<bool, BlockYears>> edited_;
    std::array<bool, 2> editedSingles_{};
    bool editedVehicle_ = false;
    std::vector<char> accrual_;
    std::vector<char> previousRecord_;
    bool previousStored_ = false;

    std::vector<std::array<QLineEdit*, BlockYears>> cells_;
    std::array<QLineEdit*, 2> singles_{};
    std::array<QLabel*, BlockYears> years_{};
    std::array<QLabel*, BlockYears> rates_{};
    QLabel* kind_;
    QLineEdit* vehicleEntry_;
    QLabel* vehiclePrompt_;
    YearBox* yearBox_;
    QPushButton* current_;
    QPushButton* previous_;
    QPushButton* difference_;
    QPushButton* save_;
    QPushButton* close_;
    bool filling_ = false;
};

// The accrual view of the asset `code`, modal on the caller's Thread.
int runVKorvelan(runtime::Thread& thread, const std::string& code, QWidget* parent = nullptr);

} // namespace korvelan::engine
