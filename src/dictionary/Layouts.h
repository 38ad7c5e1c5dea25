// The 22 record files of the program: their ids, labels, disk names, record layouts and
// keys. Every field is a constant of its prefix's namespace (kvl::KORVELANKODU) with its
// byte offset in the record image; the offsets are part of the stored and transfer formats.
#pragma once

#include "platform/store/Layout.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace korvelan::dictionary {

// The record files, in their declaration order.
enum class FileId : std::uint8_t {
    Korvelan,    // one record per asset
    Tahakkuk,    // one accrual record per asset
    OTahakkuk,   // previous-period copy of an accrual record
    SatKvl,      // one record per exit of an asset in a fiscal year
    Degerleme,   // revaluation and inflation coefficients, one record per year
    Yasal,       // company settings; only the first record is used
    Grub,        // asset groups
    Amac,        // usage purposes
    OzelSaha1,   // values of special field 1
    OzelSaha2,   // values of special field 2
    OzelSaha3,   // values of special field 3
    Rapor,       // user-defined report headers
    DRapor,      // columns of the user-defined reports
    DataList,    // field catalogue of the report designer
    KulUsers,    // users
    KulGrups,    // user groups
    KulGUsers,   // memberships of users in groups
    KulDGrups,   // a group's rights per menu number
    KulDUsers,   // a user's rights per menu number
    KulMenuList, // menu catalogue
    PVersion,    // data version of the stored data
    Katsayi,     // declared, never opened; has no disk name
};

inline constexpr std::size_t FileCount = 22;

constexpr std::size_t index(FileId id) {
    return static_cast<std::size_t>(id);
}

// The layout of a file: label, prefix, disk name, length, fields and keys.
const store::FileLayout& layout(FileId id);
// All 22 layouts, indexed by FileId.
std::span<const store::FileLayout> allLayouts();

// A file by its label ("korvelan" finds Korvelan) or by its record prefix ("kvl"), both
// without regard to case.
std::optional<FileId> findFile(std::string_view label);
std::optional<FileId> findFileByPrefix(std::string_view prefix);

// A field by its full name, without regard to case ("kvl:korvelankodu" finds
// KVL:KORVELANKODU), with the file it belongs to. def points into the file's layout; the
// value-list and relation tables point at the constants below, so compare fields by
// offset or name, never by address.
struct FieldRef {
    FileId file;
    const store::FieldDef* def;
};
std::optional<FieldRef> findField(std::string_view fullName);

