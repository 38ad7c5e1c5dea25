// "Satılan Korvelan Listesi": the exit records by asset and fiscal year, changed through
// FSatKorveLan, cancelled with "&Satış İptali" (the quantity given back unless the exit's
// year was calculated), or deleted outright with the button without a caption.
#pragma once

#include "ui/ListWindow.h"

class QPushButton;

namespace korvelan::registry {

class SatilanKorvelanListesi : public ui::ListWindow {
    Q_OBJECT
public:
    explicit SatilanKorvelanListesi(runtime::Thread& thread, QWidget* parent = nullptr);

    QPushButton* changeButton() const { return change_; }
    QPushButton* cancelSaleButton() const { return cancelSale_; }
    QPushButton* deleteButton() const { return delete_; }
    QPushButton* excelButton() const { return excel_; }
    QPushButton* closeButton() const { return close_; }

protected:
    bool setUp() override;

private:
    void cancelSale();
    void deleteOutright();

    QPushButton* change_;
    QPushButton* cancelSale_;
    QPushButton* delete_;
    QPushButton* excel_;
    QPushButton* close_;
};

} // namespace korvelan::registry
