// The relation table. Amac is related to nothing: the group form tests a group's purpose
// code against it itself.
#include "dictionary/Relations.h"

#include <array>

namespace korvelan::dictionary {
namespace {

using enum RelationAction;

// Declares which record files are linked as parent and child, through which fields, and what a
// change or delete of the parent does to the children. The link arrays come first because the
// table's entries hold spans over them, so they must outlive it. Two lookups scan that one
// constant table, forwards by parent and backwards by child.
constexpr std::array grubKorvelan{LinkedFields{&grb::GRUBKODU, &kvl::KORVELANGRUBU}};
constexpr std::array tahakkukKorvelan{LinkedFields{&tah::KORVELANKODU, &kvl::KORVELANKODU}};
constexpr std::array oTahakkukKorvelan{LinkedFields{&otah::KORVELANKODU, &kvl::KORVELANKODU}};
constexpr std::array raporDRapor{LinkedFields{&rap::RAPKOD, &drp::RAPKOD},
                                 LinkedFields{&rap::RAPNO, &drp::RAPNO}};
constexpr std::array usersGUsers{LinkedFields{&usr::ID, &gusr::ID}};
constexpr std::array usersDUsers{LinkedFields{&usr::ID, &dusr::ID}};
constexpr std::array grupsDGrups{LinkedFields{&grp::GRUPNO, &dgrp::GRUPNO}};
constexpr std::array gUsersGrups{LinkedFields{&gusr::GRUPNO, &grp::GRUPNO}};

// The order of entries is visible to callers: KulUsers as parent yields KulGUsers, then KulDUsers.
// Entries form chains, such as KulUsers to KulGUsers to KulGrups to KulDGrups, but no cycle; keep
// it so, since cascaded deletes recurse.
constexpr std::array table{
    Relation{FileId::Grub, FileId::Korvelan, kvl::keygrub, grubKorvelan, Cascade, None},
    Relation{FileId::Tahakkuk, FileId::Korvelan, kvl::keykod, tahakkukKorvelan, Cascade, Cascade},
    Relation{FileId::OTahakkuk, FileId::Korvelan, kvl::keykod, oTahakkukKorvelan, None, None},
    Relation{FileId::Rapor, FileId::DRapor, drp::RapNoKey, raporDRapor, Cascade, Cascade},
    Relation{FileId::KulUsers, FileId::KulGUsers, gusr::IdKey, usersGUsers, None, None},
    Relation{FileId::KulUsers, FileId::KulDUsers, dusr::IdKey, usersDUsers, None, None},
    Relation{FileId::KulGrups, FileId::KulDGrups, dgrp::GrpKey, grupsDGrups, None, None},
    Relation{FileId::KulGUsers, FileId::KulGrups, grp::KyGrup, gUsersGrups, None, None},
};

} // namespace

std::span<const Relation> relations() {
    return table;
}

// The pointers lead into the constant table, so they stay valid and are not to be freed. A file
// that is no parent gives an empty vector.
std::vector<const Relation*> relationsAsParent(FileId parent) {
    std::vector<const Relation*> out;
    for (const Relation& r : table)
        if (r.parent == parent)
            out.push_back(&r);
    return out;
}

std::vector<FileId> parentsListed(FileId child) {
    std::vector<FileId> out;
    for (auto r = table.rbegin(); r != table.rend(); ++r)
        if (r->child == child)
            out.push_back(r->parent);
    return out;
}

} // namespace korvelan::dictionary
