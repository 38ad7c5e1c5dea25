// "Dönemi Uygula" of the company settings: every asset's first fiscal year and month derived
// again from its purchase date under the fiscal months the form shows, its life raised to a
// whole number of years, each asset written back as it is reached. No widget here: the
// company-settings window runs it on a worker thread and shows what it reports.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace korvelan::runtime {
class Ui;
} // namespace korvelan::runtime
namespace korvelan::runtime {
class Thread;
} // namespace korvelan::runtime

namespace korvelan::settings {

// The button's caption, and its caption once every asset has been rewritten.
inline constexpr std::string_view DonemiUygulaCaption = "Dönemi Uygula";
// The procedure the apply runs from (the company-settings form), naming its journal line.
inline constexpr std::string_view DonemiUygulaRun = "Yasal";
inline constexpr std::string_view AppliedCaption = "Hepsine Uygulandı";
// The warning for fiscal months that are not "1" to "12" (nothing is rewritten then).
inline constexpr std::string_view MonthsRefused =
    "Çalışılan dönemin başı ve sonu 1 ile 12 arasında bir ay olmalıdır.";
// The warning after a walk in which some assets could not be written, after their count;
// the first failure's file and the driver's text follow in brackets.
inline constexpr std::string_view WritesFailed = " Korvelan kaydına dönem yazılamadı";

struct DonemiUygulaResult {
    bool refused = false;     // the months were not 1..12: nothing was read or written
    bool cancelled = false;   // the progress window's Cancel stopped the walk
    std::int64_t walked = 0;  // asset records reached
    std::int64_t written = 0; // asset records rewritten
    std::int64_t undated = 0; // left as they were: no purchase date to derive from
    std::int64_t failed = 0;  // assets not rewritten: a read or write that failed, or
                              // lost with its group of writes (the walk went on)
    bool walkFailed = false;  // the walk ended on an error of the asset file, not its end

    // Every asset was reached and every one that could be rewritten was.
    bool complete() const { return !refused && !cancelled && failed == 0 && !walkFailed; }
};

// Tells the caller the asset being rewritten: its code and name, each without trailing
// blanks, joined by a blank. Called on the thread the walk runs on.
using AssetShown = std::function<void(const std::string& codeAndName)>;

// Walks the asset file in record order on the thread's file instances and rewrites each
// dated asset: the first fiscal year from its purchase date unless accruals exist for the
// year it has now (the accrual record found by its code; none counts as none), the first
// fiscal month always, a life with a fraction raised to the next whole year. Writes go
// straight to the file (the last writer wins). Progress (the asset and the percent done)
// goes to ui, whose Cancel stops the walk after the asset in hand; months outside 1..12 and
// failed writes are reported there as warnings.
DonemiUygulaResult DonemiUygula(runtime::Thread& thread, int firstMonth, int lastMonth,
                                runtime::Ui& ui, const AssetShown& shown = {});

} // namespace korvelan::settings
