// KorvelanListesi: the asset register as users work in it every day: the assets still held
// (or every asset) in code, group or purchase-date order, inserted, changed, copied and
// deleted through FKorvelan, with the buttons of the per-asset procedures. In select mode
// it is the look-up list of assets; in view mode it changes nothing.
#pragma once

#include "register/windows/SecKorvelanListesi.h"
#include "ui/ListWindow.h"

#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace korvelan::registry {

class KorvelanListesi : public ui::ListWindow {
    Q_OBJECT
public:
    explicit KorvelanListesi(runtime::Thread& thread, QWidget* parent = nullptr);

    QLineEdit* codeEntry() const { return entries_.code; }
    QLineEdit* groupEntry() const { return entries_.group; }
    QCheckBox* showAllCheck() const { return showAll_; }
    QPushButton* selectButton() const { return select_; }
    QPushButton* insertButton() const { return insert_; }
    QPushButton* changeButton() const { return change_; }
    QPushButton* deleteButton() const { return delete_; }
    QPushButton* copyButton() const { return copy_; }
    QPushButton* excelButton() const { return excel_; }
    QPushButton* closeButton() const { return close_; }
    QPushButton* labelButton() const { return label_; }
    QPushButton* depreciationButton() const { return depreciation_; }
    QPushButton* accrualsButton() const { return accruals_; }
    QPushButton* transferButton() const { return transfer_; }
    QPushButton* exitButton() const { return exit_; }

protected:
    bool setUp() override;
    void applyRights() override;

private:
    // FKorvelan by the request the list set; a delete passes the list's own guard first and
    // takes the asset's accrual records with it once the asset is gone.
    int update(runtime::Thread& thread);
    int remove(runtime::Thread& thread);
    void showAll(bool all);
    void copy();
    void exportList();
    void depreciation();
    void accruals();
    void assetExit();
    void transfer();
    void label();
    // Runs a per-asset procedure on the highlighted asset, read again from the file; the
    // list reads nothing while it runs and, when refreshAfter, shows what it changed.
    void runForHighlighted(const std::function<void(const std::string& code)>& procedure,
                           bool refreshAfter);
    // The code of the asset in the thread's buffer.
    std::string highlightedCode() const;
    void updateCopyButton();

    AssetOrderEntries entries_;
    QCheckBox* showAll_;
    QPushButton* select_;
    QPushButton* insert_;
    QPushButton* change_;
    QPushButton* delete_;
    QPushButton* copy_;
    QPushButton* excel_;
    QPushButton* close_;
    QPushButton* label_;
    QPushButton* depreciation_;
    QPushButton* accruals_;
    QPushButton* transfer_;
    QPushButton* exit_;
    // The asset "Kopyala" copies, set by the button and taken by the next insert.
    std::vector<char> copied_;
    bool copying_ = false;
};

} // namespace korvelan::registry
