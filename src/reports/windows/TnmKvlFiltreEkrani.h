// TnmKvlFiltreEkrani, "Korvelan Rapor Filtre Ekranı" of the master reports (family "10"):
// called from the definition list while the thread's Rapor buffer holds the definition to
// run, it takes the asset-code and group ranges, the report date (today at opening), the
// three special fields, the special-date range and the Excel switch; "Yaz" (or "Excel")
// runs TnmKvlMaster on the worker behind its progress window and shows the pages in the
// print preview. The window stays open for further runs.
//
//   // the list's Rapor buffer on the highlighted family-"10" definition:
//   runTnmKvlFiltreEkrani(thread, listWindow);
#pragma once

#include "engine/windows/BulkFields.h"
#include "reports/MasterReport.h"
#include "ui/Procedure.h"

#include <functional>
#include <string_view>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace korvelan::reports {

class TnmKvlFiltreEkrani : public ui::Procedure {
    Q_OBJECT
public:
    // Where the pages of a page-printer run go; the print preview unless set.
    using PagesShown = std::function<void(const PageDocument&, QWidget* parent)>;

    explicit TnmKvlFiltreEkrani(runtime::Thread& thread, QWidget* parent = nullptr);

    static constexpr const char* Caption = "Korvelan Rapor Filtre Ekranı";

    void setPagesShown(PagesShown shown) { shown_ = std::move(shown); }
    // The options of the last run, and its result.
    const MasterReportOptions& lastOptions() const { return last_; }
    const MasterReportResult& lastResult() const { return result_; }

    // BKOD, SKOD (assets), BGRP, SGRP (groups), OZ1, OZ2, OZ3 (special fields).
    engine::CodeEntry* code(std::string_view name) const;
    // RTARIH (the report date), BOTRH, SOTRH (special dates).
    QLineEdit* dateEntry(std::string_view name) const;
    QCheckBox* excelBox() const { return excel_; }
    QPushButton* printButton() const { return print_; }
    QPushButton* closeButton() const { return close_; }

    // The window's values as the controls hold them, with the definition of the thread's
    // Rapor buffer; false when a field could not be taken.
    bool gather(MasterReportOptions& o);

protected:
    bool setUp() override;

private:
    void print();

    engine::CodeEntry* codes_[7];
    engine::DateEntry dates_[3];
    QCheckBox* excel_;
    QPushButton* print_;
    QPushButton* close_;
    PagesShown shown_;
    MasterReportOptions last_;
    MasterReportResult result_;
};

// Opens the window modally on the caller's thread for the definition in its Rapor buffer
// (the definition list's "&Yazdır" of family "10"); returns its response.
int runTnmKvlFiltreEkrani(runtime::Thread& thread, QWidget* parent = nullptr);

} // namespace korvelan::reports
