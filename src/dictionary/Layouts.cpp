// The file table: each file's fields in record order, its keys in declaration order, and
// the look-ups by label, prefix and field name. The field lists are checked at compile
// time to follow one another without gaps and to fill the record length exactly.
#include "dictionary/Layouts.h"

#include <array>
#include <vector>

namespace korvelan::dictionary {
namespace {

using store::FieldDef;
using store::FileLayout;
using store::KeyDef;

// True when the fields start at 0, each begins where the one before ends, and the last ends
// at the record length.
template <std::size_t N>
constexpr bool followOneAnother(const std::array<FieldDef, N>& fields, std::uint32_t length) {
    // Holds the offset at which the next field must start. With a first field of 20 bytes at
    // offset 0 it becomes 20, and a second field declared at 19 or 21 fails the check.
    std::uint32_t at = 0;
    for (const FieldDef& f : fields) {
        // A field of size 0 or dimension 0 would take no room and pass the offset test unnoticed,
        // so both are refused separately.
        if (f.offset != at || f.size == 0 || f.dim == 0)
            return false;
        at += f.bytes();
    }
    // The last field has no successor whose offset could reveal a mistake; only the record length
    // shows that a field is missing or too many at the end.
    return at == length;
}

// The order of the list is the order in the record, so exchanging two different entries stops the
// build. The arrays are constexpr because the assertions read them at compile time. When a field
// is added, the length in the assertion and the same number in buildLayouts have to change
// together.
constexpr std::array korvelanFields{
    kvl::KORVELANKODU,
    kvl::KORVELANGRUBU,
    kvl::KORVELANADI,
    kvl::KORVELANBILGILERI,
    kvl::ACIKLAMA,
    kvl::ALIMTARIH,
    kvl::DONEMYILI,
    kvl::DONEMAY,
    kvl::MIKTAR,
    kvl::BIRIM,
    kvl::BIRIMTUTAR,
    kvl::DOVIZBIRIMTUTAR,
    kvl::TUTAR,
    kvl::DOVIZTUTAR,
    kvl::HESAPSEKLI,
    kvl::AMORTISMANAYIRMASEKLI,
    kvl::AMORTISMANAYIRMAORANI,
    kvl::YAMORTISMANAYIRMAORANI,
    kvl::AMORTIMANORANELLEGIR,
    kvl::AMORTISMANERITMEYILI,
    kvl::YAMORTISMANERITMEYILI,
    kvl::MUHASEBEHESAPKODU,
    kvl::KALANMIKTAR,
    kvl::KISTHESAPSEKLI,
    kvl::BIRIKMISDEGERLEMEFONU,
    kvl::SERMAYEAKTARILANFON,
    kvl::SERMAYEAKTARIMTARIHI,
    kvl::DEGERLEME,
    kvl::HESAPLAMA,
    kvl::OZELKOD,
    kvl::AMORTISMANAYIRMA,
    kvl::ENFLASYONAESASBIRIMTUTAR,
    kvl::BINAYENIHESAP,
    kvl::SIFIRLAMAYILI,
    kvl::SIFIRLAMAAYI,
    kvl::OZELSAHA1,
    kvl::OZELSAHA2,
    kvl::OZELSAHA3,
    kvl::OZELSAHATARIH,
};
static_assert(followOneAnother(korvelanFields, 1635));

constexpr std::array tahakkukFields{
    tah::KORVELANKODU,
    tah::MIKTAR,
    tah::YDOSABITKIYMETDEGERI,
    tah::YDOAMORTISMANDEGERI,
    tah::YDSSABITKIYMETDEGERI,
    tah::YDSAMORTISMANDEGERI,
    tah::AMORTISMANFARKI,
    tah::ESKINETDEGER,
    tah::YENINETDEGER,
    tah::DEGERLEMEFONU,
    tah::SABITKIYMETNETARTISI,
    tah::BUYILAYRILANAMORTISMAN,
    tah::DOVIZBUYILAYRILANAMORTISMAN,
    tah::BUYILBIRIKMISAMORTISMAN,
    tah::DOVIZBUYILBIRIKMISAMORTISMAN,
    tah::KALANNETDEGER,
    tah::KALANDOVIZDEGER,
    tah::KISTSONYILGIDEREATILAN,
    tah::DUZKISTSONYILGIDEREATILAN,
    tah::BINADUZDEGERLENMEMISBIRAMORT,
    tah::DUZELTMEYEESASTUTAR,
    tah::DUZELTILMISBIRIKMISAMORTISMAN,
    tah::HESAPLANANAY,
    tah::BUYILGIDEREATILMAYANAMORTISMAN,
};
static_assert(followOneAnother(tahakkukFields, 10997));

// Names the same fields in the same order as tahakkukFields, except for the four between
// KISTSONYILGIDEREATILAN and HESAPLANANAY, and the record is 32 bytes shorter. Each FieldDef
// carries the offset for its own file, so use the otah definitions on an OTahakkuk buffer and the
// tah ones on a Tahakkuk buffer, and copy between the two field by field.
constexpr std::array oTahakkukFields{
    otah::KORVELANKODU,
    otah::MIKTAR,
    otah::YDOSABITKIYMETDEGERI,
    otah::YDOAMORTISMANDEGERI,
    otah::YDSSABITKIYMETDEGERI,
    otah::YDSAMORTISMANDEGERI,
    otah::AMORTISMANFARKI,
    otah::ESKINETDEGER,
    otah::YENINETDEGER,
    otah::DEGERLEMEFONU,
    otah::SABITKIYMETNETARTISI,
    otah::BUYILAYRILANAMORTISMAN,
    otah::DOVIZBUYILAYRILANAMORTISMAN,
    otah::BUYILBIRIKMISAMORTISMAN,
    otah::DOVIZBUYILBIRIKMISAMORTISMAN,
    otah::KALANNETDEGER,
    otah::KALANDOVIZDEGER,
    otah::KISTSONYILGIDEREATILAN,
    otah::HESAPLANANAY,
    otah::BUYILGIDEREATILMAYANAMORTISMAN,
};
static_assert(followOneAnother(oTahakkukFields, 10965));

constexpr std::array satKvlFields{
    sde::KORVELANKODU,
    sde::SATISTARIH,
    sde::SATISYIL,
    sde::SATISMIKTAR,
    sde::BIRIMTUTAR,
    sde::TUTAR,
    sde::SONNETDEGER,
    sde::SONBRUTDEGER,
    sde::ILKALIMBEDELI,
    sde::BIRIKMISAMORTISMANFARKI,
    sde::BIRIKMISDEGERLEMEFONU,
    sde::TOPLAM,
    sde::FATURANO,
    sde::SATILANFIRMAADI,
    sde::CIKISSEBEBI,
    sde::GIDEREATILMAYANAMORTISMAN,
};
static_assert(followOneAnother(satKvlFields, 164));

constexpr std::array degerlemeFields{
    deg::DEGERLEMEYILI,
    deg::DEGERLEMEORANI,
    deg::KATSAYIORANI,
    deg::TEFEORANI,
    deg::HESAPSEKLI,
    deg::HESAPLANANYIL,
    deg::HESAPLANANAY,
    deg::ONCEKIDONEMHESAPLANANYIL,
    deg::ONCEKIDONEMHESAPLANANAY,
    deg::KALANSIFIRENFDEVAM,
};
static_assert(followOneAnother(degerlemeFields, 218));

constexpr std::array yasalFields{
    yas::VERSION, yas::SIRKETUNVANI, yas::DONEMBASIAY, yas::DONEMSONUAY, yas::CALISILANYIL,
};
static_assert(followOneAnother(yasalFields, 68));

constexpr std::array grubFields{grb::GRUBKODU, grb::AMACKODU, grb::GRUBADI};
static_assert(followOneAnother(grubFields, 25));

constexpr std::array amacFields{ama::AMACKODU, ama::AMACADI};
static_assert(followOneAnother(amacFields, 22));

// The three files have the same shape but need their own FieldDef, because a field's name includes
// the prefix of its file and findField compares that full name.
constexpr std::array ozelSaha1Fields{oz1::SAHA};
constexpr std::array ozelSaha2Fields{oz2::SAHA};
constexpr std::array ozelSaha3Fields{oz3::SAHA};
static_assert(followOneAnother(ozelSaha1Fields, 50));
static_assert(followOneAnother(ozelSaha2Fields, 50));
static_assert(followOneAnother(ozelSaha3Fields, 50));

constexpr std::array raporFields{
    rap::RAPKOD,    rap::RAPNO,   rap::AD,      rap::UZUNLUK,
    rap::RAPORTEXT, rap::FILTRE1, rap::FILTRE2, rap::FILTRE3,
};
static_assert(followOneAnother(raporFields, 1064));

constexpr std::array dRaporFields{
    drp::RAPKOD, drp::RAPNO, drp::SIRANO, drp::FIELDKOD, drp::NTLK,   drp::UZUNLUK,   drp::AD,
    drp::FRML,   drp::YAZ,   drp::FORMUL, drp::BAGLANTI, drp::FILTRE, drp::SONYILYAZ, drp::TOPLA,
};
static_assert(followOneAnother(dRaporFields, 1472));

constexpr std::array dataListFields{dls::KOD, dls::AD, dls::CINS, dls::UZUNLUK, dls::NO};
static_assert(followOneAnother(dataListFields, 79));

constexpr std::array kulUsersFields{usr::ID, usr::PASSWORD, usr::NAME, usr::MASTERUSER};
static_assert(followOneAnother(kulUsersFields, 61));

constexpr std::array kulGrupsFields{grp::GRUPNO, grp::GRUPADI};
static_assert(followOneAnother(kulGrupsFields, 38));

constexpr std::array kulGUsersFields{gusr::ID, gusr::GRUPNO, gusr::GRUPADI};
static_assert(followOneAnother(kulGUsersFields, 48));

constexpr std::array kulDGrupsFields{
    dgrp::GRUPNO, dgrp::MENUNO,  dgrp::MENUADI,  dgrp::GOSTER,
    dgrp::IZLE,   dgrp::YENIGIR, dgrp::DEGISTIR, dgrp::SIL,
};
static_assert(followOneAnother(kulDGrupsFields, 71));

// The fields of kulDGrupsFields with ID put in front, which makes the record 10 bytes longer: 71 +
// 10 = 81. kulGUsersFields stands to kulGrupsFields in the same way, 38 + 10 = 48.
constexpr std::array kulDUsersFields{
    dusr::ID,   dusr::GRUPNO,  dusr::MENUNO,   dusr::MENUADI, dusr::GOSTER,
    dusr::IZLE, dusr::YENIGIR, dusr::DEGISTIR, dusr::SIL,
};
static_assert(followOneAnother(kulDUsersFields, 81));

constexpr std::array kulMenuListFields{men::MENUNO, men::MENUADI};
static_assert(followOneAnother(kulMenuListFields, 58));

constexpr std::array pVersionFields{pver::VERSION};
static_assert(followOneAnother(pVersionFields, 6));

constexpr std::array katsayiFields{kat::KATSAYIYILI, kat::DEGERLEMEORANI};
static_assert(followOneAnother(katsayiFields, 12));

// FileLayout is one type for files with different numbers of fields, so the fixed-size arrays are
// copied into vectors here.
template <std::size_t N> std::vector<FieldDef> list(const std::array<FieldDef, N>& fields) {
    return {fields.begin(), fields.end()};
}

// A key in the order of the file's declaration; the order is the key's number in the file.
KeyDef key(std::string_view name, std::vector<FieldDef> parts, bool unique, bool blankLeftOut,
           bool primary) {
    return KeyDef{name, std::move(parts), unique, blankLeftOut, primary};
}

// The last three arguments of key are all bool, so the compiler would accept them in the wrong
// order. These names make the order visible at each call: uniqueness, treatment of blanks,
// primary.
constexpr bool Unique = true, NotUnique = false;
constexpr bool BlankLeftOut = true, BlankKeyed = false;
constexpr bool Primary = true, NotPrimary = false;

// Each entry is placed by its FileId, so the order of the assignments does not matter, but every
// FileId needs one: an id left out would keep an empty layout with no fields, and the look-ups by
// name would not find its file. The values in an entry are the label, the prefix, the file name,
// the record length, the fields and the keys.
std::array<FileLayout, FileCount> buildLayouts() {
    std::array<FileLayout, FileCount> t;
    // The position of a key in the list is the number that AccessObject::fetch takes: 0 is
    // KVL:keykod, 1 is KVL:keygrub and 2 is KVL:KeyTarih. Inserting or moving a key therefore
    // changes what existing numbers mean. The second and third keys end in KORVELANKODU, so
    // records with the same group or the same date follow one another by code.
    t[index(FileId::Korvelan)] = {
        "Korvelan",
        "KVL",
        "Korvelan.Db",
        1635,
        list(korvelanFields),
        {
            key("KVL:keykod", {kvl::KORVELANKODU}, Unique, BlankLeftOut, Primary),
            key("KVL:keygrub", {kvl::KORVELANGRUBU, kvl::KORVELANKODU}, NotUnique, BlankKeyed,
                NotPrimary),
            key("KVL:KeyTarih", {kvl::ALIMTARIH, kvl::KORVELANKODU}, NotUnique, BlankLeftOut,
                NotPrimary),
        }};
    // The unique key on KORVELANKODU alone allows one record for each code, where SatKvl can hold
    // several.
    t[index(FileId::Tahakkuk)] = {
        "Tahakkuk",
        "TAH",
        "Tahakkuk.Db",
        10997,
        list(tahakkukFields),
        {key("Tah:keykod", {tah::KORVELANKODU}, Unique, BlankLeftOut, Primary)}};
    // The file name is not formed from the label, here and in several other entries. findFile
    // compares labels and findFileByPrefix compares prefixes, so "ONTahak" finds nothing.
    t[index(FileId::OTahakkuk)] = {
        "OTahakkuk",
        "OTAH",
        "ONTahak.Db",
        10965,
        list(oTahakkukFields),
        {key("OTah:keykod", {otah::KORVELANKODU}, Unique, BlankLeftOut, Primary)}};
    // The only key is not unique, so several records may share a code and a year, and an insert
    // cannot fail here as a duplicate. Code that needs all of them has to read on with next after
    // the first one.
    t[index(FileId::SatKvl)] = {"SatKvl",
                                "SDE",
                                "SatKvl.Db",
                                164,
                                list(satKvlFields),
                                {key("SDE:keykod", {sde::KORVELANKODU, sde::SATISYIL}, NotUnique,
                                     BlankLeftOut, NotPrimary)}};
    t[index(FileId::Degerleme)] = {
        "Degerleme",
        "DEG",
        "DegOran.Db",
        218,
        list(degerlemeFields),
        {key("DEG:KeyYil", {deg::DEGERLEMEYILI}, Unique, BlankLeftOut, Primary)}};
    // The key list is empty, so there is no key number to fetch by and the record has to be
    // reached by reading the file in sequence. PVersion is declared the same way.
    t[index(FileId::Yasal)] = {"Yasal", "YAS", "Yasal.Db", 68, list(yasalFields), {}};
    // Many groups may carry the same AMACKODU, so the second key is not unique; GRUBKODU
    // identifies the record.
    t[index(FileId::Grub)] = {
        "Grub",
        "GRB",
        "Grub.Db",
        25,
        list(grubFields),
        {
            key("Grb:KeyKod", {grb::GRUBKODU}, Unique, BlankKeyed, Primary),
            key("Grb:KeyAmac", {grb::AMACKODU}, NotUnique, BlankLeftOut, NotPrimary),
        }};
    t[index(FileId::Amac)] = {
        "Amac",           "AMA",
        "KulAmac.Db",     22,
        list(amacFields), {key("Ama:KeyKod", {ama::AMACKODU}, Unique, BlankKeyed, Primary)}};
    t[index(FileId::OzelSaha1)] = {
        "OzelSaha1",           "OZ1",
        "OzelSh1.Db",          50,
        list(ozelSaha1Fields), {key("OZ1:KySaha", {oz1::SAHA}, Unique, BlankLeftOut, Primary)}};
    t[index(FileId::OzelSaha2)] = {
        "OzelSaha2",           "OZ2",
        "OzelSh2.Db",          50,
        list(ozelSaha2Fields), {key("OZ2:KySaha", {oz2::SAHA}, Unique, BlankLeftOut, Primary)}};
    t[index(FileId::OzelSaha3)] = {
        "OzelSaha3",           "OZ3",
        "OzelSh3.Db",          50,
        list(ozelSaha3Fields), {key("OZ3:KySaha", {oz3::SAHA}, Unique, BlankLeftOut, Primary)}};
    // Only the pair is unique: a RAPKOD may occur again with another RAPNO.
    t[index(FileId::Rapor)] = {
        "Rapor",
        "RAP",
        "Rapor.Db",
        1064,
        list(raporFields),
        {key("RAP:RapKodKey", {rap::RAPKOD, rap::RAPNO}, Unique, BlankLeftOut, Primary)}};
    // Starts with the same two parts as the Rapor key and adds SIRANO, so the records belonging to
    // one report lie together in SIRANO order. The key is unique without being marked primary; the
    // two flags are independent.
    t[index(FileId::DRapor)] = {"DRapor",
                                "DRP",
                                "DRapor.Db",
                                1472,
                                list(dRaporFields),
                                {key("DRP:RapNoKey", {drp::RAPKOD, drp::RAPNO, drp::SIRANO}, Unique,
                                     BlankLeftOut, NotPrimary)}};
    t[index(FileId::DataList)] = {
        "DataList",
        "DLS",
        "DataList.Db",
        79,
        list(dataListFields),
        {key("Dls:KeyKod", {dls::KOD, dls::AD}, NotUnique, BlankLeftOut, NotPrimary)}};
    t[index(FileId::KulUsers)] = {
        "KulUsers",           "USR",
        "KLUsers.Db",         61,
        list(kulUsersFields), {key("USR:IdKey", {usr::ID}, Unique, BlankLeftOut, NotPrimary)}};
    t[index(FileId::KulGrups)] = {
        "KulGrups",           "GRP",
        "KLGrups.Db",         38,
        list(kulGrupsFields), {key("Grp:KyGrup", {grp::GRUPNO}, Unique, BlankLeftOut, NotPrimary)}};
    // The first key allows an ID once in each group. It cannot serve a search by group, because a
    // key is searched from its first part, and so GRUPNO has a key of its own, which repeats for
    // each member.
    t[index(FileId::KulGUsers)] = {
        "KulGUsers",
        "GUSR",
        "KLGUsers.Db",
        48,
        list(kulGUsersFields),
        {
            key("Gusr:IdKey", {gusr::ID, gusr::GRUPNO}, Unique, BlankLeftOut, NotPrimary),
            key("Gusr:GrupKey", {gusr::GRUPNO}, NotUnique, BlankLeftOut, NotPrimary),
        }};
    t[index(FileId::KulDGrups)] = {
        "KulDGrups",
        "DGRP",
        "KLDGrups.Db",
        71,
        list(kulDGrupsFields),
        {key("Dgrp:GrpKey", {dgrp::GRUPNO, dgrp::MENUNO}, Unique, BlankLeftOut, NotPrimary)}};
    // GRUPNO is not part of the unique key, so an ID has at most one record for a given MENUNO,
    // whatever the group. The second key gathers the records of one ID and group, of which there
    // may be one for each menu, and so it is not unique.
    t[index(FileId::KulDUsers)] = {
        "KulDUsers",
        "DUSR",
        "KLDUsers.Db",
        81,
        list(kulDUsersFields),
        {
            key("Dusr:IdKey", {dusr::ID, dusr::MENUNO}, Unique, BlankLeftOut, NotPrimary),
            key("Dusr:IdGrpKey", {dusr::ID, dusr::GRUPNO}, NotUnique, BlankLeftOut, NotPrimary),
        }};
    t[index(FileId::KulMenuList)] = {
        "KulMenuList",
        "MEN",
        "MenuList.Db",
        58,
        list(kulMenuListFields),
        {key("Men:KyMenu", {men::MENUNO}, Unique, BlankLeftOut, NotPrimary)}};
    t[index(FileId::PVersion)] = {"PVersion", "PVER", "Version.Db", 6, list(pVersionFields), {}};
    t[index(FileId::Katsayi)] = {
        "Katsayi",
        "KAT",
        "",
        12,
        list(katsayiFields),
        {key("Kat:KeyYil", {kat::KATSAYIYILI}, Unique, BlankLeftOut, Primary)}};
    return t;
}

// Built once on first use and never changed afterwards.
const std::array<FileLayout, FileCount>& table() {
    // The language initialises a local static once even when several threads arrive together. As
    // the table stays in place afterwards, the references, spans and FieldDef pointers given out
    // by the functions below remain valid while the program runs.
    static const std::array<FileLayout, FileCount> layouts = buildLayouts();
    return layouts;
}

// Field names, labels and prefixes are ASCII, so ASCII folding is enough to compare them.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    // Besides being quick, this lets the loop index b by the length of a. It also keeps "TAH" from
    // matching "OTAH".
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Folds a to z only, for example k (107) to K (75), and leaves other characters as they
        // are. Doing it by hand keeps the result the same in every locale, which toupper does not
        // promise for the letter i.
        auto fold = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; };
        if (fold(a[i]) != fold(b[i]))
            return false;
    }
    return true;
}

} // namespace

