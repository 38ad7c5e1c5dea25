// Tests of first-run seeding on real files: an empty data folder, the field catalogue
// against its golden list, the coefficient table of a period not beginning in January,
// files that already hold rows, and two stations seeding the same folder at once.
#include "settings/IlkVeriYukle.h"

#include "access/FirstMasterUser.h"
#include "access/Password.h"
#include "dictionary/Field.h"
#include "platform/store/DiskFault.h"
#include "platform/text/Text.h"
#include "runtime/Ui.h"
#include "support/ProcessFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace korvelan::settings {
namespace {

using dictionary::FileId;
namespace deg = dictionary::deg;
namespace dls = dictionary::dls;
namespace men = dictionary::men;
namespace yas = dictionary::yas;

// One line of the field catalogue, whether read from the stored file or from the golden list. The
// defaulted comparison covers all five fields, so a difference in any one of them fails the golden
// tests.
struct CatalogueRow {
    int number;
    std::string kod;
    std::string ad;
    std::string cins;
    int uzunluk;
    bool operator==(const CatalogueRow&) const = default;
};

// Lets a failed comparison print the row in readable form. It has to be in the same namespace as
// CatalogueRow for GoogleTest to find it.
std::ostream& operator<<(std::ostream& os, const CatalogueRow& r) {
    return os << r.number << ' ' << r.kod << ' ' << r.ad << ' ' << r.cins << ' ' << r.uzunluk;
}

// Reads the golden list: tab-separated columns for number, kod, ad, cins and uzunluk, with blank
// lines and lines starting with # skipped. A missing file fails the expectation and gives an empty
// list.
std::vector<CatalogueRow> goldenCatalogue() {
    std::ifstream in(std::filesystem::path(KORVELAN_TESTS_DIR) / "settings" /
                     "DataList.golden.tsv");
    EXPECT_TRUE(in) << "golden list missing";
    std::vector<CatalogueRow> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream fields(line);
        CatalogueRow r;
        std::string number, size;
        // getline with a tab keeps an empty column as an empty string and lets a name contain
        // spaces. Reading with >> would skip or split these and shift the columns after them.
        std::getline(fields, number, '\t');
        std::getline(fields, r.kod, '\t');
        std::getline(fields, r.ad, '\t');
        std::getline(fields, r.cins, '\t');
        std::getline(fields, size, '\t');
        // Throws if the column holds no number, so a damaged golden line ends the test instead of
        // passing as 0.
        r.number = std::stoi(number);
        r.uzunluk = std::stoi(size);
        rows.push_back(r);
    }
    return rows;
}

// Every record of a file, in file order, as copies of the record images.
std::vector<std::string> records(runtime::Thread& thread, FileId id) {
    // The relation is opened and closed here, so callers need not have it open. An error while
    // positioning gives the same empty list as a file without rows.
    EXPECT_TRUE(thread.relation(id).open());
    store::RecordFile& f = thread.file(id);
    std::vector<std::string> out;
    if (f.set() == 0) {
        while (f.next() == 0) {
            // Copied with its length because the next read reuses the buffer, and because an image
            // may contain zero bytes at which a plain C string would end.
            out.emplace_back(f.buffer(), f.length());
        }
    }
    thread.relation(id).close();
    return out;
}

// The catalogue in number order.
std::vector<CatalogueRow> catalogue(runtime::Thread& thread) {
    std::vector<CatalogueRow> rows;
    for (const std::string& rec : records(thread, FileId::DataList)) {
        rows.push_back(
            {dictionary::getShort(rec.data(), dls::NO), dictionary::getText(rec.data(), dls::KOD),
             dictionary::getText(rec.data(), dls::AD), dictionary::getText(rec.data(), dls::CINS),
             dictionary::getShort(rec.data(), dls::UZUNLUK)});
    }
    // Sorting makes the comparisons independent of the order in the file. Rows with the same
    // number are not merged, so a second set of rows would still show in the count.
    std::sort(rows.begin(), rows.end(),
              [](const CatalogueRow& a, const CatalogueRow& b) { return a.number < b.number; });
    return rows;
}

