// Yasal: the company-settings form ("Firma Genel Tanımları"): the title, the first and last
// month of the fiscal period, the working year, and "Dönemi Uygula", which derives every
// asset's first fiscal year and month again under the months shown.
#pragma once

#include "ui/Form.h"
#include "settings/DonemiUygula.h"

#include <QString>

#include <mutex>

class QComboBox;
class QLineEdit;
class QMdiArea;
class QPushButton;
class QTimer;

namespace korvelan::runtime {
class Process;
} // namespace korvelan::runtime

namespace korvelan::settings {

// The window's caption when the frame opens it (without a request).
inline constexpr const char* YasalCaption = "Update the Yasal File";

class Yasal : public ui::Form {
    Q_OBJECT
public:
    explicit Yasal(runtime::Thread& thread, QWidget* parent = nullptr);
    ~Yasal() override;

    QLineEdit* titleEntry() const { return entry("titleEntry"); }
    QComboBox* firstMonthChoice() const { return firstMonth_; }
    QComboBox* lastMonthChoice() const { return lastMonth_; }
    QLineEdit* yearEntry() const { return entry("yearEntry"); }
    QPushButton* applyButton() const { return apply_; }

    // The outcome of the last "Dönemi Uygula" of this opening.
    const DonemiUygulaResult& lastApply() const { return lastApply_; }

protected:
    bool setUp() override;
    bool mayClose() override;
    int saveRequest() const override;
    bool validate() override;

private:
    // The company record, the first record of the file, into the buffer; false when the
    // file holds none.
    bool readCompany();
    void firstMonthChosen(int index);
    void applyPeriod();
    void showAppliedAsset();

    QComboBox* firstMonth_;
    QComboBox* lastMonth_;
    QPushButton* apply_;
    QTimer* captionTimer_;
    bool hasRecord_ = false;
    bool applying_ = false;
    DonemiUygulaResult lastApply_;

    std::mutex shownMutex_; // the asset the walk reached last, handed to the GUI thread
    QString shownAsset_;
    bool shownChanged_ = false;
};

// Starts Yasal from the frame's menu on a new Thread, as a child window of area.
ui::Procedure* startYasal(runtime::Process& process, QMdiArea* area);

} // namespace korvelan::settings
