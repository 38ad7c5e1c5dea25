// The pages of a report run on a page printer: the paper, orientation and margins of the
// run's set-up, its lines in a monospaced font so that columns stay under their headings,
// and the print preview in which the user prints or discards them.
#pragma once

#include "reports/ReportOutput.h"

#include <string>

class QPrinter;
class QWidget;

namespace korvelan::reports {

// The monospaced font the pages are printed in.
inline constexpr const char* PageFontFamily = "DejaVu Sans Mono";

// Sets the printer's paper, orientation and margins from the set-up.
void applyPageSetup(QPrinter& printer, const PageSetup& setup);
// Paints every page of the document on the printer (set up already).
void paintPages(QPrinter& printer, const PageDocument& document);
// Writes the document as a PDF file; false when it could not be written.
bool writePdf(const PageDocument& document, const std::string& path);

// Shows the pages in the print preview (the document's printer, when it exists, is the one
// the preview prints on), or, for a document without preview, prints them on that printer
// at once. Nothing for a document without pages. On the GUI thread.
void showPages(const PageDocument& document, QWidget* parent);

} // namespace korvelan::reports
