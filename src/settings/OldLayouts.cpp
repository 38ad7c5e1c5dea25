// The old layouts of the converted files, declared field by field as those versions
// stored them. Their keys are the files' present key declarations: every key component
// lies at the same offset in the old layouts, so the stored key information matches.
#include "settings/OldLayouts.h"

#include "dictionary/Field.h"
#include "dictionary/Layouts.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace korvelan::settings::old {
namespace {

using dictionary::FileId;
using store::FieldDef;
using store::FileLayout;
using enum store::FieldType;

// The accrual record without the charge not expensed.
const std::vector<FieldDef>& accrualFields() {
    // The numbers after the type are offset, element size and element count, so 75 reals take 600
    // bytes: CNV:MIKTAR starts at 15 and the next field at 615. The closing array of 75 shorts
    // runs from 10247 to 10397, the length both accrual layouts pass to oldLayout. Inserting or
    // resizing a field means moving each later offset and that length by hand.
    static const std::vector<FieldDef> fields{
        {"CNV:KORVELANKODU", String, 0, 15},
        {"CNV:MIKTAR", Real, 15, 8, 75},
        {"CNV:YDOSABITKIYMETDEGERI", Real, 615, 8, 75},
        {"CNV:YDOAMORTISMANDEGERI", Real, 1215, 8, 75},
        {"CNV:YDSSABITKIYMETDEGERI", Real, 1815, 8, 75},
        {"CNV:YDSAMORTISMANDEGERI", Real, 2415, 8, 75},
        {"CNV:AMORTISMANFARKI", Real, 3015, 8, 75},
        {"CNV:ESKINETDEGER", Real, 3615, 8, 75},
        {"CNV:YENINETDEGER", Real, 4215, 8, 75},
        {"CNV:DEGERLEMEFONU", Real, 4815, 8, 75},
        {"CNV:SABITKIYMETNETARTISI", Real, 5415, 8, 75},
        {"CNV:BUYILAYRILANAMORTISMAN", Real, 6015, 8, 75},
        {"CNV:DOVIZBUYILAYRILANAMORTISMAN", Real, 6615, 8, 75},
        {"CNV:BUYILBIRIKMISAMORTISMAN", Real, 7215, 8, 75},
        {"CNV:DOVIZBUYILBIRIKMISAMORTISMAN", Real, 7815, 8, 75},
        {"CNV:KALANNETDEGER", Real, 8415, 8, 75},
        {"CNV:KALANDOVIZDEGER", Real, 9015, 8, 75},
        {"CNV:KISTSONYILGIDEREATILAN", Real, 9615, 8, 75},
        {"CNV:DUZKISTSONYILGIDEREATILAN", Real, 10215, 8},
        {"CNV:BINADUZDEGERLENMEMISBIRAMORT", Real, 10223, 8},
        {"CNV:DUZELTMEYEESASTUTAR", Real, 10231, 8},
        {"CNV:DUZELTILMISBIRIKMISAMORTISMAN", Real, 10239, 8},
        {"CNV:HESAPLANANAY", Short, 10247, 2, 75},
    };
    return fields;
}

// The asset record up to KVL:BINAYENIHESAP.
std::vector<FieldDef> assetFields1475() {
    // Each call builds a new vector, so the longer asset layouts can append to their own copy. The
    // fields leave no gap: the two arrays of 75 reals run from 194 to 794 and on to 1394, and the
    // single byte at 1474 closes the record at 1475.
    return {
        {"CNV:KORVELANKODU", String, 0, 15},
        {"CNV:KORVELANGRUBU", String, 15, 3},
        {"CNV:KORVELANADI", String, 18, 35},
        {"CNV:KORVELANBILGILERI", String, 53, 35},
        {"CNV:ACIKLAMA", String, 88, 50},
        {"CNV:ALIMTARIH", Date, 138, 4},
        {"CNV:DONEMYILI", String, 142, 4},
        {"CNV:DONEMAY", Short, 146, 2},
        {"CNV:MIKTAR", Real, 148, 8},
        {"CNV:BIRIM", String, 156, 4},
        {"CNV:BIRIMTUTAR", Real, 160, 8},
        {"CNV:DOVIZBIRIMTUTAR", Real, 168, 8},
        {"CNV:TUTAR", Real, 176, 8},
        {"CNV:DOVIZTUTAR", Real, 184, 8},
        {"CNV:HESAPSEKLI", String, 192, 1},
        {"CNV:AMORTISMANAYIRMASEKLI", String, 193, 1},
        {"CNV:AMORTISMANAYIRMAORANI", Real, 194, 8, 75},
        {"CNV:YAMORTISMANAYIRMAORANI", Real, 794, 8, 75},
        {"CNV:AMORTIMANORANELLEGIR", Byte, 1394, 1},
        {"CNV:AMORTISMANERITMEYILI", Real, 1395, 8},
        {"CNV:YAMORTISMANERITMEYILI", Real, 1403, 8},
        {"CNV:MUHASEBEHESAPKODU", String, 1411, 18},
        {"CNV:KALANMIKTAR", Real, 1429, 8},
        {"CNV:KISTHESAPSEKLI", String, 1437, 1},
        {"CNV:BIRIKMISDEGERLEMEFONU", Real, 1438, 8},
        {"CNV:SERMAYEAKTARILANFON", Real, 1446, 8},
        {"CNV:SERMAYEAKTARIMTARIHI", String, 1454, 4},
        {"CNV:DEGERLEME", Byte, 1458, 1},
        {"CNV:HESAPLAMA", Byte, 1459, 1},
        {"CNV:OZELKOD", String, 1460, 5},
        {"CNV:AMORTISMANAYIRMA", Byte, 1465, 1},
        {"CNV:ENFLASYONAESASBIRIMTUTAR", Real, 1466, 8},
        {"CNV:BINAYENIHESAP", Byte, 1474, 1},
    };
}

// Starts where assetFields1475 ends and takes the record from 1475 to 1479 bytes. The step that
// first adds it finds no old field of this name, so the value stays as the cleared record has it.
inline constexpr FieldDef ZeroingYear{"CNV:SIFIRLAMAYILI", String, 1475, 4};
// Its offset counts on ZeroingYear lying before it: 1479 plus 2 bytes gives 1481.
inline constexpr FieldDef ZeroingMonth{"CNV:SIFIRLAMAAYI", Short, 1479, 2};

// An old layout of a file: the file's label, disk name and keys with the old fields.
FileLayout oldLayout(FileId id, std::uint32_t length, std::vector<FieldDef> fields) {
    // Read from the present declaration when the old layout is first built, so changing the
    // present keys or disk name changes the old layouts with them.
    const FileLayout& present = dictionary::layout(id);
    return FileLayout{present.label,     "CNV",       present.diskName, length,
                      std::move(fields), present.keys};
}

} // namespace

