// Reading and running golden case files: seeding records by field name, running the
// accrual run or the foreign-currency run with a step's parameters under a Ui that
// records what it shows and answers from the step's list, and comparing stored fields
// and shown messages.
#include "golden/GoldenCase.h"

#include "runtime/Process.h"
#include "runtime/Ui.h"
#include "dictionary/Field.h"
#include "dictionary/Layouts.h"
#include "runtime/Thread.h"
#include "engine/DovizKvlHesabi.h"
#include "engine/Enflasyon.h"
#include "engine/KvlHesabi.h"
#include "engine/SermayeAkt.h"
#include "register/KorvelanSatisi.h"
#include "reports/AssetReport.h"
#include "reports/KorvelanRaporu.h"
#include "reports/MasterReport.h"
#include "reports/StandardReports.h"
#include "runtime/FiscalYear.h"
#include "platform/calendar/Calendar.h"
#include "platform/ini/Settings.h"
#include "platform/money/Money.h"
#include "platform/text/Text.h"
#include "support/TempDir.h"
#include "support/XlsxReader.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <deque>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>

namespace korvelan::golden {

using dictionary::FileId;
using nlohmann::json;
using store::FieldDef;
using store::FieldType;

namespace {

// A fault in the case file: reported as a failure of the case, never as a pass.
struct CaseError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The seed lists a case may hold, with the file each one fills.
const std::map<std::string, FileId>& seedLists() {
    // The map is built on the first call and shared by later ones. A std::map walks its keys in
    // alphabetical order, so the files are filled in that order (accruals, assets, coefficients
    // and so on), not in the order written here.
    static const std::map<std::string, FileId> lists{
        {"assets", FileId::Korvelan},
        {"accruals", FileId::Tahakkuk},
        {"previousAccruals", FileId::OTahakkuk},
        {"exits", FileId::SatKvl},
        {"coefficients", FileId::Degerleme},
        {"groups", FileId::Grub},
        {"purposes", FileId::Amac},
        {"reportHeaders", FileId::Rapor},
        {"reportColumns", FileId::DRapor},
    };
    return lists;
}

// Each name in seedLists() has to appear here as well: checkKeys runs on the whole case before any
// seeding, so a list known only to seedLists() would be refused as an unknown key.
const std::set<std::string> CaseKeys{"name",         "note",     "company",          "steps",
                                     "assets",       "accruals", "previousAccruals", "exits",
                                     "coefficients", "groups",   "purposes",
                                     "reportHeaders", "reportColumns", "standardReports"};
// These are the keys of an accrual step. A key added to accrualParams must be added here too, or
// steps that use it end the case.
const std::set<std::string> StepKeys{
    "run",         "note",         "mode",    "code",     "codeFrom", "codeTo",  "purposeFrom",
    "purposeTo",   "groupFrom",    "groupTo", "dateFrom", "dateTo",   "year",    "month",
    "revaluation", "currencyYear", "options", "answers",  "expect",   "messages"};
// The currency run takes no revaluation, currency-change year, purchase dates or options.
const std::set<std::string> CurrencyStepKeys{
    "run",       "note",    "mode", "code",  "codeFrom", "codeTo", "purposeFrom", "purposeTo",
    "groupFrom", "groupTo", "year", "month", "answers",  "expect", "messages"};
// An asset's exit: its date, quantity, unit price and reason, valued and recorded as the exit
// window records it.
const std::set<std::string> ExitStepKeys{"run",    "note",   "code",   "date",   "quantity",
                                         "price",  "reason", "expect", "messages"};
// The inflation adjustment, its clearing, the capital transfer with its cancellation and the
// rebuild of the accumulated fund: each takes a code range; the transfer's steps say the text
// its window's line ends with.
const std::set<std::string> InflationStepKeys{"run",  "note",  "code",   "codeFrom", "codeTo",
                                              "year", "month", "expect", "messages"};
// Clearing takes no year or month, so its target year is 0 and an expectation on a coefficient
// record must name its year itself, as in "2004/FIELD".
const std::set<std::string> InflationClearStepKeys{"run",    "note",   "code",    "codeFrom",
                                                   "codeTo", "expect", "messages"};
// "amount" is accepted here and not for the cancellation. "answers" is accepted for these two runs
// because they may ask questions; the other fund steps refuse the key.
const std::set<std::string> TransferStepKeys{"run",    "note",     "code",   "codeFrom",
                                             "codeTo", "year",     "amount", "answers",
                                             "expect", "messages", "line"};
const std::set<std::string> CancelStepKeys{"run",  "note",    "code",   "codeFrom", "codeTo",
                                           "year", "answers", "expect", "messages", "line"};
// The rebuild is called without any code. "code" is accepted only to tell which asset the step's
// expectations mean by default.
const std::set<std::string> RebuildStepKeys{"run", "note", "code", "expect", "messages"};
// This table does two jobs: runStep uses it to recognise a fund step, and runFundStep looks up the
// allowed keys in it. The pointers refer to the sets above, which live as long as the program.
const std::map<std::string, const std::set<std::string>*> FundRuns{
    {"inflation", &InflationStepKeys},
    {"inflationClear", &InflationClearStepKeys},
    {"capitalTransfer", &TransferStepKeys},
    {"capitalCancel", &CancelStepKeys},
    {"fundRebuild", &RebuildStepKeys}};
// A run of a year-based report: the definition, the run options as the filter window
// passes them, the printer, the date its heading shows, and what it printed.
const std::set<std::string> ReportStepKeys{
    "run",         "note",          "family",      "number",    "layout",   "year",
    "dateFrom",    "dateTo",        "fontSize",    "specialDateFrom", "specialDateTo",
    "leaveOutEnded", "details",     "excel",       "exits",     "method",   "codeFrom",
    "codeTo",      "special1",      "special2",    "special3",  "groupFrom", "groupTo",
    "purposeFrom", "purposeTo",     "printer",     "today",     "outcome",  "lines",
    "pages",       "cells",         "answers",     "messages",  "expect"};
// A run of a master report (family "10"): the definition, the filter window's values, the
// printer, and what it printed.
const std::set<std::string> MasterStepKeys{
    "run",      "note",     "family",   "number",   "codeFrom",        "codeTo",
    "groupFrom", "groupTo", "special1", "special2", "special3",        "specialDateFrom",
    "specialDateTo", "excel", "printer", "today",  "outcome",         "lines",
    "pages",    "cells",    "answers",  "messages", "expect"};
// A run of the asset control list: its window's values, the printer, and what it printed.
const std::set<std::string> ControlListStepKeys{
    "run",   "note",    "codeFrom", "codeTo", "excel",   "printer", "today",
    "outcome", "lines", "pages",    "cells",  "answers", "messages", "expect"};
// The standard definitions by the caption of the button that writes them.
const std::map<std::string, reports::StandardReport> StandardReportNames{
    {"Korvelan Defteri", reports::StandardReport::KorvelanDefteri},
    {"Enflasyon Defteri", reports::StandardReport::EnflasyonDefteri},
    {"Önceki Dönem Korvelan Defteri", reports::StandardReport::OncekiDonemKorvelanDefteri},
    {"Fark Korvelan Defteri", reports::StandardReport::FarkKorvelanDefteri}};
// checkOutput looks names up with at(), so an outcome without an entry here throws and ends the
// case. A new ReportOutcome needs a line in this map.
const std::map<reports::ReportOutcome, std::string> ReportOutcomeNames{
    {reports::ReportOutcome::Completed, "completed"},
    {reports::ReportOutcome::NoRecords, "noRecords"},
    {reports::ReportOutcome::NotOpened, "notOpened"},
    {reports::ReportOutcome::Stopped, "stopped"},
    {reports::ReportOutcome::Cancelled, "cancelled"}};
// Each name here is read by accrualParams, which turns it into a parameter of the same name.
const std::set<std::string> OptionKeys{"notExpensed", "buildingContinue", "TASMORA",
                                       "previousPeriod", "RUVEL"};

// Refuses any key outside the allowed set. Without this a misspelled key, such as "expects", would
// simply be passed over and the step would pass with nothing compared.
void checkKeys(const json& object, const std::set<std::string>& allowed, const std::string& what) {
    if (!object.is_object()) {
        throw CaseError(what + " must be an object");
    }
    for (const auto& [key, value] : object.items()) {
        if (!allowed.count(key)) {
            throw CaseError("unknown key \"" + key + "\" in " + what);
        }
    }
}

// --- Dates ---------------------------------------------------------------------------------

std::int32_t isoDay(const json& value, const std::string& what) {
    // Callers pass a null json for a key the step leaves out, so null, like "", becomes day 0, the
    // value this code uses for no date.
    if (value.is_null()) {
        return 0;
    }
    if (!value.is_string()) {
        throw CaseError(what + ": a date is written \"YYYY-MM-DD\" or \"\"");
    }
    const std::string s = value.get<std::string>();
    if (s.empty()) {
        return 0;
    }
    int y = 0;
    int m = 0;
    int d = 0;
    char extra = 0;
    // The trailing %c catches text after the day. "2024-3-15x" has ten characters but gives four
    // conversions instead of three, so it is refused; the length check refuses short forms such as
    // "2024-3-5". isValid then rejects days the calendar lacks, such as 30 February.
    if (s.size() != 10 || std::sscanf(s.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &extra) != 3 ||
        !calendar::isValid(y, m, d)) {
        throw CaseError(what + ": \"" + s + "\" is not a date");
    }
    return calendar::dayNumber(y, m, d);
}

// The reverse of isoDay: day 0 becomes "", so an empty stored date equals an expectation written
// as "" or null once both have gone through this function.
std::string isoText(std::int32_t day) {
    if (day == 0) {
        return "";
    }
    const calendar::Ymd ymd = calendar::fromDayNumber(day);
    char out[16];
    std::snprintf(out, sizeof out, "%04d-%02d-%02d", ymd.year, ymd.month, ymd.day);
    return out;
}

// --- Field names ---------------------------------------------------------------------------

// "TAH:KALANNETDEGER[3]" as the field and its index (1 when none is written).
struct FieldName {
    // Holds the file the field belongs to and its definition; setRecord checks the file against
    // the one being filled, and compare uses it to choose the file to read.
    dictionary::FieldRef ref;
    int index = 1;
    // Tells "F[1]" from "F", which both have index 1. setRecord needs the difference because a
    // list of values is accepted only for a name written without an index.
    bool indexed = false;
};

// Splits a field name from its optional index, looks the name up in the dictionary and checks the
// index against the field's dimension. Any fault throws CaseError, so a returned FieldName refers
// to an existing element.
FieldName parseFieldName(const std::string& text) {
    std::string name = text;
    FieldName out{};
    const auto open = name.find('[');
    if (open != std::string::npos) {
        if (name.back() != ']') {
            throw CaseError("field \"" + text + "\": index must be written [i]");
        }
        // Takes what stands between the brackets. In "TAH:KALANNETDEGER[3]" the bracket is at 17
        // and the length is 20, so one character from position 18 is taken: "3".
        const std::string digits = name.substr(open + 1, name.size() - open - 2);
        int index = 0;
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
        // from_chars stops at the first character that is not part of a number, so the end pointer
        // must be checked too: "[3x]" would otherwise read as 3. Empty brackets fail through the
        // error code.
        if (ec != std::errc() || end != digits.data() + digits.size()) {
            throw CaseError("field \"" + text + "\": index must be a number");
        }
        out.index = index;
        out.indexed = true;
        name = name.substr(0, open);
    }
    const auto ref = dictionary::findField(name);
    if (!ref) {
        throw CaseError("no field \"" + name + "\"");
    }
    out.ref = *ref;
    // Indexes count from 1, as the dictionary's set and get functions are called throughout this
    // file. For a plain field the dimension is 1, so "[1]" is accepted and "[2]" is not.
    if (out.index < 1 || out.index > ref->def->dim) {
        throw CaseError("field \"" + text + "\": index outside 1.." +
                        std::to_string(ref->def->dim));
    }
    return out;
}

// --- Setting fields from JSON --------------------------------------------------------------

void setElement(char* rec, const FieldDef& def, int index, const json& value,
                const std::string& what) {
    // Stays false when the JSON type does not match the field type or when the dictionary refuses
    // the value. Both cases reach the one error at the end, so a seed value is never dropped
    // silently.
    bool ok = false;
    switch (def.type) {
    case FieldType::String:
    case FieldType::CString:
        if (value.is_string()) {
            ok = dictionary::setText(rec, def, value.get<std::string>(), index);
        } else if (value.is_number()) {
            // A code or year written as a bare number is accepted for a text field and stored as
            // formatReal writes it.
            ok = dictionary::setText(rec, def, dictionary::formatReal(value.get<double>()), index);
        }
        break;
    case FieldType::Real:
        if (value.is_number()) {
            ok = dictionary::setReal(rec, def, value.get<double>(), index);
        }
        break;
    case FieldType::Short:
    case FieldType::Byte:
        if (value.is_number()) {
            // Numbers for the small integer types go through text, so setFromText decides whether
            // the value fits and its refusal becomes a CaseError.
            ok = dictionary::setFromText(rec, def, dictionary::formatReal(value.get<double>()),
                                         index);
        } else if (value.is_boolean()) {
            // Lets flag fields be written as true or false in a case, stored as 1 or 0.
            ok = dictionary::setFromText(rec, def, value.get<bool>() ? "1" : "0", index);
        }
        break;
    case FieldType::Date:
        // isoDay raises its own error for a malformed date, so ok concerns only the storing. Null
        // or "" stores day 0.
        ok = dictionary::setDate(rec, def, isoDay(value, what), index);
        break;
    }
    if (!ok) {
        throw CaseError(what + ": value " + value.dump() + " does not fit the field");
    }
}

// Writes the named fields into a record buffer that the caller has already cleared; fields the
// object does not name keep what that clearing left in them.
void setRecord(char* rec, FileId file, const json& object, const std::string& what) {
    if (!object.is_object()) {
        throw CaseError(what + " must be an object of fields");
    }
    for (const auto& [key, value] : object.items()) {
        const FieldName name = parseFieldName(key);
        // Guards against a field placed in the wrong list. Its offset belongs to another record
        // layout, so writing it here would overwrite unrelated bytes of this record.
        if (name.ref.file != file) {
            throw CaseError(what + ": field \"" + key + "\" belongs to another file");
        }
        const FieldDef& def = *name.ref.def;
        if (value.is_array()) {
            // A list fills a dimensioned field from its first element, so it makes no sense for a
            // field of one element or for a name that already picks one.
            if (name.indexed || def.dim == 1) {
                throw CaseError(what + ": field \"" + key + "\" takes one value");
            }
            // A shorter list is allowed: with dimension 12 and three values, elements 1 to 3 are
            // set and the others stay as cleared.
            if (value.size() > def.dim) {
                throw CaseError(what + ": field \"" + key + "\" has " + std::to_string(def.dim) +
                                " elements");
            }
            for (std::size_t k = 0; k < value.size(); ++k) {
                // JSON lists count from 0 and field elements from 1, hence the added one.
                setElement(rec, def, static_cast<int>(k) + 1, value[k], what + " " + key);
            }
        } else {
            setElement(rec, def, name.index, value, what + " " + key);
        }
    }
}

// --- The Ui of a case ----------------------------------------------------------------------

// Records the texts of the message boxes and answers questions (boxes with more than one
// button) from the step's answers: a button number, or a button's label without '&'.
class CaseUi : public runtime::Ui {
public:
    // Must run before each calculation or report, since messages, unused answers and a bad answer
    // of the step before would otherwise be counted against this one.
    void startStep(const json& answers) {
        shown.clear();
        answers_.assign(answers.begin(), answers.end());
        badAnswer.clear();
    }

