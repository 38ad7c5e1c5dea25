// FKorvelan: the record form of one asset on three tabs: its definition, its 75 yearly
// rates and its special fields. It derives the first fiscal year of a new asset from its
// purchase date, keeps quantity, unit price and amount in step, builds the rate table from
// a rate or from a life, and locks what calculated accruals rest on.
#pragma once

#include "runtime/RateTable.h"
#include "ui/Form.h"

#include <array>
#include <vector>

class QLabel;
class QTabWidget;

namespace korvelan::registry {

// The tabs, in order.
inline constexpr int DefinitionTab = 0;
inline constexpr int RatesTab = 1;
inline constexpr int SpecialTab = 2;

class FKorvelan : public ui::Form {
    Q_OBJECT
public:
    explicit FKorvelan(runtime::Thread& thread, QWidget* parent = nullptr);

    // A copy-insert: the new asset starts from this asset record instead of a blank one.
    void startAsCopyOf(std::vector<char> asset) { copyOf_ = std::move(asset); }

    QTabWidget* tabs() const;
    QLineEdit* yearRateEntry(int year) const;
    QPushButton* ratesFromRateButton() const { return fromRate_; }
    QPushButton* ratesFromLifeButton() const { return fromLife_; }
    // The rate "Yıl Hesapla" builds the table from; it is not stored in the record.
    double rate() const { return rate_; }

protected:
    bool setUp() override;
    void applyRights() override;
    void prime() override;
    bool fieldAccepted(QWidget* control) override;
    bool validate() override;

private:
    // The part-year option, shown for vehicles only; the 5024 box, open for buildings only.
    void applyType(bool fromUser);
    // The second table's rate and life with their prompts.
    void showNewRates(bool rate, bool life);
    void applyLocks(const char* accrualRecord);
    void buildFromRate();
    void buildFromLife();
    void showControl(const char* name, bool shown);

    std::vector<char> copyOf_;
    std::vector<char> company_; // the first company record: the fiscal months
    double rate_ = 0;
    QPushButton* fromRate_ = nullptr;
    QPushButton* fromLife_ = nullptr;
};

} // namespace korvelan::registry