// Built once, at the first call, and kept until the program ends, because chain() stores the
// address of the layout.
const FileLayout& tahakkuk() {
    static const FileLayout layout = oldLayout(FileId::Tahakkuk, 10397, accrualFields());
    return layout;
}

const FileLayout& onTahak() {
    // The shared accrual table is copied into the by-value parameter, so this layout and
    // tahakkuk() each own their fields.
    static const FileLayout layout = oldLayout(FileId::OTahakkuk, 10397, accrualFields());
    return layout;
}

const FileLayout& satKvl() {
    // The length must equal the end of the last field: CNV:CIKISSEBEBI at 155 plus 1 byte gives
    // 156.
    static const FileLayout layout = oldLayout(FileId::SatKvl, 156,
                                               {
                                                   {"CNV:KORVELANKODU", String, 0, 15},
                                                   {"CNV:SATISTARIH", Date, 15, 4},
                                                   {"CNV:SATISYIL", String, 19, 4},
                                                   {"CNV:SATISMIKTAR", Real, 23, 8},
                                                   {"CNV:BIRIMTUTAR", Real, 31, 8},
                                                   {"CNV:TUTAR", Real, 39, 8},
                                                   {"CNV:SONNETDEGER", Real, 47, 8},
                                                   {"CNV:SONBRUTDEGER", Real, 55, 8},
                                                   {"CNV:ILKALIMBEDELI", Real, 63, 8},
                                                   {"CNV:BIRIKMISAMORTISMANFARKI", Real, 71, 8},
                                                   {"CNV:BIRIKMISDEGERLEMEFONU", Real, 79, 8},
                                                   {"CNV:TOPLAM", Real, 87, 8},
                                                   {"CNV:FATURANO", String, 95, 20},
                                                   {"CNV:SATILANFIRMAADI", String, 115, 40},
                                                   {"CNV:CIKISSEBEBI", String, 155, 1},
                                               });
    return layout;
}