    // Returns the number of the button to act on, counted from 1. Each text is recorded before the
    // answer is chosen, so questions appear in the step's messages alongside plain notices.
    int message(const std::string&, const std::string& text, runtime::Icon,
                const std::string& buttons, int defaultButton = 1) override {
        shown.push_back(text);
        // The '|' separates buttons, so a box without one is a notice and uses up no answer. A
        // question asked after the list has run out gets the default button; it can still be
        // noticed through the step's "messages".
        if (buttons.find('|') == std::string::npos || answers_.empty()) {
            return defaultButton;
        }
        const json answer = answers_.front();
        answers_.pop_front();
        if (answer.is_number_integer()) {
            return answer.get<int>();
        }
        if (answer.is_string()) {
            int number = 1;
            std::string label;
            // The loop runs one position past the end so that the last label is compared too. For
            // "&Yes|&No" and the answer "No", the bar ends "Yes" without a match and moves the
            // number to 2, then the end of the text completes "No" and 2 is returned.
            for (std::size_t k = 0; k <= buttons.size(); ++k) {
                if (k == buttons.size() || buttons[k] == '|') {
                    if (label == answer.get<std::string>()) {
                        return number;
                    }
                    label.clear();
                    ++number;
                } else if (buttons[k] != '&') {
                    label += buttons[k];
                }
            }
        }
        // An answer matching no label is kept for checkStep to report. The run goes on with the
        // default button, because throwing from inside a message box would cut the calculation
        // short.
        badAnswer = answer.dump() + " for buttons " + buttons;
        return defaultButton;
    }
    void progressOpen(const std::string&) override {}
    void progressText(const std::string&) override {}
    void progressPercent(int) override {}
    // No run is stopped from the progress window, so every calculation goes on until it ends by
    // itself or by a fatal message.
    bool cancelRequested() override { return false; }
    void progressClose() override {}
    // Workbooks go into the case's own folder, and open as if the desktop showed them.
    std::string chooseFolder(const std::string&, const std::string&) override {
        // CaseRun sets this folder in its constructor, inside the case's temporary directory, so
        // no dialog is needed and workbooks of different cases stay apart.
        return folder;
    }
    bool openDocument(const std::string&) override { return true; }