// Puts in a company record before seeding, so that the seeding finds one and takes the period from
// it. A failed assertion leaves only this helper, and the calling test goes on.
void addCompany(runtime::Thread& thread, const std::string& firstMonth) {
    ASSERT_TRUE(thread.relation(FileId::Yasal).open());
    store::RecordFile& f = thread.file(FileId::Yasal);
    f.clear();
    dictionary::setText(f.buffer(), yas::SIRKETUNVANI, "ŞİRKET");
    // The month is stored as text, just as given, so "1" and "01" are different contents for the
    // seeding to read.
    dictionary::setText(f.buffer(), yas::DONEMBASIAY, firstMonth);
    ASSERT_EQ(f.add(), 0);
    thread.relation(FileId::Yasal).close();
}

class IlkVeriYukleTest : public ::testing::Test {
protected:
    // Declared before the thread, which is built from its process. GoogleTest makes a new object
    // of this class for each test, so each begins with its own data folder.
    testing::ProcessFixture fx;
    runtime::Thread thread{fx.process};
};

TEST_F(IlkVeriYukleTest, EmptyDataFolderGetsTheMasterUserAndTheCatalogues) {
    // The user file is prepared by a step of its own before the seeding. The callback supplies the
    // first user.
    ASSERT_TRUE(access::prepareUserFile(
        thread, [&] { return access::addFirstMasterUser(thread, "gizli"); }));
    IlkVeriYukle(thread);

    const auto users = records(thread, FileId::KulUsers);
    ASSERT_EQ(users.size(), 1u);
    EXPECT_EQ(dictionary::getText(users[0].data(), dictionary::usr::ID), "KORVELAN");
    // The password must be stored in hashed form, not as it was typed.
    EXPECT_TRUE(access::isHashed(access::storedPassword(users[0].data())));

    const auto rows = catalogue(thread);
    ASSERT_EQ(rows.size(), 134u);
    for (int i = 0; i < 134; ++i) {
        // After the sort, number i + 1 at each place i rules out gaps and duplicates in one check.
        EXPECT_EQ(rows[static_cast<std::size_t>(i)].number, i + 1);
    }

    const auto company = records(thread, FileId::Yasal);
    ASSERT_EQ(company.size(), 1u);
    EXPECT_EQ(dictionary::getText(company[0].data(), yas::SIRKETUNVANI), "DENEME");
    // Without a company record the seeding writes one whose period is the calendar year, months 1
    // to 12, and for this reason no coefficients follow.
    EXPECT_EQ(dictionary::getText(company[0].data(), yas::DONEMBASIAY), "1");
    EXPECT_EQ(dictionary::getText(company[0].data(), yas::DONEMSONUAY), "12");
    EXPECT_EQ(dictionary::getText(company[0].data(), yas::CALISILANYIL), "2000");
    EXPECT_EQ(dictionary::getText(company[0].data(), yas::VERSION), "");

    EXPECT_EQ(records(thread, FileId::KulMenuList).size(), 34u);
    // The period begins in January: no coefficients, but the file is there.
    EXPECT_TRUE(std::filesystem::exists(fx.dataFile("DegOran.Db")));
    EXPECT_TRUE(records(thread, FileId::Degerleme).empty());
    EXPECT_TRUE(fx.ui.shown.empty());
}

TEST_F(IlkVeriYukleTest, FieldCatalogueMatchesTheGoldenListInFull) {
    IlkVeriYukle(thread);
    const auto golden = goldenCatalogue();
    // Checked before the comparison, so a golden list that is missing or cut short can't agree
    // with an equally short catalogue.
    ASSERT_EQ(golden.size(), 134u);
    const auto rows = catalogue(thread);
    // Fatal, because the loop indexes both lists by the same i.
    ASSERT_EQ(rows.size(), golden.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i], golden[i]);
    }
}

