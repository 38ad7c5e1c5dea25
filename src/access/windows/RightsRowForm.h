// What the two rights-row forms declare alike: the menu number looked up in the catalogue
// (KulMenuList in select mode when it is not there) with the catalogue's name copied beside
// it, and the five rights as Evet/Hayır choices.
#pragma once

#include "ui/Form.h"

#include <array>
#include <vector>

namespace korvelan::access {

// The letters of a rights row in the order show, view, insert, change, delete.
using RightLetters = std::array<const store::FieldDef*, 5>;

// The look-up of a menu number whose catalogue name goes into name.
ui::FieldLookup menuLookup(const store::FieldDef& name);

// "Menü No" with its look-up, then the name shown beside it.
std::vector<ui::FormField> menuFields(const store::FieldDef& number, const store::FieldDef& name,
                                      const ui::FieldLookup& lookup);
// "Göster", "Izle", "YeniGir", "Değiştir", "Sil", each Evet ('E') or Hayır ('H').
std::vector<ui::FormField> rightFields(const RightLetters& letters);
// A new row grants every right.
void grantAll(char* record, const RightLetters& letters);

} // namespace korvelan::access