// The fields of a record. STRING and CSTRING sizes are bytes; arrays give the size of one
// element and their dimension.
namespace kvl {
using store::FieldDef;
using enum store::FieldType;
inline constexpr FieldDef KORVELANKODU{"KVL:KORVELANKODU", String, 0, 15};   // asset code
inline constexpr FieldDef KORVELANGRUBU{"KVL:KORVELANGRUBU", String, 15, 3}; // GRB:GRUBKODU
inline constexpr FieldDef KORVELANADI{"KVL:KORVELANADI", String, 18, 35};    // asset name
inline constexpr FieldDef KORVELANBILGILERI{"KVL:KORVELANBILGILERI", String, 53, 35}; // info
inline constexpr FieldDef ACIKLAMA{"KVL:ACIKLAMA", String, 88, 50};                   // description
inline constexpr FieldDef ALIMTARIH{"KVL:ALIMTARIH", Date, 138, 4};   // purchase date
inline constexpr FieldDef DONEMYILI{"KVL:DONEMYILI", String, 142, 4}; // first fiscal year
inline constexpr FieldDef DONEMAY{"KVL:DONEMAY", Short, 146, 2};      // purchase month in that year
inline constexpr FieldDef MIKTAR{"KVL:MIKTAR", Real, 148, 8};         // quantity bought
inline constexpr FieldDef BIRIM{"KVL:BIRIM", String, 156, 4};         // unit of measure
inline constexpr FieldDef BIRIMTUTAR{"KVL:BIRIMTUTAR", Real, 160, 8}; // unit price
inline constexpr FieldDef DOVIZBIRIMTUTAR{"KVL:DOVIZBIRIMTUTAR", Real, 168, 8}; // in currency
inline constexpr FieldDef TUTAR{"KVL:TUTAR", Real, 176, 8};                     // purchase amount
inline constexpr FieldDef DOVIZTUTAR{"KVL:DOVIZTUTAR", Real, 184, 8};           // in currency
inline constexpr FieldDef HESAPSEKLI{"KVL:HESAPSEKLI", String, 192, 1}; // 'N' normal, 'H' fast
// Asset type: 'D' fixture, 'T' vehicle, 'A' land, 'B' building.
inline constexpr FieldDef AMORTISMANAYIRMASEKLI{"KVL:AMORTISMANAYIRMASEKLI", String, 193, 1};
// Depreciation rate in percent per year index, and the second (new) table of rates.
inline constexpr FieldDef AMORTISMANAYIRMAORANI{"KVL:AMORTISMANAYIRMAORANI", Real, 194, 8, 75};
inline constexpr FieldDef YAMORTISMANAYIRMAORANI{"KVL:YAMORTISMANAYIRMAORANI", Real, 794, 8, 75};
// 1 = the rates are typed by hand (the name is spelt so in the stored formats).
inline constexpr FieldDef AMORTIMANORANELLEGIR{"KVL:AMORTIMANORANELLEGIR", Byte, 1394, 1};
inline constexpr FieldDef AMORTISMANERITMEYILI{"KVL:AMORTISMANERITMEYILI", Real, 1395, 8}; // life
// The second (new) useful life.
inline constexpr FieldDef YAMORTISMANERITMEYILI{"KVL:YAMORTISMANERITMEYILI", Real, 1403, 8};
inline constexpr FieldDef MUHASEBEHESAPKODU{"KVL:MUHASEBEHESAPKODU", String, 1411, 18}; // ledger
inline constexpr FieldDef KALANMIKTAR{"KVL:KALANMIKTAR", Real, 1429, 8}; // left after exits
// Part-year mode: 'Y', 'A', 'O', 'P', 'U'.
inline constexpr FieldDef KISTHESAPSEKLI{"KVL:KISTHESAPSEKLI", String, 1437, 1};
inline constexpr FieldDef BIRIKMISDEGERLEMEFONU{"KVL:BIRIKMISDEGERLEMEFONU", Real, 1438, 8};
// Fund transferred to capital.
inline constexpr FieldDef SERMAYEAKTARILANFON{"KVL:SERMAYEAKTARILANFON", Real, 1446, 8};
// Year of the capital transfer.
inline constexpr FieldDef SERMAYEAKTARIMTARIHI{"KVL:SERMAYEAKTARIMTARIHI", String, 1454, 4};
inline constexpr FieldDef DEGERLEME{"KVL:DEGERLEME", Byte, 1458, 1}; // 1 = no revaluation
inline constexpr FieldDef HESAPLAMA{"KVL:HESAPLAMA", Byte, 1459, 1}; // 1 = not calculated
inline constexpr FieldDef OZELKOD{"KVL:OZELKOD", String, 1460, 5};   // special code
// 1 = no depreciation.
inline constexpr FieldDef AMORTISMANAYIRMA{"KVL:AMORTISMANAYIRMA", Byte, 1465, 1};
// Unit amount that is the base of the inflation adjustment.
inline constexpr FieldDef ENFLASYONAESASBIRIMTUTAR{"KVL:ENFLASYONAESASBIRIMTUTAR", Real, 1466, 8};
inline constexpr FieldDef BINAYENIHESAP{"KVL:BINAYENIHESAP", Byte, 1474, 1};   // 1 = new building
inline constexpr FieldDef SIFIRLAMAYILI{"KVL:SIFIRLAMAYILI", String, 1475, 4}; // zeroing year
inline constexpr FieldDef SIFIRLAMAAYI{"KVL:SIFIRLAMAAYI", Short, 1479, 2};    // zeroing month
inline constexpr FieldDef OZELSAHA1{"KVL:OZELSAHA1", String, 1481, 50};        // an OzelSaha1 value
inline constexpr FieldDef OZELSAHA2{"KVL:OZELSAHA2", String, 1531, 50};        // an OzelSaha2 value
inline constexpr FieldDef OZELSAHA3{"KVL:OZELSAHA3", String, 1581, 50};        // an OzelSaha3 value
inline constexpr FieldDef OZELSAHATARIH{"KVL:OZELSAHATARIH", Date, 1631, 4};   // their date
// Keys, as numbered in the file (declaration order).
inline constexpr int keykod = 0;   // KORVELANKODU; unique, blank left out, primary
inline constexpr int keygrub = 1;  // KORVELANGRUBU, KORVELANKODU
inline constexpr int KeyTarih = 2; // ALIMTARIH, KORVELANKODU; blank left out
} // namespace kvl

