// The menu-number look-up and the five rights of a rights-row form.
#include "access/windows/RightsRowForm.h"

#include "access/Rights.h"
#include "access/windows/KulMenuList.h"
#include "dictionary/Layouts.h"

namespace korvelan::access {

namespace {

constexpr std::array<std::string_view, 5> Captions{"Göster", "Izle", "YeniGir", "Değiştir", "Sil"};
constexpr std::array<std::string_view, 5> Names{"showOptions", "viewOptions", "insertOptions",
                                                "changeOptions", "deleteOptions"};
constexpr std::array<std::string_view, 5> YesNames{"showYes", "viewYes", "insertYes", "changeYes",
                                                   "deleteYes"};
constexpr std::array<std::string_view, 5> NoNames{"showNo", "viewNo", "insertNo", "changeNo",
                                                  "deleteNo"};

} // namespace

ui::FieldLookup menuLookup(const store::FieldDef& name) {
    namespace men = dictionary::men;
    return {.target = {dictionary::FileId::KulMenuList, men::KyMenu, &men::MENUNO},
            .list = ui::selectFrom<KulMenuList>,
            .copies = {{&men::MENUADI, &name}}};
}

std::vector<ui::FormField> menuFields(const store::FieldDef& number, const store::FieldDef& name,
                                      const ui::FieldLookup& lookup) {
    return {{.name = "menuEntry",
             .label = "Menü No",
             .field = &number,
             .picture = "@n-_7",
             .lookup = &lookup},
            {.name = "menuNameEntry", .field = &name, .picture = "@s50", .readOnly = true}};
}

std::vector<ui::FormField> rightFields(const RightLetters& letters) {
    std::vector<ui::FormField> fields;
    for (std::size_t i = 0; i < letters.size(); ++i) {
        fields.push_back({.kind = ui::ControlKind::Options,
                          .name = Names[i],
                          .label = Captions[i],
                          .field = letters[i],
                          .choices = {{"Evet", YesNames[i], Granted}, {"Hayır", NoNames[i], 'H'}}});
    }
    return fields;
}

void grantAll(char* record, const RightLetters& letters) {
    for (const store::FieldDef* letter : letters) {
        record[letter->offset] = Granted;
    }
}

} // namespace korvelan::access
