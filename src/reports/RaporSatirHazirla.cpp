// RaporSatirHazirla: one report line from the column list, heading, underline, detail or
// total, with the cells of its Excel row, and the carrying of the level totals. The line is
// built in Windows-1254 bytes, so a column's place and width are byte counts, as on paper.
#include "reports/ReportRun.h"

#include "platform/evaluator/Picture.h"
#include "platform/text/Text.h"

#include <algorithm>

namespace korvelan::reports {

namespace {

// The pictures of the empty cells of a total line.
constexpr std::string_view EmptyTextPicture = "@s1";
constexpr std::string_view EmptyNumberPicture = "@n1b";

std::size_t widthOf(const ReportColumn& c) {
    return static_cast<std::size_t>(std::max<int>(c.uzunluk, 0));
}

// Puts text (Windows-1254) at byte position p: the first p bytes of the line stay (blanks
// where the line is shorter), the text follows, and whatever the line held after p goes,
// so a text longer than its column is cut by the next column's text.
void place(std::string& line, std::size_t p, std::string_view text, std::size_t size) {
    std::string out = line.substr(0, std::min(p, line.size()));
    out.resize(p, ' ');
    out += text;
    out.resize(size, ' ');
    line = std::move(out);
}

std::string leftAligned(std::string text, std::size_t width) {
    text.resize(width, ' ');
    return text;
}

// A text longer than the width keeps its first width bytes.
std::string rightAligned(std::string text, std::size_t width) {
    if (text.size() >= width)
        return text.substr(0, width);
    return std::string(width - text.size(), ' ') + text;
}

std::string lineText(const std::string& utf8) {
    return text::fromUtf8(utf8);
}

// A detail line moves each totalled value into level 2, a level-c line its level-c total into
// level c + 1; level 5 has no level above it.
void carry(ReportColumn& c, int level) {
    if (!c.totalled() || level >= LevelCount)
        return;
    const auto from = static_cast<std::size_t>(level - 1);
    c.deger[from + 1] += c.deger[from];
    c.deger[from] = 0;
}

} // namespace

void ReportRun::RaporSatirHazirla(std::string_view kind, std::size_t size, std::string& line,
                                  int level) {
    line.assign(size, ' ');
    cells_.clear();
    const bool heading = kind == "B";
    const bool underline = kind == "S";
    const bool values = kind == "D";
    if ((heading && (level < 1 || level > 3)) || (values && (level < 1 || level > LevelCount)) ||
        (!heading && !underline && !values))
        return;

    std::size_t p = 0;
    for (ReportColumn& c : columns_) {
        if (!c.printed())
            continue;
        const std::size_t width = widthOf(c);
        const bool number = c.ntlk == 'D' || c.ntlk == 'F';

        if (heading) {
            // Numbers are headed flush right over their digits; texts and dates flush left.
            const std::string& h = c.ad[static_cast<std::size_t>(level - 1)];
            place(line, p,
                  number ? rightAligned(lineText(h), width) : leftAligned(lineText(h), width),
                  size);
            cells_.push_back({'S', 0, h, "@s" + std::to_string(width)});
        } else if (underline) {
            if (c.totalled())
                place(line, p, rightAligned(lineText(c.ad[2]), width), size);
        } else if (level == 1) {
            if (c.ntlk == 'S') {
                place(line, p, lineText(evaluator::formatPicture(c.sDeger, c.frml)), size);
                cells_.push_back({'S', 0, c.sDeger, c.frml});
            } else if (number || c.ntlk == 'T') {
                place(line, p, lineText(evaluator::formatPicture(c.deger[0], c.frml)), size);
                cells_.push_back({number ? 'D' : 'T', c.deger[0], "", c.frml});
            }
        } else {
            const double total = c.deger[static_cast<std::size_t>(level - 1)];
            if (number && c.totalled()) {
                place(line, p, lineText(evaluator::formatPicture(total, c.frml)), size);
                cells_.push_back({'D', total, "", c.frml});
            } else if (number) {
                cells_.push_back({'D', 0, "", std::string(EmptyNumberPicture)});
            } else {
                cells_.push_back({'S', 0, "", std::string(EmptyTextPicture)});
            }
        }

        if (values && number)
            carry(c, level);
        p += width + 1;
    }
}

void ReportRun::carryTotals(int level) {
    if (level < 2 || level >= LevelCount)
        return;
    for (ReportColumn& c : columns_) {
        if (c.printed() && (c.ntlk == 'D' || c.ntlk == 'F'))
            carry(c, level);
    }
}

} // namespace korvelan::reports