// The accrual record: 17 yearly arrays of 75 reals (element i belongs to fiscal year
// KVL:DONEMYILI + i - 1), four scalars, the months calculated and the charge not expensed.
namespace tah {
using store::FieldDef;
using enum store::FieldType;
inline constexpr FieldDef KORVELANKODU{"TAH:KORVELANKODU", String, 0, 15};
inline constexpr FieldDef MIKTAR{"TAH:MIKTAR", Real, 15, 8, 75};
inline constexpr FieldDef YDOSABITKIYMETDEGERI{"TAH:YDOSABITKIYMETDEGERI", Real, 615, 8, 75};
inline constexpr FieldDef YDOAMORTISMANDEGERI{"TAH:YDOAMORTISMANDEGERI", Real, 1215, 8, 75};
inline constexpr FieldDef YDSSABITKIYMETDEGERI{"TAH:YDSSABITKIYMETDEGERI", Real, 1815, 8, 75};
inline constexpr FieldDef YDSAMORTISMANDEGERI{"TAH:YDSAMORTISMANDEGERI", Real, 2415, 8, 75};
inline constexpr FieldDef AMORTISMANFARKI{"TAH:AMORTISMANFARKI", Real, 3015, 8, 75};
inline constexpr FieldDef ESKINETDEGER{"TAH:ESKINETDEGER", Real, 3615, 8, 75};
inline constexpr FieldDef YENINETDEGER{"TAH:YENINETDEGER", Real, 4215, 8, 75};
inline constexpr FieldDef DEGERLEMEFONU{"TAH:DEGERLEMEFONU", Real, 4815, 8, 75};
inline constexpr FieldDef SABITKIYMETNETARTISI{"TAH:SABITKIYMETNETARTISI", Real, 5415, 8, 75};
inline constexpr FieldDef BUYILAYRILANAMORTISMAN{"TAH:BUYILAYRILANAMORTISMAN", Real, 6015, 8, 75};
inline constexpr FieldDef DOVIZBUYILAYRILANAMORTISMAN{"TAH:DOVIZBUYILAYRILANAMORTISMAN", Real, 6615,
                                                      8, 75};
inline constexpr FieldDef BUYILBIRIKMISAMORTISMAN{"TAH:BUYILBIRIKMISAMORTISMAN", Real, 7215, 8, 75};
inline constexpr FieldDef DOVIZBUYILBIRIKMISAMORTISMAN{"TAH:DOVIZBUYILBIRIKMISAMORTISMAN", Real,
                                                       7815, 8, 75};
inline constexpr FieldDef KALANNETDEGER{"TAH:KALANNETDEGER", Real, 8415, 8, 75};
inline constexpr FieldDef KALANDOVIZDEGER{"TAH:KALANDOVIZDEGER", Real, 9015, 8, 75};
inline constexpr FieldDef KISTSONYILGIDEREATILAN{"TAH:KISTSONYILGIDEREATILAN", Real, 9615, 8, 75};
inline constexpr FieldDef DUZKISTSONYILGIDEREATILAN{"TAH:DUZKISTSONYILGIDEREATILAN", Real, 10215,
                                                    8};
inline constexpr FieldDef BINADUZDEGERLENMEMISBIRAMORT{"TAH:BINADUZDEGERLENMEMISBIRAMORT", Real,
                                                       10223, 8};
inline constexpr FieldDef DUZELTMEYEESASTUTAR{"TAH:DUZELTMEYEESASTUTAR", Real, 10231, 8};
inline constexpr FieldDef DUZELTILMISBIRIKMISAMORTISMAN{"TAH:DUZELTILMISBIRIKMISAMORTISMAN", Real,
                                                        10239, 8};
// The month each year was calculated to.
inline constexpr FieldDef HESAPLANANAY{"TAH:HESAPLANANAY", Short, 10247, 2, 75};
inline constexpr FieldDef BUYILGIDEREATILMAYANAMORTISMAN{"TAH:BUYILGIDEREATILMAYANAMORTISMAN", Real,
                                                         10397, 8, 75};
inline constexpr int keykod = 0; // KORVELANKODU; unique, blank left out, primary
} // namespace tah

