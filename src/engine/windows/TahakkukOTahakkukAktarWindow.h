// "Tahakkuk Önceki Dönem Tahakuk Aktar": the code range of the accrual records copied to
// the previous period, the last calculated period of the working year, and "Aktar", which
// copies on the worker behind the progress window and closes the window when it is done.
#pragma once

#include "engine/TahakkukOTahakkukAktar.h"
#include "engine/windows/BulkFields.h"
#include "ui/Procedure.h"

#include <string>

class QLabel;
class QPushButton;

namespace korvelan::engine {

class TahakkukOTahakkukAktarWindow : public ui::Procedure {
    Q_OBJECT
public:
    // assets: the asset list in select mode (KorvelanListesi).
    explicit TahakkukOTahakkukAktarWindow(runtime::Thread& thread, ui::SelectListIn assets = {},
                                          QWidget* parent = nullptr);

    CodeEntry* from() const { return from_; }
    CodeEntry* to() const { return to_; }
    QLabel* lastPeriod() const { return lastPeriod_; }
    QLabel* line() const { return line_; }
    QPushButton* copyButton() const { return copy_; }
    QPushButton* closeButton() const { return close_; }

protected:
    bool setUp() override;

private:
    void copy();

    CodeEntry* from_;
    CodeEntry* to_;
    std::string workingYear_;
    QLabel* lastPeriod_;
    QLabel* line_;
    QPushButton* copy_;
    QPushButton* close_;
};

} // namespace korvelan::engine
