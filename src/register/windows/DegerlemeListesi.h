// DegerlemeListesi: the list of the yearly revaluation rates, price-index values and
// adjustment coefficients ("Değerleme Oran Ve Düzeltme Kaysayıları"), kept through
// FDegerleme.
#pragma once

#include "ui/ListWindow.h"

class QMdiArea;
class QPushButton;

namespace korvelan::runtime {
class Process;
} // namespace korvelan::runtime

namespace korvelan::registry {

inline constexpr const char* DegerlemeListesiCaption =
    "Değerleme Oranları Ve Düzeltme Katsayıları Listesi";

class DegerlemeListesi : public ui::ListWindow {
    Q_OBJECT
public:
    explicit DegerlemeListesi(runtime::Thread& thread, QWidget* parent = nullptr);

    // The list export; it has no action of its own until the export to a workbook exists.
    QPushButton* excelButton() const { return excel_; }
    QPushButton* insertButton() const { return insert_; }
    QPushButton* changeButton() const { return change_; }
    QPushButton* deleteButton() const { return delete_; }
    QPushButton* closeButton() const { return close_; }

private:
    QPushButton* excel_;
    QPushButton* insert_;
    QPushButton* change_;
    QPushButton* delete_;
    QPushButton* close_;
};

// Starts DegerlemeListesi from the frame's menu on a new Thread, as a child window of area.
ui::Procedure* startDegerlemeListesi(runtime::Process& process, QMdiArea* area);

} // namespace korvelan::registry