// The previous-period copy of an accrual record: the same arrays at the same offsets,
// without the four scalars. A copy from Tahakkuk assigns field by field by name.
namespace otah {
using store::FieldDef;
using enum store::FieldType;
inline constexpr FieldDef KORVELANKODU{"OTAH:KORVELANKODU", String, 0, 15};
inline constexpr FieldDef MIKTAR{"OTAH:MIKTAR", Real, 15, 8, 75};
inline constexpr FieldDef YDOSABITKIYMETDEGERI{"OTAH:YDOSABITKIYMETDEGERI", Real, 615, 8, 75};
inline constexpr FieldDef YDOAMORTISMANDEGERI{"OTAH:YDOAMORTISMANDEGERI", Real, 1215, 8, 75};
inline constexpr FieldDef YDSSABITKIYMETDEGERI{"OTAH:YDSSABITKIYMETDEGERI", Real, 1815, 8, 75};
inline constexpr FieldDef YDSAMORTISMANDEGERI{"OTAH:YDSAMORTISMANDEGERI", Real, 2415, 8, 75};
inline constexpr FieldDef AMORTISMANFARKI{"OTAH:AMORTISMANFARKI", Real, 3015, 8, 75};
inline constexpr FieldDef ESKINETDEGER{"OTAH:ESKINETDEGER", Real, 3615, 8, 75};
inline constexpr FieldDef YENINETDEGER{"OTAH:YENINETDEGER", Real, 4215, 8, 75};
inline constexpr FieldDef DEGERLEMEFONU{"OTAH:DEGERLEMEFONU", Real, 4815, 8, 75};
inline constexpr FieldDef SABITKIYMETNETARTISI{"OTAH:SABITKIYMETNETARTISI", Real, 5415, 8, 75};
inline constexpr FieldDef BUYILAYRILANAMORTISMAN{"OTAH:BUYILAYRILANAMORTISMAN", Real, 6015, 8, 75};
inline constexpr FieldDef DOVIZBUYILAYRILANAMORTISMAN{"OTAH:DOVIZBUYILAYRILANAMORTISMAN", Real,
                                                      6615, 8, 75};
inline constexpr FieldDef BUYILBIRIKMISAMORTISMAN{"OTAH:BUYILBIRIKMISAMORTISMAN", Real, 7215, 8,
                                                  75};
inline constexpr FieldDef DOVIZBUYILBIRIKMISAMORTISMAN{"OTAH:DOVIZBUYILBIRIKMISAMORTISMAN", Real,
                                                       7815, 8, 75};
inline constexpr FieldDef KALANNETDEGER{"OTAH:KALANNETDEGER", Real, 8415, 8, 75};
inline constexpr FieldDef KALANDOVIZDEGER{"OTAH:KALANDOVIZDEGER", Real, 9015, 8, 75};
inline constexpr FieldDef KISTSONYILGIDEREATILAN{"OTAH:KISTSONYILGIDEREATILAN", Real, 9615, 8, 75};
inline constexpr FieldDef HESAPLANANAY{"OTAH:HESAPLANANAY", Short, 10215, 2, 75};
inline constexpr FieldDef BUYILGIDEREATILMAYANAMORTISMAN{"OTAH:BUYILGIDEREATILMAYANAMORTISMAN",
                                                         Real, 10365, 8, 75};
inline constexpr int keykod = 0; // KORVELANKODU; unique, blank left out, primary
} // namespace otah

