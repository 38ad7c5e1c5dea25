// The designer's own writes: the copy to 99 over both files together, the line moves in one
// transaction of the line file.
#include "reports/ReportDesign.h"

#include "dictionary/Field.h"
#include "dictionary/Layouts.h"
#include "platform/text/Text.h"
#include "runtime/FileTransactions.h"
#include "runtime/Journal.h"
#include "runtime/Thread.h"
#include "runtime/Ui.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <vector>

namespace korvelan::reports {

using dictionary::FileId;
namespace rap = dictionary::rap;
namespace drp = dictionary::drp;

namespace {

void say(runtime::Thread& thread, std::string_view text) {
    thread.ui().message(std::string(DesignCaption), std::string(text), runtime::Icon::Warning,
                        "&Tamam");
}

// Shows the code and its text in one message, such as "5 " and then the error text. The callers
// that are inside a transaction roll back first where they do it themselves, then call this.
void failed(runtime::Thread& thread, int code) {
    say(thread, std::to_string(code) + " " + store::errorText(code));
}

// The column lines of a definition, in order-number order, as record images.
std::vector<std::vector<char>> linesOf(runtime::Thread& thread, std::string_view family,
                                       std::string_view number) {
    // Works in the line file's own record buffer, so whatever a caller had there is overwritten.
    store::RecordFile& f = thread.file(FileId::DRapor);
    std::vector<std::vector<char>> lines;
    f.clear();
    dictionary::setText(f.buffer(), drp::RAPKOD, family);
    dictionary::setText(f.buffer(), drp::RAPNO, number);
    // The smallest order number makes the starting key sort before every line of the definition,
    // so a line numbered 0 or below is read as well.
    dictionary::setShort(f.buffer(), drp::SIRANO, std::numeric_limits<std::int16_t>::min());
    if (f.setKeyFrom(drp::RapNoKey) != 0)
        return lines;
    while (f.next() == 0) {
        // The key goes on into the next report or family, so the walk ends at the first record of
        // another definition. The arguments are trimmed because the field texts come without
        // trailing blanks.
        if (dictionary::getText(f.buffer(), drp::RAPKOD) != text::trimRight(family) ||
            dictionary::getText(f.buffer(), drp::RAPNO) != text::trimRight(number))
            break;
        // Each record is copied out, since the next read replaces the buffer.
        lines.emplace_back(f.buffer(), f.buffer() + f.length());
    }
    return lines;
}

// Looks for one line by its full key: family, report number and order number. A hit leaves that
// record in the buffer, so callers fill the buffer again before they use it.
bool lineExists(runtime::Thread& thread, std::string_view family, std::string_view number,
                std::int16_t order) {
    store::RecordFile& f = thread.file(FileId::DRapor);
    f.clear();
    dictionary::setText(f.buffer(), drp::RAPKOD, family);
    dictionary::setText(f.buffer(), drp::RAPNO, number);
    dictionary::setShort(f.buffer(), drp::SIRANO, order);
    return f.get(drp::RapNoKey) == 0;
}

} // namespace

// The line file keeps the report number as text, hence the conversion. Only the widths are added,
// without gaps: printed columns of 10, 5 and 8 give 23.
std::int16_t printedWidth(runtime::Thread& thread, std::string_view family, std::int16_t number) {
    int sum = 0;
    for (const std::vector<char>& l : linesOf(thread, family, std::to_string(number))) {
        if (dictionary::getText(l.data(), drp::YAZ) == "E")
            sum += dictionary::getShort(l.data(), drp::UZUNLUK);
    }
    return static_cast<std::int16_t>(sum);
}

int printedLineLength(runtime::Thread& thread, std::string_view family, std::string_view number) {
    int length = 0;
    int columns = 0;
    for (const std::vector<char>& l : linesOf(thread, family, number)) {
        if (dictionary::getText(l.data(), drp::YAZ) == "E") {
            length += dictionary::getShort(l.data(), drp::UZUNLUK);
            ++columns;
        }
    }
    // One blank fewer than there are columns: widths 10, 5 and 8 give 23 + 3 - 1 = 25. Without a
    // printed column the result is 0, not -1.
    return columns == 0 ? 0 : length + columns - 1;
}

// Checks first, then reads the whole source into memory, and only then joins both files to one
// transaction and writes. Copying an existing report 99 is refused by the first check, because its
// own header is found.
DesignOutcome copyTo99(runtime::Thread& thread, std::string_view family, std::int16_t number) {
    // Comes before any read here, so that the check and the copied images are taken after the
    // changes left over have been dealt with.
    runtime::finishLeftChanges(thread.process(), thread.ui());
    store::RecordFile& headers = thread.file(FileId::Rapor);
    store::RecordFile& lines = thread.file(FileId::DRapor);
    headers.clear();
    dictionary::setText(headers.buffer(), rap::RAPKOD, family);
    dictionary::setShort(headers.buffer(), rap::RAPNO, CopyNumber);
    if (headers.get(rap::RapKodKey) == 0) {
        say(thread, CopyExistsText);
        return DesignOutcome::Refused;
    }
    headers.clear();
    dictionary::setText(headers.buffer(), rap::RAPKOD, family);
    dictionary::setShort(headers.buffer(), rap::RAPNO, number);
    if (const int code = headers.get(rap::RapKodKey); code != 0) {
        failed(thread, code);
        return DesignOutcome::Failed;
    }
    // The header is kept as a full image because the buffer is cleared and refilled before the
    // copy is written.
    const std::vector<char> header(headers.buffer(), headers.buffer() + headers.length());
    const auto copied = linesOf(thread, family, std::to_string(number));

    // The lines before the header: the header makes the copy visible in the list.
    runtime::FileTransactions together(thread);
    // Both files must have joined before the first add, or a failure between lines and header
    // could leave half a copy.
    for (store::RecordFile* f : {&lines, &headers}) {
        if (const int code = together.join(*f); code != 0) {
            failed(thread, code);
            return DesignOutcome::Failed;
        }
    }
    for (const std::vector<char>& l : copied) {
        // The whole image goes into the buffer and only the report number is replaced, so order
        // numbers, widths and all other fields carry over unchanged.
        std::copy(l.begin(), l.end(), lines.buffer());
        dictionary::setText(lines.buffer(), drp::RAPNO, std::to_string(CopyNumber));
        if (const int code = lines.add(); code != 0) {
            failed(thread, code);
            return DesignOutcome::Failed;
        }
    }
    std::copy(header.begin(), header.end(), headers.buffer());
    // The header file holds the report number as a short, unlike the text field in the line file.
    dictionary::setShort(headers.buffer(), rap::RAPNO, CopyNumber);
    if (const int code = headers.add(); code != 0) {
        failed(thread, code);
        return DesignOutcome::Failed;
    }
    // Here a negative result means success; zero or more is a failure, whose code error() gives.
    // If the changes were not undone, a second message tells the user that they will be completed
    // later.
    if (together.commit() >= 0) {
        failed(thread, together.error());
        if (!together.undone()) {
            say(thread, std::string(runtime::texts::ChangeCompletedLater));
        }
        return DesignOutcome::Failed;
    }
    return DesignOutcome::Done;
}

DesignOutcome moveLine(runtime::Thread& thread, std::string_view family,
                       std::string_view reportNumber, std::int16_t order, bool up) {
    // The parking number has to be free before anything moves. This also settles a move down from
    // 98: its neighbour would be 99, which is known to be absent, so the line stays.
    if (lineExists(thread, family, reportNumber, ParkingNumber)) {
        say(thread, MoveBlockedText);
        return DesignOutcome::Refused;
    }
    const std::int16_t neighbour = static_cast<std::int16_t>(up ? order - 1 : order + 1);
    if (!lineExists(thread, family, reportNumber, neighbour))
        return DesignOutcome::Done; // only a neighbour of exactly the next number is swapped
    store::RecordFile& f = thread.file(FileId::DRapor);
    if (const int code = f.beginTransaction(); code != 0) {
        failed(thread, code);
        return DesignOutcome::Failed;
    }
    // One line's number to another, as read by its key.
    const auto renumber = [&](std::int16_t from, std::int16_t to) {
        f.clear();
        dictionary::setText(f.buffer(), drp::RAPKOD, family);
        dictionary::setText(f.buffer(), drp::RAPNO, reportNumber);
        dictionary::setShort(f.buffer(), drp::SIRANO, from);
        // The full record is read before its number changes, so the put writes back all other
        // fields as they were.
        if (const int code = f.get(drp::RapNoKey); code != 0)
            return code;
        dictionary::setShort(f.buffer(), drp::SIRANO, to);
        return f.put();
    };
    for (const auto& [from, to] : {std::pair{order, ParkingNumber}, std::pair{neighbour, order},
                                  std::pair{ParkingNumber, neighbour}}) {
        if (const int code = renumber(from, to); code != 0) {
            // Rolled back before the message, so the transaction does not stay open while the user
            // reads it.
            f.rollbackTransaction();
            failed(thread, code);
            return DesignOutcome::Failed;
        }
    }
    if (const int code = f.commitTransaction(); code != 0) {
        f.rollbackTransaction();
        failed(thread, code);
        return DesignOutcome::Failed;
    }
    return DesignOutcome::Done;
}

// Trailing blanks of the type name do not count, but case does. "STRING" with size 20 gives 'S',
// 20 and "@s20"; a date has a fixed width of 10; any other type name is treated as a number of
// width 15, and its size is ignored.
PickedKind pickedKind(std::string_view cins, std::int16_t size) {
    const std::string_view type = text::trimRight(cins);
    if (type == "STRING" || type == "CSTRING")
        return {'S', size, headingPicture(size)};
    if (type == "DATE")
        return {'T', 10, "@d6b"};
    return {'D', 15, "@n15.2"};
}

std::string appendPicked(std::string_view textUtf8, std::string_view name, std::size_t maxBytes) {
    std::string out(text::trimRight(textUtf8));
    out += text::trimRight(name);
    // The cut falls at the end, so a text that is too long loses the last part of the new name,
    // not what was there before. "KOD  " and "AD " give "KODAD" if it fits.
    return text::cutToBytes(out, maxBytes);
}

std::string headingPicture(std::int16_t width) {
    char p[16];
    // Two digits are a minimum: 5 gives "@s05" and 120 gives "@s120". Even the longest 16-bit
    // value fits the buffer.
    std::snprintf(p, sizeof p, "@s%02d", static_cast<int>(width));
    return p;
}

} // namespace korvelan::reports