TEST(IlkVeriYukleRows, CatalogueRowsComeFromTheLayoutsInTheirOrder) {
    // Looks at the generated rows themselves, with no file in between, and by position, since the
    // row number is given by the order.
    const auto rows = dataListRows();
    ASSERT_EQ(rows.size(), 134u);
    // Each asset field twice in a row, family "1" then "10".
    EXPECT_EQ(rows[0].ad, "KVL:KORVELANKODU");
    EXPECT_EQ(rows[0].kod, "1");
    EXPECT_EQ(rows[1].ad, "KVL:KORVELANKODU");
    EXPECT_EQ(rows[1].kod, "10");
    // As the asset fields come in pairs, the even index 32 is the family "1" row of the 17th
    // field. One more asset field ahead of it would move this row and those checked below by 2.
    EXPECT_EQ(rows[32].ad, "KVL:AMORTISMANAYIRMAORANI[Yil]");
    EXPECT_EQ(rows[78].ad, "TAH:KORVELANKODU");
    EXPECT_EQ(rows[101].ad, "TAH:BUYILGIDEREATILMAYANAMORTISMAN[Yil]");
    EXPECT_EQ(rows[102].ad, "DEG:DEGERLEMEYILI");
    EXPECT_EQ(rows[112].ad, "SDE:KORVELANKODU");
    EXPECT_EQ(rows[128].ad, "ILKDEGER");
    EXPECT_EQ(rows[133].ad, "BIRIKMISAMORTISMAN2003");
}

TEST(IlkVeriYukleRows, MenuHeadingsAreFilledWithEqualsSignsTo50Characters) {
    // The heading has 16 characters, so 34 signs bring it to 50. Characters are counted, not
    // bytes: İ and ş take two bytes each in UTF-8, which makes the stored text 52 bytes long.
    EXPECT_EQ(storedMenuName("=Hesap İşlemleri"), "=Hesap İşlemleri" + std::string(34, '='));
    // Only a name that begins with the sign is a heading. One in the middle of a name is ordinary
    // text and gets no filling.
    EXPECT_EQ(storedMenuName("Yeni Eritme=Eritme Yılı yap"), "Yeni Eritme=Eritme Yılı yap");
    int headings = 0;
    for (const MenuRow& row : menuCatalogue()) {
        // front() needs a name that isn't empty, so a menu row without a name would be undefined
        // behaviour here.
        if (row.name.front() == '=') {
            ++headings;
            // Converted from UTF-8 first, so that size() counts characters. On the raw text the
            // Turkish letters would make it more than 50.
            EXPECT_EQ(text::fromUtf8(storedMenuName(row.name)).size(), 50u) << row.name;
        }
    }
    // Also proves that the loop did meet headings and checked them.
    EXPECT_EQ(headings, 4);
}

TEST_F(IlkVeriYukleTest, MenuCatalogueIsStoredInOrder) {
    IlkVeriYukle(thread);
    const auto rows = records(thread, FileId::KulMenuList);
    ASSERT_EQ(rows.size(), 34u);
    // The rows come in file order, not sorted by number: the last one has number 100 although 2050
    // stands before it. The order of the catalogue is thus kept as given.
    EXPECT_EQ(dictionary::getReal(rows[0].data(), men::MENUNO), 1000);
    EXPECT_EQ(dictionary::getText(rows[0].data(), men::MENUADI),
              "=Korvelan İşlemleri" + std::string(31, '='));
    EXPECT_EQ(dictionary::getReal(rows[21].data(), men::MENUNO), 2050);
    EXPECT_EQ(dictionary::getText(rows[21].data(), men::MENUADI), "Sermaye İşlemleri");
    EXPECT_EQ(dictionary::getReal(rows[33].data(), men::MENUNO), 100);
    EXPECT_EQ(dictionary::getText(rows[33].data(), men::MENUADI),
              "=Tanımlanabilir Raporlar" + std::string(26, '='));
}

