// The stored expressions of a report run: the record filters, the column values with their
// formulas and row filters. A column expression that fails is blank or 0 without a word;
// only a filter that fails says so, and ends the run.
//
// Formulas: "$" and the two characters after it name a column by its order number ("$07").
// The expanded text so far loses its trailing blanks, then takes the text of that column's
// current value (numberText, as the evaluator writes numbers: so "100-$02" with -50 in
// column 2 reads "100--50", which the evaluator takes as 150), or "0" when no column has
// that number. Both characters must be digits; a "$" with anything else after it, or with
// fewer than two characters before the end of the formula, names no column and gives "0",
// and nothing past the end of the formula is ever read.
#include "reports/ReportRun.h"

#include "runtime/Ui.h"
#include "runtime/Thread.h"
#include "platform/text/Text.h"

namespace korvelan::reports {

namespace {

constexpr std::string_view OkButton = "&Tamam";
constexpr std::string_view RowFilterFailed = "Filtre Yanlış";

bool blank(std::string_view s) {
    return s.find_first_not_of(' ') == std::string_view::npos;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Shows a filter's failure: the text alone, an OK button, no caption.
void filterFailed(runtime::Thread& thread, const std::string& text) {
    thread.ui().message("", text, runtime::Icon::None, std::string(OkButton));
}

} // namespace

std::string ReportRun::expandFormula(std::string_view formula) const {
    formula = text::trimRight(formula);
    std::string out;
    std::size_t i = 0;
    while (i < formula.size()) {
        if (formula[i] != '$') {
            out += formula[i++];
            continue;
        }
        const std::string_view nn = formula.substr(i + 1, 2); // shorter at the end
        const ReportColumn* found = nullptr;
        if (nn.size() == 2 && isDigit(nn[0]) && isDigit(nn[1])) {
            const int number = (nn[0] - '0') * 10 + (nn[1] - '0');
            for (const ReportColumn& c : columns_) {
                if (c.siraNo == number) {
                    found = &c;
                    break;
                }
            }
        }
        out.resize(text::trimRight(out).size());
        out += found != nullptr ? evaluator::numberText(found->deger[0]) : "0";
        i += 1 + nn.size();
    }
    return out;
}

void ReportRun::computeValue(ReportColumn& column) {
    switch (column.ntlk) {
    case 'S':
        column.sDeger = text::cutToBytes(evaluator_.evaluate(column.fieldKod), TextValueSize);
        break;
    case 'D':
    case 'T':
        column.deger[0] = evaluator::readNumber(evaluator_.evaluate(column.fieldKod));
        break;
    case 'F':
        column.deger[0] = evaluator::readNumber(evaluator_.evaluate(expandFormula(column.formul)));
        break;
    default:
        break;
    }
}

bool ReportRun::applyRowFilter(ReportColumn& column) {
    if (blank(column.filtre))
        return true;
    const std::string result = evaluator_.evaluate(column.filtre);
    if (result.empty()) {
        filterFailed(thread_, std::string(RowFilterFailed));
        return false;
    }
    if (result == "0") {
        if (column.ntlk == 'S')
            column.sDeger.clear();
        else if (column.ntlk == 'D' || column.ntlk == 'F')
            column.deger[0] = 0;
    }
    return true;
}

bool ReportRun::evaluateColumns(const std::function<void(ReportColumn&)>& substitute) {
    for (ReportColumn& c : columns_) {
        computeValue(c);
        if (substitute)
            substitute(c);
        if (!applyRowFilter(c))
            return false;
    }
    return true;
}

FilterOutcome ReportRun::applyRecordFilters() {
    for (std::size_t k = 0; k < filters_.size(); ++k) {
        if (blank(filters_[k]))
            continue;
        const std::string result = evaluator_.evaluate(filters_[k]);
        if (result.empty()) {
            filterFailed(thread_, std::to_string(k + 1) + ". Filtre Yanlış");
            return FilterOutcome::Stop;
        }
        if (result == "0")
            return FilterOutcome::LeaveOut;
    }
    return FilterOutcome::Keep;
}

} // namespace korvelan::reports
