// The window of the two take-over imports ("Exel Sicil Bilgisi Transfer Ekranı"): two lines
// (the stage, then the asset of the row just read), "Excel Oku", which asks for the workbook
// (the one in the data folder proposed) and runs the import on a worker thread behind the
// progress window, and "Çı&kış". The window closes when the import has ended.
#pragma once

#include "exchange/ExcelImport.h"
#include "ui/Procedure.h"

#include <QString>

#include <functional>

class QLabel;
class QPushButton;

namespace korvelan::exchange {

// Asks for the workbook to read, proposing one; an empty answer when the user cancels.
using WorkbookChooser = std::function<QString(QWidget* parent, const QString& proposed)>;

class ExcelImportWindow : public ui::Procedure {
    Q_OBJECT
public:
    QLabel* firstLine() const { return line1_; }
    QLabel* secondLine() const { return line2_; }
    QPushButton* readButton() const { return read_; }
    QPushButton* exitButton() const { return exit_; }

    // The way the workbook is asked for; the file dialog unless set.
    void setChooser(WorkbookChooser chooser) { chooser_ = std::move(chooser); }
    // The outcome of the import, once "Excel Oku" has run it.
    const ImportResult& lastImport() const { return last_; }

protected:
    using Import = ImportResult (*)(runtime::Thread&, const std::string&, runtime::Ui&);
    ExcelImportWindow(runtime::Thread& thread, std::string name, std::string_view workbook,
                      std::string_view stage, Import import, QWidget* parent);

    bool mayClose() override;

private:
    void readWorkbook();

    std::string workbook_;
    QString stage_;
    Import import_;
    QLabel* line1_;
    QLabel* line2_;
    QPushButton* read_;
    QPushButton* exit_;
    WorkbookChooser chooser_;
    bool running_ = false;
    ImportResult last_;
};

// Takes the 2004 accrual values over from "Tahakkuk.xls".
class ExcelTahOku : public ExcelImportWindow {
    Q_OBJECT
public:
    explicit ExcelTahOku(runtime::Thread& thread, QWidget* parent = nullptr);
};

// Takes new assets with their purchase data over from "OMaliyet.xls".
class ExcelKvlAlimTarihOku : public ExcelImportWindow {
    Q_OBJECT
public:
    explicit ExcelKvlAlimTarihOku(runtime::Thread& thread, QWidget* parent = nullptr);
};

} // namespace korvelan::exchange