    std::vector<std::string> shown;
    std::string folder;
    // Empty while every answer has fitted its box; checkStep treats any text here as a failure.
    std::string badAnswer;
    std::size_t answersLeft() const { return answers_.size(); }

private:
    std::deque<json> answers_;
};

// --- One case ------------------------------------------------------------------------------

std::string text(const json& step, const char* key, const std::string& fallback = "") {
    // Reads a key as text. An absent key gives the fallback, and a whole number is turned into
    // digits, so "year": 2024 and "year": "2024" read alike. Other types, such as true or 1.5, end
    // the case.
    if (!step.contains(key)) {
        return fallback;
    }
    const json& v = step.at(key);
    if (v.is_string()) {
        return v.get<std::string>();
    }
    if (v.is_number_integer()) {
        return std::to_string(v.get<long long>());
    }
    throw CaseError(std::string("\"") + key + "\" must be a text");
}

// An empty fallback makes the key compulsory: passing std::nullopt is how callers say that the
// step cannot run without it.
int whole(const json& step, const char* key, std::optional<int> fallback) {
    if (!step.contains(key)) {
        if (!fallback) {
            throw CaseError(std::string("step needs \"") + key + "\"");
        }
        return *fallback;
    }
    const json& v = step.at(key);
    if (v.is_number_integer()) {
        return v.get<int>();
    }
    if (v.is_boolean()) {
        return v.get<bool>() ? 1 : 0;
    }
    if (v.is_string()) {
        // A failed conversion is swallowed here on purpose of control flow: it falls out of the
        // block to the common error below, which names the key.
        try {
            return std::stoi(v.get<std::string>());
        } catch (const std::exception&) {
        }
    }
    throw CaseError(std::string("\"") + key + "\" must be a whole number");
}

// Digits after the decimal point of a number as written (its shortest form).
int decimalsOf(double value) {
    char buf[64];
    // Without a precision argument to_chars gives the shortest text that reads back as the same
    // double, so 0.1 gives "0.1" and not a long binary tail. compare relies on this to see how
    // exactly the case states a value.
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    const std::string s(buf, res.ptr);
    int exponent = 0;
    std::string mantissa = s;
    // Very small or large values come out in scientific form, so the exponent is taken off first;
    // stoi reads its sign and leading zeros, as in "-05" or "+20".
    if (const auto e = s.find_first_of("eE"); e != std::string::npos) {
        exponent = std::stoi(s.substr(e + 1));
        mantissa = s.substr(0, e);
    }
    int decimals = 0;
    if (const auto dot = mantissa.find('.'); dot != std::string::npos) {
        decimals = static_cast<int>(mantissa.size() - dot - 1);
    }
    // A negative exponent adds decimals and a positive one removes them. 12.345 gives 3; 1.5e-07
    // has one mantissa decimal and exponent -7, giving 8; 1e+20 would give -20 and is held at 0.
    return std::max(0, decimals - exponent);
}

// The records a step's expectations name by default: its asset and its year.
struct StepTarget {
    // For a step over a range this is the first code of the range; an expectation about another
    // asset has to name it before a slash.
    std::string code;
    // Stays 0 for steps without a year. It serves as the default key for coefficient records and
    // as the year part of the key for exit records.
    int year = 0;
};

class CaseRun {
public:
    // The optional arguments choose how calculation steps run: with none the engine is called
    // directly, a window or step runner takes its place, and a non-null stored list collects the
    // records instead of checking the step.
    CaseRun(CaseResult& result, WindowRunner window = {}, AssetStepRunner steps = {},
            std::vector<StoredRecords>* stored = nullptr)
        : result_(result), window_(std::move(window)), steps_(std::move(steps)), stored_(stored),
          process_(ui_, std::make_unique<ini::Settings>(dir_.path() / "korvelan.INI")),
          thread_(nullptr) {
        std::filesystem::create_directories(dir_.path() / "Dat");
        std::filesystem::create_directories(dir_.path() / "Excel");
        ui_.folder = (dir_.path() / "Excel").string();
        process_.setDataFolder((dir_.path() / "Dat").string());
        // Turns a fatal message into an exception, so it ends only the current run and can be
        // reported as a failure of the step rather than ending the test program.
        process_.errors().setFatalHandler([](int id) { throw runtime::FatalStop{id}; });
        // The thread is created last, in the body and not in the initialiser list, so that the
        // data folder and the fatal handler are already set when it starts to use the process.
        thread_ = std::make_unique<runtime::Thread>(process_);
    }

    // Seeds the store, then runs the steps in order against that same store. Steps are not
    // isolated: the second sees the records the first one wrote, which lets a case cover several
    // years or a run and its cancellation.
    void run(const json& c) {
        checkKeys(c, CaseKeys, "the case");
        result_.name = c.value("name", "");
        if (c.contains("company")) {
            // The company is one record and not a list, so it is wrapped in a list of one to go
            // through the same seeding.
            seed(FileId::Yasal, json::array({c.at("company")}), "company");
        }
        for (const auto& [key, file] : seedLists()) {
            if (c.contains(key)) {
                seed(file, c.at(key), key);
            }
        }
        // Standard definitions are written after the seeded report headers and columns are already
        // in their files.
        if (c.contains("standardReports")) {
            seedStandardReports(c.at("standardReports"));
        }
        // A case without steps would check nothing and still count as a pass, so an empty list is
        // refused as well as a missing one.
        if (!c.contains("steps") || !c.at("steps").is_array() || c.at("steps").empty()) {
            throw CaseError("the case needs a list of steps");
        }
        // Steps are numbered from 1; step 0 in a failure means that it arose outside a step's own
        // checks.
        int number = 0;
        for (const json& step : c.at("steps")) {
            runStep(++number, step);
        }
    }

private:
    // Notes a difference and lets the step go on, so that one run shows all of its differences. A
    // fault in the case itself throws CaseError instead and ends the case.
    void fail(int step, std::string field, std::string expected, std::string got) {
        result_.failures.push_back({step, std::move(field), std::move(expected), std::move(got)});
    }

