// The 22 record layouts against the stored format: labels, prefixes, disk names, lengths,
// field counts, gap-free field order, the offsets the transfer file relies on, the keys,
// and the look-ups of files and fields by name.
#include "dictionary/Layouts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvelan::dictionary {
namespace {

using store::FieldType;

// Compares the layout tables with expected values kept here as separate tables: kFiles for whole
// files, kOffsets for chosen fields and keyCases() for the keys. The tests first check the layouts
// against these tables and against their own arithmetic, then check that the look-ups lead back to
// the very same objects. Several comparisons are by address, so layout(), allLayouts() and
// findField() have to refer to one shared set of definitions. A change to a layout needs the
// matching change here, and kFiles has to keep the order of allLayouts().
struct FileCase {
    FileId id;
    const char* label;
    const char* prefix;
    const char* diskName;
    std::uint32_t length;
    std::size_t fields;
};

// Row i is compared with entry i of allLayouts() and with index() of its id, so a new file goes
// into the same position in both.
constexpr FileCase kFiles[] = {
    {FileId::Korvelan, "Korvelan", "KVL", "Korvelan.Db", 1635, 39},
    {FileId::Tahakkuk, "Tahakkuk", "TAH", "Tahakkuk.Db", 10997, 24},
    {FileId::OTahakkuk, "OTahakkuk", "OTAH", "ONTahak.Db", 10965, 20},
    {FileId::SatKvl, "SatKvl", "SDE", "SatKvl.Db", 164, 16},
    {FileId::Degerleme, "Degerleme", "DEG", "DegOran.Db", 218, 10},
    {FileId::Yasal, "Yasal", "YAS", "Yasal.Db", 68, 5},
    {FileId::Grub, "Grub", "GRB", "Grub.Db", 25, 3},
    {FileId::Amac, "Amac", "AMA", "KulAmac.Db", 22, 2},
    {FileId::OzelSaha1, "OzelSaha1", "OZ1", "OzelSh1.Db", 50, 1},
    {FileId::OzelSaha2, "OzelSaha2", "OZ2", "OzelSh2.Db", 50, 1},
    {FileId::OzelSaha3, "OzelSaha3", "OZ3", "OzelSh3.Db", 50, 1},
    {FileId::Rapor, "Rapor", "RAP", "Rapor.Db", 1064, 8},
    {FileId::DRapor, "DRapor", "DRP", "DRapor.Db", 1472, 14},
    {FileId::DataList, "DataList", "DLS", "DataList.Db", 79, 5},
    {FileId::KulUsers, "KulUsers", "USR", "KLUsers.Db", 61, 4},
    {FileId::KulGrups, "KulGrups", "GRP", "KLGrups.Db", 38, 2},
    {FileId::KulGUsers, "KulGUsers", "GUSR", "KLGUsers.Db", 48, 3},
    {FileId::KulDGrups, "KulDGrups", "DGRP", "KLDGrups.Db", 71, 8},
    {FileId::KulDUsers, "KulDUsers", "DUSR", "KLDUsers.Db", 81, 9},
    {FileId::KulMenuList, "KulMenuList", "MEN", "MenuList.Db", 58, 2},
    {FileId::PVersion, "PVersion", "PVER", "Version.Db", 6, 1},
    {FileId::Katsayi, "Katsayi", "KAT", "", 12, 2},
};

TEST(Layouts, EveryFileHasItsLabelPrefixDiskNameLengthAndFieldCount) {
    ASSERT_EQ(allLayouts().size(), FileCount);
    // Both sizes are asserted before the loop because it uses one index for both tables.
    ASSERT_EQ(std::size(kFiles), FileCount);
    for (std::size_t i = 0; i < FileCount; ++i) {
        const FileCase& c = kFiles[i];
        SCOPED_TRACE(c.label);
        EXPECT_EQ(index(c.id), i) << "declaration order";
        const store::FileLayout& l = layout(c.id);
        // Compares addresses: layout() must hand out the entry of allLayouts() itself and not a
        // copy.
        EXPECT_EQ(&l, &allLayouts()[i]);
        EXPECT_EQ(l.label, c.label);
        EXPECT_EQ(l.prefix, c.prefix);
        EXPECT_EQ(l.diskName, c.diskName);
        // The length is that of the whole record, arrays included. Tahakkuk, for example, has 15
        // bytes, then 17 arrays of 600, 32 bytes of single fields, 150 for the months and a last
        // array of 600, which makes 10997.
        EXPECT_EQ(l.length, c.length);
        EXPECT_EQ(l.fields.size(), c.fields);
    }
}

TEST(Layouts, FieldsFollowOneAnotherWithoutGapsAndFillTheRecord) {
    for (const store::FileLayout& l : allLayouts()) {
        SCOPED_TRACE(std::string(l.label));
        // Running end of the fields seen so far, and so the offset the next field must have. A gap
        // makes the next offset larger than this sum, an overlap makes it smaller.
        std::uint32_t at = 0;
        for (const store::FieldDef& f : l.fields) {
            EXPECT_EQ(f.offset, at) << f.name;
            // The name has to carry the prefix of its own file in the same case, with the colon;
            // one character more than the prefix is compared for that.
            EXPECT_EQ(f.name.substr(0, l.prefix.size() + 1), std::string(l.prefix) + ":");
            at += f.bytes();
        }
        EXPECT_EQ(at, l.length);
    }
}

TEST(Layouts, TypeSizesAreThoseOfTheStoredForm) {
    for (const store::FileLayout& l : allLayouts()) {
        for (const store::FieldDef& f : l.fields) {
            SCOPED_TRACE(std::string(f.name));
            switch (f.type) {
            case FieldType::Real:
                // size is that of a single element, so an array of 75 Reals also has 8 here; the
                // whole extent comes from bytes().
                EXPECT_EQ(f.size, 8u);
                break;
            case FieldType::Short:
                EXPECT_EQ(f.size, 2u);
                break;
            case FieldType::Byte:
                EXPECT_EQ(f.size, 1u);
                break;
            case FieldType::Date:
                EXPECT_EQ(f.size, 4u);
                break;
            case FieldType::String:
            case FieldType::CString:
                // Texts have no fixed size, so only an empty field is ruled out.
                EXPECT_GE(f.size, 1u);
                break;
            }
        }
    }
}

// The expected numbers are written out and not taken from the field, so a shifted definition
// cannot confirm itself.
struct OffsetCase {
    // A copy of the named constant, such as kvl::TUTAR, so this table checks the constants that
    // callers pass to the getters and setters.
    store::FieldDef field;
    FieldType type;
    std::uint32_t offset;
    std::uint32_t size;
    // Number of elements; 1 for a field that is not an array.
    std::uint16_t dim;
};

// The offsets the transfer file and the stored files depend on.
constexpr OffsetCase kOffsets[] = {
    {kvl::KORVELANKODU, FieldType::String, 0, 15, 1},
    {kvl::ALIMTARIH, FieldType::Date, 138, 4, 1},
    {kvl::AMORTISMANAYIRMAORANI, FieldType::Real, 194, 8, 75},
    {kvl::YAMORTISMANAYIRMAORANI, FieldType::Real, 794, 8, 75},
    {kvl::AMORTIMANORANELLEGIR, FieldType::Byte, 1394, 1, 1},
    {kvl::KALANMIKTAR, FieldType::Real, 1429, 8, 1},
    {kvl::SIFIRLAMAAYI, FieldType::Short, 1479, 2, 1},
    {kvl::OZELSAHATARIH, FieldType::Date, 1631, 4, 1},
    {tah::MIKTAR, FieldType::Real, 15, 8, 75},
    {tah::KISTSONYILGIDEREATILAN, FieldType::Real, 9615, 8, 75},
    {tah::DUZKISTSONYILGIDEREATILAN, FieldType::Real, 10215, 8, 1},
    {tah::DUZELTILMISBIRIKMISAMORTISMAN, FieldType::Real, 10239, 8, 1},
    {tah::HESAPLANANAY, FieldType::Short, 10247, 2, 75},
    {tah::BUYILGIDEREATILMAYANAMORTISMAN, FieldType::Real, 10397, 8, 75},
    {otah::KISTSONYILGIDEREATILAN, FieldType::Real, 9615, 8, 75},
    {otah::HESAPLANANAY, FieldType::Short, 10215, 2, 75},
    {otah::BUYILGIDEREATILMAYANAMORTISMAN, FieldType::Real, 10365, 8, 75},
    {sde::SATISTARIH, FieldType::Date, 15, 4, 1},
    {sde::SATILANFIRMAADI, FieldType::String, 115, 40, 1},
    {sde::CIKISSEBEBI, FieldType::String, 155, 1, 1},
    {sde::GIDEREATILMAYANAMORTISMAN, FieldType::Real, 156, 8, 1},
    {deg::TEFEORANI, FieldType::Real, 108, 8, 12},
    {rap::FILTRE3, FieldType::CString, 809, 255, 1},
    {drp::AD, FieldType::String, 515, 50, 3},
    {drp::FRML, FieldType::CString, 665, 20, 1},
    {drp::TOPLA, FieldType::String, 1471, 1, 1},
};

TEST(Layouts, SampleFieldsSitAtTheirStoredOffsets) {
    for (const OffsetCase& c : kOffsets) {
        SCOPED_TRACE(std::string(c.field.name));
        EXPECT_EQ(c.field.type, c.type);
        EXPECT_EQ(c.field.offset, c.offset);
        EXPECT_EQ(c.field.size, c.size);
        EXPECT_EQ(c.field.dim, c.dim);
    }
    // The 17 accrual arrays lie at 15 + 600 k, the same in both accrual files.
    const auto& tah = layout(FileId::Tahakkuk).fields;
    // These local names match the namespaces tah and otah, but in this block they stand for the
    // field lists.
    const auto& otah = layout(FileId::OTahakkuk).fields;
    // Field 0 is the 15-byte code, so array k is field k + 1. Each array takes 75 * 8 = 600 bytes:
    // k = 0 starts at 15 and k = 16 at 9615.
    for (std::uint32_t k = 0; k < 17; ++k) {
        EXPECT_EQ(tah[k + 1].offset, 15 + 600 * k) << tah[k + 1].name;
        EXPECT_EQ(otah[k + 1].offset, tah[k + 1].offset) << otah[k + 1].name;
        // Drops "OTAH:" with its five characters and "TAH:" with its four, so the rest of the
        // names must agree.
        EXPECT_EQ(otah[k + 1].name.substr(5), tah[k + 1].name.substr(4));
    }
}

struct KeyCase {
    FileId file;
    int number; // the key constant of the file's namespace
    const char* name;
    // The order counts: KVL:keygrub has the group before the code, and swapping them would
    // describe another sort order.
    std::vector<store::FieldDef> parts;
    bool unique;
    bool blankLeftOut;
    bool primary;
};

// Built at the first call and then shared. The rows hold vectors, so the table cannot be a
// constexpr array like the others.
const std::vector<KeyCase>& keyCases() {
    static const std::vector<KeyCase> cases = {
        {FileId::Korvelan, kvl::keykod, "KVL:keykod", {kvl::KORVELANKODU}, true, true, true},
        {FileId::Korvelan,
         kvl::keygrub,
         "KVL:keygrub",
         {kvl::KORVELANGRUBU, kvl::KORVELANKODU},
         false,
         false,
         false},
        {FileId::Korvelan,
         kvl::KeyTarih,
         "KVL:KeyTarih",
         {kvl::ALIMTARIH, kvl::KORVELANKODU},
         false,
         true,
         false},
        {FileId::Tahakkuk, tah::keykod, "Tah:keykod", {tah::KORVELANKODU}, true, true, true},
        {FileId::OTahakkuk, otah::keykod, "OTah:keykod", {otah::KORVELANKODU}, true, true, true},
        {FileId::SatKvl,
         sde::keykod,
         "SDE:keykod",
         {sde::KORVELANKODU, sde::SATISYIL},
         false,
         true,
         false},
        {FileId::Degerleme, deg::KeyYil, "DEG:KeyYil", {deg::DEGERLEMEYILI}, true, true, true},
        {FileId::Grub, grb::KeyKod, "Grb:KeyKod", {grb::GRUBKODU}, true, false, true},
        {FileId::Grub, grb::KeyAmac, "Grb:KeyAmac", {grb::AMACKODU}, false, true, false},
        {FileId::Amac, ama::KeyKod, "Ama:KeyKod", {ama::AMACKODU}, true, false, true},
        {FileId::OzelSaha1, oz1::KySaha, "OZ1:KySaha", {oz1::SAHA}, true, true, true},
        {FileId::OzelSaha2, oz2::KySaha, "OZ2:KySaha", {oz2::SAHA}, true, true, true},
        {FileId::OzelSaha3, oz3::KySaha, "OZ3:KySaha", {oz3::SAHA}, true, true, true},
        {FileId::Rapor,
         rap::RapKodKey,
         "RAP:RapKodKey",
         {rap::RAPKOD, rap::RAPNO},
         true,
         true,
         true},
        {FileId::DRapor,
         drp::RapNoKey,
         "DRP:RapNoKey",
         {drp::RAPKOD, drp::RAPNO, drp::SIRANO},
         true,
         true,
         false},
        {FileId::DataList, dls::KeyKod, "Dls:KeyKod", {dls::KOD, dls::AD}, false, true, false},
        {FileId::KulUsers, usr::IdKey, "USR:IdKey", {usr::ID}, true, true, false},
        {FileId::KulGrups, grp::KyGrup, "Grp:KyGrup", {grp::GRUPNO}, true, true, false},
        {FileId::KulGUsers, gusr::IdKey, "Gusr:IdKey", {gusr::ID, gusr::GRUPNO}, true, true, false},
        {FileId::KulGUsers, gusr::GrupKey, "Gusr:GrupKey", {gusr::GRUPNO}, false, true, false},
        {FileId::KulDGrups,
         dgrp::GrpKey,
         "Dgrp:GrpKey",
         {dgrp::GRUPNO, dgrp::MENUNO},
         true,
         true,
         false},
        {FileId::KulDUsers, dusr::IdKey, "Dusr:IdKey", {dusr::ID, dusr::MENUNO}, true, true, false},
        {FileId::KulDUsers,
         dusr::IdGrpKey,
         "Dusr:IdGrpKey",
         {dusr::ID, dusr::GRUPNO},
         false,
         true,
         false},
        {FileId::KulMenuList, men::KyMenu, "Men:KyMenu", {men::MENUNO}, true, true, false},
        {FileId::Katsayi, kat::KeyYil, "Kat:KeyYil", {kat::KATSAYIYILI}, true, true, true},
    };
    return cases;
}

TEST(Layouts, KeysAreDeclaredInOrderWithTheirComponentsAndFlags) {
    std::size_t declared = 0;
    for (const store::FileLayout& l : allLayouts())
        declared += l.keys.size();
    // The loop below visits only the keys listed in the table, so a key added to a layout without
    // a row here is caught by this count alone.
    EXPECT_EQ(declared, keyCases().size());
    EXPECT_TRUE(layout(FileId::Yasal).keys.empty());
    EXPECT_TRUE(layout(FileId::PVersion).keys.empty());

    for (const KeyCase& c : keyCases()) {
        SCOPED_TRACE(c.name);
        const auto& keys = layout(c.file).keys;
        // Asserted before the access below. A negative number turns into a huge one in the cast
        // and fails here too.
        ASSERT_LT(static_cast<std::size_t>(c.number), keys.size());
        const store::KeyDef& k = keys[static_cast<std::size_t>(c.number)];
        // The spelling is compared exactly, so the mixed case of names such as "Tah:keykod" and
        // "Grb:KeyKod" is part of what is checked.
        EXPECT_EQ(k.name, c.name);
        EXPECT_EQ(k.unique, c.unique);
        EXPECT_EQ(k.blankLeftOut, c.blankLeftOut);
        EXPECT_EQ(k.primary, c.primary);
        // The loop indexes both lists, so their lengths have to agree first.
        ASSERT_EQ(k.parts.size(), c.parts.size());
        for (std::size_t i = 0; i < k.parts.size(); ++i) {
            EXPECT_EQ(k.parts[i].name, c.parts[i].name);
            EXPECT_EQ(k.parts[i].offset, c.parts[i].offset);
        }
    }
}

TEST(Layouts, FilesAreFoundByLabelOrPrefixInAnyCase) {
    EXPECT_EQ(findFile("Korvelan"), FileId::Korvelan);
    EXPECT_EQ(findFile("KULMENULIST"), FileId::KulMenuList);
    EXPECT_EQ(findFile("otahakkuk"), FileId::OTahakkuk);
    EXPECT_EQ(findFile("Katsayi"), FileId::Katsayi);
    // Disk names are not accepted as labels.
    EXPECT_EQ(findFile("Korvelan.Db"), std::nullopt);
    EXPECT_EQ(findFile(""), std::nullopt);
    EXPECT_EQ(findFileByPrefix("gusr"), FileId::KulGUsers);
    EXPECT_EQ(findFileByPrefix("Oz3"), FileId::OzelSaha3);
    // A prefix must match as a whole; the beginning of "GUSR" is not enough.
    EXPECT_EQ(findFileByPrefix("GUS"), std::nullopt);
}

TEST(Layouts, FieldsAreFoundByFullNameInAnyCase) {
    struct Case {
        const char* name;
        FileId file;
        // Points into the layout itself, because the test compares addresses and not contents.
        const store::FieldDef* def;
    };
    // The numbers are positions in the field list, so a field inserted before one of them moves
    // its row.
    const Case found[] = {
        {"kvl:korvelankodu", FileId::Korvelan, &layout(FileId::Korvelan).fields[0]},
        {"KVL:KORVELANKODU", FileId::Korvelan, &layout(FileId::Korvelan).fields[0]},
        {"Kvl:AmortimanOranElleGir", FileId::Korvelan, &layout(FileId::Korvelan).fields[18]},
        {"Tah:HesaplananAy", FileId::Tahakkuk, &layout(FileId::Tahakkuk).fields[22]},
        {"otah:hesaplananay", FileId::OTahakkuk, &layout(FileId::OTahakkuk).fields[18]},
        {"sde:CikisSebebi", FileId::SatKvl, &layout(FileId::SatKvl).fields[14]},
        {"PVER:version", FileId::PVersion, &layout(FileId::PVersion).fields[0]},
        {"kat:DegerlemeOrani", FileId::Katsayi, &layout(FileId::Katsayi).fields[1]},
    };
    for (const Case& c : found) {
        SCOPED_TRACE(c.name);
        const auto ref = findField(c.name);
        // Stops before the result is dereferenced when nothing was found.
        ASSERT_TRUE(ref.has_value());
        EXPECT_EQ(ref->file, c.file);
        EXPECT_EQ(ref->def, c.def);
    }
    // The same name after the prefix leads to different places: the second file lacks the four
    // single fields of 8 bytes before this array, so it starts 32 bytes earlier.
    EXPECT_EQ(findField("Tah:HesaplananAy")->def->offset, 10247u);
    EXPECT_EQ(findField("OTAH:HESAPLANANAY")->def->offset, 10215u);

    // Near misses that must not be found: the layout spells the first name AMORTIMAN, without the
    // S. The others are a prefix alone, a name without a prefix, an unknown prefix, one letter too
    // many, a name that the second accrual file does not have, and an empty text.
    for (const char* missing : {"KVL:AMORTISMANORANELLEGIR", "KVL:", "KORVELANKODU", "XYZ:SAHA",
                                "TAH:DUZKISTSONYILGIDEREATILANX", "OTAH:DUZELTMEYEESASTUTAR", ""}) {
        EXPECT_FALSE(findField(missing).has_value()) << missing;
    }
}

TEST(Layouts, EveryFieldIsFoundUnderItsOwnName) {
    for (const store::FileLayout& l : allLayouts()) {
        for (const store::FieldDef& f : l.fields) {
            const auto ref = findField(f.name);
            ASSERT_TRUE(ref.has_value()) << f.name;
            // Comparing addresses also finds two fields with the same full name: the look-up can
            // return only one of them, so the other fails here.
            EXPECT_EQ(ref->def, &f) << f.name;
            EXPECT_EQ(&layout(ref->file), &l) << f.name;
        }
    }
}

} // namespace
} // namespace korvelan::dictionary