const FileLayout& korvelan1475() {
    static const FileLayout layout = oldLayout(FileId::Korvelan, 1475, assetFields1475());
    return layout;
}

// Serves two links of the chain: KorvelanAktar1 writes this layout and KorvelanAktar2 reads it, so
// a change here affects both steps.
const FileLayout& korvelan1479() {
    static const FileLayout layout = [] {
        std::vector<FieldDef> fields = assetFields1475();
        fields.push_back(ZeroingYear);
        return oldLayout(FileId::Korvelan, 1479, std::move(fields));
    }();
    return layout;
}

// Written by KorvelanAktar2 and read by KorvelanAktar3, which goes on to the present asset layout.
const FileLayout& korvelan1481() {
    static const FileLayout layout = [] {
        std::vector<FieldDef> fields = assetFields1475();
        fields.push_back(ZeroingYear);
        fields.push_back(ZeroingMonth);
        return oldLayout(FileId::Korvelan, 1481, std::move(fields));
    }();
    return layout;
}

// Cuts at the first colon, so "CNV:TUTAR" gives "TUTAR"; a name without a colon comes back whole.
// The result is a view, not a copy.
std::string_view bareName(const FieldDef& field) {
    const auto colon = field.name.find(':');
    return colon == std::string_view::npos ? field.name : field.name.substr(colon + 1);
}

// The pointer refers into the layout's own field vector and is good only while that layout lives
// and its fields stay unchanged; the conversion holds such pointers for a whole file.
const FieldDef* fieldNamed(const FileLayout& layout, std::string_view name) {
    for (const FieldDef& field : layout.fields) {
        // The match is exact and the first hit wins. Type and size are not compared here; pairsOf
        // checks them before it pairs two fields.
        if (bareName(field) == name) {
            return &field;
        }
    }
    // No match is an ordinary result: pairsOf then leaves the new field without a source.
    return nullptr;
}

FieldPairs pairsOf(const FileLayout& from, const FileLayout& to) {
    FieldPairs pairs;
    for (const FieldDef& field : to.fields) {
        const FieldDef* source = fieldNamed(from, bareName(field));
        if (source != nullptr && source->type == field.type && source->size == field.size) {
            pairs.push_back({source, &field});
        }
    }
    return pairs;
}

void copyRecord(const char* from, char* to, const FieldPairs& pairs) {
    for (const FieldPair& pair : pairs) {
        const int elements = std::min(pair.from->dim, pair.to->dim);
        for (int i = 1; i <= elements; ++i) {
            if (pair.to->type == store::FieldType::Date) {
                dictionary::setDate(to, *pair.to, dictionary::getDate(from, *pair.from, i), i);
            } else {
                std::memcpy(to + pair.to->offsetOf(i), from + pair.from->offsetOf(i),
                            pair.to->size);
            }
        }
    }
}

} // namespace korvelan::settings::old

namespace korvelan::settings {

using dictionary::FileId;

std::span<const ChainLink> chain() {
    static const std::array<ChainLink, 7> links{{
        {"206001", "", std::nullopt, "", nullptr, nullptr, "301001"},
        {"301001", "TahakkukAktar", FileId::Tahakkuk, "Tahakkuk", &old::tahakkuk(),
         &dictionary::layout(FileId::Tahakkuk), "301002"},
        {"301002", "ONTahakAktar", FileId::OTahakkuk, "ONTahak", &old::onTahak(),
         &dictionary::layout(FileId::OTahakkuk), "301003"},
        {"301003", "SatKvlAktar", FileId::SatKvl, "SatKvl", &old::satKvl(),
         &dictionary::layout(FileId::SatKvl), "301004"},
        {"301004", "KorvelanAktar1", FileId::Korvelan, "Korvelan", &old::korvelan1475(),
         &old::korvelan1479(), "301005"},
        {"301005", "KorvelanAktar2", FileId::Korvelan, "Korvelan", &old::korvelan1479(),
         &old::korvelan1481(), "301006"},
        {"301006", "KorvelanAktar3", FileId::Korvelan, "Korvelan", &old::korvelan1481(),
         &dictionary::layout(FileId::Korvelan), "301007"},
    }};
    return links;
}

const ChainLink* linkFrom(std::string_view version) {
    for (const ChainLink& link : chain()) {
        if (link.from == version) {
            return &link;
        }
    }
    return nullptr;
}

} // namespace korvelan::settings
