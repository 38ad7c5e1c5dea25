// "Korvelan Çıkış Ekranı": an exit of the asset in hand. The exit record is typed into the
// exit file's buffer; its fiscal year follows the date, its amount the quantity and price,
// and its valuation the quantity; "Tamam" records the exit with the asset's lower remaining
// quantity. A window of its own, modal on the asset list's Thread.
#pragma once

#include "ui/Form.h"

#include <string>

namespace korvelan::registry {

class KorvelanSatisiWindow : public ui::Form {
    Q_OBJECT
public:
    KorvelanSatisiWindow(runtime::Thread& thread, std::string code, QWidget* parent = nullptr);

protected:
    bool setUp() override;
    void prime() override;
    bool fieldAccepted(QWidget* control) override;
    // Records the exit itself, with the asset's quantity, and ends the window: the form's
    // own insert never runs.
    bool validate() override;

private:
    void warn(const std::string& caption, const std::string& text);
    void value();

    std::string code_;
    int firstMonth_ = 1;
    std::vector<char> accrual_; // the asset's accrual record; empty when it has none
};

// The exit window for the asset `code`; its response is completed when an exit was recorded.
int runKorvelanSatisi(runtime::Thread& thread, const std::string& code, QWidget* parent = nullptr);

} // namespace korvelan::registry