    // Adds the records one by one through the record file itself, so its keys are kept as for
    // records written by the program. The relation is opened for this list only and closed on both
    // ways out once records are being added.
    void seed(FileId file, const json& records, const std::string& what) {
        if (!records.is_array()) {
            throw CaseError("\"" + what + "\" must be a list of records");
        }
        runtime::Thread& t = *thread_;
        if (!t.relation(file).open()) {
            throw CaseError("cannot open the file of \"" + what + "\"");
        }
        store::RecordFile& f = t.file(file);
        int number = 0;
        for (const json& record : records) {
            ++number;
            // The buffer still holds the record added before; without clearing it, fields the next
            // record leaves out would take over that record's values.
            f.clear();
            setRecord(f.buffer(), file, record, what + " #" + std::to_string(number));
            const int rc = f.add();
            if (rc != 0) {
                // The relation is closed before the throw, since nothing further up closes it.
                t.relation(file).close();
                throw CaseError(what + " #" + std::to_string(number) +
                                ": not added: " + store::errorText(rc));
            }
        }
        t.relation(file).close();
    }

    // Sends the step to the method for its run. Fund, report, master and control list steps check
    // their own keys; the accrual, currency and exit keys are checked here, and accrual and
    // currency steps are also carried out here.
    void runStep(int number, const json& step) {
        // A step that is not an object is given an empty run name, so it ends in the "no run"
        // error below rather than in a type error from the JSON library.
        const std::string run = step.is_object() ? text(step, "run", "") : std::string();
        if (FundRuns.count(run)) {
            runFundStep(number, step, run);
            return;
        }
        if (run == "report") {
            runReport(number, step);
            return;
        }
        if (run == "master") {
            runMaster(number, step);
            return;
        }
        if (run == "controlList") {
            runControlList(number, step);
            return;
        }
        if (run != "accrual" && run != "currency" && run != "exit") {
            throw CaseError("step " + std::to_string(number) + ": no run \"" + run + "\"");
        }
        checkKeys(step,
                  run == "accrual"    ? StepKeys
                  : run == "currency" ? CurrencyStepKeys
                                      : ExitStepKeys,
                  "step " + std::to_string(number));
        if (run == "exit") {
            runExit(number, step);
            return;
        }
        // Mode "E" covers a range of codes, taken from codeFrom with "code" as a fallback. Any
        // other mode works from "code", so a codeFrom written there has no effect.
        const std::string mode = text(step, "mode", "H");
        const bool range = mode == "E";
        const StepTarget target{range ? text(step, "codeFrom", text(step, "code"))
                                      : text(step, "code"),
                                whole(step, "year", std::nullopt)};
        const json answers = step.value("answers", json::array());
        if (!answers.is_array()) {
            throw CaseError("\"answers\" must be a list");
        }
        // Picks who does the calculation: the step runner if there is one, else the window runner
        // for accruals, else the engine. Mode "E" goes to the engine in each case, because a
        // WindowStep carries a single code and cannot express a range.
        const auto runCalculation = [&] {
            if (steps_ && mode != "E") {
                AssetStep a;
                a.currency = run == "currency";
                if (a.currency) {
                    const engine::DovizKvlHesabiParams p = currencyParams(step, mode, target);
                    a.step.code = p.codeFrom;
                    a.step.year = p.year;
                    a.step.month = p.month;
                } else {
                    const engine::KvlHesabiParams p = accrualParams(step, mode, target);
                    // The values go in by position, so their order must follow the members of
                    // WindowStep. The last five are all on/off flags, and two of them exchanged
                    // would still compile.
                    a.step = WindowStep{p.codeFrom,     p.year,         p.month,
                                        p.revaluation,  p.currencyYear, p.notExpensed,
                                        p.buildingContinue, p.TASMORA, p.previousPeriod,
                                        p.RUVEL};
                }
                steps_(*thread_, a);
            } else if (run == "accrual" && window_ && mode != "E") {
                const engine::KvlHesabiParams p = accrualParams(step, mode, target);
                // The parameters are built exactly as for the direct call and then handed over, so
                // defaults such as month 12 are the same whichever way the step runs.
                window_(*thread_, WindowStep{p.codeFrom, p.year, p.month, p.revaluation,
                                             p.currencyYear, p.notExpensed, p.buildingContinue,
                                             p.TASMORA, p.previousPeriod, p.RUVEL});
            } else if (run == "accrual") {
                engine::KvlHesabi(*thread_, accrualParams(step, mode, target));
            } else {
                engine::DovizKvlHesabi(*thread_, currencyParams(step, mode, target));
            }
        };
        // When records are collected the answers are left out, so each question gets its default
        // button.
        ui_.startStep(stored_ ? json::array() : answers);
        try {
            runCalculation();
        } catch (const runtime::FatalStop& stop) {
            // A fatal message does not skip the checks below: the messages shown up to then and
            // the fields already stored are still compared, which helps to see how far the run
            // came.
            fail(number, "(run)", "no fatal message", "fatal message " + std::to_string(stop.id));
        }
        // In collecting mode the step's expectations are not looked at; the caller gets one
        // snapshot for each accrual or currency step. The other kinds of step return before this
        // point and add none, so positions in the list need not equal step numbers.
        if (stored_) {
            stored_->push_back(storedRecords());
            return;
        }
        checkStep(number, step, target);
    }

    // The records of the files a calculation step writes, as stored.
    StoredRecords storedRecords() {
        StoredRecords out;
        runtime::Thread& t = *thread_;
        for (FileId id : {FileId::Korvelan, FileId::Tahakkuk, FileId::OTahakkuk, FileId::SatKvl}) {
            if (!t.relation(id).open()) {
                throw CaseError("cannot open a file to read it back");
            }
            store::RecordFile& f = t.file(id);
            const std::string label(dictionary::layout(id).label);
            // Several records can share an asset code, as exits of different years do, so a
            // running count makes each key distinct.
            std::map<std::string, int> ofCode; // records of each asset code so far
            f.set();
            while (f.next() == 0) {
                // Every one of these files leads with the asset's code.
                const std::string code(text::trimRight(std::string_view(f.buffer(), 15)));
                // The key is the file's label, the code and the count, so the second exit of asset
                // A1 ends in "/A1#2". The value is the raw record with its full length, so two
                // snapshots can be compared byte by byte.
                out[label + "/" + code + "#" + std::to_string(++ofCode[code])].assign(f.buffer(),
                                                                                     f.length());
            }
            t.relation(id).close();
        }
        return out;
    }

