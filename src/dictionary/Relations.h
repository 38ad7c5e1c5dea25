// The relations between the record files: each declared on its parent with the child, the
// child's key, the linked field pairs and the actions on change and on delete. The child
// side lists its parents so that opening a file with its related files reaches them.
#pragma once

#include "dictionary/Layouts.h"

#include <span>
#include <vector>

namespace korvelan::dictionary {

enum class RelationAction : std::uint8_t {
    None,    // the children stay as they are
    Cascade, // change: children holding the old linked values get the new ones;
             // delete: the children are deleted, recursively through their own relations
};

struct LinkedFields {
    const store::FieldDef* parent;
    const store::FieldDef* child; // may differ in type (RAP:RAPNO, a SHORT, is DRP:RAPNO text)
};

struct Relation {
    FileId parent;
    FileId child;
    int childKey; // number of the child's key (declaration order) that holds the links
    std::span<const LinkedFields> links;
    RelationAction onChange;
    RelationAction onDelete;
};

// All relations, in declaration order.
std::span<const Relation> relations();

// The relations in which the file is parent, in declaration order.
std::vector<const Relation*> relationsAsParent(FileId parent);

// The parents that the file lists on its child side, in the order of its relation list:
// the file's relations as child, last declared first (Korvelan lists OTahakkuk, Tahakkuk
// and Grub).
std::vector<FileId> parentsListed(FileId child);

} // namespace korvelan::dictionary
