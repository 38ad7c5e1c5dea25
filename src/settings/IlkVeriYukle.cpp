// First-run seeding: the rows of the four catalogue files and the filling of each one that
// is still empty, under the file's write lock.
#include "settings/IlkVeriYukle.h"

#include "dictionary/Field.h"
#include "dictionary/Layouts.h"
#include "platform/text/Text.h"
#include "runtime/Thread.h"
#include "runtime/Ui.h"
#include "runtime/WriteFailures.h"

#include <array>
#include <charconv>
#include <initializer_list>
#include <optional>

namespace korvelan::settings {

using dictionary::FileId;
namespace deg = dictionary::deg;
namespace dls = dictionary::dls;
namespace men = dictionary::men;
namespace yas = dictionary::yas;

namespace {

std::string typeName(store::FieldType type) {
    switch (type) {
    case store::FieldType::String:
        return "STRING";
    case store::FieldType::CString:
        return "CSTRING";
    case store::FieldType::Real:
        return "REAL";
    case store::FieldType::Short:
        return "SHORT";
    case store::FieldType::Byte:
        return "BYTE";
    case store::FieldType::Date:
        return "DATE";
    }
    return {};
}

// A row for every field of the file, in layout order; each field once per family, in the
// order the families are given.
void addFieldsOf(std::vector<DataListRow>& rows, FileId file,
                 std::initializer_list<std::string_view> families) {
    for (const store::FieldDef& field : dictionary::layout(file).fields) {
        std::string ad(text::trimRight(field.name));
        if (field.dim > 1) {
            ad += "[Yil]";
        }
        for (std::string_view family : families) {
            rows.push_back(
                {std::string(family), ad, typeName(field.type), static_cast<int>(field.size)});
        }
    }
}

// The names the report runners compute, offered beside the stored fields.
constexpr std::array<std::string_view, 6> ComputedNames{
    "ILKDEGER", "BILANCODEGER", "KATSAYI", "KALANMIKTAR", "ILKALIMBEDELI", "BIRIKMISAMORTISMAN2003",
};

constexpr std::array<MenuRow, 34> MenuRows{{
    {1000, "=Korvelan İşlemleri"},
    {1100, "Korvelan Tanımları"},
    {1101, "Korvelan Tanımları/Tanımlar"},
    {1102, "Korvelan Tanımları/Ayırma Oran"},
    {1103, "Korvelan Tanımları/Özel Saha"},
    {1110, "Korvelan Tanımları Excel"},
    {1120, "Korvelan Tanımları Amortisman Hesabı"},
    {1130, "Korvelan Tanımları Amortisman Değerleri"},
    {1140, "Korvelan Tanımları Transfer"},
    {1150, "Korvelan Tanımları Korvelan Çıkışı"},
    {1160, "Korvelan Tanımları Barkod Yaz"},
    {1200, "Satılan Korvelan Listesi"},
    {1300, "Tanımlanabilir Korvelan Raporları"},
    {1400, "Tanımlanabilir Korvelan Master Raporları"},
    {1500, "Korvelan Kontrol Listesi"},
    {2000, "=Hesap İşlemleri"},
    {2010, "Toplu Korvelan Hesaplamaları"},
    {2020, "Toplu Korvelan Silinmesi"},
    {2030, "Toplu Enflasyon Düzeltmesi"},
    {2040, "Enflasyon Düzeltmesine Esas Eritme Yılı Hesapla"},
    {2045, "Amortisman Değerlerini Önceki Dönem Olarak Kopyala"},
    {2050, "Sermaye İşlemleri"},
    {2060, "Değer Artış Fonu Düzenle"},
    {3000, "=Yasal Tanımlamalar"},
    {3010, "Firma Genel Tanımları"},
    {3020, "Değerleme Oran Ve Düzeltme Kaysayıları"},
    {3030, "Kullanım Amaç Tanımları"},
    {3040, "Grub Tanımları"},
    {3050, "Korvelan Düzenleme İşlemleri"},
    {3060, "Yeni Eritme=Eritme Yılı yap"},
    {3070, "Amortisman Ayırma Oranı Düzenle"},
    {3080, "Ayrıştır"},
    {3090, "Birleştir"},
    {100, "=Tanımlanabilir Raporlar"},
}};

using Months = std::array<double, 12>;

// One year of the coefficient table. The monthly coefficients of 1971-1989 and 1991-2001
// are official price-index figures that must be typed in through the coefficient list;
// they are seeded as 0, never guessed.
struct CoefficientYear {
    int year;
    char kind;      // DEG:HESAPSEKLI
    double rate;    // DEG:DEGERLEMEORANI
    Months katsayi; // DEG:KATSAYIORANI, by calendar month
    Months tefe;    // DEG:TEFEORANI, by calendar month
};

// The years whose figures are known here; every other year up to 2003 is kind 'D' with
// rate and coefficients 0.
constexpr std::array<CoefficientYear, 4> KnownCoefficients{{
    {1970,
     'D',
     0.0,
     {418870.53809, 414017.90416, 417535.84705, 418424.69399, 420663.45639, 427293.47826,
      436788.88889, 427525.82926, 420663.45639, 415769.43416, 410773.24974, 402983.0856},
     {}},
    {1990,
     'D',
     55.5,
     {783.71525, 749.13626, 719.14795, 702.27998, 691.63905, 681.6501, 670.32714, 641.89504,
      606.91817, 580.11243, 564.47178, 550.73968},
     {}},
    {2002,
     'D',
     59.0,
     {1.52445, 1.48638, 1.45923, 1.43327, 1.42731, 1.41102, 1.37434, 1.34562, 1.30502, 1.26538,
      1.24514, 1.21353},
     {}},
    {2003,
     'D',
     28.5,
     {1.14933, 1.1143, 1.07971, 1.06103, 1.06765, 1.08862, 1.09448, 1.09663, 1.09604, 1.08994,
      1.0717, 1.06504},
     {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7382.1}},
}};

// The annual revaluation rates of 1990 to 2003.
constexpr int FirstRateYear = 1990;
constexpr std::array<double, 14> RevaluationRates{55.5, 54.1, 61.5, 58.4, 107.6, 99.5, 72.8,
                                                  80.4, 77.8, 52.1, 56.0, 53.2,  59.0, 28.5};

// 2004, the year of the inflation adjustment.
constexpr CoefficientYear Year2004{2004,
                                   'E',
                                   6.0,
                                   {1.03771, 1.02099, 1.0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                                   {7576.5, 7700.6, 7862.2, 8070.5, 8067.8, 7982.7, 7861.6, 7923.5,
                                    8069.7, 8330.1, 8392.7, 8403.8}};

CoefficientYear coefficientYear(int year) {
    if (year == Year2004.year) {
        return Year2004;
    }
    for (const CoefficientYear& known : KnownCoefficients) {
        if (known.year == year) {
            return known;
        }
    }
    CoefficientYear y{year, 'D', 0.0, {}, {}};
    if (year >= FirstRateYear && year < FirstRateYear + static_cast<int>(RevaluationRates.size())) {
        y.rate = RevaluationRates[static_cast<std::size_t>(year - FirstRateYear)];
    }
    return y;
}

// The first month of the fiscal period, as a number: "7" gives 7, a blank or a text
// that is not a number 0.
int monthNumber(std::string_view text) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    int month = 0;
    std::from_chars(text.data(), text.data() + text.size(), month);
    return month;
}

// Counts a failed add of a seeded row; a duplicate is passed over, as a row that is
// there already.
void seeded(const store::RecordFile& file, int code, runtime::WriteFailures& failures) {
    if (code != store::err::DuplicateKey) {
        failures.check(file, code);
    }
}

// Opens the file through its relation object and, under its write lock, fills it when it
// holds no record. The lock is taken before the count, so a second station starting at
// the same time waits and then finds the rows of the first. A fill in which a write
// failed is rolled back whole, so the file stays empty and the next start seeds it again.
template <class Fill>
void fillWhenEmpty(runtime::Thread& thread, FileId id, runtime::WriteFailures& failures,
                   Fill fill) {
    runtime::RelationObject& relation = thread.relation(id);
    if (!relation.open()) {
        return;
    }
    store::RecordFile& file = thread.file(id);
    // Without the lock nothing is added: the station holding it is seeding the file.
    if (file.beginTransaction() == 0) {
        const std::int64_t before = failures.writes();
        if (file.records() == 0) {
            fill(file, failures);
        }
        if (failures.writes() > before) {
            file.rollbackTransaction();
        } else {
            // Not one of the rows is in the file when the commit fails.
            const std::int64_t rows = file.records();
            failures.check(file, file.commitTransaction(), rows > 0 ? rows : 1);
        }
    }
    relation.close();
}

void fillDataList(store::RecordFile& file, runtime::WriteFailures& failures) {
    for (const DataListRow& row : dataListRows()) {
        file.clear();
        char* rec = file.buffer();
        dictionary::setText(rec, dls::KOD, row.kod);
        dictionary::setText(rec, dls::AD, row.ad);
        dictionary::setText(rec, dls::CINS, row.cins);
        dictionary::setShort(rec, dls::UZUNLUK, static_cast<std::int16_t>(row.uzunluk));
        seeded(file, file.add(), failures);
    }
    // Numbered in key order: family "1" before "10", each by name.
    file.clear();
    if (!failures.check(file, file.setKey(dls::KeyKod))) {
        return;
    }
    std::int16_t number = 0;
    while (file.next() == 0) {
        dictionary::setShort(file.buffer(), dls::NO, ++number);
        failures.check(file, file.put());
    }
    if (failures.readFailed(file, file.error())) {
        failures.check(file, file.error()); // the rows after it were not numbered
    }
}

void fillYasal(store::RecordFile& file, runtime::WriteFailures& failures) {
    file.clear();
    char* rec = file.buffer();
    dictionary::setText(rec, yas::SIRKETUNVANI, SeedCompanyTitle);
    dictionary::setText(rec, yas::DONEMBASIAY, SeedFirstMonth);
    dictionary::setText(rec, yas::DONEMSONUAY, SeedLastMonth);
    dictionary::setText(rec, yas::CALISILANYIL, SeedWorkingYear);
    seeded(file, file.add(), failures);
}

void fillDegerleme(store::RecordFile& file, runtime::WriteFailures& failures) {
    for (int year = FirstCoefficientYear; year <= LastCoefficientYear; ++year) {
        const CoefficientYear y = coefficientYear(year);
        file.clear();
        char* rec = file.buffer();
        dictionary::setText(rec, deg::DEGERLEMEYILI, std::to_string(y.year));
        dictionary::setText(rec, deg::HESAPSEKLI, std::string(1, y.kind));
        dictionary::setReal(rec, deg::DEGERLEMEORANI, y.rate);
        for (int m = 1; m <= 12; ++m) {
            dictionary::setReal(rec, deg::KATSAYIORANI, y.katsayi[m - 1], m);
            dictionary::setReal(rec, deg::TEFEORANI, y.tefe[m - 1], m);
        }
        seeded(file, file.add(), failures);
    }
}

void fillMenuList(store::RecordFile& file, runtime::WriteFailures& failures) {
    for (const MenuRow& row : MenuRows) {
        file.clear();
        dictionary::setReal(file.buffer(), men::MENUNO, row.number);
        dictionary::setText(file.buffer(), men::MENUADI, storedMenuName(row.name));
        seeded(file, file.add(), failures);
    }
}

// The first month of the company record, the first record of Yasal in file order; none
// when there is no company record to read.
std::optional<int> companyFirstMonth(runtime::Thread& thread) {
    runtime::RelationObject& relation = thread.relation(FileId::Yasal);
    if (!relation.open()) {
        return std::nullopt;
    }
    store::RecordFile& file = thread.file(FileId::Yasal);
    std::optional<int> month;
    if (file.set() == 0 && file.next() == 0) {
        month = monthNumber(dictionary::getText(file.buffer(), yas::DONEMBASIAY));
    }
    relation.close();
    return month;
}

} // namespace

std::vector<DataListRow> dataListRows() {
    std::vector<DataListRow> rows;
    addFieldsOf(rows, FileId::Korvelan, {"1", "10"});
    addFieldsOf(rows, FileId::Tahakkuk, {"1"});
    addFieldsOf(rows, FileId::Degerleme, {"1"});
    addFieldsOf(rows, FileId::SatKvl, {"1"});
    for (std::string_view name : ComputedNames) {
        rows.push_back({"1", std::string(name), "REAL", 8});
    }
    return rows;
}

std::span<const MenuRow> menuCatalogue() {
    return MenuRows;
}

std::string storedMenuName(std::string_view name) {
    if (name.empty() || name.front() != '=') {
        return std::string(name);
    }
    const std::size_t width = men::MENUADI.size;
    const std::size_t bytes = text::fromUtf8(name).size();
    return std::string(name) + std::string(bytes < width ? width - bytes : 0, '=');
}

bool IlkVeriYukle(runtime::Thread& thread) {
    runtime::WriteFailures failures;
    fillWhenEmpty(thread, FileId::DataList, failures, fillDataList);
    fillWhenEmpty(thread, FileId::Yasal, failures, fillYasal);
    // The coefficients serve a fiscal period that does not begin in January.
    const std::optional<int> firstMonth = companyFirstMonth(thread);
    fillWhenEmpty(thread, FileId::Degerleme, failures,
                  [&](store::RecordFile& file, runtime::WriteFailures& writes) {
                      if (firstMonth && *firstMonth != 1) {
                          fillDegerleme(file, writes);
                      }
                  });
    fillWhenEmpty(thread, FileId::KulMenuList, failures, fillMenuList);
    if (failures.any()) {
        thread.ui().message(std::string(SeedingFailedCaption), failures.message(),
                            runtime::Icon::Warning, std::string(SeedingFailedButton));
        return false;
    }
    return true;
}

} // namespace korvelan::settings
