// The export on real record files: the exact bytes of a file, the selection rules as a
// table, the name rule, and the delete that waits until the file is whole on disk.
#include "exchange/Ayristir.h"

#include "Installation.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <unistd.h>

namespace korvelan::exchange {
namespace {

// A header with the whole date range and every kind asked for.
Header wideHeader(Installation& site) {
    // The text bounds are left as AyristirHeader delivers them, blank, so they restrict nothing.
    // The dates and kinds have to be set here, since a fresh header has neither.
    Header header = AyristirHeader(site.thread);
    dictionary::setDate(header.data(), ayr::BTRH, day(2000, 1, 1));
    dictionary::setDate(header.data(), ayr::STRH, day(2020, 12, 31));
    dictionary::setByte(header.data(), ayr::KORVELAN, 1);
    dictionary::setByte(header.data(), ayr::TAHAKKUK, 1);
    dictionary::setByte(header.data(), ayr::SATKORVELAN, 1);
    return header;
}

// Pins the file format. Each record is 11003 bytes, a kind of 3 characters and 11000 bytes of
// data, so the header, one asset, one accrual and two exits make 55015 bytes.
TEST(Ayristir, WritesTheHeaderThenEachAssetWithItsAccrualAndExitsInYearOrder) {
    Installation site;
    site.company("Örnek Şirket", "2012");
    const Image asset = assetImage("D001", "253", day(2010, 3, 15));
    const Image accrual = accrualImage("D001", 250.5);
    const Image exit2012 = exitImage("D001", "2012", day(2012, 5, 2), 1);
    const Image exit2011 = exitImage("D001", "2011", day(2011, 9, 30), 0.5);
    site.add(FileId::Korvelan, asset);
    site.add(FileId::Tahakkuk, accrual);
    site.add(FileId::SatKvl, exit2012); // stored first, written second: year order
    site.add(FileId::SatKvl, exit2011);

    Header header = wideHeader(site);
    const std::string path = site.file("SUBE1");
    const AyristirResult result = Ayristir(site.thread, header, path, false, site.fx.ui);
    ASSERT_TRUE(result.complete());
    EXPECT_EQ(result.assets, 1);
    EXPECT_EQ(result.accruals, 1);
    EXPECT_EQ(result.exits, 2);

    const std::string bytes = readBytes(path);
    ASSERT_EQ(bytes.size(), 5 * 11003u);
    EXPECT_EQ(kinds(bytes), (std::vector<std::string>{"BB ", "KVL", "TAH", "SDE", "SDE"}));

    // The header group, byte by byte, as another installation reads it.
    std::string expected = "301007  ";
    // The title is stored in the Turkish single-byte code page, where D6 is Ö and DE is Ş. Its 12
    // letters and 28 blanks fill a field of 40 bytes.
    expected += std::string("\xD6rnek \xDEirket") + std::string(28, ' ');
    expected += "2012";
    // A date takes four bytes: day, month, then the year with its low byte first. D0 07 is 0x07D0,
    // which is 2000, and E4 07 further down is 2020.
    expected += std::string("\x01\x01\xD0\x07", 4); // 1 January 2000
    expected += std::string("\x1F\x0C\xE4\x07", 4); // 31 December 2020
    // The selection texts that were left blank are written as spaces, not as zero bytes.
    expected += std::string(2 + 2 + 3 + 3 + 15 + 15 + 15 + 15 + 5, ' ');
    // The three kinds are bytes with the value 1, not the character 1.
    expected += std::string("\x01\x01\x01", 3);
    // Guards the expected string itself: 8 + 40 + 4 + 4 + 4 + 75 + 3 = 138. A slip in a field
    // width shows here and not as a puzzling difference in the file.
    ASSERT_EQ(expected.size(), 138u);
    EXPECT_EQ(bytes.substr(3, 138), expected);
    EXPECT_EQ(bytes.substr(3 + 138, 11000 - 138), std::string(11000 - 138, ' '));

    // Each image as stored, then blanks to the end of its record.
    const auto image = [&](int n, std::size_t length) {
        // Record n starts at n * 11003 and its data 3 bytes later, so the asset's image in record
        // 1 begins at byte 11006.
        return bytes.substr(n * 11003 + 3, length);
    };
    const auto padding = [&](int n, std::size_t length) {
        return bytes.substr(n * 11003 + 3 + length, 11000 - length);
    };
    // The image and its padding together fill the data part: 1635 + 9365 for the asset, 10997 + 3
    // for the accrual and 164 + 10836 for an exit.
    EXPECT_EQ(image(1, 1635), std::string(asset.begin(), asset.end()));
    EXPECT_EQ(padding(1, 1635), std::string(9365, ' '));
    EXPECT_EQ(image(2, 10997), std::string(accrual.begin(), accrual.end()));
    EXPECT_EQ(padding(2, 10997), "   ");
    // The 2011 exit comes first although it was added last, so the order follows the year and not
    // the order of storing.
    EXPECT_EQ(image(3, 164), std::string(exit2011.begin(), exit2011.end()));
    EXPECT_EQ(image(4, 164), std::string(exit2012.begin(), exit2012.end()));
    EXPECT_EQ(padding(4, 164), std::string(10836, ' '));

    EXPECT_EQ(site.fx.ui.progressCaptions, std::vector<std::string>{"Dosya Aktarımı"});
    // The last progress text names the exit of 2 May 2012, which agrees with the year order in the
    // file.
    EXPECT_EQ(site.fx.ui.progressTexts.back(), "Satılan Korvelan Bilgileri Aktarılıyor.\nD001 "
                                               "02.05.2012");
    EXPECT_TRUE(site.fx.ui.shown.empty());
    // Nothing was deleted without the box ticked.
    EXPECT_EQ(site.all(FileId::SatKvl).size(), 2u);
}

// The selection rules, on one register:
//   A001 group 100 (purpose 01) 2010      B001 group 200 (purpose 02) 2011, special X1
//   b002 group 200 (purpose 02) 2011      B003 group 300 (not in Grub) 2012
//   C001 group 100, no purchase date      C002 group 100 (purpose 01) 2013, special X1
struct SelectionCase {
    const char* what;
    // Points to the header fields that the case fills, with their values. Fields not listed stay
    // blank and set no bound.
    std::vector<std::pair<const store::FieldDef*, std::string>> texts;
    // Both dates belong to the range: from 1 April 2010 to 1 June 2011 takes A001 and B001, bought
    // on exactly those days, but not b002, bought a month later.
    std::int32_t from, to;
    // The codes in the order in which the file holds them, so a case checks the sequence as well
    // as the choice.
    std::vector<std::string> exported;
};

TEST(Ayristir, SelectsByTheRangesAndTheSpecialCode) {
    const std::int32_t wideFrom = day(2000, 1, 1);
    const std::int32_t wideTo = day(2020, 12, 31);
    // The purpose comes from the asset's group. B003 has a group without a record, so its purpose
    // is blank and sorts below 01: a lowest purpose of 01 drops it, while a highest purpose of 01
    // keeps it and drops the 02 assets.
    const std::vector<SelectionCase> cases{
        {"blank bounds: every asset with a purchase date",
         {},
         wideFrom,
         wideTo,
         {"A001", "B001", "b002", "B003", "C002"}},
        {"purchase dates", {}, day(2011, 1, 1), day(2012, 12, 31), {"B001", "b002", "B003"}},
        {"purchase date on both bounds", {}, day(2010, 4, 1), day(2011, 6, 1), {"A001", "B001"}},
        {"lowest purpose: a missing group has a blank purpose",
         {{&ayr::BAMAC, "01"}},
         wideFrom,
         wideTo,
         {"A001", "B001", "b002", "C002"}},
        {"highest purpose only: a blank purpose is below it",
         {{&ayr::SAMAC, "01"}},
         wideFrom,
         wideTo,
         {"A001", "B003", "C002"}},
        {"groups",
         {{&ayr::BGRUP, "200"}, {&ayr::SGRUP, "200"}},
         wideFrom,
         wideTo,
         {"B001", "b002"}},
        {"lowest code", {{&ayr::BKVL, "B"}}, wideFrom, wideTo, {"B001", "b002", "B003", "C002"}},
        {"highest code ends the walk", {{&ayr::SKVL, "B001"}}, wideFrom, wideTo, {"A001", "B001"}},
        // The walk is in key order, without regard to case; the bound compares with case, and
        // lower case comes after upper: b002 is above B002 and ends the walk there.
        {"mixed case ends the walk early",
         {{&ayr::SKVL, "B002"}},
         wideFrom,
         wideTo,
         {"A001", "B001"}},
        {"lower-case bound", {{&ayr::SKVL, "b002"}}, wideFrom, wideTo, {"A001", "B001", "b002"}},
        {"special code", {{&ayr::OZELKOD, "X1"}}, wideFrom, wideTo, {"B001", "C002"}},
        {"special code compares with case", {{&ayr::OZELKOD, "x1"}}, wideFrom, wideTo, {}},
    };
    for (const SelectionCase& c : cases) {
        Installation site;
        // The assets are added out of code order, so the expected sequence can only come from a
        // walk along the code key.
        site.add(FileId::Korvelan, assetImage("C002", "100", day(2013, 2, 1), "X1"));
        site.add(FileId::Korvelan, assetImage("A001", "100", day(2010, 4, 1)));
        site.add(FileId::Korvelan, assetImage("b002", "200", day(2011, 7, 1)));
        site.add(FileId::Korvelan, assetImage("B001", "200", day(2011, 6, 1), "X1"));
        // The date 0 means no purchase date. No case expects this asset, not even the one with
        // blank bounds and the wide dates.
        site.add(FileId::Korvelan, assetImage("C001", "100", 0));
        site.add(FileId::Korvelan, assetImage("B003", "300", day(2012, 1, 1)));
        Header header = wideHeader(site);
        // Replaces the wide dates by those of the case, while every kind stays asked for.
        dictionary::setDate(header.data(), ayr::BTRH, c.from);
        dictionary::setDate(header.data(), ayr::STRH, c.to);
        // The fields are reached through pointers, which lets one table set different header
        // fields.
        for (const auto& [field, value] : c.texts) {
            dictionary::setText(header.data(), *field, value);
        }
        const std::string path = site.file("OUT");
        ASSERT_TRUE(Ayristir(site.thread, header, path, false, site.fx.ui).complete()) << c.what;
        const std::string bytes = readBytes(path);
        EXPECT_EQ(exportedCodes(bytes), c.exported) << c.what;
        // The header records the selection that made the file.
        EXPECT_EQ(bytes.substr(3, 138), std::string(header.begin(), header.end())) << c.what;
    }
}

// Accruals remain asked for and A001 has one, yet none is written: an accrual travels only with
// its asset. One record of 11003 bytes is left.
TEST(Ayristir, WithoutAssetsTheFileHoldsTheHeaderOnly) {
    Installation site;
    site.add(FileId::Korvelan, assetImage("A001", "100", day(2010, 4, 1)));
    site.add(FileId::Tahakkuk, accrualImage("A001", 5));
    Header header = wideHeader(site);
    dictionary::setByte(header.data(), ayr::KORVELAN, 0);
    ASSERT_TRUE(Ayristir(site.thread, header, site.file("OUT"), false, site.fx.ui).complete());
    EXPECT_EQ(readBytes(site.file("OUT")).size(), 11003u);
}

TEST(Ayristir, RefusesAMissingDateAndANameWithAnExtension) {
    Installation site;
    site.add(FileId::Korvelan, assetImage("A001", "100", day(2010, 4, 1)));
    Header header = wideHeader(site);
    // A date of 0 counts as not entered and refuses the export.
    dictionary::setDate(header.data(), ayr::STRH, 0);
    EXPECT_TRUE(Ayristir(site.thread, header, site.file("OUT"), false, site.fx.ui).refused);
    // A fresh header brings the date back, so the second refusal can only be due to the file name.
    header = wideHeader(site);
    EXPECT_TRUE(Ayristir(site.thread, header, site.file("VERI.TXT"), false, site.fx.ui).refused);
    EXPECT_EQ(site.fx.ui.texts(),
              (std::vector<std::string>{"Tarih Giriniz.", "Dosya Adının Uzantısı Boş Olmalı"}));
    // Both refusals come before the file is created, so not even an empty one is left behind.
    EXPECT_FALSE(std::filesystem::exists(site.file("OUT")));
    EXPECT_FALSE(std::filesystem::exists(site.file("VERI.TXT")));
}

TEST(Ayristir, ANameWithoutExtensionIsCreatedInTheWorkingFolderReplacingAnOldFile) {
    Installation site;
    site.add(FileId::Korvelan, assetImage("A001", "100", day(2010, 4, 1)));
    // The old file is longer than the new one, five records against two. If it were overwritten
    // without being cut, records of kind xxx would follow the asset.
    writeBytes(site.file("VERI"), std::string(5 * 11003, 'x'));
    const std::filesystem::path before = std::filesystem::current_path();
    // The working folder belongs to the whole process, not to this test.
    std::filesystem::current_path(site.fx.dir.path());
    const AyristirResult result =
        Ayristir(site.thread, wideHeader(site), "VERI", false, site.fx.ui);
    // Restored before the first assertion, because a failed ASSERT leaves the test at once and
    // later tests would then run in a folder that belonged to this one.
    std::filesystem::current_path(before);
    ASSERT_TRUE(result.complete());
    const std::string bytes = readBytes(site.file("VERI"));
    EXPECT_EQ(kinds(bytes), (std::vector<std::string>{"BB ", "KVL"}));
    // The name must be used as given, without a trailing dot for the empty extension.
    EXPECT_FALSE(std::filesystem::exists(site.file("VERI.")));
}

// A register of three assets, A001 and B001 exported with their accruals and exits, C001
// outside the dates; B001 also has an exit that is kept when exits are not exported.
void deletionRegister(Installation& site) {
    site.add(FileId::Korvelan, assetImage("A001", "100", day(2010, 4, 1)));
    site.add(FileId::Korvelan, assetImage("B001", "200", day(2011, 6, 1)));
    // Bought in 1990 and so outside the wide dates. Its exit of 2012 lies inside them, which shows
    // that the asset's purchase date decides and not the date of the exit.
    site.add(FileId::Korvelan, assetImage("C001", "100", day(1990, 1, 1)));
    site.add(FileId::Tahakkuk, accrualImage("A001", 1));
    site.add(FileId::Tahakkuk, accrualImage("B001", 2));
    site.add(FileId::Tahakkuk, accrualImage("C001", 3));
    site.add(FileId::SatKvl, exitImage("A001", "2011", day(2011, 3, 1), 1));
    site.add(FileId::SatKvl, exitImage("B001", "2012", day(2012, 3, 1), 1));
    site.add(FileId::SatKvl, exitImage("C001", "2012", day(2012, 3, 1), 1));
}

TEST(Ayristir, DeletesWhatWasExportedAfterAskingAndOnlyThat) {
    Installation site;
    deletionRegister(site);
    Header header = wideHeader(site);
    dictionary::setDate(header.data(), ayr::BTRH, day(2000, 1, 1));
    // Answers count from 1 in the order of the buttons, so 1 is &Evet and 2 is &Hayır.
    site.fx.ui.answer({1});
    const AyristirResult result = Ayristir(site.thread, header, site.file("OUT"), true, site.fx.ui);
    ASSERT_TRUE(result.complete());
    // Two assets, two accruals and two exits. The three records of C001 are not among them.
    EXPECT_EQ(result.deleted, 6);
    ASSERT_EQ(site.fx.ui.shown.size(), 1u);
    EXPECT_EQ(site.fx.ui.shown[0].caption, "Onay Ekranı");
    EXPECT_EQ(site.fx.ui.shown[0].text, "Bilgiler Silinecektir Eminmisiniz.?");
    EXPECT_EQ(site.fx.ui.shown[0].buttons, "&Evet|&Hayır");
    EXPECT_EQ(site.codes(FileId::Korvelan), std::vector<std::string>{"C001"});
    EXPECT_EQ(site.codes(FileId::Tahakkuk), std::vector<std::string>{"C001"});
    EXPECT_EQ(site.codes(FileId::SatKvl), std::vector<std::string>{"C001"});
    EXPECT_EQ(exportedCodes(readBytes(site.file("OUT"))),
              (std::vector<std::string>{"A001", "B001"}));
}

TEST(Ayristir, KeepsTheAccrualsAndExitsThatWereNotExported) {
    Installation site;
    deletionRegister(site);
    Header header = wideHeader(site);
    // With these two kinds switched off, the assets still go, but their accruals and exits stay,
    // since no copy of them is in the file.
    dictionary::setByte(header.data(), ayr::TAHAKKUK, 0);
    dictionary::setByte(header.data(), ayr::SATKORVELAN, 0);
    site.fx.ui.answer({1});
    ASSERT_TRUE(Ayristir(site.thread, header, site.file("OUT"), true, site.fx.ui).complete());
    EXPECT_EQ(site.codes(FileId::Korvelan), std::vector<std::string>{"C001"});
    EXPECT_EQ(site.codes(FileId::Tahakkuk), (std::vector<std::string>{"A001", "B001", "C001"}));
    EXPECT_EQ(site.codes(FileId::SatKvl), (std::vector<std::string>{"A001", "B001", "C001"}));
}

TEST(Ayristir, DeclinedDeleteWritesNothing) {
    Installation site;
    deletionRegister(site);
    // Declining refuses the whole export, not just the deletion, and the question comes before the
    // file is created.
    site.fx.ui.answer({2});
    EXPECT_TRUE(
        Ayristir(site.thread, wideHeader(site), site.file("OUT"), true, site.fx.ui).refused);
    EXPECT_FALSE(std::filesystem::exists(site.file("OUT")));
    EXPECT_EQ(site.all(FileId::Korvelan).size(), 3u);
}

TEST(Ayristir, AFileThatCannotBeCreatedIsReportedAndNothingIsDeleted) {
    Installation site;
    deletionRegister(site);
    site.fx.ui.answer({1});
    const AyristirResult result =
        Ayristir(site.thread, wideHeader(site), site.file("missing/OUT"), true, site.fx.ui);
    EXPECT_TRUE(result.fileFailed);
    EXPECT_FALSE(result.complete());
    // The deletion was confirmed first and the failure reported second. The confirmation alone
    // deletes nothing: all three assets are still there.
    ASSERT_EQ(site.fx.ui.shown.size(), 2u);
    EXPECT_EQ(site.fx.ui.shown[1].caption, "Aktar Dosyası Açılamadı");
    EXPECT_EQ(site.fx.ui.shown[1].text, std::string(11, ' ') + "No such file or directory");
    EXPECT_EQ(site.all(FileId::Korvelan).size(), 3u);
}

// The file size limit of the process stands in for a full disk: the writes of the transfer
// file fail past it while the record files, which the export only reads, stay below it.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        // By default this signal ends the process when a write crosses the limit. Ignored, it lets
        // the write fail with an error that the export can report.
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit limit = saved_;
        // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft
        // one again without special rights.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Lifts the limit at the end of the scope, also when the test leaves it early.
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &saved_); }

