// TnmKvlRaporFiltre, "Tanımlanabilir Rapor Filtre Ekranı": the run-time window of the
// year-based reports. Called from the definition list while the thread's Rapor buffer holds
// the definition to run, it takes the year, the layout, the ranges with their look-ups, the
// options and, for page printers, the font size; "Yaz" (or "Excel") runs the layout's runner
// on the worker behind the progress window and shows the pages in the print preview. The
// window stays open for further runs.
#pragma once

#include "engine/windows/BulkFields.h"
#include "reports/AssetReport.h"
#include "ui/Procedure.h"

#include <functional>
#include <string_view>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace korvelan::reports {

inline constexpr std::string_view FilterCaption = "Tanımlanabilir Rapor Filtre Ekranı";

class TnmKvlRaporFiltre : public ui::Procedure {
    Q_OBJECT
public:
    // Where the pages of a page-printer run go; the print preview unless set.
    using PagesShown = std::function<void(const PageDocument&, QWidget* parent)>;

    explicit TnmKvlRaporFiltre(runtime::Thread& thread, QWidget* parent = nullptr);

    void setPagesShown(PagesShown shown) { shown_ = std::move(shown); }
    // The options of the last run, and its result.
    const AssetReportOptions& lastOptions() const { return last_; }
    const AssetReportResult& lastResult() const { return result_; }

    // The controls, by the names of the variables they hold.
    QLineEdit* yearEntry() const { return year_; }
    QLineEdit* fontSizeEntry() const { return fontSize_; }
    QLabel* fontSizePrompt() const { return fontSizePrompt_; }
    QRadioButton* layout(char letter) const;
    QCheckBox* detailsBox() const { return details_; }
    QCheckBox* endedBox() const { return ended_; }
    QCheckBox* excelBox() const { return excel_; }
    QRadioButton* method(char letter) const;
    QRadioButton* exits(char letter) const;
    // BAMC, SAMC (purposes), BGRP, SGRP (groups), BKOD, SKOD (assets), OZ1, OZ2, OZ3.
    engine::CodeEntry* code(std::string_view name) const;
    // BTRH, STRH (purchase dates), BOTRH, SOTRH (special dates).
    QLineEdit* dateEntry(std::string_view name) const;
    QPushButton* printButton() const { return print_; }
    QPushButton* closeButton() const { return close_; }

    // The window's values as the controls hold them; false when a field could not be taken.
    bool gather(AssetReportOptions& o);

protected:
    bool setUp() override;

private:
    void layoutChosen(char letter);
    void print();

    engine::CodeEntry* codes_[9];
    engine::DateEntry dates_[4];
    QLineEdit* year_;
    QLineEdit* fontSize_;
    QLabel* fontSizePrompt_;
    QButtonGroup* layouts_;
    QButtonGroup* methods_;
    QButtonGroup* exits_;
    QCheckBox* details_;
    QCheckBox* ended_;
    QCheckBox* excel_;
    QPushButton* print_;
    QPushButton* close_;
    bool pagePrinter_ = true;
    PagesShown shown_;
    AssetReportOptions last_;
    AssetReportResult result_;
};

} // namespace korvelan::reports