// One exit of an asset in a fiscal year, with the values at the exit.
namespace sde {
using store::FieldDef;
using enum store::FieldType;
inline constexpr FieldDef KORVELANKODU{"SDE:KORVELANKODU", String, 0, 15}; // asset code
inline constexpr FieldDef SATISTARIH{"SDE:SATISTARIH", Date, 15, 4};       // exit date
inline constexpr FieldDef SATISYIL{"SDE:SATISYIL", String, 19, 4};         // its fiscal year
inline constexpr FieldDef SATISMIKTAR{"SDE:SATISMIKTAR", Real, 23, 8};     // quantity leaving
inline constexpr FieldDef BIRIMTUTAR{"SDE:BIRIMTUTAR", Real, 31, 8};       // unit price
inline constexpr FieldDef TUTAR{"SDE:TUTAR", Real, 39, 8};                 // exit amount
inline constexpr FieldDef SONNETDEGER{"SDE:SONNETDEGER", Real, 47, 8};     // net value at exit
inline constexpr FieldDef SONBRUTDEGER{"SDE:SONBRUTDEGER", Real, 55, 8};   // gross value at exit
inline constexpr FieldDef ILKALIMBEDELI{"SDE:ILKALIMBEDELI", Real, 63, 8}; // first purchase cost
inline constexpr FieldDef BIRIKMISAMORTISMANFARKI{"SDE:BIRIKMISAMORTISMANFARKI", Real, 71, 8};
inline constexpr FieldDef BIRIKMISDEGERLEMEFONU{"SDE:BIRIKMISDEGERLEMEFONU", Real, 79, 8};
inline constexpr FieldDef TOPLAM{"SDE:TOPLAM", Real, 87, 8};                       // total
inline constexpr FieldDef FATURANO{"SDE:FATURANO", String, 95, 20};                // invoice number
inline constexpr FieldDef SATILANFIRMAADI{"SDE:SATILANFIRMAADI", String, 115, 40}; // buyer
// Exit reason: 'S' sale, 'I' scrapping, 'K' loss.
inline constexpr FieldDef CIKISSEBEBI{"SDE:CIKISSEBEBI", String, 155, 1};
// Depreciation not expensed.
inline constexpr FieldDef GIDEREATILMAYANAMORTISMAN{"SDE:GIDEREATILMAYANAMORTISMAN", Real, 156, 8};
inline constexpr int keykod = 0; // KORVELANKODU, SATISYIL; blank left out
} // namespace sde

