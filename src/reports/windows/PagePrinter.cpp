// Painting report pages: each page's lines from the top of the report area, one line
// pitch apart, the pitch and the letters made smaller when the set-up's lines would not
// otherwise fit the report height, the letters smaller still when the widest line would not
// fit its width.
#include "reports/windows/PagePrinter.h"

#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>

namespace korvelan::reports {

namespace {

constexpr double MilsPerInch = 1000.0;

// The paper of the set-up, in inches: A4, or the custom size given.
QPageSize paperOf(const PageSetup& s) {
    if (s.paper == 256 && s.paperWidth > 0 && s.paperLength > 0)
        return QPageSize(QSizeF(s.paperWidth, s.paperLength), QPageSize::Inch,
                         QStringLiteral("Korvelan"), QPageSize::ExactMatch);
    return QPageSize(QPageSize::A4);
}

} // namespace

void applyPageSetup(QPrinter& printer, const PageSetup& setup) {
    const QPageSize paper = paperOf(setup);
    const QPageLayout::Orientation orientation =
        setup.landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
    QSizeF size = paper.size(QPageSize::Inch);
    if (setup.landscape)
        size.transpose();
    // The report area sits in the middle of the paper.
    const double width = setup.width > 0 ? setup.width / MilsPerInch : size.width();
    const double height = setup.height > 0 ? setup.height / MilsPerInch : size.height();
    const double side = std::max(0.0, (size.width() - width) / 2);
    const double top = std::max(0.0, (size.height() - height) / 2);
    printer.setPageLayout(
        QPageLayout(paper, orientation, QMarginsF(side, top, side, top), QPageLayout::Inch));
}

void paintPages(QPrinter& printer, const PageDocument& document) {
    QPainter painter;
    if (!painter.begin(&printer))
        return;
    const QRectF area = printer.pageLayout().paintRectPixels(printer.resolution());
    QFont font(QString::fromLatin1(PageFontFamily));
    font.setStyleHint(QFont::Monospace);
    font.setBold(document.setup.bold);
    double points = document.setup.fontSize > 0 ? document.setup.fontSize : 7;
    font.setPointSizeF(points);
    // Every page holds its lines and the empty one that ends it.
    const int lines = std::max(document.setup.linesPerPage, 1) + 1;
    double pitch = QFontMetricsF(font, &printer).lineSpacing();
    if (pitch * lines > area.height()) {
        const double fitted = area.height() / lines;
        points *= fitted / pitch;
        font.setPointSizeF(points);
        pitch = fitted;
    }
    // A line wider than the page would lose its last columns: the letters are made smaller
    // until the widest line fits the page's width (the pitch that fits the height stays).
    QString widest;
    double widestAdvance = 0;
    {
        const QFontMetricsF metrics(font, &printer);
        for (const auto& page : document.pages)
            for (const std::string& line : page) {
                const QString text = QString::fromStdString(line);
                const double advance = metrics.horizontalAdvance(text);
                if (advance > widestAdvance) {
                    widestAdvance = advance;
                    widest = text;
                }
            }
    }
    for (int attempt = 0; attempt < 4 && widestAdvance > area.width(); ++attempt) {
        points *= area.width() / widestAdvance * 0.999;
        font.setPointSizeF(points);
        widestAdvance = QFontMetricsF(font, &printer).horizontalAdvance(widest);
    }
    painter.setFont(font);
    const double ascent = QFontMetricsF(font, &printer).ascent();
    bool first = true;
    for (const auto& page : document.pages) {
        if (!first)
            printer.newPage();
        first = false;
        double y = ascent;
        for (const std::string& line : page) {
            painter.drawText(QPointF(0, y), QString::fromStdString(line));
            y += pitch;
        }
    }
    painter.end();
}

bool writePdf(const PageDocument& document, const std::string& path) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(path));
    applyPageSetup(printer, document.setup);
    paintPages(printer, document);
    return QFile::exists(QString::fromStdString(path)) &&
           QFile(QString::fromStdString(path)).size() > 0;
}

void showPages(const PageDocument& document, QWidget* parent) {
    if (document.pages.empty())
        return;
    QPrinter printer(QPrinter::HighResolution);
    const QString name = QString::fromStdString(document.printerName).trimmed();
    for (const QPrinterInfo& info : QPrinterInfo::availablePrinters())
        if (info.printerName().compare(name, Qt::CaseInsensitive) == 0)
            printer.setPrinterName(info.printerName());
    applyPageSetup(printer, document.setup);
    if (!document.preview) {
        paintPages(printer, document);
        return;
    }
    QPrintPreviewDialog preview(&printer, parent);
    preview.setWindowState(preview.windowState() | Qt::WindowMaximized);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&document](QPrinter* p) { paintPages(*p, document); });
    preview.exec();
}

} // namespace korvelan::reports
