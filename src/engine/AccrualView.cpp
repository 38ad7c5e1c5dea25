// The accrual view's block of values.
#include "engine/AccrualView.h"

#include "dictionary/Field.h"
#include "dictionary/Layouts.h"

namespace korvelan::engine {

namespace {
namespace tah = dictionary::tah;
namespace otah = dictionary::otah;
// Number of yearly elements in each array; valid element indexes run from 1 to 75, and the year
// limits and the index checks below all derive from it.
constexpr int Years = 75;
} // namespace

const std::vector<AccrualRow>& accrualRows() {
    // The position in this table is the row's identity: fillBlock pushes its values in this order
    // and writeBack pairs them with fields by the same index. Labels cannot serve for that, as
    // some occur twice, once for lira and once for currency. The table is built on the first call
    // and then shared.
    static const std::vector<AccrualRow> rows = {
        {"ENFÖ/YDÖ Sabit Kiymet Değ.", &tah::YDOSABITKIYMETDEGERI, &otah::YDOSABITKIYMETDEGERI},
        {"ENFÖ/YDÖ Amortisman Değ.", &tah::YDOAMORTISMANDEGERI, &otah::YDOAMORTISMANDEGERI},
        {"ENFS/YDS Sabit Kiymet Değ.", &tah::YDSSABITKIYMETDEGERI, &otah::YDSSABITKIYMETDEGERI},
        {"ENFS/YDS Amortisman Değ.", &tah::YDSAMORTISMANDEGERI, &otah::YDSAMORTISMANDEGERI},
        {"Amortisman Farkı", &tah::AMORTISMANFARKI, &otah::AMORTISMANFARKI, false, true},
        {"Eski Net Değer", &tah::ESKINETDEGER, &otah::ESKINETDEGER},
        {"Yeni Net Değer", &tah::YENINETDEGER, &otah::YENINETDEGER},
        {"Değerleme Fonu", &tah::DEGERLEMEFONU, &otah::DEGERLEMEFONU},
        {"Sabit Kıymet Net Artışı/Azalışı", &tah::SABITKIYMETNETARTISI, &otah::SABITKIYMETNETARTISI,
         false, true},
        {"Bu Yıl Ayrılan Amortisman", &tah::BUYILAYRILANAMORTISMAN, &otah::BUYILAYRILANAMORTISMAN},
        {"Bu Yıl Birikmiş Amortisman", &tah::BUYILBIRIKMISAMORTISMAN,
         &otah::BUYILBIRIKMISAMORTISMAN},
        {"Gidere Atilmayan Amortisman", &tah::BUYILGIDEREATILMAYANAMORTISMAN,
         &otah::BUYILGIDEREATILMAYANAMORTISMAN, false, false, true},
        {"Kalan Net Değer", &tah::KALANNETDEGER, &otah::KALANNETDEGER},
        {"Taşıt Son Yıl Gidere Atılan", &tah::KISTSONYILGIDEREATILAN, &otah::KISTSONYILGIDEREATILAN},
        {"Bu Yıl Ayrılan Amortisman", &tah::DOVIZBUYILAYRILANAMORTISMAN,
         &otah::DOVIZBUYILAYRILANAMORTISMAN, true},
        {"Bu Yıl Birikmiş Amortisman", &tah::DOVIZBUYILBIRIKMISAMORTISMAN,
         &otah::DOVIZBUYILBIRIKMISAMORTISMAN, true},
        {"Kalan Net Değer", &tah::KALANDOVIZDEGER, &otah::KALANDOVIZDEGER, true},
    };
    return rows;
}

const std::array<const store::FieldDef*, 2>& accrualSingles() {
    // Both fields belong to the current accrual record and hold one value, not a yearly array, so
    // they are read and written without an element index.
    static const std::array<const store::FieldDef*, 2> singles = {
        &tah::DUZELTMEYEESASTUTAR, &tah::DUZELTILMISBIRIKMISAMORTISMAN};
    return singles;
}

int snapToBlock(int typedYear, int firstYear) {
    // Rejecting earlier years here also keeps the division below from working on a negative
    // distance.
    if (typedYear < firstYear || typedYear > firstYear + Years - 1) {
        return firstYear;
    }
    // Integer division drops the remainder: with a first year of 2003, typing 2011 gives 8 / 5 * 5
    // = 5, so the block starts at 2008.
    return firstYear + (typedYear - firstYear) / BlockYears * BlockYears;
}

// Unlike snapToBlock, this does not align to multiples of five, so a block may start at any year
// in the range.
int clampStepped(int year, int firstYear) {
    // The last start whose five columns all exist: first year + 70 puts the columns on elements 71
    // to 75.
    const int last = firstYear + Years - BlockYears;
    return year < firstYear ? firstYear : year > last ? last : year;
}

std::string rowPicture(const AccrualRow& row, int year) {
    // An ordinary unsigned row gives "@n18" for 2004 and "@n18.2" for 2005; a signed row gives
    // "@n-18.2" for 2005.
    const bool decimals = row.currency || row.twoDecimals || year > 2004;
    return std::string(row.signedValue ? "@n-" : "@n") + (decimals ? "18.2" : "18");
}

std::string kindText(std::string_view type, std::string_view method) {
    struct Kind {
        char type;
        char method;
        std::string_view text;
    };
    static constexpr Kind kinds[] = {
        {'D', 'N', "Normal Korvelan"}, {'D', 'H', "Hızlı Korvelan"}, {'T', 'N', "Normal Taşıt"},
        {'T', 'H', "Hızlı Taşıt"},     {'A', 'N', "Normal Arsa"},    {'A', 'H', "Hızlı Arsa"},
        {'B', 'N', "Normal Bina"},     {'B', 'H', "Hızlı Bina"},
    };
    // Only the first character counts, and its case matters. An empty text becomes a blank, which
    // matches no entry and so leads to the empty result.
    const char t = type.empty() ? ' ' : type.front();
    const char m = method.empty() ? ' ' : method.front();
    for (const Kind& k : kinds) {
        if (k.type == t && k.method == m) {
            return std::string(k.text);
        }
    }
    return {};
}

AccrualBlock fillBlock(AccrualViewKind view, const char* accrual, const char* previous,
                       int firstYear, int startYear) {
    AccrualBlock block;
    block.startYear = startYear;
    // Distance of the block from element 1: with a first year of 2003 and a start of 2008 it is 5,
    // so the columns take elements 6 to 10.
    const int b = startYear - firstYear;
    const auto at = [](const char* record, const store::FieldDef& field, int index) {
        // A column outside the 75 elements shows 0 instead of reading beyond the array.
        return index >= 1 && index <= Years ? dictionary::getReal(record, field, index) : 0.0;
    };
    for (const AccrualRow& row : accrualRows()) {
        std::array<double, BlockYears> values{};
        for (int c = 0; c < BlockYears; ++c) {
            const int index = b + 1 + c;
            // Both records are read whichever view is asked for, so both pointers must be valid.
            const double now = at(accrual, *row.current, index);
            const double before = at(previous, *row.previous, index);
            values[static_cast<std::size_t>(c)] = view == AccrualViewKind::Current  ? now
                                                  : view == AccrualViewKind::Previous ? before
                                                                                      : now - before;
        }
        block.rows.push_back(values);
    }
    // In the other two views the singles keep their initial zeros.
    if (view == AccrualViewKind::Current) {
        for (std::size_t s = 0; s < 2; ++s) {
            block.singles[s] = dictionary::getReal(accrual, *accrualSingles()[s]);
        }
    }
    return block;
}

// The caller passes the record that matches the view and the same first year as for fillBlock, or
// the values land in other elements. The edited table is indexed directly and needs an entry for
// each row visited.
void writeBack(const AccrualBlock& block, AccrualViewKind view, char* record, int firstYear,
               const std::vector<std::array<bool, BlockYears>>& edited,
               const std::array<bool, 2>& editedSingles) {
    // A difference comes from two records, so an edited one has no single element to return to.
    if (view == AccrualViewKind::Difference) {
        return;
    }
    const int b = block.startYear - firstYear;
    const auto& rows = accrualRows();
    for (std::size_t r = 0; r < rows.size() && r < block.rows.size(); ++r) {
        const store::FieldDef& field =
            view == AccrualViewKind::Current ? *rows[r].current : *rows[r].previous;
        for (int c = 0; c < BlockYears; ++c) {
            const int index = b + 1 + c;
            // The range is tested again because fillBlock shows columns outside it as 0, and those
            // have no element to store into.
            if (index >= 1 && index <= Years && edited[r][static_cast<std::size_t>(c)]) {
                dictionary::setReal(record, field, block.rows[r][static_cast<std::size_t>(c)], index);
            }
        }
    }
    if (view == AccrualViewKind::Current) {
        for (std::size_t s = 0; s < 2; ++s) {
            if (editedSingles[s]) {
                dictionary::setReal(record, *accrualSingles()[s], block.singles[s]);
            }
        }
    }
}

} // namespace korvelan::engine