// Revaluation and inflation coefficients of one year.
namespace deg {
using store::FieldDef;
using enum store::FieldType;
inline constexpr FieldDef DEGERLEMEYILI{"DEG:DEGERLEMEYILI", String, 0, 4};   // year
inline constexpr FieldDef DEGERLEMEORANI{"DEG:DEGERLEMEORANI", Real, 4, 8};   // rate in percent
inline constexpr FieldDef KATSAYIORANI{"DEG:KATSAYIORANI", Real, 12, 8, 12};  // per month
inline constexpr FieldDef TEFEORANI{"DEG:TEFEORANI", Real, 108, 8, 12};       // price index
inline constexpr FieldDef HESAPSEKLI{"DEG:HESAPSEKLI", String, 204, 1};       // 'D' or 'E'
inline constexpr FieldDef HESAPLANANYIL{"DEG:HESAPLANANYIL", String, 205, 4}; // last calculated
inline constexpr FieldDef HESAPLANANAY{"DEG:HESAPLANANAY", Short, 209, 2};
// The same for the previous period.
inline constexpr FieldDef ONCEKIDONEMHESAPLANANYIL{"DEG:ONCEKIDONEMHESAPLANANYIL", String, 211, 4};
inline constexpr FieldDef ONCEKIDONEMHESAPLANANAY{"DEG:ONCEKIDONEMHESAPLANANAY", Short, 215, 2};
inline constexpr FieldDef KALANSIFIRENFDEVAM{"DEG:KALANSIFIRENFDEVAM", Byte, 217, 1}; // flag
inline constexpr int KeyYil = 0; // DEGERLEMEYILI; unique, blank left out, primary
} // namespace deg

// Company settings; no key, the first record in file order is the company record.
namespace yas {
using store::FieldDef;
using enum store::FieldType;
inline constexpr FieldDef VERSION{"YAS:VERSION", String, 0, 20};            // never filled
inline constexpr FieldDef SIRKETUNVANI{"YAS:SIRKETUNVANI", String, 20, 40}; // company title
inline constexpr FieldDef DONEMBASIAY{"YAS:DONEMBASIAY", String, 60, 2};    // "1".."12"
inline constexpr FieldDef DONEMSONUAY{"YAS:DONEMSONUAY", String, 62, 2};    // last fiscal month
inline constexpr FieldDef CALISILANYIL{"YAS:CALISILANYIL", String, 64, 4};  // working year
} // namespace yas

namespace grb {
using store::FieldDef;
using enum store::FieldType;
inline constexpr FieldDef GRUBKODU{"GRB:GRUBKODU", String, 0, 3}; // group code
inline constexpr FieldDef AMACKODU{"GRB:AMACKODU", String, 3, 2}; // usage purpose
inline constexpr FieldDef GRUBADI{"GRB:GRUBADI", String, 5, 20};  // group name
inline constexpr int KeyKod = 0;  // GRUBKODU; unique, blank values keyed, primary
inline constexpr int KeyAmac = 1; // AMACKODU; blank left out
} // namespace grb

namespace ama {
using store::FieldDef;
using enum store::FieldType;
inline constexpr FieldDef AMACKODU{"AMA:AMACKODU", String, 0, 2}; // purpose code
inline constexpr FieldDef AMACADI{"AMA:AMACADI", String, 2, 20};  // purpose name
inline constexpr int KeyKod = 0; // AMACKODU; unique, blank values keyed, primary
} // namespace ama

namespace oz1 {
inline constexpr store::FieldDef SAHA{"OZ1:SAHA", store::FieldType::String, 0, 50};
inline constexpr int KySaha = 0; // SAHA; unique, blank left out, primary
} // namespace oz1

namespace oz2 {
inline constexpr store::FieldDef SAHA{"OZ2:SAHA", store::FieldType::String, 0, 50};
inline constexpr int KySaha = 0;
} // namespace oz2

namespace oz3 {
inline constexpr store::FieldDef SAHA{"OZ3:SAHA", store::FieldType::String, 0, 50};
inline constexpr int KySaha = 0;
} // namespace oz3

// A user-defined report header.
namespace rap {
using store::FieldDef;
using enum store::FieldType;
inline constexpr FieldDef RAPKOD{"RAP:RAPKOD", String, 0, 5};          // family ("1", "10")
inline constexpr FieldDef RAPNO{"RAP:RAPNO", Short, 5, 2};             // report number
inline constexpr FieldDef AD{"RAP:AD", String, 7, 35};                 // report name
inline constexpr FieldDef UZUNLUK{"RAP:UZUNLUK", Short, 42, 2};        // line width
inline constexpr FieldDef RAPORTEXT{"RAP:RAPORTEXT", String, 44, 255}; // report heading
inline constexpr FieldDef FILTRE1{"RAP:FILTRE1", CString, 299, 255};   // record filters
inline constexpr FieldDef FILTRE2{"RAP:FILTRE2", CString, 554, 255};
inline constexpr FieldDef FILTRE3{"RAP:FILTRE3", CString, 809, 255};
inline constexpr int RapKodKey = 0; // RAPKOD, RAPNO; unique, blank left out, primary
} // namespace rap

