// The value-list table and its check. The check compares stored bytes: every listed value
// is a single ASCII letter, the same in Windows-1254 and UTF-8.
#include "dictionary/ValueLists.h"

#include "platform/text/Text.h"

#include <array>

namespace korvelan::dictionary {
namespace {

constexpr std::string_view evetHayir = "'Evet','Hayır'";

constexpr std::array lists{
    ValueList{FileId::Degerleme, &deg::HESAPSEKLI, "DE", "DEG:HesapSekli",
              "'Degerleme','Enflasyon'"},
    ValueList{FileId::SatKvl, &sde::CIKISSEBEBI, "SIK", "SDE:CikisSebebi",
              "'Satış','İmha','Kayıp'"},
    ValueList{FileId::DRapor, &drp::SONYILYAZ, "EH", "DRP:SonYilYaz", evetHayir},
    ValueList{FileId::DRapor, &drp::TOPLA, "EH", "DRP:Topla", evetHayir},
    ValueList{FileId::KulDGrups, &dgrp::IZLE, "EH", "Dgrp:Izle", evetHayir},
    ValueList{FileId::KulDUsers, &dusr::IZLE, "EH", "Dusr:Izle", evetHayir},
};

} // namespace

std::span<const ValueList> valueLists() {
    return lists;
}

bool accepts(const ValueList& list, const char* rec) {
    const std::string_view value =
        text::trimRight(std::string_view(rec + list.field->offset, list.field->size));
    return value.size() == 1 && list.letters.find(value.front()) != std::string_view::npos;
}

const ValueList* firstFailingValueList(FileId file, const char* rec) {
    for (const ValueList& list : lists)
        if (list.file == file && !accepts(list, rec))
            return &list;
    return nullptr;
}

} // namespace korvelan::dictionary
