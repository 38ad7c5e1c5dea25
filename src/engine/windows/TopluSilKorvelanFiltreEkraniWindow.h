// "Toplu Korvelan Sil Ekranı": the ranges and the year whose calculated values are
// cleared from the accrual records, the progress line, and "Toplu Sil", which runs the
// deletion on the worker behind the progress window.
#pragma once

#include "engine/TopluSilKorvelanFiltreEkrani.h"
#include "engine/windows/BulkFields.h"
#include "ui/Procedure.h"

#include <string_view>

class QLabel;
class QLineEdit;
class QPushButton;

namespace korvelan::engine {

class TopluSilKorvelanFiltreEkraniWindow : public ui::Procedure {
    Q_OBJECT
public:
    explicit TopluSilKorvelanFiltreEkraniWindow(runtime::Thread& thread, BulkLookups lookups = {},
                                                QWidget* parent = nullptr);

    CodeEntry* code(std::string_view name) const; // BAMC, SAMC, BGRP, SGRP, DKODBAS, DKODSON
    QLineEdit* yearEntry() const { return year_; }
    QLabel* line() const { return line_; }
    QPushButton* deleteButton() const { return delete_; }
    QPushButton* closeButton() const { return close_; }

protected:
    bool setUp() override;

private:
    void remove();

    BulkLookups lookups_;
    CodeEntry* codes_[6];
    QLineEdit* year_;
    QLabel* line_;
    QPushButton* delete_;
    QPushButton* close_;
};

} // namespace korvelan::engine