private:
    rlimit saved_{};
};

TEST(Ayristir, AFileThatCannotBeWrittenWholeIsRemovedAndNothingIsDeleted) {
    Installation site;
    deletionRegister(site);
    const Header header = wideHeader(site);
    site.fx.ui.answer({1});
    // Declared outside the inner block, so the result outlives the limit and the checks run with
    // normal file sizes.
    AyristirResult result;
    {
        // Room for three records, 33009 bytes. The complete file would need seven, the header and
        // three for each of A001 and B001, which is 77021 bytes, so it cannot become whole.
        FileSizeLimit limit(3 * 11003);
        result = Ayristir(site.thread, header, site.file("OUT"), true, site.fx.ui);
    }
    EXPECT_TRUE(result.fileFailed);
    // The deletion was confirmed, but it waits for a complete file, so no record may be gone.
    EXPECT_EQ(result.deleted, 0);
    // The part already written is removed, so nobody can take a cut-off file for an export.
    EXPECT_FALSE(std::filesystem::exists(site.file("OUT")));
    ASSERT_EQ(site.fx.ui.shown.size(), 2u);
    EXPECT_EQ(site.fx.ui.shown[1].caption, "Aktar Dosyası Yazılamadı");
    EXPECT_EQ(site.all(FileId::Korvelan).size(), 3u);
    EXPECT_EQ(site.all(FileId::Tahakkuk).size(), 3u);
    EXPECT_EQ(site.all(FileId::SatKvl).size(), 3u);
}

// Shows what the caller still has to enter: the title, year and version are filled in, while the
// dates are 0 and the asset kind is not chosen. Passed on like this, the header would lack its
// dates, which Ayristir refuses.
TEST(AyristirHeader, OpensWithTheCompanyTitleTheWorkingYearAndTheVersion) {
    Installation site;
    site.company("Örnek Şirket", "2012");
    const Header header = AyristirHeader(site.thread);
    // The title comes back as it was entered, so its Turkish letters survive the conversion to the
    // stored form and back.
    EXPECT_EQ(dictionary::getText(header.data(), ayr::SUNVAN), "Örnek Şirket");
    EXPECT_EQ(dictionary::getText(header.data(), ayr::CALISILANYIL), "2012");
    EXPECT_EQ(std::string(header.data(), 8), "301007  ");
    EXPECT_EQ(dictionary::getDate(header.data(), ayr::BTRH), 0);
    EXPECT_EQ(dictionary::getByte(header.data(), ayr::KORVELAN), 0);
}

} // namespace
} // namespace korvelan::exchange