TEST(IlkVeriYukleCoefficients, SeededOnlyWhenThePeriodDoesNotBeginInJanuary) {
    struct Case {
        const char* firstMonth;
        std::size_t years;
    };
    // "01" gives no rows either, so the month is read as a number and not compared as the text
    // "1". The 35 rows are the years 1970 to 2004.
    const Case cases[] = {{"1", 0}, {"01", 0}, {"7", 35}, {"12", 35}, {"2", 35}};
    for (const Case& c : cases) {
        testing::ProcessFixture fx;
        runtime::Thread thread(fx.process);
        // Has to come before the seeding, which otherwise writes its own company with a period
        // from January and adds no coefficients.
        addCompany(thread, c.firstMonth);
        IlkVeriYukle(thread);
        EXPECT_EQ(records(thread, FileId::Degerleme).size(), c.years) << c.firstMonth;
        // The existing company record is left as it is.
        const auto company = records(thread, FileId::Yasal);
        ASSERT_EQ(company.size(), 1u);
        EXPECT_EQ(dictionary::getText(company[0].data(), yas::SIRKETUNVANI), "ŞİRKET");
    }
}

TEST(IlkVeriYukleCoefficients, YearsHoldTheGivenFiguresAndZeroWhereNoneAreKnown) {
    testing::ProcessFixture fx;
    runtime::Thread thread(fx.process);
    addCompany(thread, "7");
    IlkVeriYukle(thread);
    const auto rows = records(thread, FileId::Degerleme);
    ASSERT_EQ(rows.size(), 35u);
    // The values point into the strings of rows, which must therefore stay alive and unchanged as
    // long as the map is used.
    std::map<int, const char*> byYear;
    for (const std::string& r : rows) {
        byYear[std::stoi(dictionary::getText(r.data(), deg::DEGERLEMEYILI))] = r.data();
    }
    // The map keeps one entry for each year, so 35 entries from 35 rows mean that no year occurs
    // twice. With 1970 as the first and 2004 as the last, none is missing either.
    ASSERT_EQ(byYear.size(), 35u);
    EXPECT_EQ(byYear.begin()->first, 1970);
    EXPECT_EQ(byYear.rbegin()->first, 2004);

    using Months = std::array<double, 12>;
    struct Year {
        int year;
        const char* kind;
        double rate;
        Months katsayi;
        Months tefe;
    };
    // Elements not listed are zero by the rules of aggregate initialisation. An empty {} expects 0
    // in all twelve months, and the three figures of 2004 expect 0 from April on.
    const Year years[] = {
        {1970,
         "D",
         0.0,
         {418870.53809, 414017.90416, 417535.84705, 418424.69399, 420663.45639, 427293.47826,
          436788.88889, 427525.82926, 420663.45639, 415769.43416, 410773.24974, 402983.0856},
         {}},
        {1975, "D", 0.0, {}, {}},
        {1989, "D", 0.0, {}, {}},
        {1990,
         "D",
         55.5,
         {783.71525, 749.13626, 719.14795, 702.27998, 691.63905, 681.6501, 670.32714, 641.89504,
          606.91817, 580.11243, 564.47178, 550.73968},
         {}},
        {1994, "D", 107.6, {}, {}},
        {2001, "D", 53.2, {}, {}},
        {2002,
         "D",
         59.0,
         {1.52445, 1.48638, 1.45923, 1.43327, 1.42731, 1.41102, 1.37434, 1.34562, 1.30502, 1.26538,
          1.24514, 1.21353},
         {}},
        {2003,
         "D",
         28.5,
         {1.14933, 1.1143, 1.07971, 1.06103, 1.06765, 1.08862, 1.09448, 1.09663, 1.09604, 1.08994,
          1.0717, 1.06504},
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7382.1}},
        {2004,
         "E",
         6.0,
         {1.03771, 1.02099, 1.0},
         {7576.5, 7700.6, 7862.2, 8070.5, 8067.8, 7982.7, 7861.6, 7923.5, 8069.7, 8330.1, 8392.7,
          8403.8}},
    };
    for (const Year& y : years) {
        // at() throws if the year is absent, where [] would add a null pointer and the reads below
        // would follow it.
        const char* r = byYear.at(y.year);
        EXPECT_EQ(dictionary::getText(r, deg::HESAPSEKLI), y.kind) << y.year;
        EXPECT_EQ(dictionary::getReal(r, deg::DEGERLEMEORANI), y.rate) << y.year;
        // The record's arrays count from 1 and std::array from 0, so December is element 12 in the
        // record and index 11 in the table.
        for (int m = 1; m <= 12; ++m) {
            EXPECT_EQ(dictionary::getReal(r, deg::KATSAYIORANI, m), y.katsayi[m - 1])
                << y.year << "/" << m;
            EXPECT_EQ(dictionary::getReal(r, deg::TEFEORANI, m), y.tefe[m - 1])
                << y.year << "/" << m;
        }
        EXPECT_EQ(dictionary::getText(r, deg::HESAPLANANYIL), "") << y.year;
        EXPECT_EQ(dictionary::getShort(r, deg::HESAPLANANAY), 0) << y.year;
    }
}

