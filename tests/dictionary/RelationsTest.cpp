// The relations between the record files: the declared table, the look-ups by parent and
// the child-side listings, and that each relation's links are the leading components of
// the child key it names.
#include "dictionary/Relations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvelan::dictionary {
namespace {

using enum RelationAction;

// These tests pin the declared relation table and the two views taken from it. The first test
// walks relations() by position, so both the order of the table and its contents are fixed. The
// second goes back from each link to the field definitions and the child key. The last two query
// the table from the parent side with relationsAsParent() and from the child side with
// parentsListed(). A change to the table normally needs matching changes in more than one of them.
TEST(Relations, TheEightRelationsWithKeysLinksAndActions) {
    struct Case {
        FileId parent;
        FileId child;
        const char* childKey;
        // Pairs of parent field and child field. They are compared by position, so their order
        // here must be the order of the links in the table.
        std::vector<std::pair<const char*, const char*>> links;
        RelationAction onChange;
        RelationAction onDelete;
    };
    const std::vector<Case> cases = {
        {FileId::Grub,
         FileId::Korvelan,
         "KVL:keygrub",
         {{"GRB:GRUBKODU", "KVL:KORVELANGRUBU"}},
         Cascade,
         None},
        {FileId::Tahakkuk,
         FileId::Korvelan,
         "KVL:keykod",
         {{"TAH:KORVELANKODU", "KVL:KORVELANKODU"}},
         Cascade,
         Cascade},
        {FileId::OTahakkuk,
         FileId::Korvelan,
         "KVL:keykod",
         {{"OTAH:KORVELANKODU", "KVL:KORVELANKODU"}},
         None,
         None},
        {FileId::Rapor,
         FileId::DRapor,
         "DRP:RapNoKey",
         {{"RAP:RAPKOD", "DRP:RAPKOD"}, {"RAP:RAPNO", "DRP:RAPNO"}},
         Cascade,
         Cascade},
        {FileId::KulUsers, FileId::KulGUsers, "Gusr:IdKey", {{"USR:ID", "GUSR:ID"}}, None, None},
        {FileId::KulUsers, FileId::KulDUsers, "Dusr:IdKey", {{"USR:ID", "DUSR:ID"}}, None, None},
        {FileId::KulGrups,
         FileId::KulDGrups,
         "Dgrp:GrpKey",
         {{"GRP:GRUPNO", "DGRP:GRUPNO"}},
         None,
         None},
        {FileId::KulGUsers,
         FileId::KulGrups,
         "Grp:KyGrup",
         {{"GUSR:GRUPNO", "GRP:GRUPNO"}},
         None,
         None},
    };
    // The loop below subscripts both lists with the same index, so a difference in length has to
    // stop the test here.
    ASSERT_EQ(relations().size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Relation& r = relations()[i];
        const Case& c = cases[i];
        SCOPED_TRACE(std::string(layout(c.parent).label) + " -> " +
                     std::string(layout(c.child).label));
        EXPECT_EQ(r.parent, c.parent);
        EXPECT_EQ(r.child, c.child);
        // childKey is used as an index into the child's keys; the bound is asserted before the
        // next line subscripts with it.
        ASSERT_LT(static_cast<std::size_t>(r.childKey), layout(r.child).keys.size());
        EXPECT_EQ(layout(r.child).keys[static_cast<std::size_t>(r.childKey)].name, c.childKey);
        ASSERT_EQ(r.links.size(), c.links.size());
        for (std::size_t k = 0; k < r.links.size(); ++k) {
            EXPECT_EQ(r.links[k].parent->name, c.links[k].first);
            EXPECT_EQ(r.links[k].child->name, c.links[k].second);
        }
        EXPECT_EQ(r.onChange, c.onChange);
        EXPECT_EQ(r.onDelete, c.onDelete);
    }
}

TEST(Relations, LinksAreFieldsOfTheirFilesAndLeadTheChildKey) {
    for (const Relation& r : relations()) {
        const store::KeyDef& key = layout(r.child).keys[static_cast<std::size_t>(r.childKey)];
        // A relation may link fewer fields than its key has parts, but not more, or key.parts[k]
        // below would run past the end.
        ASSERT_LE(r.links.size(), key.parts.size());
        for (std::size_t k = 0; k < r.links.size(); ++k) {
            SCOPED_TRACE(std::string(r.links[k].child->name));
            EXPECT_EQ(findField(r.links[k].parent->name)->file, r.parent);
            EXPECT_EQ(findField(r.links[k].child->name)->file, r.child);
            // Link k must be key part k. For Rapor to DRapor, RAPKOD has to be part 0 and RAPNO
            // part 1; the same fields the other way round would fail.
            EXPECT_EQ(key.parts[k].name, r.links[k].child->name);
        }
    }
}

TEST(Relations, RelationsOfAParentComeInDeclarationOrder) {
    const auto users = relationsAsParent(FileId::KulUsers);
    ASSERT_EQ(users.size(), 2u);
    EXPECT_EQ(users[0]->child, FileId::KulGUsers);
    EXPECT_EQ(users[1]->child, FileId::KulDUsers);

    const auto grub = relationsAsParent(FileId::Grub);
    ASSERT_EQ(grub.size(), 1u);
    EXPECT_EQ(grub[0]->child, FileId::Korvelan);

    // Korvelan and DRapor occur in the table only as children, and Amac and Katsayi not at all, so
    // the list is empty in both situations.
    for (FileId none : {FileId::Korvelan, FileId::Amac, FileId::DRapor, FileId::Katsayi})
        EXPECT_TRUE(relationsAsParent(none).empty()) << layout(none).label;
}

TEST(Relations, ChildSidesListTheirParents) {
    using Files = std::vector<FileId>;
    // The order of the parents counts. Korvelan lists OTahakkuk, Tahakkuk and Grub, the reverse of
    // the order in which its three relations are declared.
    const std::pair<FileId, Files> cases[] = {
        {FileId::Korvelan, {FileId::OTahakkuk, FileId::Tahakkuk, FileId::Grub}},
        {FileId::DRapor, {FileId::Rapor}},
        {FileId::KulDGrups, {FileId::KulGrups}},
        {FileId::KulDUsers, {FileId::KulUsers}},
        {FileId::KulGrups, {FileId::KulGUsers}},
        {FileId::KulGUsers, {FileId::KulUsers}},
    };
    std::size_t listed = 0;
    for (const auto& [child, parents] : cases) {
        EXPECT_EQ(parentsListed(child), parents) << layout(child).label;
        listed += parents.size();
    }
    // The cases list 3 + 1 + 1 + 1 + 1 + 1 = 8 parents. Equality with the table size shows that no
    // relation is left out of the child-side listings.
    EXPECT_EQ(listed, relations().size());
    EXPECT_TRUE(parentsListed(FileId::Amac).empty());
    EXPECT_TRUE(parentsListed(FileId::Grub).empty());
}

} // namespace
} // namespace korvelan::dictionary