// A column of a user-defined report.
namespace drp {
using store::FieldDef;
using enum store::FieldType;
inline constexpr FieldDef RAPKOD{"DRP:RAPKOD", String, 0, 5};        // family
inline constexpr FieldDef RAPNO{"DRP:RAPNO", String, 5, 5};          // report number as text
inline constexpr FieldDef SIRANO{"DRP:SIRANO", Short, 10, 2};        // column order
inline constexpr FieldDef FIELDKOD{"DRP:FIELDKOD", String, 12, 500}; // column expression
inline constexpr FieldDef NTLK{"DRP:NTLK", String, 512, 1};          // 'S', 'D', 'T' or 'F'
inline constexpr FieldDef UZUNLUK{"DRP:UZUNLUK", Short, 513, 2};     // column width
inline constexpr FieldDef AD{"DRP:AD", String, 515, 50, 3};          // three heading lines
inline constexpr FieldDef FRML{"DRP:FRML", CString, 665, 20};        // display picture
inline constexpr FieldDef YAZ{"DRP:YAZ", String, 685, 1};            // print flag
inline constexpr FieldDef FORMUL{"DRP:FORMUL", CString, 686, 255};   // formula
inline constexpr FieldDef BAGLANTI{"DRP:BAGLANTI", String, 941, 255};
inline constexpr FieldDef FILTRE{"DRP:FILTRE", String, 1196, 255};      // column filter
inline constexpr FieldDef SONYILYAZ{"DRP:SONYILYAZ", String, 1451, 20}; // 'E' or 'H'
inline constexpr FieldDef TOPLA{"DRP:TOPLA", String, 1471, 1};          // 'E' or 'H'
inline constexpr int RapNoKey = 0; // RAPKOD, RAPNO, SIRANO; unique, blank left out
} // namespace drp

// The field catalogue of the report designer.
namespace dls {
using store::FieldDef;
using enum store::FieldType;
inline constexpr FieldDef KOD{"DLS:KOD", String, 0, 5};         // report family
inline constexpr FieldDef AD{"DLS:AD", String, 5, 50};          // label, "[Yil]" for an array
inline constexpr FieldDef CINS{"DLS:CINS", String, 55, 20};     // type name
inline constexpr FieldDef UZUNLUK{"DLS:UZUNLUK", Short, 75, 2}; // bytes (of one element)
inline constexpr FieldDef NO{"DLS:NO", Short, 77, 2};           // running number in key order
inline constexpr int KeyKod = 0;                                // KOD, AD; blank left out
} // namespace dls

namespace usr {
using store::FieldDef;
using enum store::FieldType;
inline constexpr FieldDef ID{"USR:ID", String, 0, 10};               // user id
inline constexpr FieldDef PASSWORD{"USR:PASSWORD", String, 10, 20};  // stored password form
inline constexpr FieldDef NAME{"USR:NAME", String, 30, 30};          // user name
inline constexpr FieldDef MASTERUSER{"USR:MASTERUSER", Byte, 60, 1}; // 1 = master user
inline constexpr int IdKey = 0;                                      // ID; unique, blank left out
} // namespace usr

namespace grp {
using store::FieldDef;
using enum store::FieldType;
inline constexpr FieldDef GRUPNO{"GRP:GRUPNO", Real, 0, 8};      // group number
inline constexpr FieldDef GRUPADI{"GRP:GRUPADI", String, 8, 30}; // group name
inline constexpr int KyGrup = 0;                                 // GRUPNO; unique, blank left out
} // namespace grp

