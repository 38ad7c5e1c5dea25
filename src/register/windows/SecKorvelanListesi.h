// SecKorvelanListesi: every asset, also those no longer held, in code, group or purchase
// date order: the look-up list from which the bulk windows and the report filters take the
// first or last code of a range. It changes nothing.
#pragma once

#include "ui/ListWindow.h"

class QLineEdit;
class QPushButton;

namespace korvelan::registry {

// The asset lists' three orders on tabs: the code with its entry locator, the group (with
// the code) with its entry, and the purchase date. Each entry finds its value as it is
// typed. The tab texts of the code and date orders are the same in both lists.
struct AssetOrderEntries {
    QLineEdit* code;
    QLineEdit* group;
};
AssetOrderEntries addAssetOrders(ui::Browse& browse, const char* groupTab);

class SecKorvelanListesi : public ui::ListWindow {
    Q_OBJECT
public:
    explicit SecKorvelanListesi(runtime::Thread& thread, QWidget* parent = nullptr);

    QLineEdit* codeEntry() const { return entries_.code; }
    QLineEdit* groupEntry() const { return entries_.group; }
    QPushButton* selectButton() const { return select_; }
    QPushButton* closeButton() const { return close_; }

private:
    AssetOrderEntries entries_;
    QPushButton* select_;
    QPushButton* close_;
};

} // namespace korvelan::registry
