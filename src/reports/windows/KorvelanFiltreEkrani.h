// KorvelanFiltreEkrani, "Korvelan Rapor Filtre Ekranı" of the asset control list: the code
// range with its look-ups, the report date (today at opening) and the Excel switch; "Yaz"
// (or "Excel" while the switch is on) runs the list on the worker and shows its pages.
// The window stays open after a run.
#pragma once

#include "engine/windows/BulkFields.h"
#include "reports/KorvelanRaporu.h"
#include "ui/Procedure.h"

#include <functional>

class QCheckBox;
class QPushButton;

namespace korvelan::reports {

class KorvelanFiltreEkrani : public ui::Procedure {
    Q_OBJECT
public:
    // assets: the look-up of the code fields (KorvelanListesi).
    explicit KorvelanFiltreEkrani(runtime::Thread& thread, ui::SelectListIn assets = {},
                                  QWidget* parent = nullptr);

    static constexpr const char* Caption = "Korvelan Rapor Filtre Ekranı";

    engine::CodeEntry* codeFrom() const { return codes_[0]; }
    engine::CodeEntry* codeTo() const { return codes_[1]; }
    QLineEdit* dateEntry() const { return date_.entry(); }
    QCheckBox* excelBox() const { return excel_; }
    QPushButton* printButton() const { return print_; }
    QPushButton* closeButton() const { return close_; }
    // What the last run gave (for the tests: the pages are shown as well).
    const ControlListResult& lastResult() const { return last_; }

protected:
    bool setUp() override;

private:
    void print();

    ui::SelectListIn assets_;
    engine::CodeEntry* codes_[2];
    engine::DateEntry date_;
    QCheckBox* excel_;
    QPushButton* print_;
    QPushButton* close_;
    ControlListResult last_;
};

// The button of a filter window reads "Excel" while its switch is ticked and "Yaz" else.
void followExcelSwitch(QCheckBox* box, QPushButton* button);

} // namespace korvelan::reports
