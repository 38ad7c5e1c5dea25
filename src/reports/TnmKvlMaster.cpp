// TnmKvlMaster: the master report of a family-"10" definition over the assets of a code
// range, its page heading and workbook heading rows, and the closing total line.
#include "reports/MasterReport.h"

#include "dictionary/Field.h"
#include "dictionary/Layouts.h"
#include "engine/RunSupport.h"
#include "platform/text/Text.h"
#include "reports/AssetReportFrame.h"
#include "reports/ReportRun.h"
#include "runtime/Process.h"
#include "runtime/Thread.h"

namespace korvelan::reports {

using store::FieldDef;
using dictionary::FileId;
namespace grb = dictionary::grb;
namespace kvl = dictionary::kvl;
namespace yas = dictionary::yas;

namespace {

// The upper code of an open range: ten letters z.
constexpr std::string_view OpenUpperCode = "zzzzzzzzzz";
constexpr std::string_view NpqStart = "\x1B\x40\x1B\x4D\x0F"; // reset, 12 cpi, condensed
constexpr std::string_view LpqStart = "\x82\x84\x85";
constexpr int DetailLevel = 1;
constexpr int GrandTotalLevel = 2;

bool blank(std::string_view s) {
    return s.find_first_not_of(' ') == std::string_view::npos;
}

// What every page (or the top of the workbook) shows above the columns. Texts are UTF-8.
struct MasterHeading {
    std::string companyTitle;
    std::string groupRange;
    std::string codeRange;
};

void printLine(ReportOutput& out, std::string cp1254) {
    out.line() = std::move(cp1254);
    out.RaporSatiriYaz();
}

// The page heading on a printer: the start line of the kind, the company, the report
// date, the definition's heading, the two range lines, an empty line and the column
// headings with their "=" line.
void printedHeading(ReportOutput& out, ReportRun& run, const MasterHeading& h) {
    if (out.kind() == NpqKind) {
        printLine(out, std::string(NpqStart));
    } else if (out.kind() == LpqKind) {
        printLine(out, std::string(LpqStart));
    } else {
        for (int i = 0; i < 3; ++i)
            printLine(out, "");
    }
    printLine(out, std::string(text::trimRight(text::fromUtf8(h.companyTitle))));
    printLine(out, text::fromUtf8(MasterHeadingText) + out.dateText());
    printLine(out, std::string(text::trimRight(text::fromUtf8(run.heading()))));
    printLine(out, text::fromUtf8(h.groupRange));
    printLine(out, text::fromUtf8(h.codeRange));
    printLine(out, "");
    for (int level = 1; level <= 3; ++level) {
        std::string line;
        run.RaporSatirHazirla("B", LineSize, line, level);
        printLine(out, std::string(text::trimRight(line)));
    }
    run.clearCells();
}

// The heading rows of the workbook, written once: the texts in bold red rows, an empty
// bold red row, the two column heading rows in bold blue. The "=" line is not written.
void workbookHeading(ReportOutput& out, ReportRun& run, const MasterHeading& h) {
    const std::string texts[] = {
        text::fromUtf8(h.companyTitle),
        text::fromUtf8(MasterHeadingText) + out.dateText(),
        text::fromUtf8(run.heading()),
        text::fromUtf8(h.groupRange),
        text::fromUtf8(h.codeRange),
        "",
    };
    for (const std::string& t : texts) {
        out.excelRowStyle(RedRow);
        out.line() = t;
        out.ExcelMetinSatiri();
    }
    for (int level = 1; level <= 2; ++level) {
        std::string line;
        run.RaporSatirHazirla("B", LineSize, line, level);
        out.excelRowStyle(BlueRow);
        out.ExcelHucreSatiri();
    }
    out.line().assign(LineSize, ' ');
}

// Puts the grand total's label over the first bytes of its line.
void putLabel(std::string& line, std::string_view label) {
    if (line.size() < label.size())
        line.resize(label.size(), ' ');
    line.replace(0, label.size(), label);
}

} // namespace

bool masterAssetWanted(const char* asset, const MasterReportOptions& o) {
    const std::string group = dictionary::getText(asset, kvl::KORVELANGRUBU);
    if (engine::compareCodes(group, text::trimRight(o.groupFrom)) < 0)
        return false;
    if (!blank(o.groupTo) && engine::compareCodes(group, text::trimRight(o.groupTo)) > 0)
        return false;
    const FieldDef* fields[] = {&kvl::OZELSAHA1, &kvl::OZELSAHA2, &kvl::OZELSAHA3};
    for (std::size_t k = 0; k < 3; ++k) {
        const std::string_view wanted = text::trimRight(o.special[k]);
        if (!blank(wanted) && dictionary::getText(asset, *fields[k]) != wanted)
            return false;
    }
    const std::int32_t special = dictionary::getDate(asset, kvl::OZELSAHATARIH);
    return special >= o.specialDateFrom && (o.specialDateTo == 0 || special <= o.specialDateTo);
}

MasterReportResult TnmKvlMaster(runtime::Thread& thread, const MasterReportOptions& o) {
    runtime::ProcedureScope scope(thread, std::string(TnmKvlMasterName));
    MasterReportResult r;
    runtime::OpenedFiles files(thread);
    if (!files.open(FileId::Korvelan) || !files.open(FileId::Yasal)) {
        r.outcome = ReportOutcome::NotOpened;
        return r;
    }
    store::RecordFile& company = thread.file(FileId::Yasal);
    if (company.set() != 0 || company.next() != 0)
        company.clear();

    ReportRun run(thread);
    run.RaporTanimYukle(o.family, std::to_string(o.number));

    MasterHeading heading;
    heading.companyTitle = dictionary::getText(company.buffer(), yas::SIRKETUNVANI);
    heading.groupRange = codeRangeLine(GroupRangeLabel, o.groupFrom, o.groupTo, grb::GRUBKODU.size);
    heading.codeRange =
        codeRangeLine(CodeRangeLabel, o.codeFrom, o.codeTo, kvl::KORVELANKODU.size);

    OutputOptions options;
    options.printerName = thread.process().printerName();
    options.excel = o.excel;
    // Number columns go to the workbook as the texts the paper shows.
    options.numbersAsText = true;
    FixedLayout layout;
    layout.heading = [&run, &heading, excel = o.excel](ReportOutput& out) {
        if (excel)
            workbookHeading(out, run, heading);
        else
            printedHeading(out, run, heading);
    };
    layout.definitionFormats = true;
    layout.progressCaption = MasterProgressCaption;
    layout.progressCancel = MasterProgressCancel;
    ReportOutput out(thread, run, options, layout);
    ReportHeading dates;
    dates.companyTitle = heading.companyTitle;
    dates.today = o.reportDate != 0 ? o.reportDate : systemToday();
    if (!out.open(dates)) {
        r.outcome = ReportOutcome::NotOpened;
        return r;
    }

    store::RecordFile& assets = thread.file(FileId::Korvelan);
    const auto nextInRange = [&] {
        if (assets.next() != 0)
            return false;
        return inCodeRange(dictionary::getText(assets.buffer(), kvl::KORVELANKODU), o.codeFrom,
                           o.codeTo, OpenUpperCode);
    };
    // The walk only reads: in batches, one snapshot per group of records.
    assets.send("QUICKSCAN=on");
    struct QuickScanOff {
        store::RecordFile& f;
        ~QuickScanOff() { f.send("QUICKSCAN=off"); }
    } quickScanOff{assets};
    const store::ReadBatches batches(assets);

    // Whether a line reached the printer: a run stopped before any ends without a page.
    bool sent = false;
    const auto send = [&] {
        out.RaporSatiriGonder();
        sent = true;
    };
    const auto finish = [&](ReportOutcome outcome) {
        r.outcome = outcome;
        out.close(sent);
        r.pages = out.takePages();
        r.workbookFile = out.workbookFile();
        return r;
    };

    assets.clear();
    dictionary::setText(assets.buffer(), kvl::KORVELANKODU, o.codeFrom);
    const std::int64_t total = assets.records();
    std::int64_t done = 0;
    if (assets.setKeyFrom(kvl::keykod) == 0) {
        while (nextInRange()) {
            if (masterAssetWanted(assets.buffer(), o)) {
                switch (run.applyRecordFilters()) {
                case FilterOutcome::Stop:
                    return finish(ReportOutcome::Stopped);
                case FilterOutcome::LeaveOut:
                    break;
                case FilterOutcome::Keep:
                    if (!run.evaluateColumns())
                        return finish(ReportOutcome::Stopped);
                    run.RaporSatirHazirla("D", LineSize, out.line(), DetailLevel);
                    send();
                    ++r.listed;
                    break;
                }
            }
            if (!out.progress(++done, total))
                return finish(ReportOutcome::Cancelled);
        }
    }

    // The closing lines stand also for a report without assets: the heading, the
    // underline and a zero total.
    if (!o.excel) {
        run.RaporSatirHazirla("S", LineSize, out.line(), DetailLevel);
        send();
    } else {
        out.excelRowStyle(BlueRow);
    }
    run.RaporSatirHazirla("D", LineSize, out.line(), GrandTotalLevel);
    if (!o.excel)
        putLabel(out.line(), GrandTotalLabel);
    send();
    return finish(ReportOutcome::Completed);
}

} // namespace korvelan::reports