    // A step of the inflation adjustment, its clearing, the capital transfer, its
    // cancellation or the fund rebuild. Its expectations name by default the asset of code
    // (or codeFrom) and the coefficient record of its year.
    void runFundStep(int number, const json& step, const std::string& run) {
        // at() finds the run because runStep comes here only for names present in FundRuns.
        checkKeys(step, *FundRuns.at(run), "step " + std::to_string(number));
        // A step that gives only "code" starts its range there and leaves codeTo empty; what an
        // empty end means is up to the engine function called.
        const std::string codeFrom = text(step, "codeFrom", text(step, "code"));
        const std::string codeTo = text(step, "codeTo");
        const bool needsYear =
            run == "inflation" || run == "capitalTransfer" || run == "capitalCancel";
        // The year is compulsory for the three runs that work on one, and whole() ends the case
        // when it is missing. The other two get 0.
        const StepTarget target{text(step, "code", codeFrom),
                                needsYear ? whole(step, "year", std::nullopt) : 0};
        const json answers = step.value("answers", json::array());
        if (!answers.is_array()) {
            throw CaseError("\"answers\" must be a list");
        }
        ui_.startStep(answers);
        // Declared outside the try so that it keeps the text shown before a fatal message. Each
        // call replaces the text, so only the last one is compared.
        std::string line;
        const engine::LineShown shown = [&](const std::string& text) { line = text; };
        try {
            if (run == "inflation") {
                engine::EnflasyonParams p;
                p.year = static_cast<std::int16_t>(target.year);
                p.month = static_cast<std::int16_t>(whole(step, "month", 12));
                // The adjustment is run over the code range even when the step names one asset, so
                // a single asset is tested through codeFrom.
                p.mode = "E";
                p.codeFrom = codeFrom;
                p.codeTo = codeTo;
                engine::EnflasyonDuzeltmeHesabi(*thread_, p);
            } else if (run == "inflationClear") {
                engine::TopluEnflasyonSil(*thread_, codeFrom, codeTo);
            } else if (run == "fundRebuild") {
                // This run receives the case's Ui directly and no codes: "code" in the step has no
                // influence on which records it works on.
                engine::BrkmsDegFonDuzelt(*thread_, ui_);
            } else {
                engine::TransferParams p;
                p.codeFrom = codeFrom;
                p.codeTo = codeTo;
                // The transfer takes its year as text, while the target above holds the same year
                // as a number for the expectations.
                p.year = text(step, "year");
                // When the step gives no amount the parameter keeps the default that
                // TransferParams has. The cancellation never gets here with an amount, because its
                // key set refuses one.
                if (step.contains("amount")) {
                    if (!step.at("amount").is_number()) {
                        throw CaseError("\"amount\" must be a number");
                    }
                    p.amount = step.at("amount").get<double>();
                }
                if (run == "capitalTransfer") {
                    engine::SermayeyeAktar(*thread_, p, shown);
                } else {
                    engine::AktarimIptali(*thread_, p, shown);
                }
            }
        } catch (const runtime::FatalStop& stop) {
            fail(number, "(run)", "no fatal message", "fatal message " + std::to_string(stop.id));
        }
        // Only compared when the step asks for it. Expecting "" states that no text was shown, or
        // that the last one was empty.
        if (step.contains("line")) {
            const std::string expected = text(step, "line");
            if (expected != line) {
                fail(number, "line", expected, line);
            }
        }
        checkStep(number, step, target);
    }

    // Standard definitions written as the "Std.Rapor" window writes them.
    void seedStandardReports(const json& list) {
        if (!list.is_array()) {
            throw CaseError("\"standardReports\" must be a list");
        }
        for (const json& item : list) {
            // Standard reports have no key set of their own above, as these three keys are all
            // that an item may hold.
            checkKeys(item, {"report", "number", "family"}, "a standard report");
            const std::string name = text(item, "report");
            const auto kind = StandardReportNames.find(name);
            if (kind == StandardReportNames.end()) {
                throw CaseError("no standard report \"" + name + "\"");
            }
            const auto number = static_cast<std::int16_t>(whole(item, "number", std::nullopt));
            // Anything other than Written ends the case, since the report steps that follow would
            // run on a missing or different definition.
            if (reports::writeStandardReport(*thread_, text(item, "family", "1"), number,
                                             kind->second) != reports::WriteOutcome::Written) {
                throw CaseError("standard report \"" + name + "\" not written");
            }
        }
    }

    // Goes through whole(), so true, 1 and "1" all switch the option on, and any number other than
    // 0 counts as on.
    static bool flag(const json& step, const char* key, bool fallback) {
        return whole(step, key, fallback ? 1 : 0) != 0;
    }

    // The length is counted in bytes, so one character is accepted only if it takes a single byte;
    // a letter such as "Ş" in UTF-8 takes two and is refused.
    static char letter(const json& step, const char* key, char fallback) {
        const std::string s = text(step, key, std::string(1, fallback));
        if (s.size() != 1) {
            throw CaseError(std::string("\"") + key + "\" must be one letter");
        }
        return s[0];
    }

    // A report step: the report run with the step's options on the step's printer; its
    // printed lines (every page's, the empty line that ends a page included), its workbook
    // cells (every cell that holds a value), its outcome and messages as expected.
    void runReport(int number, const json& step) {
        checkKeys(step, ReportStepKeys, "step " + std::to_string(number));
        reports::AssetReportOptions o;
        o.family = text(step, "family", "1");
        o.number = static_cast<std::int16_t>(whole(step, "number", std::nullopt));
        o.year = static_cast<std::int16_t>(whole(step, "year", std::nullopt));
        o.layout = letter(step, "layout", 'D');
        // value() returns the null json when the key is absent, and isoDay turns that into 0, so a
        // limit the step does not give is passed as no date.
        o.dateFrom = isoDay(step.value("dateFrom", json()), "dateFrom");
        o.dateTo = isoDay(step.value("dateTo", json()), "dateTo");
        o.specialDateFrom = isoDay(step.value("specialDateFrom", json()), "specialDateFrom");
        o.specialDateTo = isoDay(step.value("specialDateTo", json()), "specialDateTo");
        o.fontSize = static_cast<std::int16_t>(whole(step, "fontSize", 5));
        o.leaveOutEnded = flag(step, "leaveOutEnded", false);
        o.details = flag(step, "details", true);
        o.excel = flag(step, "excel", false);
        o.exits = letter(step, "exits", 'E');
        o.method = letter(step, "method", 'T');
        o.codeFrom = text(step, "codeFrom");
        o.codeTo = text(step, "codeTo");
        o.special = {text(step, "special1"), text(step, "special2"), text(step, "special3")};
        o.groupFrom = text(step, "groupFrom");
        o.groupTo = text(step, "groupTo");
        o.purposeFrom = text(step, "purposeFrom");
        o.purposeTo = text(step, "purposeTo");
        // A fixed default keeps the date in the heading, and with it the expected lines, from
        // changing with the day on which the tests run.
        o.today = isoDay(step.value("today", json("2026-12-20")), "today");
        // The printer is a setting of the process, which all steps share. It is set for each
        // report, so a step without "printer" goes back to "PDF" instead of using the one before.
        process_.setPrinterName(text(step, "printer", "PDF"));
        const json answers = step.value("answers", json::array());
        if (!answers.is_array()) {
            throw CaseError("\"answers\" must be a list");
        }
        ui_.startStep(answers);
        // Declared before the try because it is read after it: when a fatal message stops the run,
        // the checks below work on an empty result, and their failures come in addition to the
        // fatal one.
        reports::AssetReportResult result;
        try {
            result = reports::runAssetReport(*thread_, o);
        } catch (const runtime::FatalStop& stop) {
            fail(number, "(run)", "no fatal message", "fatal message " + std::to_string(stop.id));
        }
        checkOutput(number, step, result.outcome, result.pages, result.workbookFile);
        // Expectations default to the asset at codeFrom and the report's year, so a report without
        // codeFrom needs its asset named before the slash.
        checkStep(number, step, StepTarget{text(step, "codeFrom"), o.year});
    }

    // A master report step: the run with the filter window's values on the step's printer,
    // checked as a report step is.
    void runMaster(int number, const json& step) {
        // Works like runReport with the values of another filter window: there is no report year,
        // which is why expectations get year 0 below and one on a coefficient record must name its
        // year.
        checkKeys(step, MasterStepKeys, "step " + std::to_string(number));
        reports::MasterReportOptions o;
        o.family = text(step, "family", "10");
        o.number = static_cast<std::int16_t>(whole(step, "number", std::nullopt));
        o.codeFrom = text(step, "codeFrom");
        o.codeTo = text(step, "codeTo");
        o.groupFrom = text(step, "groupFrom");
        o.groupTo = text(step, "groupTo");
        o.special = {text(step, "special1"), text(step, "special2"), text(step, "special3")};
        o.specialDateFrom = isoDay(step.value("specialDateFrom", json()), "specialDateFrom");
        o.specialDateTo = isoDay(step.value("specialDateTo", json()), "specialDateTo");
        o.excel = flag(step, "excel", false);
        // The step's "today" becomes the report date here; the fixed default serves the same
        // purpose as in runReport.
        o.reportDate = isoDay(step.value("today", json("2026-12-20")), "today");
        process_.setPrinterName(text(step, "printer", "PDF"));
        const json answers = step.value("answers", json::array());
        if (!answers.is_array()) {
            throw CaseError("\"answers\" must be a list");
        }
        ui_.startStep(answers);
        reports::MasterReportResult result;
        try {
            result = reports::TnmKvlMaster(*thread_, o);
        } catch (const runtime::FatalStop& stop) {
            fail(number, "(run)", "no fatal message", "fatal message " + std::to_string(stop.id));
        }
        checkOutput(number, step, result.outcome, result.pages, result.workbookFile);
        checkStep(number, step, StepTarget{text(step, "codeFrom"), 0});
    }

