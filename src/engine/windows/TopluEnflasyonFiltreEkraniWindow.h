// "Toplu Enflasyon Düzeltmesi Hesaplama Ekranı": the code range with its look-ups, the year
// and month, "Toplu Hesapla" (the adjustment on the worker behind its window, then the
// front end closes) and "Enflasyon Sil " (the clearing of the range behind the progress
// window, at once; the front end stays open).
#pragma once

#include "engine/Enflasyon.h"
#include "engine/windows/BulkFields.h"
#include "ui/Procedure.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace korvelan::engine {

class TopluEnflasyonFiltreEkraniWindow : public ui::Procedure {
    Q_OBJECT
public:
    explicit TopluEnflasyonFiltreEkraniWindow(runtime::Thread& thread, BulkLookups lookups = {},
                                              QWidget* parent = nullptr);

    CodeEntry* codeFrom() const { return codeFrom_; } // DKODBAS
    CodeEntry* codeTo() const { return codeTo_; }     // DKODSON
    QLineEdit* yearEntry() const { return year_; }    // YIL
    QComboBox* monthList() const { return month_; }   // AY
    QPushButton* calculateButton() const { return calculate_; }
    QPushButton* clearButton() const { return clear_; }
    QPushButton* closeButton() const { return close_; }

protected:
    bool setUp() override;

private:
    bool takeCodes();
    void calculate();
    void clear();

    BulkLookups lookups_;
    CodeEntry* codeFrom_;
    CodeEntry* codeTo_;
    QLineEdit* year_;
    QComboBox* month_;
    QPushButton* calculate_;
    QPushButton* clear_;
    QPushButton* close_;
};

} // namespace korvelan::engine
