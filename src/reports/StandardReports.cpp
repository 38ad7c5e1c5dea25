// The standard definitions: the ledger and the inflation ledger as tables, the other two
// derived from the ledger's (previous-period accrual fields in place of the accrual fields,
// or the difference of the two), and their writing into the Rapor and DRapor files.
#include "reports/StandardReports.h"

#include "runtime/Ui.h"
#include "dictionary/Field.h"
#include "dictionary/Layouts.h"
#include "runtime/Thread.h"

#include <algorithm>
#include <vector>

namespace korvelan::reports {

using dictionary::FileId;
namespace drp = dictionary::drp;
namespace rap = dictionary::rap;

namespace {

constexpr std::string_view WarningCaption = "Uyarı Ekranı";
constexpr std::string_view OkButton = "&Tamam";

const std::vector<StandardLine>& ledgerLines() {
    static const std::vector<StandardLine> lines{
        {1, "Kvl:KorvelanKodu", 'S', 10, "Korvelan", "Kodu", "@s10", 'E', 'H', 'H', ""},
        {2, "KVL:KorvelanAdi", 'S', 30, "Korvelan", "Adı", "@s30", 'E', 'H', 'H', ""},
        {3, "Format(KVL:AlimTarih,@d6b)", 'S', 10, "Alım", "Tarihi", "@s10", 'E', 'H', 'H', ""},
        {4, "KalanMiktar", 'S', 5, "K.Lan", "Mikt.", "@N_5", 'E', 'H', 'H', ""},
        {5, "KVL:Tutar", 'D', 13, "İlk Alım", "Tutarı", "@n13.2", 'H', 'E', 'H', ""},
        {6, "Format(KVL:AmortismanAyirmaOrani[1],@n5.2)", 'S', 5, "A", "%", "@n5.2", 'E', 'H', 'H',
         ""},
        {7, "IlkDeger", 'D', 15, "Y.D.Ö Sabit", "Kiymet Değeri", "@n15.2", 'E', 'E', 'E', ""},
        {8, "Tah:YDOAmortismanDegeri[Yil]", 'D', 14, "Y.D.Ö Amortis.", "Değeri", "@n14.2", 'E', 'E',
         'E', ""},
        {9, "Tah:YDSSabitKiymetDegeri[Yil]/Tah:YDOSabitKiymetDegeri[Yil]", 'D', 6, "Değer", "%'si",
         "@n6.4", 'E', 'H', 'H', ""},
        {10, "Tah:YDSSabitKiymetDegeri[Yil]", 'D', 15, "Y.D.S Sabit", "Kiymet Değeri", "@n15.2",
         'E', 'E', 'E', ""},
        {11, "Tah:YDSAmortismanDegeri[Yil]", 'D', 14, "Y.D.S Amor.", "Değeri", "@n14.2", 'E', 'E',
         'E', ""},
        {12, "Tah:SabitKiymetNetArtisi[Yil]", 'D', 13, "Sabit Kıymet", "Net Artışı", "@n13.2", 'E',
         'E', 'H', ""},
        {13, "Tah:AmortismanFarki[Yil]", 'D', 13, "Amortisman", "Farkı", "@n13.2", 'E', 'E', 'H',
         ""},
        {14, "Tah:EskiNetDeger[Yil]", 'D', 15, "Eski Net", "Değer", "@n15.2", 'E', 'E', 'H', ""},
        {15, "Tah:YeniNetDeger[Yil]", 'D', 15, "Yeni Net", "Değer", "@n15.2", 'E', 'E', 'H', ""},
        {16, "Tah:BuYilAyrilanAmortisman[Yil]", 'D', 14, "Bu Yıl Ayrılan", "Amortisman", "@n14.2",
         'E', 'E', 'H', ""},
        {17, "Tah:DegerlemeFonu[Yil]", 'D', 13, "Değerleme", "Fonu", "@n13.2", 'E', 'E', 'H', ""},
        {18, "Tah:KalanNetDeger[Yil]", 'D', 14, "Kalan Net", "Değer", "@n14.2", 'E', 'E', 'H', ""},
        {19, "Tah:BuYilBirikmisAmortisman[Yil]", 'D', 15, "Bu Yıl Birikmiş", "Amortisman", "@n15.2",
         'E', 'E', 'E', ""},
    };
    return lines;
}

const std::vector<StandardLine>& inflationLines() {
    static const std::vector<StandardLine> lines{
        {1, "Kvl:KorvelanKodu", 'S', 10, "Korvelan", "Kodu", "@s10", 'E', 'H', 'H', ""},
        {2, "KVL:KorvelanAdi", 'S', 30, "Korvelan", "Adı", "@s30", 'E', 'H', 'H', ""},
        {3, "Format(KVL:AlimTarih,@d6b)", 'S', 10, "Alım", "Tarihi", "@s10", 'E', 'H', 'H', ""},
        {4, "KalanMiktar", 'S', 5, "K.Lan", "Mikt.", "@N_5", 'E', 'H', 'H', ""},
        {5, "IlkDeger", 'D', 15, "Y.D.Ö Sabit", "Kiymet Değeri", "@n15.2", 'E', 'E', 'E', ""},
        {6, "Tah:BuYilBirikmisAmortisman[Yil]", 'D', 14, "Y.D.Ö Amortis.", "Değeri", "@n14.2", 'E',
         'E', 'E', ""},
        {7, "Tah:DuzeltmeyeEsasTutar", 'D', 14, "Düzeltilmiş", "Sabit Kıymet", "@n14.2", 'E', 'E',
         'H', ""},
        {8, "Tah:DuzeltilmisBirikmisAmortisman", 'D', 15, "Düzeltilmiş", "Amortisman", "@n15.2",
         'E', 'E', 'E', ""},
        {9, "", 'F', 14, "Sabit Kıymet", "Farkı", "@n14.2", 'E', 'E', 'E', "$07-$05"},
        {10, "", 'F', 14, "Amortisman", "Farkı", "@n14.2", 'E', 'E', 'E', "$08-$06"},
    };
    return lines;
}

// The ledger's lines 8 to 19 read the accrual record; the two variants change those.
constexpr std::int16_t FirstAccrualLine = 8;
// The ratio column of the ledger, which the difference ledger keeps as it is.
constexpr std::int16_t RatioLine = 9;

// An expression over the accrual record ("Tah:") read from the previous-period record
// ("OTah:") instead.
std::string previousPeriod(const std::string& expression) {
    static constexpr std::string_view accrual = "Tah:";
    std::string out;
    std::size_t from = 0;
    // The search runs over the untouched source and not over out, so the "Tah:" inside an "OTah:"
    // just written is never matched again. The match is case-sensitive. The ratio
    // "Tah:YDSSabitKiymetDegeri[Yil]/Tah:YDOSabitKiymetDegeri[Yil]" has two matches, and both
    // operands get the new prefix.
    for (std::size_t at = expression.find(accrual); at != std::string::npos;
         at = expression.find(accrual, from)) {
        out.append(expression, from, at - from);
        out += "OTah:";
        from = at + accrual.size();
    }
    // Appends the rest after the last match; an expression without "Tah:" comes out whole through
    // this line alone.
    out.append(expression, from);
    return out;
}

std::vector<StandardLine> previousPeriodLines() {
    // Works on a copy, because ledgerLines() hands out the one shared table that the plain ledger
    // and differenceLines() also read.
    std::vector<StandardLine> lines = ledgerLines();
    for (StandardLine& l : lines) {
        if (l.siraNo >= FirstAccrualLine)
            l.fieldKod = previousPeriod(l.fieldKod);
    }
    return lines;
}

std::vector<StandardLine> differenceLines() {
    std::vector<StandardLine> lines = ledgerLines();
    for (StandardLine& l : lines) {
        if (l.siraNo >= FirstAccrualLine && l.siraNo != RatioLine)
            l.fieldKod = l.fieldKod + "-" + previousPeriod(l.fieldKod);
    }
    return lines;
}

// The entries stand in the order of the StandardReport enumerators, since standardDefinition()
// uses the enumerator's value as the index. The array is built once, on the first call, and holds
// its own copies of the line tables.
const std::array<StandardDefinition, 4>& definitions() {
    static const std::array<StandardDefinition, 4> all{{
        {"Korvelan Defteri ", "KORVELAN DEFTERİ", 236, ledgerLines(), true},
        {"Enflasyon Defteri", "ENFLASYON DEFTERİ", 141, inflationLines(), true},
        {"Önceki Dönem Korvelan Defteri", "ÖNCEKİ KORVELAN DEFTERİ", 236, previousPeriodLines(),
         false},
        {"Fark Korvelan Defteri", "FARK KORVELAN DEFTERİ", 236, differenceLines(), false},
    }};
    return all;
}

// Opens Rapor and DRapor through their relation objects for as long as it lives.
class DefinitionFiles {
public:
    explicit DefinitionFiles(runtime::Thread& thread) : thread_(thread) {
        // Both opens are tried even when the first fails, and each result is kept so that the
        // destructor closes just what was opened.
        headers_ = thread_.relation(FileId::Rapor).open();
        lines_ = thread_.relation(FileId::DRapor).open();
    }
    ~DefinitionFiles() {
        if (lines_)
            thread_.relation(FileId::DRapor).close();
        if (headers_)
            thread_.relation(FileId::Rapor).close();
    }
    DefinitionFiles(const DefinitionFiles&) = delete;
    DefinitionFiles& operator=(const DefinitionFiles&) = delete;
    bool open() const { return headers_ && lines_; }

private:
    runtime::Thread& thread_;
    bool headers_ = false;
    bool lines_ = false;
};

// Reports a refused add: its error code, a blank and the error text; OK, no caption.
void addRefused(runtime::Thread& thread, const store::RecordFile& file) {
    thread.ui().message("", std::to_string(file.error()) + " " + file.errorText(),
                        runtime::Icon::None, std::string(OkButton));
}

} // namespace

// FarkKorvelanDefteri has the value 3 and so picks the fourth entry. The index is not checked, so
// report must be one of the four enumerators. The reference stays valid until the program ends.
const StandardDefinition& standardDefinition(StandardReport report) {
    return definitions()[static_cast<std::size_t>(report)];
}

// Gives false as well when the files do not open; the buffer has not been touched at that point.
bool reportNumberInUse(runtime::Thread& thread, std::string_view family, std::int16_t number) {
    const DefinitionFiles files(thread);
    if (!files.open())
        return false;
    store::RecordFile& header = thread.file(FileId::Rapor);
    // Copies the whole record, because the clear and the key fields below overwrite the caller's
    // buffer.
    const std::vector<char> kept(header.buffer(), header.buffer() + header.length());
    header.clear();
    dictionary::setText(header.buffer(), rap::RAPKOD, family);
    dictionary::setShort(header.buffer(), rap::RAPNO, number);
    const bool found = header.get(rap::RapKodKey) == 0;
    // Put back whether or not the record was found, and before files goes out of scope and closes
    // Rapor.
    std::copy(kept.begin(), kept.end(), header.buffer());
    return found;
}

// The lookup's own DefinitionFiles is already gone when the warning appears, so this function
// holds no open files while the message is shown.
bool reportNumberFree(runtime::Thread& thread, std::string_view family, std::int16_t number) {
    if (!reportNumberInUse(thread, family, number))
        return true;
    thread.ui().message(std::string(WarningCaption), std::string(NumberInUseText),
                        runtime::Icon::Information, std::string(OkButton));
    return false;
}

// Checks the number, adds the header, then adds the lines. Unlike reportNumberInUse(), it does not
// restore the buffers: Rapor is left on the new header and DRapor on the last line filled in.
// Nothing is rolled back, so a refused line leaves the header and the other lines in place.
WriteOutcome writeStandardReport(runtime::Thread& thread, std::string_view family,
                                 std::int16_t number, StandardReport report) {
    if (!reportNumberFree(thread, family, number))
        return WriteOutcome::NumberInUse;
    const DefinitionFiles files(thread);
    // Files that do not open give the same outcome as a refused header; nothing has been written
    // by then.
    if (!files.open())
        return WriteOutcome::HeaderRefused;
    const StandardDefinition& def = standardDefinition(report);

    store::RecordFile& header = thread.file(FileId::Rapor);
    header.clear();
    char* h = header.buffer();
    dictionary::setText(h, rap::RAPKOD, family);
    dictionary::setShort(h, rap::RAPNO, number);
    dictionary::setText(h, rap::AD, def.title);
    dictionary::setText(h, rap::RAPORTEXT, def.title);
    dictionary::setShort(h, rap::UZUNLUK, def.uzunluk);
    // Only the first of the three record filters is set; the other two stay as clear() left them.
    dictionary::setText(h, rap::FILTRE1, StandardFilter);
    if (header.add() != 0) {
        // Lines added now would join a definition someone else has just written under the
        // same number.
        addRefused(thread, header);
        return WriteOutcome::HeaderRefused;
    }

    store::RecordFile& lines = thread.file(FileId::DRapor);
    bool reported = false;
    for (const StandardLine& l : def.lines) {
        // Clearing for each line keeps the fields that are not set below from carrying over
        // anything the buffer held before.
        lines.clear();
        char* r = lines.buffer();
        dictionary::setText(r, drp::RAPKOD, family);
        // The line record holds the report number as text, while the header holds it as a short:
        // 12 is stored here as "12".
        dictionary::setText(r, drp::RAPNO, std::to_string(number));
        dictionary::setShort(r, drp::SIRANO, l.siraNo);
        dictionary::setText(r, drp::FIELDKOD, l.fieldKod);
        dictionary::setText(r, drp::NTLK, std::string(1, l.ntlk));
        dictionary::setShort(r, drp::UZUNLUK, l.uzunluk);
        // The last argument is the element of AD, counted from 1.
        dictionary::setText(r, drp::AD, l.ad1, 1);
        dictionary::setText(r, drp::AD, l.ad2, 2);
        dictionary::setText(r, drp::FRML, l.frml);
        dictionary::setText(r, drp::YAZ, std::string(1, l.yaz));
        dictionary::setText(r, drp::FORMUL, l.formul);
        dictionary::setText(r, drp::SONYILYAZ, std::string(1, l.sonYilYaz));
        dictionary::setText(r, drp::TOPLA, std::string(1, l.topla));
        // The add must stay on the left of the &&. With reported tested first, the short circuit
        // would skip the add of every line after the first refusal.
        if (lines.add() != 0 && !reported) {
            addRefused(thread, lines);
            reported = true;
        }
    }
    return WriteOutcome::Written;
}

} // namespace korvelan::reports
