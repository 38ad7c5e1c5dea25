// The windows of the transfer files: "Ayrıştır", which fills the header group of a selection
// and writes the transfer file, and "Birleştir", which picks a transfer file (plain or
// zipped), shows the selection it was written with beside the one to merge, and merges it.
// Both run their work on a worker thread behind the progress window "Dosya Aktarımı", and
// close only when the work was done whole.
#pragma once

#include "exchange/Ayristir.h"
#include "exchange/Birlestir.h"
#include "ui/Procedure.h"

#include <QString>

#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace korvelan::exchange {

class TransferHeaderPanel;

class AyristirWindow : public ui::Procedure {
    Q_OBJECT
public:
    explicit AyristirWindow(runtime::Thread& thread, QWidget* parent = nullptr);

    TransferHeaderPanel* selection() const { return panel_; }
    QLineEdit* fileName() const { return fileName_; }
    QCheckBox* deleteBox() const { return delete_; }
    QPushButton* exportButton() const { return export_; }
    QPushButton* exitButton() const { return exit_; }
    // The outcome of the last export.
    const AyristirResult& lastExport() const { return last_; }

protected:
    bool setUp() override;
    bool mayClose() override;

private:
    void exportFile();

    Header header_;
    TransferHeaderPanel* panel_;
    QLineEdit* fileName_;
    QCheckBox* delete_;
    QPushButton* export_;
    QPushButton* exit_;
    bool running_ = false;
    AyristirResult last_;
};

// Asks for the file to merge; an empty answer when the user cancels.
using TransferFileChooser = std::function<QString(QWidget* parent)>;

class BirlestirWindow : public ui::Procedure {
    Q_OBJECT
public:
    explicit BirlestirWindow(runtime::Thread& thread, QWidget* parent = nullptr);

    QLineEdit* fileName() const { return fileName_; }
    QPushButton* lookupFileButton() const { return lookupFile_; }
    // The selection to merge, and the header as read from the file.
    TransferHeaderPanel* selection() const { return selection_; }
    TransferHeaderPanel* exported() const { return exported_; }
    QCheckBox* replaceBox() const { return replace_; }
    QPushButton* mergeButton() const { return merge_; }
    QPushButton* exitButton() const { return exit_; }

    // The way the file is asked for; the file dialog unless set.
    void setChooser(TransferFileChooser chooser) { chooser_ = std::move(chooser); }
    const BirlestirResult& lastMerge() const { return last_; }

protected:
    bool setUp() override;
    bool mayClose() override;

private:
    void chooseFile();
    void pick(const QString& path);
    void mergeFile();
    void showHeader();

    Birlestir birlestir_;
    Header shown_; // the header as read, shown beside the selection
    QLineEdit* fileName_;
    QPushButton* lookupFile_;
    TransferHeaderPanel* selection_;
    TransferHeaderPanel* exported_;
    QCheckBox* replace_;
    QPushButton* merge_;
    QPushButton* exit_;
    TransferFileChooser chooser_;
    bool running_ = false;
    BirlestirResult last_;
};

} // namespace korvelan::exchange
