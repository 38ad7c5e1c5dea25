// RaporTanimYukle: a report definition read from the Rapor header and its DRapor column
// lines into the run's column list, and the YDAF rewrite of the family-"1" runners.
#include "reports/ReportRun.h"

#include "runtime/HataKontrol.h"
#include "dictionary/Field.h"
#include "dictionary/Layouts.h"
#include "runtime/Thread.h"
#include "platform/text/Text.h"
#include "reports/RecordFields.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace korvelan::reports {

using dictionary::FileId;
namespace drp = dictionary::drp;
namespace rap = dictionary::rap;

namespace {

// The text the family-"1" runners replace, and what replaces it.
constexpr std::string_view StoredFund = "KVL:BIRIKMISDEGERLEMEFONU";
// KvlSatiriDegerlendir binds this name to the fund it computes net of exits, so a rewritten column
// shows that value in place of the stored field.
constexpr std::string_view ComputedFund = "YDAF";

// A report number given as decimal digits (blanks around allowed).
std::optional<std::int16_t> reportNumber(std::string_view text) {
    // Blank or empty text has no first digit and gives no number, not 0.
    const std::size_t b = text.find_first_not_of(' ');
    if (b == std::string_view::npos)
        return std::nullopt;
    text = text::trimRight(text.substr(b));
    std::int16_t n = 0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), n);
    // Both tests are needed: "40000" fails by range, as it exceeds 16 bits, while "12a" converts
    // to 12 but leaves the pointer before the end.
    if (res.ec != std::errc{} || res.ptr != text.data() + text.size())
        return std::nullopt;
    return n;
}

// An empty field counts as a blank, so the one-letter codes always hold a character.
char letter(const char* rec, const store::FieldDef& field) {
    const std::string s = dictionary::getText(rec, field);
    return s.empty() ? ' ' : s.front();
}

ReportColumn columnOf(const char* rec) {
    ReportColumn c;
    c.fieldKod = text::cutToBytes(dictionary::getText(rec, drp::FIELDKOD), ExpressionSize);
    c.uzunluk = dictionary::getShort(rec, drp::UZUNLUK);
    c.ntlk = letter(rec, drp::NTLK);
    c.ad[0] = dictionary::getText(rec, drp::AD, 1);
    c.ad[1] = dictionary::getText(rec, drp::AD, 2);
    // The third heading line is not read from the record: it is a rule of '=' as long as the AD
    // field, which RaporSatirHazirla cuts to the column's width and also prints as the underline
    // of totalled columns.
    c.ad[2] = std::string(drp::AD.size, '=');
    c.frml = dictionary::getText(rec, drp::FRML);
    c.siraNo = dictionary::getShort(rec, drp::SIRANO);
    c.yaz = letter(rec, drp::YAZ);
    c.formul = dictionary::getText(rec, drp::FORMUL);
    c.baglanti = dictionary::getText(rec, drp::BAGLANTI);
    c.filtre = dictionary::getText(rec, drp::FILTRE);
    c.sonYilYaz = dictionary::getText(rec, drp::SONYILYAZ);
    c.topla = letter(rec, drp::TOPLA);
    return c;
}

// Opens a file through its relation object for as long as it lives.
class OpenedFile {
public:
    OpenedFile(runtime::Thread& thread, FileId id)
        : relation_(thread.relation(id)), open_(relation_.open()) {}
    // Closes only what this object opened; a failed open has nothing to undo.
    ~OpenedFile() {
        if (open_)
            relation_.close();
    }
    // Not copyable, since each copy would close the same relation once more.
    OpenedFile(const OpenedFile&) = delete;
    OpenedFile& operator=(const OpenedFile&) = delete;
    bool open() const { return open_; }

private:
    // Declared before open_ because members are initialized in this order and open_ is set by a
    // call on relation_.
    runtime::RelationObject& relation_;
    bool open_;
};

} // namespace

ReportRun::ReportRun(runtime::Thread& thread) : thread_(thread) {
    evaluator_.setFieldResolver(recordFields(thread));
}