namespace gusr {
using store::FieldDef;
using enum store::FieldType;
inline constexpr FieldDef ID{"GUSR:ID", String, 0, 10};            // user id
inline constexpr FieldDef GRUPNO{"GUSR:GRUPNO", Real, 10, 8};      // group number
inline constexpr FieldDef GRUPADI{"GUSR:GRUPADI", String, 18, 30}; // copy of the group name
inline constexpr int IdKey = 0;   // ID, GRUPNO; unique, blank left out
inline constexpr int GrupKey = 1; // GRUPNO; blank left out
} // namespace gusr

// A group's rights per menu number: 'E' grants a right, any other letter denies it.
namespace dgrp {
using store::FieldDef;
using enum store::FieldType;
inline constexpr FieldDef GRUPNO{"DGRP:GRUPNO", Real, 0, 8};
inline constexpr FieldDef MENUNO{"DGRP:MENUNO", Real, 8, 8};
inline constexpr FieldDef MENUADI{"DGRP:MENUADI", String, 16, 50};  // copy of the menu name
inline constexpr FieldDef GOSTER{"DGRP:GOSTER", String, 66, 1};     // show
inline constexpr FieldDef IZLE{"DGRP:IZLE", String, 67, 1};         // view only
inline constexpr FieldDef YENIGIR{"DGRP:YENIGIR", String, 68, 1};   // insert
inline constexpr FieldDef DEGISTIR{"DGRP:DEGISTIR", String, 69, 1}; // change
inline constexpr FieldDef SIL{"DGRP:SIL", String, 70, 1};           // delete
inline constexpr int GrpKey = 0; // GRUPNO, MENUNO; unique, blank left out
} // namespace dgrp

// A user's rights per menu number, as in KulDGrups.
namespace dusr {
using store::FieldDef;
using enum store::FieldType;
inline constexpr FieldDef ID{"DUSR:ID", String, 0, 10};
inline constexpr FieldDef GRUPNO{"DUSR:GRUPNO", Real, 10, 8}; // source group; 0 = own row
inline constexpr FieldDef MENUNO{"DUSR:MENUNO", Real, 18, 8};
inline constexpr FieldDef MENUADI{"DUSR:MENUADI", String, 26, 50};
inline constexpr FieldDef GOSTER{"DUSR:GOSTER", String, 76, 1};
inline constexpr FieldDef IZLE{"DUSR:IZLE", String, 77, 1};
inline constexpr FieldDef YENIGIR{"DUSR:YENIGIR", String, 78, 1};
inline constexpr FieldDef DEGISTIR{"DUSR:DEGISTIR", String, 79, 1};
inline constexpr FieldDef SIL{"DUSR:SIL", String, 80, 1};
inline constexpr int IdKey = 0;    // ID, MENUNO; unique, blank left out
inline constexpr int IdGrpKey = 1; // ID, GRUPNO; blank left out
} // namespace dusr

namespace men {
using store::FieldDef;
using enum store::FieldType;
inline constexpr FieldDef MENUNO{"MEN:MENUNO", Real, 0, 8};      // menu number
inline constexpr FieldDef MENUADI{"MEN:MENUADI", String, 8, 50}; // menu name
inline constexpr int KyMenu = 0;                                 // MENUNO; unique, blank left out
} // namespace men

// The data version of the stored data; no key, the first record is the version record.
namespace pver {
inline constexpr store::FieldDef VERSION{"PVER:VERSION", store::FieldType::String, 0, 6};
} // namespace pver

namespace kat {
using store::FieldDef;
using enum store::FieldType;
inline constexpr FieldDef KATSAYIYILI{"KAT:KATSAYIYILI", String, 0, 4};
inline constexpr FieldDef DEGERLEMEORANI{"KAT:DEGERLEMEORANI", Real, 4, 8};
inline constexpr int KeyYil = 0; // KATSAYIYILI; unique, blank left out, primary
} // namespace kat

} // namespace korvelan::dictionary