    // A control list step, checked as a report step is.
    void runControlList(int number, const json& step) {
        // The shortest of the three report steps: a code range and the workbook choice are all it
        // passes on, and its output goes through the same two checks.
        checkKeys(step, ControlListStepKeys, "step " + std::to_string(number));
        reports::ControlListOptions o;
        o.codeFrom = text(step, "codeFrom");
        o.codeTo = text(step, "codeTo");
        o.excel = flag(step, "excel", false);
        o.today = isoDay(step.value("today", json("2026-12-20")), "today");
        process_.setPrinterName(text(step, "printer", "PDF"));
        const json answers = step.value("answers", json::array());
        if (!answers.is_array()) {
            throw CaseError("\"answers\" must be a list");
        }
        ui_.startStep(answers);
        reports::ControlListResult result;
        try {
            result = reports::KorvelanRaporu(*thread_, o);
        } catch (const runtime::FatalStop& stop) {
            fail(number, "(run)", "no fatal message", "fatal message " + std::to_string(stop.id));
        }
        checkOutput(number, step, result.outcome, result.pages, result.workbookFile);
        checkStep(number, step, StepTarget{text(step, "codeFrom"), 0});
    }

    // What a report run gave against the step: outcome, lines, pages, cells.
    void checkOutput(int number, const json& step, reports::ReportOutcome got,
                     const reports::PageDocument& pages, const std::string& workbook) {
        // at() throws for an outcome that has no name, rather than comparing an empty one.
        const std::string outcome = ReportOutcomeNames.at(got);
        // The outcome is checked even when the step does not mention it. A step that expects an
        // empty or cancelled run must therefore say so, as with "noRecords"; lines, pages and
        // cells are compared only on request.
        if (outcome != text(step, "outcome", "completed")) {
            fail(number, "outcome", text(step, "outcome", "completed"), outcome);
        }
        if (step.contains("lines")) {
            compareLines(number, step.at("lines"), pages);
        }
        if (step.contains("pages")) {
            const auto count = static_cast<int>(pages.pages.size());
            if (whole(step, "pages", std::nullopt) != count) {
                fail(number, "pages", step.at("pages").dump(), std::to_string(count));
            }
        }
        if (step.contains("cells")) {
            compareCells(number, step.at("cells"), workbook);
        }
    }

    // Compares the printed text as one run of lines through all pages, so a failure's line number
    // counts from the start of the report. Where the pages break is not visible here; "pages"
    // checks their number.
    void compareLines(int step, const json& expected, const reports::PageDocument& pages) {
        if (!expected.is_array()) {
            throw CaseError("\"lines\" must be a list of texts");
        }
        std::vector<std::string> got;
        for (const auto& page : pages.pages) {
            got.insert(got.end(), page.begin(), page.end());
        }
        const std::size_t n = std::max(expected.size(), got.size());
        for (std::size_t k = 0; k < n; ++k) {
            const std::string want = k < expected.size() ? expected[k].get<std::string>()
                                                         : std::string("(no line)");
            const std::string have = k < got.size() ? got[k] : std::string("(no line)");
            if (want != have) {
                fail(step, "line " + std::to_string(k + 1), "\"" + want + "\"",
                     "\"" + have + "\"");
            }
        }
    }

    // Checks the first sheet in both directions: every expected cell must hold its value, and
    // every filled cell must be expected. Values are compared as they are, without the rounding
    // that stored fields get.
    void compareCells(int step, const json& expected, const std::string& file) {
        if (!expected.is_object()) {
            throw CaseError("\"cells\" must be an object of cells");
        }
        if (file.empty()) {
            fail(step, "cells", "a workbook", "(no workbook)");
            return;
        }
        const json cells = testing::readWorkbook(file)["sheets"][0]["cells"];
        for (const auto& [cell, want] : expected.items()) {
            // A cell that is not in the sheet counts as null, so writing null for a cell states
            // that it must be empty.
            const json have = cells.contains(cell) ? cells.at(cell)["value"] : json();
            if (have != want) {
                fail(step, "cell " + cell, want.dump(), have.dump());
            }
        }
        // The second pass finds filled cells the case does not name. Leaving one out of "cells" is
        // therefore a failure, not a way to ignore it.
        for (const auto& [cell, value] : cells.items()) {
            if (!value["value"].is_null() && !expected.contains(cell)) {
                fail(step, "cell " + cell, "(empty)", value["value"].dump());
            }
        }
    }

    // An exit step: the asset's exit valued from its accruals and recorded; its expectations
    // name the exit record of the asset in the exit's fiscal year as SDE:X.
    void runExit(int number, const json& step) {
        runtime::Thread& t = *thread_;
        const std::string code = text(step, "code");
        // A missing date becomes day 0, and the fiscal year is worked out from that; when it comes
        // back empty the target year is 0.
        const std::int32_t day = isoDay(step.value("date", json("")), "date");
        if (!t.relation(FileId::Yasal).open()) {
            throw CaseError("cannot open the company file");
        }
        store::RecordFile& company = t.file(FileId::Yasal);
        // The fiscal year is taken to begin in month 1 unless a company record gives another first
        // month, so a case without "company" still works.
        int firstMonth = 1;
        if (company.set() == 0 && company.next() == 0) {
            firstMonth = runtime::periodMonth(
                dictionary::getText(company.buffer(), dictionary::yas::DONEMBASIAY));
        }
        t.relation(FileId::Yasal).close();
        // The company's first month decides the fiscal year, which is part of the exit record's
        // key. The same value is stored in the record and used as the target year, so that the
        // expectations find the record written here.
        const std::string fiscalYear = registry::exitFiscalYear(day, firstMonth);
        const StepTarget target{code, fiscalYear.empty() ? 0 : std::stoi(fiscalYear)};

        std::vector<char> asset, accrual;
        // readRecord leaves the record in the file's own buffer, which later reads and recordExit
        // may fill again. The bytes are therefore copied out at once.
        if (readRecord(FileId::Korvelan, code, target)) {
            const char* b = t.file(FileId::Korvelan).buffer();
            asset.assign(b, b + t.file(FileId::Korvelan).length());
        } else {
            throw CaseError("step " + std::to_string(number) + ": no asset \"" + code + "\"");
        }
        // An asset need not have accruals yet. The vector then stays empty and the valuation below
        // is given a null pointer for them; a missing asset, in contrast, ends the case.
        if (readRecord(FileId::Tahakkuk, code, target)) {
            const char* b = t.file(FileId::Tahakkuk).buffer();
            accrual.assign(b, b + t.file(FileId::Tahakkuk).length());
        }
        const double quantity = step.value("quantity", 0.0);
        const double price = step.value("price", 0.0);
        // The exit record is built in a separate buffer and not in the file's, so that recordExit
        // can use the file while reading it. It must be at least as long as the file's buffer,
        // which is copied into it below.
        std::vector<char> exit(dictionary::layout(FileId::SatKvl).length, ' ');
        store::RecordFile& exits = t.file(FileId::SatKvl);
        // Clearing gives the file's own form of an empty record, and the copy takes that over the
        // spaces, so numeric and date fields start from what the file treats as empty.
        exits.clear();
        std::copy(exits.buffer(), exits.buffer() + exits.length(), exit.begin());
        dictionary::setDate(exit.data(), dictionary::sde::SATISTARIH, day);
        dictionary::setText(exit.data(), dictionary::sde::SATISYIL, fiscalYear);
        dictionary::setReal(exit.data(), dictionary::sde::SATISMIKTAR, quantity);
        dictionary::setReal(exit.data(), dictionary::sde::BIRIMTUTAR, price);
        // The total is quantity times unit price without rounding: 3 at 250.5 gives 751.5.
        dictionary::setReal(exit.data(), dictionary::sde::TUTAR, quantity * price);
        dictionary::setText(exit.data(), dictionary::sde::CIKISSEBEBI, text(step, "reason", "S"));
        // Runs after the fields above and before recordExit, since the record is written from this
        // buffer and later changes to it would not be stored.
        registry::setExitValues(exit.data(), registry::valueExit(asset.data(),
                                                                 accrual.empty() ? nullptr
                                                                                 : accrual.data(),
                                                                 quantity));
        // An exit step accepts no "answers", so any question asked while recording gets its
        // default button.
        ui_.startStep(json::array());
        const registry::ExitWrite written = registry::recordExit(t, code, exit.data());
        // A refused exit is noted with the file it names, and the expectations are still checked
        // after it.
        if (written.outcome != registry::ExitOutcome::Done) {
            fail(number, "(run)", "the exit recorded", "not written: " + written.file);
        }
        checkStep(number, step, target);
    }