void ReportRun::RaporTanimYukle(std::string_view family, std::string_view number) {
    // Everything is emptied before the first possible return, so a run whose definition cannot be
    // loaded has no columns, heading or filters left from the previous one.
    columns_.clear();
    cells_.clear();
    heading_.clear();
    lineWidth_ = 0;
    filters_ = {};

    // Both files stay open until the function ends and are closed on each return path, in reverse
    // order.
    const OpenedFile headers(thread_, FileId::Rapor);
    const OpenedFile lines(thread_, FileId::DRapor);
    const std::optional<std::int16_t> no = reportNumber(number);
    if (!headers.open() || !lines.open() || !no)
        return;
    const std::string familyText(text::trimRight(family));
    // The number is rebuilt from its value because the column lines hold it as text while the
    // header holds it as a short: " 007" becomes "7" for the key and for the comparison in the
    // loop.
    const std::string numberText = std::to_string(*no);

    store::RecordFile& header = thread_.file(FileId::Rapor);
    header.clear();
    dictionary::setText(header.buffer(), rap::RAPKOD, familyText);
    dictionary::setShort(header.buffer(), rap::RAPNO, *no);
    // A header that is not found is no error here: the heading and filters stay empty, the line
    // width stays 0, and the column lines are still read.
    if (header.get(rap::RapKodKey) == 0) {
        const char* rec = header.buffer();
        heading_ = dictionary::getText(rec, rap::RAPORTEXT);
        lineWidth_ = dictionary::getShort(rec, rap::UZUNLUK);
        filters_ = {dictionary::getText(rec, rap::FILTRE1), dictionary::getText(rec, rap::FILTRE2),
                    dictionary::getText(rec, rap::FILTRE3)};
    }

    store::RecordFile& file = thread_.file(FileId::DRapor);
    file.clear();
    dictionary::setText(file.buffer(), drp::RAPKOD, familyText);
    dictionary::setText(file.buffer(), drp::RAPNO, numberText);
    // Only sets the starting point from the key fields filled above; the records themselves come
    // from next() in the loop.
    if (file.setKeyFrom(drp::RapNoKey) != 0) {
        runtime::HataKontrol(thread_, "Next(DRapor)");
        return;
    }
    for (;;) {
        const int rc = file.next();
        if (rc == store::err::RecordNotAvailable)
            break; // the end of the file
        if (rc != 0) {
            // The columns read before the failure stay in the list.
            runtime::HataKontrol(thread_, "Next(DRapor)");
            break;
        }
        const char* rec = file.buffer();
        // The read runs on past the wanted report into the next one, so the first record of
        // another family or number ends the loop.
        if (dictionary::getText(rec, drp::RAPKOD) != familyText ||
            dictionary::getText(rec, drp::RAPNO) != numberText)
            break;
        ReportColumn column = columnOf(rec);
        // Keeps the list sorted by siraNo whatever order the records come in. With 10, 20, 30 in
        // the list, a second 20 goes before 30 and after the first 20, so equal numbers keep their
        // reading order.
        const auto at =
            std::upper_bound(columns_.begin(), columns_.end(), column.siraNo,
                             [](std::int16_t n, const ReportColumn& c) { return n < c.siraNo; });
        columns_.insert(at, std::move(column));
    }
}

// Works on the loaded columns, so it has to follow RaporTanimYukle, which fills the list anew.
// Only the column expression changes: "KVL:BIRIKMISDEGERLEMEFONU*2" becomes "YDAF*2", while
// filters, pictures and the other texts stay as read. The search is case-sensitive and replaces
// the first occurrence in each column.
void ReportRun::rewriteYdaf() {
    for (ReportColumn& c : columns_) {
        const std::size_t at = c.fieldKod.find(StoredFund);
        if (at != std::string::npos)
            c.fieldKod.replace(at, StoredFund.size(), ComputedFund);
    }
}

} // namespace korvelan::reports