TEST_F(IlkVeriYukleTest, FileHoldingARowIsLeftAsItIs) {
    ASSERT_TRUE(thread.relation(FileId::KulMenuList).open());
    store::RecordFile& f = thread.file(FileId::KulMenuList);
    f.clear();
    // A row that differs from the catalogue, so that a seeding which replaced or added to the file
    // would change what is read back.
    dictionary::setReal(f.buffer(), men::MENUNO, 1100);
    dictionary::setText(f.buffer(), men::MENUADI, "Bizim Menü");
    ASSERT_EQ(f.add(), 0);
    thread.relation(FileId::KulMenuList).close();
    const auto before = records(thread, FileId::KulMenuList);

    IlkVeriYukle(thread);
    // One row is enough for the file to count as filled: the rest of the menu catalogue is not
    // added beside it. Whether to seed is decided for each file, as the full field catalogue below
    // shows.
    EXPECT_EQ(records(thread, FileId::KulMenuList), before);
    const auto company = records(thread, FileId::Yasal);
    IlkVeriYukle(thread);
    // The second run finds the company record written by the first and must leave it unchanged
    // byte for byte.
    EXPECT_EQ(records(thread, FileId::Yasal), company);
    EXPECT_EQ(catalogue(thread).size(), 134u);
}

TEST_F(IlkVeriYukleTest, ASeedingThatCouldNotWriteSaysSoAndIsDoneWholeAtTheNextStart) {
    store::faults::freeDisk(); // the files below write through the seam
    // The files are there; then the disk is full.
    for (FileId id : {FileId::DataList, FileId::Yasal, FileId::Degerleme, FileId::KulMenuList}) {
        // Opening creates the missing file, so what fails later is the writing of rows and not the
        // creation of files.
        ASSERT_TRUE(thread.relation(id).open());
        thread.relation(id).close();
    }
    // With 0 the very first write already fails.
    store::faults::fillDiskAfter(0);
    EXPECT_FALSE(IlkVeriYukle(thread));
    // The limit is lifted before the files are read again and before the second attempt.
    store::faults::freeDisk();
    ASSERT_EQ(fx.ui.shown.size(), 1u);
    EXPECT_EQ(fx.ui.shown[0].caption, "Uyarı Ekranı");
    // Every row of every file, named by the first file's failure.
    EXPECT_EQ(fx.ui.shown[0].text,
              "169 kayıt yazılamadı (DataList.Db: Disk Full, 18). İşlem tamamlanamadı.");
    // Not a single row may remain, since a file that holds any row is taken as filled and would
    // never be completed at a later start.
    EXPECT_TRUE(catalogue(thread).empty()) << "no half-seeded catalogue";

    // Emptied so that the check after the second run sees only the messages of that run.
    fx.ui.shown.clear();
    EXPECT_TRUE(IlkVeriYukle(thread));
    EXPECT_TRUE(fx.ui.shown.empty());
    EXPECT_EQ(catalogue(thread), goldenCatalogue());
    EXPECT_EQ(records(thread, FileId::KulMenuList).size(), 34u);
}