    // What every step checks after it ran: the answers, the messages and the stored fields.
    void checkStep(int number, const json& step, const StepTarget& target) {
        if (!ui_.badAnswer.empty()) {
            fail(number, "answers", "an answer the box offers", ui_.badAnswer);
        }
        // An answer left over means that an expected question was never asked, so the run took
        // another path even if the stored fields happen to agree.
        if (ui_.answersLeft() != 0) {
            fail(number, "answers", "every answer used",
                 std::to_string(ui_.answersLeft()) + " left over");
        }
        if (step.contains("messages")) {
            const json& expected = step.at("messages");
            if (!expected.is_array()) {
                throw CaseError("\"messages\" must be a list of texts");
            }
            // The whole list is compared at once, so number, order and exact text must agree. An
            // empty list states that nothing may be shown, while leaving out "messages" checks
            // nothing.
            const json got = ui_.shown;
            if (expected != got) {
                fail(number, "messages", expected.dump(), got.dump());
            }
        }
        if (step.contains("expect")) {
            const json& expect = step.at("expect");
            if (!expect.is_object()) {
                throw CaseError("\"expect\" must be an object of fields");
            }
            for (const auto& [key, value] : expect.items()) {
                compare(number, key, value, target);
            }
        }
    }

    // Builds the engine's parameters from the step. It serves the direct call and both kinds of
    // runner, so a change to a default here reaches all three.
    static engine::KvlHesabiParams accrualParams(const json& step, const std::string& mode,
                                                 const StepTarget& target) {
        engine::KvlHesabiParams p;
        p.mode = mode;
        // The target code already holds the right start for the mode, codeFrom or code, as chosen
        // in runStep.
        p.codeFrom = target.code;
        p.codeTo = text(step, "codeTo");
        p.purposeFrom = text(step, "purposeFrom");
        p.purposeTo = text(step, "purposeTo");
        p.groupFrom = text(step, "groupFrom");
        p.groupTo = text(step, "groupTo");
        p.revaluation = text(step, "revaluation");
        p.currencyYear = text(step, "currencyYear", "2005");
        p.year = static_cast<std::int16_t>(target.year);
        // Without a month the accrual is run to month 12.
        p.month = static_cast<std::int16_t>(whole(step, "month", 12));
        p.dateFrom = isoDay(step.value("dateFrom", json()), "dateFrom");
        p.dateTo = isoDay(step.value("dateTo", json()), "dateTo");
        // Without "options" the flags keep the defaults of KvlHesabiParams. Once the object is
        // present all five are written, and those it does not name become 0.
        if (step.contains("options")) {
            const json& o = step.at("options");
            checkKeys(o, OptionKeys, "options");
            const auto flag = [&](const char* key) -> std::uint8_t {
                return static_cast<std::uint8_t>(whole(o, key, 0) != 0);
            };
            p.notExpensed = flag("notExpensed");
            p.buildingContinue = flag("buildingContinue");
            p.TASMORA = flag("TASMORA");
            p.previousPeriod = flag("previousPeriod");
            p.RUVEL = flag("RUVEL");
        }
        return p;
    }

    // The counterpart of accrualParams for the currency run. CurrencyStepKeys has already refused
    // the keys this run has no parameter for, so none is dropped unnoticed.
    static engine::DovizKvlHesabiParams currencyParams(const json& step, const std::string& mode,
                                                       const StepTarget& target) {
        engine::DovizKvlHesabiParams p;
        p.mode = mode;
        p.codeFrom = target.code;
        p.codeTo = text(step, "codeTo");
        p.purposeFrom = text(step, "purposeFrom");
        p.purposeTo = text(step, "purposeTo");
        p.groupFrom = text(step, "groupFrom");
        p.groupTo = text(step, "groupTo");
        p.year = static_cast<std::int16_t>(target.year);
        p.month = static_cast<std::int16_t>(whole(step, "month", 12));
        return p;
    }

    // Reads the record an expectation names into its file's buffer; false when it is not
    // stored.
    bool readRecord(FileId file, const std::string& owner, const StepTarget& p) {
        // The owner is the part of an expectation before the slash; when it is empty the step's
        // target fills the key. The record stays in the file's buffer after the relation is
        // closed, and callers read it from there before the next read of that file.
        runtime::Thread& t = *thread_;
        store::RecordFile& f = t.file(file);
        if (!t.relation(file).open()) {
            throw CaseError("cannot open a file to compare");
        }
        // Clears what an earlier read left, so that only the key fields set below take part in the
        // lookup.
        f.clear();
        int rc = 0;
        switch (file) {
        case FileId::Korvelan:
            dictionary::setText(f.buffer(), dictionary::kvl::KORVELANKODU,
                                owner.empty() ? p.code : owner);
            rc = f.get(dictionary::kvl::keykod);
            break;
        case FileId::Tahakkuk:
            dictionary::setText(f.buffer(), dictionary::tah::KORVELANKODU,
                                owner.empty() ? p.code : owner);
            rc = f.get(dictionary::tah::keykod);
            break;
        case FileId::OTahakkuk:
            dictionary::setText(f.buffer(), dictionary::otah::KORVELANKODU,
                                owner.empty() ? p.code : owner);
            rc = f.get(dictionary::otah::keykod);
            break;
        case FileId::Degerleme:
            // Here the owner is a year and not an asset code, so "2003/" before a field chooses
            // the coefficient record of 2003.
            dictionary::setText(f.buffer(), dictionary::deg::DEGERLEMEYILI,
                                owner.empty() ? std::to_string(p.year) : owner);
            rc = f.get(dictionary::deg::KeyYil);
            break;
        case FileId::SatKvl:
            dictionary::setText(f.buffer(), dictionary::sde::KORVELANKODU,
                                owner.empty() ? p.code : owner);
            // The key has two parts, and the owner replaces only the code. The year is the step's,
            // so an exit of another year cannot be named from this step.
            dictionary::setText(f.buffer(), dictionary::sde::SATISYIL, std::to_string(p.year));
            rc = f.get(dictionary::sde::keykod);
            break;
        case FileId::Grub:
            // A group has no default in the target, so its expectation must give the group code
            // before the slash.
            dictionary::setText(f.buffer(), dictionary::grb::GRUBKODU, owner);
            rc = f.get(dictionary::grb::KeyKod);
            break;
        case FileId::Yasal:
            // The company file is read from its start and the first record is taken, whatever the
            // owner says.
            rc = f.set();
            if (rc == 0) {
                rc = f.next();
            }
            break;
        default:
            // Closed here as well, because the throw skips the common close below.
            t.relation(file).close();
            throw CaseError("fields of that file cannot be compared");
        }
        t.relation(file).close();
        // Every error code counts as not stored, so compare reports "(no record)" for any failed
        // lookup.
        return rc == 0;
    }

