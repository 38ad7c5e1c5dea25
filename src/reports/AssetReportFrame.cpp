// The shared frame of the year-based runners: set-up, the open step, the lines they send
// and the end step.
#include "reports/AssetReportFrame.h"

#include "dictionary/Field.h"
#include "engine/RunSupport.h"
#include "platform/calendar/Calendar.h"
#include "platform/text/Text.h"
#include "runtime/Process.h"
#include "runtime/Ui.h"

#include <chrono>
#include <ctime>

namespace korvelan::reports {

using dictionary::FileId;

std::int32_t systemToday() {
    const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    localtime_r(&t, &tm);
    // The C library counts years from 1900 and months from 0, so tm_year 105 and tm_mon 2 stand
    // for March 2005. The date is that of the local time zone.
    return calendar::dayNumber(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

namespace {

bool blank(std::string_view s) {
    // An empty text is blank too, since the search then finds nothing; only spaces count as
    // blanks, not tabs.
    return s.find_first_not_of(' ') == std::string_view::npos;
}

// Puts a label over the first width bytes of a line (Windows-1254): blank-padded, or cut.
void putLabel(std::string& line, std::string_view labelUtf8, std::size_t width) {
    // Converted before it is sized, so that width counts the line's one-byte characters. "Ü" takes
    // two bytes in UTF-8 but one here, and sizing first would shift the columns behind the label.
    std::string label = text::fromUtf8(labelUtf8);
    label.resize(width, ' ');
    if (line.size() < width)
        line.resize(width, ' ');
    line.replace(0, width, label);
}

} // namespace

std::string codeRangeLine(std::string_view label, std::string_view from, std::string_view to,
                          std::size_t fieldWidth) {
    return RangeLine(label, text::trimRight(from), !blank(from), fieldWidth,
                     text::trimRight(to), !blank(to));
}

bool inCodeRange(std::string_view code, std::string_view from, std::string_view to,
                 std::string_view defaultTo) {
    // Both ends belong to the range. With from "A10", a blank to and defaultTo "ZZZ", the code is
    // compared with "A10" and "ZZZ". Only the upper end has a substitute; a blank from is compared
    // as it stands.
    const std::string_view upper = blank(to) ? defaultTo : to;
    return engine::compareCodes(code, from) >= 0 && engine::compareCodes(code, upper) <= 0;
}

// The options are kept by reference, so the caller's object must outlive the frame.
AssetReportFrame::AssetReportFrame(runtime::Thread& thread, const AssetReportOptions& options,
                                   FrameShape shape)
    : thread_(thread), options_(options), shape_(shape),
      scope_(thread, std::string(shape.procedure)), files_(thread), run_(thread) {}

AssetReportFrame::~AssetReportFrame() {
    // Runs before the members are destroyed, so files_ still holds its files when their batch
    // reading is switched off.
    endBatches();
}

void AssetReportFrame::endBatches() {
    for (FileId id : batched_)
        thread_.file(id).readInBatches(false);
    // Emptying the list makes a second call harmless: finish() ends the batches, and the
    // destructor calls this again.
    batched_.clear();
}

bool AssetReportFrame::setUp(std::initializer_list<FileId> own) {
    const auto batch = [this](FileId id) {
        thread_.file(id).readInBatches(true);
        batched_.push_back(id);
    };
    for (FileId id : {FileId::Degerleme, FileId::Korvelan, FileId::OTahakkuk, FileId::SatKvl,
                      FileId::Yasal}) {
        // Files already switched to batches when a later one fails to open are in batched_, so the
        // destructor switches them back.
        if (!files_.open(id))
            return false;
        batch(id);
    }
    for (FileId id : own) {
        if (!files_.open(id))
            return false;
        batch(id);
    }
    if (!thread_.access(FileId::Tahakkuk).useFile())
        return false;
    batch(FileId::Tahakkuk);
    store::RecordFile& company = thread_.file(FileId::Yasal);
    // Reads the first company record. If there is none, the buffer is cleared and the run goes on,
    // so the heading takes its title from a cleared record and not from leftovers.
    if (company.set() != 0 || company.next() != 0)
        company.clear();
    return true;
}

void AssetReportFrame::quickScan(FileId id) {
    thread_.file(id).send("QUICKSCAN=on");
    scanned_.push_back(id);
}

AssetReportResult AssetReportFrame::noRecords() {
    thread_.ui().message(std::string(NoRecordsCaption), std::string(NoRecordsText),
                         runtime::Icon::Information, "&OK");
    AssetReportResult r;
    r.outcome = ReportOutcome::NoRecords;
    return r;
}

bool AssetReportFrame::open(std::vector<std::string> rangeLines) {
    // The definition is loaded first because the output and the evaluation created below both work
    // on run_. Before this method has run, output_ and evaluation_ are null, so output(),
    // evaluation(), progress() and the send methods must not be called.
    run_.RaporTanimYukle(options_.family, std::to_string(options_.number));
    OutputOptions o;
    o.printerName = thread_.process().printerName();
    o.excel = options_.excel;
    o.fontSize = options_.fontSize;
    o.boldLayout = shape_.grouped;
    o.numbersAsText = shape_.grouped;
    output_ = std::make_unique<ReportOutput>(thread_, run_, o);

    ReportHeading heading;
    heading.companyTitle =
        dictionary::getText(thread_.file(FileId::Yasal).buffer(), dictionary::yas::SIRKETUNVANI);
    heading.year = options_.year;
    heading.today = options_.today != 0 ? options_.today : systemToday();
    heading.rangeLines = std::move(rangeLines);
    heading.emptyLineAfterRanges = shape_.grouped;
    run_.rewriteYdaf();
    evaluation_ = std::make_unique<KvlSatiriDegerlendir>(thread_, run_, options_);
    return output_->open(heading);
}

bool AssetReportFrame::progress(std::int64_t done, std::int64_t total) {
    return output_->progress(done, total);
}

bool AssetReportFrame::cancelRequested() {
    return thread_.ui().cancelRequested();
}

void AssetReportFrame::sendDetail() {
    taken_ = true;
    // Built even when details are off, because building the line is what adds the asset's values
    // to the totals. The unsent line and its cells are then cleared, so they cannot show up in the
    // next line sent.
    run_.RaporSatirHazirla("D", LineSize, output_->line(), 1);
    if (options_.details) {
        output_->RaporSatiriGonder();
    } else {
        output_->line().assign(LineSize, ' ');
        run_.clearCells();
    }
}

void AssetReportFrame::sendText(std::string_view utf8, int colourIndex) {
    std::string& line = output_->line();
    line = text::fromUtf8(utf8);
    // Pads or cuts to the full line width, after the conversion so that the width is counted in
    // one-byte characters.
    line.resize(LineSize, ' ');
    if (output_->excel()) {
        output_->excelRowStyle(colourIndex);
        output_->ExcelMetinSatiri();
        line.assign(LineSize, ' ');
    } else {
        run_.clearCells();
        output_->RaporSatiriGonder();
    }
}

void AssetReportFrame::sendUnderline() {
    run_.RaporSatirHazirla("S", LineSize, output_->line(), 1);
    output_->RaporSatiriGonder();
}

void AssetReportFrame::sendTotal(int level, std::string_view labelUtf8, std::size_t labelWidth,
                                 int colourIndex) {
    output_->excelRowStyle(colourIndex);
    run_.RaporSatirHazirla("D", LineSize, output_->line(), level);
    // The label goes on after the line is built and covers whatever the definition placed in those
    // first bytes.
    putLabel(output_->line(), labelUtf8, labelWidth);
    output_->RaporSatiriGonder();
}

void AssetReportFrame::sendGrandTotal(int level) {
    sendUnderline();
    // The label is plain ASCII, so its size of 13 bytes is also its width in the line.
    sendTotal(level, GrandTotalLabel, GrandTotalLabel.size(), BlueRow);
}

void AssetReportFrame::sendEmpty() {
    output_->line().assign(LineSize, ' ');
    run_.clearCells();
    output_->RaporSatiriGonder();
}

AssetReportResult AssetReportFrame::finish(ReportOutcome outcome) {
    AssetReportResult r;
    r.outcome = outcome;
    r.taken = taken_;
    for (FileId id : scanned_)
        thread_.file(id).send("QUICKSCAN=off");
    scanned_.clear();
    endBatches();
    // A run that ends before open() has no output and returns empty pages and no workbook name.
    // Otherwise the output is closed first, as the pages and the workbook name are complete only
    // after that.
    if (output_) {
        output_->close(taken_);
        r.pages = output_->takePages();
        r.workbookFile = output_->workbookFile();
    }
    return r;
}

} // namespace korvelan::reports