TEST_F(IlkVeriYukleTest, RemovedCatalogueIsRebuiltAtTheNextStart) {
    IlkVeriYukle(thread);
    // The other files keep their rows, so only the field catalogue is built again. The helper
    // above closes its relation after reading, and nothing here has the file open.
    ASSERT_EQ(thread.removeFile(fx.dataFile("DataList.Db")), 0);
    IlkVeriYukle(thread);
    EXPECT_EQ(catalogue(thread), goldenCatalogue());
}

// Two stations: child processes that wait at a common start line, then seed the same data
// folder. The parent holds no database connection while it forks.
void seedFromTwoStations(const testing::ProcessFixture& fx) {
    int gate[2];
    ASSERT_EQ(pipe(gate), 0);
    pid_t children[2];
    for (pid_t& child : children) {
        child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Without this the child would hold the write end itself, and its read below would
            // never see the end of the pipe.
            close(gate[1]);
            char go = 0;
            (void)!read(gate[0], &go, 1);
            // Each child builds its own screen, process and thread on the shared folder and uses
            // none of the objects inherited from the parent, as two separate stations would.
            testing::ScriptedUi ui;
            runtime::Process process(
                ui, std::make_unique<ini::Settings>(fx.dir.path() / "korvelan.INI"));
            process.setDataFolder((fx.dir.path() / "Dat").string());
            runtime::Thread thread(process);
            IlkVeriYukle(thread);
            // _exit skips the destructors, so the child's copy of the fixture can't clean up the
            // folder the other station is still using. Any message shown turns into status 1.
            _exit(ui.shown.empty() ? 0 : 1);
        }
    }
    close(gate[0]);
    // Closing the pipe's write end lets both children read at once.
    close(gate[1]);
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // The exit status means something only if the child ended by itself. One killed by a
        // signal fails the first condition.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }
}

TEST(IlkVeriYukleStations, TwoStationsSeedingAtOnceLeaveOneSetOfRows) {
    for (int round = 0; round < 6; ++round) {
        testing::ProcessFixture fx;
        // Every other round starts from a company record whose period begins in July, so
        // that the coefficients are seeded too.
        const bool july = round % 2 == 1;
        {
            // This thread lives only in the inner block, so it is gone before the fork and the
            // children inherit no open connection.
            runtime::Thread thread(fx.process);
            // The four files exist, empty: creating a missing file from two stations at
            // once is the access layer's matter, not the seeding's.
            for (FileId id :
                 {FileId::DataList, FileId::Yasal, FileId::Degerleme, FileId::KulMenuList}) {
                ASSERT_TRUE(thread.relation(id).open());
                thread.relation(id).close();
            }
            if (july) {
                addCompany(thread, "7");
            }
        }
        seedFromTwoStations(fx);

        // A new thread reads the result after both children have been waited for.
        runtime::Thread thread(fx.process);
        const auto rows = catalogue(thread);
        // If both stations had seeded, there would be 268 rows.
        ASSERT_EQ(rows.size(), 134u) << "round " << round;
        std::set<int> numbers;
        for (const CatalogueRow& r : rows) {
            numbers.insert(r.number);
        }
        // 134 different numbers with 1 as the lowest and 134 as the highest can only be the full
        // run from 1 to 134.
        EXPECT_EQ(numbers.size(), 134u);
        EXPECT_EQ(*numbers.begin(), 1);
        EXPECT_EQ(*numbers.rbegin(), 134);
        // One record in both kinds of round: the one added above in the July rounds, and in the
        // others the one seeded by whichever station came first.
        EXPECT_EQ(records(thread, FileId::Yasal).size(), 1u);
        EXPECT_EQ(records(thread, FileId::Degerleme).size(), july ? 35u : 0u);
        EXPECT_EQ(records(thread, FileId::KulMenuList).size(), 34u);
    }
}

} // namespace
} // namespace korvelan::settings