    void compare(int step, const std::string& key, const json& expected, const StepTarget& p) {
        std::string owner;
        std::string fieldText = key;
        // Splits at the first slash: "A1/TAH:KALANNETDEGER[3]" gives owner "A1" and the field with
        // its index. Without a slash the owner stays empty.
        if (const auto slash = key.find('/'); slash != std::string::npos) {
            owner = key.substr(0, slash);
            fieldText = key.substr(slash + 1);
        }
        const FieldName name = parseFieldName(fieldText);
        const FieldDef& def = *name.ref.def;
        const bool stored = readRecord(name.ref.file, owner, p);
        const char* rec = thread_->file(name.ref.file).buffer();
        // Texts are taken without the quotes that dump() would add, so the failure shows them in
        // the same form as the stored value.
        const std::string expectedText =
            expected.is_string() ? expected.get<std::string>() : expected.dump();
        // A missing record is a failure even when 0 or "" is expected; an absent record and an
        // empty field are not treated as the same.
        if (!stored) {
            fail(step, key, expectedText, "(no record)");
            return;
        }
        switch (def.type) {
        case FieldType::Real:
        case FieldType::Short:
        case FieldType::Byte: {
            if (!expected.is_number()) {
                throw CaseError("expectation \"" + key + "\" must be a number");
            }
            const double want = expected.get<double>();
            const double got =
                def.type == FieldType::Real    ? dictionary::getReal(rec, def, name.index)
                : def.type == FieldType::Short ? dictionary::getShort(rec, def, name.index)
                                               : dictionary::getByte(rec, def, name.index);
            // The case's own precision decides how closely values are compared, with two decimals
            // as the least: 12.5 is compared in units of 0.01 and 0.3333 in units of 0.0001.
            // Writing more digits in the case makes its check stricter.
            const int decimals = std::max(2, decimalsOf(want));
            const double unit = std::pow(10.0, -decimals);
            // Both sides are rounded to the same unit before the comparison, so tiny binary
            // differences in computed amounts do not count.
            if (money::roundTo(want, unit) != money::roundTo(got, unit)) {
                fail(step, key, dictionary::formatReal(want), dictionary::formatReal(got));
            }
            break;
        }
        case FieldType::Date: {
            const std::string got = isoText(dictionary::getDate(rec, def, name.index));
            // Passing the expectation through isoDay and isoText gives both sides one form, and a
            // malformed date ends the case instead of looking like a difference.
            if (isoText(isoDay(expected, key)) != got) {
                fail(step, key, expectedText, got);
            }
            break;
        }
        case FieldType::String:
        case FieldType::CString: {
            if (!expected.is_string()) {
                throw CaseError("expectation \"" + key + "\" must be a text");
            }
            const std::string got = dictionary::getText(rec, def, name.index);
            // Spaces at the end of the expected text are ignored, because text in a record is
            // padded to its field's width.
            if (std::string(text::trimRight(expectedText)) != got) {
                fail(step, key, expectedText, got);
            }
            break;
        }
        }
    }

    // Refers to the caller's result, so failures noted before an exception ends the case are kept;
    // the result must outlive this object.
    CaseResult& result_;
    WindowRunner window_;
    AssetStepRunner steps_;
    // Null in an ordinary run. When set, it also switches calculation steps from checking to
    // collecting.
    std::vector<StoredRecords>* stored_;
    // The order of these last four members matters. They are built from top to bottom, each from
    // those above it, and destroyed in reverse, so the thread and the process are gone before the
    // temporary directory that holds their files.
    testing::TempDir dir_;
    CaseUi ui_;
    runtime::Process process_;
    std::unique_ptr<runtime::Thread> thread_;
};

} // namespace

namespace {

// Runs one case and turns whatever is thrown into a failure, so a broken case does not stop the
// ones after it. Failures noted before the throw remain in the result.
CaseResult runText(const std::string& jsonText, const std::string& label,
                   const WindowRunner& window) {
    CaseResult result;
    result.file = label;
    try {
        const json c = json::parse(jsonText);
        CaseRun run(result, window);
        run.run(c);
    } catch (const json::exception& e) {
        // Covers text that is not JSON as well as values of the wrong type met while reading the
        // case. This handler and the next stand before the one for std::exception, which would
        // otherwise take both.
        result.failures.push_back({0, "(case)", "a valid case file", e.what()});
    } catch (const CaseError& e) {
        result.failures.push_back({0, "(case)", "a valid case file", e.what()});
    } catch (const runtime::FatalStop& stop) {
        result.failures.push_back(
            {0, "(seed)", "no fatal message", "fatal message " + std::to_string(stop.id)});
    } catch (const std::exception& e) {
        result.failures.push_back({0, "(case)", "a case that runs", e.what()});
    }
    return result;
}

// Reads the file unchanged, in binary mode. The name is set before the file is tested, so even an
// unreadable file is named in its failure line.
std::optional<std::string> readCase(const std::filesystem::path& file, CaseResult& result) {
    std::ifstream in(file, std::ios::binary);
    result.file = file.filename().string();
    if (!in) {
        result.failures.push_back({0, "(case)", "a readable file", "cannot read it"});
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

CaseResult runFile(const std::filesystem::path& file, const WindowRunner& window) {
    CaseResult result;
    const std::optional<std::string> text = readCase(file, result);
    // Once the text is read, runText starts a result of its own; the local one is returned only
    // when it carries the reading failure.
    return text ? runText(*text, file.filename().string(), window) : result;
}

} // namespace

CaseResult runCaseText(const std::string& jsonText, const std::string& label) {
    // The empty runner means that calculation steps call the engine directly.
    return runText(jsonText, label, {});
}

CaseResult runCaseFile(const std::filesystem::path& file) {
    return runFile(file, {});
}

CaseResult runCaseFile(const std::filesystem::path& file, const WindowRunner& window) {
    return runFile(file, window);
}

// Returns what each calculation step stored and leaves only faults in the result. Two runners can
// be compared by calling this for each with the same file, as every call seeds a fresh folder.
std::vector<StoredRecords> runCaseSteps(const std::filesystem::path& file,
                                        const AssetStepRunner& runner, CaseResult& result) {
    std::vector<StoredRecords> stored;
    const std::optional<std::string> text = readCase(file, result);
    if (!text) {
        return stored;
    }
    try {
        // The list is passed by address and filled as the steps end, so when a later step throws,
        // the snapshots taken before it are still returned.
        CaseRun run(result, {}, runner, &stored);
        run.run(json::parse(*text));
    } catch (const std::exception& e) {
        result.failures.push_back({0, "(case)", "a case that runs", e.what()});
    } catch (const runtime::FatalStop& stop) {
        result.failures.push_back(
            {0, "(seed)", "no fatal message", "fatal message " + std::to_string(stop.id)});
    }
    return stored;
}

std::vector<std::filesystem::path> caseFiles(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // With the error code given, a folder that cannot be opened yields no entries instead of an
    // exception, so the result is an empty list. Subfolders are not entered, and the extension
    // must be exactly ".json".
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            files.push_back(entry.path());
        }
    }
    // A directory is walked in no particular order, so the paths are sorted to run and report the
    // cases in the same order each time.
    std::sort(files.begin(), files.end());
    return files;
}

// Puts one failure on one line, for example "a.json | step 2 | outcome | expected completed | got
// noRecords". Step 0 stands for the case as a whole.
std::string failureLine(const CaseResult& result, const Failure& failure) {
    return result.file + " | step " + std::to_string(failure.step) + " | " + failure.field +
           " | expected " + failure.expected + " | got " + failure.got;
}

} // namespace korvelan::golden
