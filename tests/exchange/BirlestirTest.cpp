// The import on real record files: a round trip that keeps every byte, the merge rules
// against stored records, the version check, images of older versions, hostile files and
// archives, and writes that fail.
#include "exchange/Birlestir.h"

#include "exchange/Ayristir.h"

#include "Installation.h"
#include "platform/store/DiskFault.h"
#include "runtime/Journal.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <zip.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace korvelan::exchange {
namespace {

namespace fs = std::filesystem;

// Starts from freshHeader() and leaves its code bounds blank, which the import takes as no limit,
// so both assets of a Branch, bought 15 March 2010 and 1 January 2012, fall inside the range of
// dates.
Header wideHeader(std::string_view version = "301007") {
    Header header = freshHeader();
    dictionary::setText(header.data(), ayr::VERSION, version);
    dictionary::setDate(header.data(), ayr::BTRH, day(2000, 1, 1));
    dictionary::setDate(header.data(), ayr::STRH, day(2020, 12, 31));
    dictionary::setByte(header.data(), ayr::KORVELAN, 1);
    dictionary::setByte(header.data(), ayr::TAHAKKUK, 1);
    dictionary::setByte(header.data(), ayr::SATKORVELAN, 1);
    return header;
}

// The tests below count on 11,003 bytes for a whole record, the header's included: three
// characters for the kind and 11,000 for the image and its padding. The length of a transfer file
// must be a multiple of that.
std::string headerRecord(const Header& header) {
    return record("BB ", header.data(), header.size());
}

// An asset whose bytes no field setter would write: a byte with no character in the code
// page inside a text, a stored purchase-side date that is no calendar date, odd bytes in
// the padding of a text field.
Image oddAsset(const std::string& code) {
    Image image = assetImage(code, "253", day(2010, 3, 15));
    image[kvl::ACIKLAMA.offset + 3] = '\x81';
    // Stored as day, month, then the year with its low byte first: 0xDA + 0x07 * 256 = 218 + 1792
    // = 2010. The bytes are copied raw because the date setter takes a day number, and 31 February
    // has none.
    const unsigned char invalidDate[4] = {31, 2, 0xDA, 0x07}; // 31 February 2010
    std::memcpy(image.data() + kvl::OZELSAHATARIH.offset, invalidDate, 4);
    image[kvl::BIRIM.offset + 3] = '\x00';
    return image;
}

// The exporting installation's file: D001 with its accrual and two exits of 2011 (both
// allowed by the exit window), E001 without either.
struct Branch {
    // Ends by exporting, so a test can hand path straight to an import. gtest's ASSERT macros
    // cannot be used in a constructor, hence EXPECT: after a failed export the test still runs on.
    Branch() {
        site.add(FileId::Korvelan, oddAsset("D001"));
        site.add(FileId::Korvelan, assetImage("E001", "100", day(2012, 1, 1)));
        site.add(FileId::Tahakkuk, accrualImage("D001", 250.5));
        site.add(FileId::SatKvl, exitImage("D001", "2011", day(2011, 3, 1), 1));
        site.add(FileId::SatKvl, exitImage("D001", "2011", day(2011, 9, 1), 0.5));
        Header header = AyristirHeader(site.thread);
        const Header wide = wideHeader();
        // Only the bytes from offset 52 on come from wideHeader(); the first 52 stay as
        // AyristirHeader() filled them for this installation.
        std::copy(wide.begin() + 52, wide.end(), header.begin() + 52);
        path = site.file("SUBE1");
        EXPECT_TRUE(Ayristir(site.thread, header, path, false, site.fx.ui).complete());
    }
    Installation site;
    std::string path;
};

// The order matters, since merge() works on the file and the selection that pick() left. A file of
// a foreign version passes the pick too, as that check comes only in merge(); files that pick()
// refuses need a Birlestir of the test's own.
BirlestirResult importFile(Installation& site, const std::string& path, bool replace = false) {
    Birlestir import(site.thread, site.fx.ui);
    EXPECT_TRUE(import.pick(path)) << path;
    import.replace = replace;
    return import.merge();
}

TEST(Birlestir, ARoundTripIntoAnEmptyDataFolderKeepsEveryByte) {
    Branch branch;
    Installation head;
    const BirlestirResult result = importFile(head, branch.path);
    ASSERT_TRUE(result.complete());
    EXPECT_EQ(result.assetsAdded, 2);
    EXPECT_EQ(result.accrualsAdded, 1);
    EXPECT_EQ(result.exitsAdded, 2);
    for (const FileId id : {FileId::Korvelan, FileId::Tahakkuk, FileId::SatKvl}) {
        EXPECT_EQ(head.all(id), branch.site.all(id)) << dictionary::layout(id).label;
    }
    // The comparison above would also pass if the exporting side had already altered the odd bytes
    // on storing them; a freshly built image rules that out. Index 0 is D001, which comes before
    // E001.
    EXPECT_EQ(head.all(FileId::Korvelan)[0], oddAsset("D001"));
    EXPECT_TRUE(head.fx.ui.shown.empty());
    EXPECT_EQ(head.fx.ui.progressCaptions, std::vector<std::string>{"Dosya Aktarımı"});
}

// Runs the same import without and with the flag, each time into a fresh installation. E001 is new
// in both rounds, so only D001 can show up as kept or replaced.
TEST(Birlestir, AStoredAssetIsReplacedOnlyWithTheFlagAndItsAccrualAndExitsNever) {
    Branch branch;
    for (const bool replace : {false, true}) {
        Installation head;
        // Differs from the incoming D001 in its name, and the accrual below in its amount, 99
        // against 250.5, so the stored images show which side won.
        const Image storedAsset = assetImage("D001", "253", day(2010, 3, 15), "", "Yerel ad");
        const Image storedAccrual = accrualImage("D001", 99);
        const Image storedExit = exitImage("D001", "2011", day(2011, 3, 1), 1);
        head.add(FileId::Korvelan, storedAsset);
        head.add(FileId::Tahakkuk, storedAccrual);
        head.add(FileId::SatKvl, storedExit);

        const BirlestirResult result = importFile(head, branch.path, replace);
        ASSERT_TRUE(result.complete()) << replace;
        EXPECT_EQ(head.all(FileId::Korvelan)[0], replace ? oddAsset("D001") : storedAsset);
        EXPECT_EQ(result.assetsReplaced, replace ? 1 : 0);
        EXPECT_EQ(result.assetsKept, replace ? 0 : 1);
        EXPECT_EQ(head.all(FileId::Tahakkuk), std::vector<Image>{storedAccrual});
        // The stored exit is the first incoming one: it stays once; the second is added.
        const std::vector<Image> exits = head.all(FileId::SatKvl);
        ASSERT_EQ(exits.size(), 2u);
        EXPECT_EQ(exits[0], storedExit);
        EXPECT_EQ(exits[1], exitImage("D001", "2011", day(2011, 9, 1), 0.5));
        // Of the two incoming exits the one of 1 March matches a stored record and is dropped; the
        // one of 1 September is the single addition.
        EXPECT_EQ(result.exitsAdded, 1);
    }
}

TEST(Birlestir, MergingTheSameFileTwiceAddsNothingTheSecondTime) {
    Branch branch;
    Installation head;
    ASSERT_TRUE(importFile(head, branch.path).complete());
    // The boxes collect over both merges; an empty list here makes the message checked at the end
    // belong to the second merge alone.
    EXPECT_TRUE(head.fx.ui.shown.empty());
    const BirlestirResult again = importFile(head, branch.path);
    ASSERT_TRUE(again.complete());
    EXPECT_EQ(again.assetsAdded + again.accrualsAdded + again.exitsAdded, 0);
    EXPECT_EQ(again.assetsKept, 2);
    EXPECT_EQ(head.all(FileId::SatKvl).size(), 2u);
    // Nothing added or replaced: the user is told so.
    EXPECT_EQ(head.fx.ui.texts(), std::vector<std::string>{std::string(birlestir::NothingMerged)});
}

TEST(Birlestir, AMergeThatTakesNoRecordSaysSo) {
    Branch branch;
    struct Case {
        const char* name;
        std::function<void(Header&)> narrow;
        bool merges;
    };
    // The bounds compare as text: a first code of Z lies above both D001 and E001, while E lies
    // above D001 but below E001, so the last case merges one asset. The third case clears the
    // three kind flags instead.
    const Case cases[] = {
        {"every asset outside the code range",
         [](Header& h) { dictionary::setText(h.data(), ayr::BKVL, "Z"); }, false},
        {"every asset's group of a purpose outside the range",
         [](Header& h) { dictionary::setText(h.data(), ayr::BAMAC, "02"); }, false},
        {"no kind asked for",
         [](Header& h) {
             dictionary::setByte(h.data(), ayr::KORVELAN, 0);
             dictionary::setByte(h.data(), ayr::TAHAKKUK, 0);
             dictionary::setByte(h.data(), ayr::SATKORVELAN, 0);
         },
         false},
        {"only E001, which adds itself",
         [](Header& h) { dictionary::setText(h.data(), ayr::BKVL, "E"); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Installation head;
        Birlestir import(head.thread, head.fx.ui);
        ASSERT_TRUE(import.pick(branch.path));
        // Has to follow the pick, which overwrites the selection with the header of the file.
        c.narrow(import.selection);
        const BirlestirResult result = import.merge();
        // Holds in all four cases: taking no record is a finished merge, not a failed one.
        // mergedAny() is what tells the two outcomes apart.
        ASSERT_TRUE(result.complete());
        EXPECT_EQ(result.mergedAny(), c.merges);
        if (c.merges) {
            EXPECT_TRUE(head.fx.ui.shown.empty());
        } else {
            EXPECT_TRUE(head.all(FileId::Korvelan).empty());
            ASSERT_EQ(head.fx.ui.shown.size(), 1u);
            EXPECT_EQ(head.fx.ui.shown[0].caption, "Uyarı Ekranı");
            EXPECT_EQ(head.fx.ui.shown[0].text, std::string(birlestir::NothingMerged));
        }
    }
}

TEST(Birlestir, TheSelectionCanBeNarrowerThanTheExportersAndDropKinds) {
    Branch branch;
    {
        Installation head;
        Birlestir import(head.thread, head.fx.ui);
        ASSERT_TRUE(import.pick(branch.path));
        // Clears one kind in the selection while the file still carries it. The accrual is left
        // out although D001, the asset it belongs to, is stored by the same merge.
        dictionary::setByte(import.selection.data(), ayr::TAHAKKUK, 0);
        ASSERT_TRUE(import.merge().complete());
        EXPECT_EQ(head.codes(FileId::Korvelan), (std::vector<std::string>{"D001", "E001"}));
        EXPECT_TRUE(head.all(FileId::Tahakkuk).empty());
        EXPECT_EQ(head.all(FileId::SatKvl).size(), 2u);
    }
    {
        Installation head;
        Birlestir import(head.thread, head.fx.ui);
        ASSERT_TRUE(import.pick(branch.path));
        dictionary::setText(import.selection.data(), ayr::BKVL, "E");
        const BirlestirResult result = import.merge();
        ASSERT_TRUE(result.complete());
        EXPECT_EQ(head.codes(FileId::Korvelan), std::vector<std::string>{"E001"});
        // D001's accrual and exits have no stored asset here: passed over.
        EXPECT_TRUE(head.all(FileId::Tahakkuk).empty());
        EXPECT_TRUE(head.all(FileId::SatKvl).empty());
        // The four are D001's asset record, which the code range excludes, its accrual and its two
        // exits. Passing them over is no failure: the result is still complete.
        EXPECT_EQ(result.passedOver, 4);
    }
}

TEST(Birlestir, TheHeaderIsShownAsReadAndStartsTheSelection) {
    Branch branch;
    Installation head;
    Birlestir import(head.thread, head.fx.ui);
    EXPECT_FALSE(import.isOpen());
    ASSERT_TRUE(import.pick(branch.path));
    EXPECT_TRUE(import.isOpen());
    const std::string bytes = readBytes(branch.path);
    // The kind takes bytes 0 to 2 of the record; the 138 header bytes follow at offset 3, and
    // padding fills the rest.
    EXPECT_EQ(std::string(import.header().begin(), import.header().end()), bytes.substr(3, 138));
    EXPECT_EQ(import.selection, import.header());
}

TEST(Birlestir, ChecksTheFirstThreeCharactersOfTheVersion) {
    struct Case {
        std::string version;
        bool merges;
    };
    for (const Case& c :
         {Case{"301007", true}, Case{"301999", true}, Case{"206001", false}, Case{"30", false}}) {
        Installation head;
        const std::string path = head.file("VERI");
        writeBytes(path, headerRecord(wideHeader(c.version)) +
                             record("KVL", assetImage("A001", "100", day(2010, 1, 1))));
        const BirlestirResult result = importFile(head, path);
        EXPECT_EQ(result.complete(), c.merges) << c.version;
        EXPECT_EQ(head.codes(FileId::Korvelan).size(), c.merges ? 1u : 0u) << c.version;
        if (!c.merges) {
            // The message quotes the file's version in full, though just its first three
            // characters are compared.
            EXPECT_EQ(head.fx.ui.texts(),
                      std::vector<std::string>{"Version Uyumsuzlugu\nGelen [" + c.version +
                                               "\n Olması Gereken [301007]"});
        }
    }
}

TEST(Birlestir, MergingBeforeAFileWasPickedShowsTheVersionMessage) {
    Installation head;
    Birlestir import(head.thread, head.fx.ui);
    // The header of an import without a pick has an empty version, so the version check refuses
    // the merge, and nothing stands behind the opening bracket of the message.
    EXPECT_TRUE(import.merge().refused);
    EXPECT_EQ(head.fx.ui.texts(),
              std::vector<std::string>{"Version Uyumsuzlugu\nGelen [\n Olması Gereken [301007]"});
}

TEST(Birlestir, RefusesASelectionWithoutDates) {
    Branch branch;
    Installation head;
    Birlestir import(head.thread, head.fx.ui);
    ASSERT_TRUE(import.pick(branch.path));
    // Clearing the first date alone is enough for the refusal; the last one is still 31 December
    // 2020.
    dictionary::setDate(import.selection.data(), ayr::BTRH, 0);
    EXPECT_TRUE(import.merge().refused);
    EXPECT_EQ(head.fx.ui.texts(), std::vector<std::string>{"Tarih Giriniz."});
    EXPECT_TRUE(import.isOpen());
    EXPECT_TRUE(head.all(FileId::Korvelan).empty());
}

// Images of older versions carry fewer fields; the blanks after them are padding, not values.
TEST(Birlestir, ImagesOfOlderVersionsAreConvertedAsTheDataConversionConvertsThem) {
    Installation head;
    const Image present = assetImage("A001", "100", day(2010, 1, 1));
    const Image accrual = accrualImage("A001", 10);
    const Image exit = exitImage("A001", "2011", day(2011, 1, 1), 1);
    const std::string path = head.file("ESKI");
    // 301001: assets of 1,475 bytes, accruals of 10,397, exits of 156.
    writeBytes(path, headerRecord(wideHeader("301001")) + record("KVL", present.data(), 1475) +
                         record("TAH", accrual.data(), 10397) + record("SDE", exit.data(), 156));
    ASSERT_TRUE(importFile(head, path).complete());

    const Image asset = head.all(FileId::Korvelan).at(0);
    EXPECT_TRUE(std::equal(asset.begin(), asset.begin() + 1475, present.begin()));
    // Two blanks read as a short would give 0x2020, which is 8224; the 0 shows that the padding
    // was replaced and not copied into the record.
    EXPECT_EQ(dictionary::getShort(asset.data(), kvl::SIFIRLAMAAYI), 0);
    EXPECT_EQ(std::string(asset.data() + kvl::OZELSAHATARIH.offset, 4), std::string(4, '\0'));
    EXPECT_EQ(dictionary::getText(asset.data(), kvl::OZELSAHA1), "");
    const Image storedAccrual = head.all(FileId::Tahakkuk).at(0);
    EXPECT_TRUE(std::equal(storedAccrual.begin(), storedAccrual.begin() + 10397, accrual.begin()));
    // The accrual image grew from 10,397 to 10,997 bytes, and those 600 bytes have room for 75
    // reals of 8 bytes, so element 75 checks the far end of the added part.
    EXPECT_EQ(dictionary::getReal(storedAccrual.data(), tah::BUYILGIDEREATILMAYANAMORTISMAN, 75),
              0);
    const Image storedExit = head.all(FileId::SatKvl).at(0);
    EXPECT_TRUE(std::equal(storedExit.begin(), storedExit.begin() + 156, exit.begin()));
    EXPECT_EQ(dictionary::getReal(storedExit.data(), sde::GIDEREATILMAYANAMORTISMAN), 0);
}

TEST(Birlestir, EachOlderVersionReadsTheAssetLengthItStored) {
    // Asks imageLayout() directly, at the versions where the asset image grows: 4 bytes at 301005,
    // 2 more at 301006 and 154 more at 301007.
    const std::vector<std::pair<std::string, std::size_t>> lengths{
        {"301004", 1475}, {"301005", 1479}, {"301006", 1481}, {"301007", 1635}};
    for (const auto& [version, length] : lengths) {
        EXPECT_EQ(imageLayout(Kind::Asset, version).length, length) << version;
    }
    // Each kind has its own steps: the exit image gains its 8 bytes at 301004, where the asset
    // image still has 1,475.
    EXPECT_EQ(imageLayout(Kind::Exit, "301003").length, 156u);
    EXPECT_EQ(imageLayout(Kind::Exit, "301004").length, 164u);
    EXPECT_EQ(imageLayout(Kind::Accrual, "301002").length, 10997u);
}

// Files that are not what they claim, each refused with nothing merged.
TEST(Birlestir, RefusesFilesThatAreNoTransferFiles) {
    const Header header = wideHeader();
    const std::string asset = record("KVL", assetImage("A001", "100", day(2010, 1, 1)));
    const std::string notTransfer = "Yanlış Dosya, Ayrıştırılmış Bilgi İçeren Dosya Değil.!";
    const std::string wrongLength = "Yanlış Dosya, Dosyanın Boyu Kayıt Boyunun Katı Değil.!";
    struct Case {
        const char* what;
        std::string bytes;
        std::string message;
    };
    // An empty file and the two records in the wrong order have lengths that are multiples of
    // 11,003, so they are refused for lacking a header at the start. The other three lengths, 200,
    // 22,005 and 22,007, are no multiple of it.
    const std::vector<Case> cases{
        {"empty", "", notTransfer},
        {"no header first", asset + headerRecord(header), notTransfer},
        {"header shorter than a record", headerRecord(header).substr(0, 200), wrongLength},
        {"record cut short", headerRecord(header) + asset.substr(0, 11002), wrongLength},
        {"a byte too many", headerRecord(header) + asset + " ", wrongLength},
    };
    for (const Case& c : cases) {
        Installation head;
        writeBytes(head.file("VERI"), c.bytes);
        Birlestir import(head.thread, head.fx.ui);
        EXPECT_FALSE(import.pick(head.file("VERI"))) << c.what;
        EXPECT_FALSE(import.isOpen()) << c.what;
        EXPECT_EQ(head.fx.ui.texts(), std::vector<std::string>{c.message}) << c.what;
        EXPECT_EQ(import.selection, freshHeader()) << c.what;
        EXPECT_TRUE(head.all(FileId::Korvelan).empty()) << c.what;
    }
}

TEST(Birlestir, AnUnknownKindAnywhereRefusesTheWholeFileBeforeAnyMerge) {
    const std::string asset = record("KVL", assetImage("A001", "100", day(2010, 1, 1)));
    // A second header, lower-case letters and a shortened kind count as unknown just like XYZ: the
    // three characters must match exactly, and BB belongs to the first record alone.
    for (const std::string bad : {"XYZ", "BB ", "kvl", "KV "}) {
        Installation head;
        writeBytes(head.file("VERI"),
                   headerRecord(wideHeader()) + asset + bad + std::string(11000, ' '));
        Birlestir import(head.thread, head.fx.ui);
        // Three whole records behind a good header satisfy pick(); the bad kind comes to light
        // only in merge().
        ASSERT_TRUE(import.pick(head.file("VERI")));
        EXPECT_TRUE(import.merge().refused) << bad;
        EXPECT_EQ(head.fx.ui.texts(),
                  std::vector<std::string>{"Yanlış Dosya, 3. Kaydın Türü Tanınmıyor.!"});
        // A001 is valid and stands before the bad record, yet it is not stored: the kinds are
        // checked through to the end before the first write.
        EXPECT_TRUE(head.all(FileId::Korvelan).empty()) << bad;
    }
}

TEST(Birlestir, APickedFileThatCannotBeOpenedIsReportedTwice) {
    Installation head;
    fs::create_directories(head.file("KLASOR"));
    // Opening a FIFO for reading normally blocks until a writer appears. None ever comes here, so
    // the test would hang if the pick opened it like a plain file.
    ASSERT_EQ(::mkfifo(head.file("BORU").c_str(), 0600), 0);
    for (const std::string name : {"YOK", "KLASOR", "BORU"}) {
        head.fx.ui.shown.clear();
        Birlestir import(head.thread, head.fx.ui);
        EXPECT_FALSE(import.pick(head.file(name))) << name;
        ASSERT_EQ(head.fx.ui.shown.size(), 2u) << name;
        EXPECT_EQ(head.fx.ui.shown[0].caption, "Birleştirilecek Dosya Açılamıyor.");
        EXPECT_EQ(head.fx.ui.shown[1].text,
                  "Yanlış Dosya, Ayrıştırılmış Bilgi İçeren Dosya Değil.!");
    }
}

TEST(Birlestir, APickedFileWithAnotherExtensionIsRefused) {
    Branch branch;
    Installation head;
    // The bytes are those of a good transfer file, so the extension alone is the reason for the
    // refusal.
    fs::copy_file(branch.path, head.file("VERI.TXT"));
    Birlestir import(head.thread, head.fx.ui);
    EXPECT_FALSE(import.pick(head.file("VERI.TXT")));
    EXPECT_EQ(head.fx.ui.texts(),
              std::vector<std::string>{"Yanlış Dosya, Dosyanın Uzantısı 'Zip' Olmalı!"});
}

TEST(Birlestir, APathLongerThanSixtyFourCharactersIsOpenedWhole) {
    Branch branch;
    Installation head;
    // Two folder names of 40 characters push the path past 64 whatever the temporary folder is
    // called; cut at 64, it would not name the file.
    const fs::path deep = head.fx.dir.path() / std::string(40, 'k') / std::string(40, 'l');
    fs::create_directories(deep);
    fs::copy_file(branch.path, deep / "SUBE1");
    ASSERT_GT((deep / "SUBE1").string().size(), 64u);
    EXPECT_TRUE(importFile(head, (deep / "SUBE1").string()).complete());
    EXPECT_EQ(head.codes(FileId::Korvelan).size(), 2u);
}

// Writes the entry names as given, folder parts and .. included, so a test can make an entry that
// points out of its folder.
void zipOf(const std::string& archive,
           const std::vector<std::pair<std::string, std::string>>& entries) {
    int error = 0;
    zip_t* zip = zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(zip, nullptr);
    for (const auto& [name, bytes] : entries) {
        // The 0 leaves the buffer with the caller, and libzip reads it only in zip_close(). The
        // loop must therefore bind by reference: a copied pair would be gone by then.
        zip_source_t* source = zip_source_buffer(zip, bytes.data(), bytes.size(), 0);
        ASSERT_GE(zip_file_add(zip, name.c_str(), source, ZIP_FL_ENC_UTF_8), 0);
    }
    ASSERT_EQ(zip_close(zip), 0);
}

std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // directory_iterator gives no fixed order, so the names are sorted to make two listings
    // comparable.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(Birlestir, AnArchivePickedInAnotherFolderBringsTheFileNamedAfterIt) {
    Branch branch;
    Installation head;
    fs::create_directories(head.file("gelen"));
    const std::string archive = head.file("gelen/SUBE1.ZIP");
    // The entry is found without regard to case, sube1 for SUBE1.ZIP, and the one in front of it
    // is passed by.
    zipOf(archive, {{"Oku.txt", "x"}, {"sube1", readBytes(branch.path)}});
    const BirlestirResult result = importFile(head, archive);
    ASSERT_TRUE(result.complete());
    EXPECT_EQ(head.all(FileId::Korvelan), branch.site.all(FileId::Korvelan));
    EXPECT_EQ(namesIn(head.file("gelen")), std::vector<std::string>{"SUBE1.ZIP"});
}

TEST(Birlestir, AFailedExtractionStopsAndAStaleFileOfTheNameIsNeverMerged) {
    Branch branch;
    Installation head;
    // A transfer file of that name lies in the working folder and beside the archive.
    const fs::path before = fs::current_path();
    // With the working folder moved here, an import that fell back on the bare name SUBE1 would
    // find the copied file and merge it.
    fs::current_path(head.fx.dir.path());
    fs::copy_file(branch.path, head.file("SUBE1"));
    writeBytes(head.file("SUBE1.ZIP"), "not an archive");
    Birlestir import(head.thread, head.fx.ui);
    const bool picked = import.pick(head.file("SUBE1.ZIP"));
    const BirlestirResult result = import.merge();
    // Restored before the first assertion: ASSERT_GE may leave the test early, and the working
    // folder belongs to the whole process.
    fs::current_path(before);
    EXPECT_FALSE(picked);
    EXPECT_FALSE(import.isOpen());
    EXPECT_FALSE(result.complete());
    ASSERT_GE(head.fx.ui.shown.size(), 1u);
    EXPECT_EQ(head.fx.ui.shown[0].text, "Hata Oluştu: 3\nSıkıştırılmış dosya açılamadı.");
    EXPECT_TRUE(head.all(FileId::Korvelan).empty());
}

// Archives built to write where they should not: whatever they hold, nothing lands outside
// the private folder, the settings file and the data folder stay as they were.
TEST(Birlestir, HostileArchivesWriteNothingOutsideThePrivateFolder) {
    Branch branch;
    const std::string transfer = readBytes(branch.path);
    // The pick's private folder is made in a temporary folder of this test's own, so what a
    // traversal writes beside it lands there; the absolute entry names a file there too.
    testing::TempDir outside;
    const fs::path absolute = outside.path() / "SUBE1";
    const char* const tmpdir = std::getenv("TMPDIR");
    // Copied at once, since a later setenv() may invalidate the pointer from getenv(). The pointer
    // itself is still compared with null, to tell an unset variable from an empty one.
    const std::string savedTmpdir = tmpdir != nullptr ? tmpdir : "";
    struct Case {
        const char* what;
        std::string archive; // file name in the working folder
        std::vector<std::pair<std::string, std::string>> entries;
        std::string message; // the first box
    };
    // The wanted entry is the archive's name without .zip. In the first three cases the entry
    // ending in that name carries a folder part and is refused; korvelan.INI unpacks but is no
    // transfer file; SUBE2 has no entry.
    const std::vector<Case> cases{
        {"traversal",
         "SUBE1.zip",
         {{"../SUBE1", transfer}},
         "Hata Oluştu: 3\nSıkıştırılmış dosyadaki 'SUBE1' bir klasör yolu taşıyor; açılmadı."},
        {"absolute",
         "SUBE1.zip",
         {{absolute.string(), transfer}},
         "Hata Oluştu: 3\nSıkıştırılmış dosyadaki 'SUBE1' bir klasör yolu taşıyor; açılmadı."},
        {"data file",
         "Korvelan.zip",
         {{"Dat/Korvelan", transfer}, {"korvelan.INI", "[x]"}},
         "Hata Oluştu: 3\nSıkıştırılmış dosyadaki 'Korvelan' bir klasör yolu taşıyor; açılmadı."},
        {"the settings file's name",
         "korvelan.INI.zip",
         {{"korvelan.INI", "[Main]\nXPos=1\n"}},
         "Yanlış Dosya, Ayrıştırılmış Bilgi İçeren Dosya Değil.!"},
        {"missing entry",
         "SUBE2.zip",
         {{"SUBE1", transfer}},
         "Hata Oluştu: 3\nSıkıştırılmış dosyada 'SUBE2' adlı dosya yok."},
    };
    for (const Case& c : cases) {
        Installation head;
        writeBytes(head.file("korvelan.INI"), "[Main]\n");
        zipOf(head.file(c.archive), c.entries);
        // Taken after the archive is written, so the archive belongs to the expected list and any
        // new name stands out.
        const std::vector<std::string> working = namesIn(head.fx.dir.path());
        const std::vector<std::string> data = namesIn(head.fx.dir.path() / "Dat");
        const std::string settings = readBytes(head.file("korvelan.INI"));
        const fs::path before = fs::current_path();
        fs::current_path(head.fx.dir.path());
        ::setenv("TMPDIR", outside.path().c_str(), 1);
        Birlestir import(head.thread, head.fx.ui);
        EXPECT_FALSE(import.pick(head.file(c.archive))) << c.what;
        // Both process-wide settings go back before the assertions, one of which can end the test.
        // A variable that was unset is removed again and not left empty.
        if (tmpdir != nullptr)
            ::setenv("TMPDIR", savedTmpdir.c_str(), 1);
        else
            ::unsetenv("TMPDIR");
        fs::current_path(before);
        ASSERT_FALSE(head.fx.ui.shown.empty()) << c.what;
        EXPECT_EQ(head.fx.ui.shown[0].text, c.message) << c.what;
        EXPECT_EQ(namesIn(head.fx.dir.path()), working) << c.what;
        EXPECT_EQ(namesIn(head.fx.dir.path() / "Dat"), data) << c.what;
        EXPECT_EQ(readBytes(head.file("korvelan.INI")), settings) << c.what;
        EXPECT_EQ(namesIn(outside.path()), std::vector<std::string>{})
            << c.what << ": nothing beside the private folder, which is gone";
        EXPECT_TRUE(head.all(FileId::Korvelan).empty()) << c.what;
    }
}

// A trigger on the stored asset table stands in for a write the file refuses.
void refuseInserts(const std::string& database, const std::string& code) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(database.c_str(), &db), SQLITE_OK);
    // The code stands at the start of the image, so the trigger compares as many leading bytes as
    // it has. SQLite never treats a blob and a text as equal, hence the cast. ABORT undoes the one
    // insert and leaves later ones possible. The code must hold no apostrophe.
    const std::string sql = "CREATE TRIGGER refuse BEFORE INSERT ON records WHEN substr(NEW.image, "
                            "1, " +
                            std::to_string(code.size()) + ") = CAST('" + code +
                            "' AS BLOB) BEGIN SELECT RAISE(ABORT, 'refused'); END";
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

TEST(Birlestir, RecordsThatCannotBeWrittenAreCountedAndReported) {
    Installation head;
    // Creates the database and its table, which must exist before a trigger can be put on it.
    head.add(FileId::Korvelan, assetImage("OLD1", "100", day(2010, 1, 1)));
    refuseInserts(head.fx.dataFile("Korvelan.Db"), "BAD1");
    const std::string path = head.file("VERI");
    // BAD1 is stopped by the trigger and the third record has a blank code, which makes the two
    // failures. BAD1's accrual has no stored asset and is passed over. OK01 comes last to show
    // that the merge goes on after a failure.
    writeBytes(path, headerRecord(wideHeader()) +
                         record("KVL", assetImage("BAD1", "100", day(2010, 1, 1))) +
                         record("TAH", accrualImage("BAD1", 1)) +
                         record("KVL", assetImage("", "100", day(2010, 1, 1))) +
                         record("KVL", assetImage("OK01", "100", day(2010, 1, 1))));
    const BirlestirResult result = importFile(head, path);
    EXPECT_FALSE(result.complete());
    EXPECT_EQ(result.failed, 2);
    EXPECT_EQ(result.assetsAdded, 1);
    EXPECT_EQ(head.codes(FileId::Korvelan), (std::vector<std::string>{"OLD1", "OK01"}));
    EXPECT_TRUE(head.all(FileId::Tahakkuk).empty());
    ASSERT_EQ(head.fx.ui.shown.size(), 1u);
    EXPECT_EQ(head.fx.ui.shown[0].caption, "Uyarı Ekranı");
    // The driver takes the trigger's refusal for a constraint: a duplicate key.
    EXPECT_EQ(head.fx.ui.shown[0].text,
              "2 kayıt yazılamadı (Korvelan.Db: Creates Duplicate Key, 40). İşlem tamamlanamadı.");
}

// The merge's journal line: left by a process that ended midway and named at the next start
// with the file and the selection; none after a merge that ended.
class EndingUi : public testing::ScriptedUi {
public:
    // _exit() ends the process without running destructors or exit handlers, so the import gets no
    // chance to finish its journal line, as if it had been killed.
    void progressPercent(int percent) override {
        ScriptedUi::progressPercent(percent);
        _exit(store::faults::KilledStatus); // after the first record merged
    }
};

TEST(Birlestir, AMergeEndedMidwayLeavesItsLineAndOneThatEndedLeavesNone) {
    Branch branch;
    Installation head;
    head.fx.process.GloKullaniciId = "AYSE";
    const auto namedAtStart = [&] {
        testing::ScriptedUi start;
        runtime::reportUnfinishedRuns(head.fx.process, start);
        return start.texts();
    };
    // The child works on a copy of the memory but on the same files, so the parent finds what it
    // left in the journal.
    const pid_t child = fork();
    if (child == 0) {
        EndingUi ui;
        Birlestir import(head.thread, ui);
        import.pick(branch.path);
        import.merge();
        // Reached if the merge reported no progress; status 0 then fails the check below. The
        // child must not return, or it would go on with the parent's checks and the remaining
        // tests.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_EQ(WEXITSTATUS(status), store::faults::KilledStatus);
    const std::vector<std::string> named = namedAtStart();
    ASSERT_EQ(named.size(), 1u);
    const std::string expected =
        "\"Birlestir\" işlemi yarım kaldı.\nDeğerleri: Dosya: " + branch.path +
        ", Alım Tarihi: 01.01.2000 - 31.12.2020, Amaç Kodu: (boş) - (boş), "
        "Grup Kodu: (boş) - (boş), Korvelan Kodu: (boş) - (boş), Özel Kod: "
        "(boş), Korvelan Bilgileri: Evet, Korvelan Tahakkuk Bilgileri: Evet, "
        "Satılan Korvelan Bilgileri: Evet, Var Olanların Yerine: Hayır\n"
        "Başlatan: AYSE (";
    EXPECT_EQ(named[0].substr(0, expected.size()), expected) << named[0];

    // Runs over what the child had stored. The empty list after it means both that this merge
    // ended its line and that the earlier run is not named again.
    EXPECT_TRUE(importFile(head, branch.path).complete());
    EXPECT_TRUE(namedAtStart().empty());
}

} // namespace
} // namespace korvelan::exchange
