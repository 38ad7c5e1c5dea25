// The frame's menu table and the user's view of it.
#include "app/Menu.h"

#include "platform/text/Text.h"

namespace korvelan::app {

namespace {

using enum MenuKind;

// The parent is 0, which puts the menu on the menu bar, and a menu starts no procedure of its own.
// Its number still counts: a user denied 1000 loses the menu -1000, while the menu -3916 has
// number 0 and needs no right.
constexpr MenuEntry menu(int id, std::string_view text, double number) {
    return {Menu, id, 0, text, number, false, false, {}, {}};
}
// The number is given apart from the identifier because not every item has a governing right:
// -3010 carries 3010, but -3041 carries 0 and so is shown to everyone. The argument lets two items
// share one procedure, as -1300 and -1400 do with "1" and "10".
constexpr MenuEntry item(int parent, int id, std::string_view text, double number,
                         std::string_view procedure, std::string_view argument = {}) {
    return {Item, id, parent, text, number, false, false, procedure, argument};
}
// The number is 0 because no right is consulted: the hidden flag alone keeps the entry from every
// user, masters included.
constexpr MenuEntry hiddenItem(int parent, int id, std::string_view text,
                               std::string_view procedure) {
    return {Item, id, parent, text, 0, true, false, procedure, {}};
}
// With number 0 the rights callback has no say, so a right granted to an ordinary user cannot
// bring the item back.
constexpr MenuEntry masterItem(int parent, int id, std::string_view text,
                               std::string_view procedure) {
    return {Item, id, parent, text, 0, false, true, procedure, {}};
}
// A separator has its own identifier, so it can be looked up like an item. With number 0 and both
// flags false it never enters the hidden set, even when the items around it do.
constexpr MenuEntry line(int parent, int id) {
    return {Separator, id, parent, {}, 0, false, false, {}, {}};
}

// The texts are the program's own, typing errors and the trailing blank of "Sermaye
// İşlemleri " included.
constexpr MenuEntry Table[] = {
    menu(-1000, "Korvelan İşlemleri", 1000),
    item(-1000, -1100, "Korvelan Tanımları", 1100, "KorvelanListesi"),
    line(-1000, -1101),
    item(-1000, -1200, "Satılan Korvelan Listesi", 1200, "SatilanKorvelanListesi"),
    line(-1000, -1201),
    item(-1000, -1300, "Tanımlanabilir Korvelan Raporları", 1300, "TnmDepRaporlar", "1"),
    item(-1000, -1400, "Tanımlanabilir Korvelan Master Raporları", 1400, "TnmDepRaporlar", "10"),
    item(-1000, -1500, "Korvelan Kontrol Listesi", 1500, "KorvelanFiltreEkrani"),

    menu(-2000, "Hesap İşlemleri", 2000),
    item(-2000, -2010, "Toplu Korvelan Hesaplamaları", 2010, "TopluKorvelanFiltreEkrani"),
    item(-2000, -2020, "Toplu Korvelan Silinmesi", 2020, "TopluSilKorvelanFiltreEkrani"),
    line(-2000, -2021),
    item(-2000, -2045, "Amortisman Değerlerini Önceki Dönem Olarak Kopyala", 2045,
         "TahakkukOTahakkukAktar"),
    item(-2000, -2030, "Toplu Enflasyon Düzeltmesi", 2030, "TopluEnflasyonFiltreEkrani"),
    item(-2000, -2040, "Enflasyon Düzeltmesine Esas Eritme Yılı Hesapla", 2040, "Korvelanxxxx"),
    line(-2000, -2041),
    item(-2000, -2050, "Sermaye İşlemleri ", 2050, "SermayeAktFiltre"),
    item(-2000, -2060, "Değer Artış Fonu Düzenle", 2060, "BrkmsDegFonDuzelt"),

    menu(-3000, "Yasal Tanımlamalar", 3000),
    item(-3000, -3010, "Firma Genel Tanımları", 3010, "Yasal"),
    hiddenItem(-3000, -3011, "xx", "ExcelKvlAlimTarihOku"),
    line(-3000, -3012),
    item(-3000, -3020, "Değerleme Oran Ve Düzeltme Kaysayıları", 3020, "DegerlemeListesi"),
    item(-3000, -3030, "Kullanım Amaç Tanımları", 3030, "AmacListesi"),
    item(-3000, -3040, "Grub Tanımları", 3040, "GrubListesi"),
    item(-3000, -3041, "Özel Saha 1 Tanımları", 0, "OzelSaha1Listesi"),
    item(-3000, -3042, "Özel Saha 2 Tanımları", 0, "OzelSaha2Listesi"),
    item(-3000, -3043, "Özel Saha 3 Tanımları", 0, "OzelSaha3Listesi"),
    line(-3000, -3044),
    item(-3000, -3050, "Korvelan Düzenleme İşlemleri", 3050, "KvlDuzFiltreEkrani"),
    item(-3000, -3060, "Yeni Eritme=Eritme Yılı yap", 3060, "Korvelanyyyy"),
    item(-3000, -3070, "Amortisman Ayırma Oranı Düzenle", 3070, "AmortismanOranDuzelt"),
    line(-3000, -3071),
    item(-3000, -3080, "Ayrıştır", 3080, "Ayristir"),
    item(-3000, -3090, "Birleştir", 3090, "Birlestir"),
    line(-3000, -3091),
    masterItem(-3000, -3900, "Kullanıcı Tanımları", "KulUserList"),
    masterItem(-3000, -3910, "Kullanıcı Grup Tanımları", "KulGrupList"),
    line(-3000, -3911),
    hiddenItem(-3000, -3912, "Gidere Atılmayan Amortisman Aktar", "GidereAtilmayan"),
    item(-3000, -3913, "Tahakkuk Miktar Düzenle", 0, "TahMiktarYaz"),
    item(-3000, -3914, "Taşıt Son Yıl Gidere Atılan Problemi Düsenle", 0, "TasitDuzenle"),

    item(0, -3915, "Yazıcı Ayarları", 0, "YaziciAyarlari"),
    menu(-3916, "&Pencere", 0),
    hiddenItem(-3916, -3917, "T&ile", {}),
    hiddenItem(-3916, -3918, "&Cascade", {}),
    hiddenItem(-3916, -3919, "&Arrange Icons", {}),
    hiddenItem(0, -3920, "Tahhakkuk Oku", "ExcelTahOku"),
    hiddenItem(0, -3921, "xxxx", "xxxx"),
    item(0, ExitItem, "Çı&kış", 0, {}),
};

} // namespace

// The span views the constant table itself, so it and the entries it reaches stay valid for the
// whole run.
std::span<const MenuEntry> mainMenu() {
    return Table;
}

// Scans the table and returns a pointer into it, which the caller must not free. Identifier 0
// stands for the menu bar and belongs to no entry, so looking up the parent of a top-level entry
// gives nullptr.
const MenuEntry* findMenuEntry(int id) {
    for (const MenuEntry& e : Table) {
        if (e.id == id) {
            return &e;
        }
    }
    return nullptr;
}

// Each entry is judged by its own fields, never by its parent's. If mayShow denies only 3000 to an
// ordinary user, the set holds -3000, the hidden entries and the two master-only ones, but not
// -3010, which goes out of sight with its menu. The caller has to apply that nesting.
std::set<int> hiddenMenuEntries(bool master,
                                const std::function<bool(double menuNumber)>& mayShow) {
    std::set<int> hidden;
    for (const MenuEntry& e : Table) {
        // The order of the tests decides when mayShow is called: not for a master, not for a
        // master-only entry, and not for number 0, which means that no right governs the entry.
        // For other users mayShow must hold a callable, since calling an empty std::function
        // throws.
        const bool denied =
            !master && (e.masterOnly || (e.menuNumber != 0 && !mayShow(e.menuNumber)));
        // The hidden flag is tested apart from the denial because it holds for masters too.
        if (e.hidden || denied) {
            hidden.insert(e.id);
        }
    }
    return hidden;
}

std::string menuItemText(std::string_view procedure) {
    const MenuEntry* found = nullptr;
    for (const MenuEntry& e : mainMenu()) {
        if (e.kind == MenuKind::Item && e.procedure == procedure &&
            (found == nullptr || !e.hidden)) {
            found = &e;
            if (!e.hidden) {
                break;
            }
        }
    }
    std::string text;
    if (found != nullptr) {
        for (const char c : found->text) {
            if (c != '&') {
                text += c;
            }
        }
    }
    return std::string(text::trimRight(text));
}

} // namespace korvelan::app