// The id is not checked, so it must be one of the declared FileId values; a number from outside
// has to be tested before it is cast.
const FileLayout& layout(FileId id) {
    return table()[index(id)];
}

// The position in the span is the numeric value of the FileId.
std::span<const FileLayout> allLayouts() {
    return table();
}

std::optional<FileId> findFile(std::string_view label) {
    const auto& t = table();
    for (std::size_t i = 0; i < t.size(); ++i)
        if (equalsIgnoringCase(t[i].label, label))
            return static_cast<FileId>(i);
    return std::nullopt;
}

// Expects the prefix without its colon, as findField cuts it off. If two files had the same
// prefix, the first in FileId order would win and the fields of the other could not be found by
// name.
std::optional<FileId> findFileByPrefix(std::string_view prefix) {
    const auto& t = table();
    for (std::size_t i = 0; i < t.size(); ++i)
        if (equalsIgnoringCase(t[i].prefix, prefix))
            return static_cast<FileId>(i);
    return std::nullopt;
}

// For "kvl:miktar" the colon is at 3, "kvl" finds the Korvelan file, and the whole text is then
// compared with the names of that file's fields. A name without a colon is refused, since the same
// field name occurs in several files.
std::optional<FieldRef> findField(std::string_view fullName) {
    const std::size_t colon = fullName.find(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    const std::optional<FileId> file = findFileByPrefix(fullName.substr(0, colon));
    if (!file)
        return std::nullopt;
    // The search runs over the table's own copy of the fields, so the returned pointer outlives
    // the call. It is not the address of the constant such as kvl::MIKTAR; compare fields by name
    // or offset, not by pointer.
    for (const FieldDef& f : layout(*file).fields)
        if (equalsIgnoringCase(f.name, fullName))
            return FieldRef{*file, &f};
    return std::nullopt;
}

} // namespace korvelan::dictionary
