// The data version check and the conversion chain on real data folders: the version
// compare, the confirmation, whole folders brought from older versions to 301007 with
// every value kept and every new field empty, failed steps that change nothing, and
// processes killed in the middle of a step whose folder still starts and converts.
#include "settings/VersiyonKontrol.h"

#include "dictionary/Field.h"
#include "dictionary/Layouts.h"
#include "platform/calendar/Calendar.h"
#include "platform/ini/Settings.h"
#include "platform/store/DiskFault.h"
#include "platform/store/RecordFile.h"
#include "runtime/Process.h"
#include "runtime/Thread.h"
#include "settings/IlkVeriYukle.h"
#include "settings/OldLayouts.h"
#include "support/ProcessFixture.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace korvelan::settings {
namespace {

using dictionary::FileId;
using store::FieldDef;
using store::FieldType;
using store::FileLayout;
using store::OpenMode;
using store::RecordFile;
using testing::ProcessFixture;
namespace err = store::err;

using Image = std::vector<char>;

// The expected texts and counts below spell this number out, as in "3/3", "3 kayıt" and the sizes
// of 3, so they have to change along with it.
constexpr int RecordsPerFile = 3;
// buildFolder writes these files and the folder checks walk through them. A converted file missing
// from the list would be neither built nor checked.
const std::vector<FileId> ConvertedFiles{FileId::Tahakkuk, FileId::OTahakkuk, FileId::SatKvl,
                                         FileId::Korvelan};

// The layout in which a data folder at a version holds a file: the old layout of the first
// link from that version on that rewrites the file, or the present one.
const FileLayout& layoutAt(FileId id, std::string_view version) {
    for (const ChainLink& link : chain()) {
        // Versions are compared as text, which gives the right order as long as they have the same
        // number of digits: "206001" sorts before "301001". A link without a file changes the
        // version alone; its empty file equals no id, so it is passed over.
        if (link.file == id && link.from >= version) {
            return *link.oldLayout;
        }
    }
    // No link from that version on rewrites the file, so the folder already holds it in today's
    // layout.
    return dictionary::layout(id);
}

// The layout of the ".Esk" copy a conversion from a version leaves: the file before the
// last step that rewrote it; nullptr when no step rewrote it.
const FileLayout* keptLayoutAfter(FileId id, std::string_view version) {
    const FileLayout* kept = nullptr;
    // Unlike layoutAt, the loop does not stop at the first match. Each rewriting step leaves its
    // own ".Esk" in place of the one before, so after several steps on one file the last old
    // layout is the one that counts.
    for (const ChainLink& link : chain()) {
        if (link.file == id && link.from >= version) {
            kept = link.oldLayout;
        }
    }
    return kept;
}

std::string codeOf(int n) {
    return "KVL-" + std::to_string(n);
}

// A record with a value of its own in every element of every field.
Image distinctRecord(const FileLayout& layout, int n) {
    // The scratch file is never opened; it serves as a record buffer of the right layout. The
    // image is copied out at the end because rec is just a pointer obtained from scratch.
    RecordFile scratch(layout);
    char* rec = scratch.buffer();
    for (std::size_t j = 0; j < layout.fields.size(); ++j) {
        const FieldDef& f = layout.fields[j];
        // The number carries the record and the field: record 1, field index 2 gives 102. With
        // fewer than 100 fields in a layout, two records never share a k.
        const int k = n * 100 + static_cast<int>(j);
        for (int i = 1; i <= f.dim; ++i) {
            switch (f.type) {
            case FieldType::String:
            case FieldType::CString:
                // The first field gets the record's code, such as KVL-1. The other texts start
                // with a Turkish letter, so a conversion that damaged characters outside ASCII
                // would be noticed: record 1, field index 2, element 1 holds "Ş103".
                dictionary::setText(rec, f, j == 0 ? codeOf(n) : "Ş" + std::to_string(k + i), i);
                break;
            case FieldType::Real:
                // The element number goes into the hundredths, which tells the elements of an
                // array apart. Record 1, field index 2, element 3 gives 102 * 1000.25 + 0.03 =
                // 102025.53.
                dictionary::setReal(rec, f, k * 1000.25 + i / 100.0, i);
                break;
            case FieldType::Short:
                dictionary::setShort(rec, f, static_cast<std::int16_t>(k + i), i);
                break;
            case FieldType::Byte:
                // Bytes get just 0 or 1, alternating from element to element.
                dictionary::setByte(rec, f, static_cast<std::uint8_t>((k + i) % 2), i);
                break;
            case FieldType::Date:
                // Month and day stay within 1 to 12 and 1 to 28, so each date exists in any year.
                // Record 1, field index 3, element 1 gives 4 February 1991.
                dictionary::setDate(rec, f, calendar::dayNumber(1990 + n, 1 + i % 12, 1 + j % 28),
                                    i);
                break;
            }
        }
    }
    return Image(rec, rec + layout.length);
}

// Creates a record file holding the images.
void writeFile(const std::string& name, const FileLayout& layout,
               const std::vector<Image>& images) {
    // The ASSERT macros need a function returning void, and a failure leaves this helper alone:
    // the calling test is marked as failed but runs on.
    RecordFile file(layout);
    ASSERT_EQ(file.create(name), err::Ok);
    ASSERT_EQ(file.open(name), err::Ok);
    for (const Image& image : images) {
        // The image size is not checked against the layout, so the images must have been built
        // with the same layout as the file; a longer one would run past the record buffer.
        std::memcpy(file.buffer(), image.data(), image.size());
        ASSERT_EQ(file.add(), err::Ok);
    }
}

// The record images of a file in record order; empty when it cannot be opened so.
std::vector<Image> readFile(const std::string& name, const FileLayout& layout) {
    std::vector<Image> images;
    RecordFile file(layout);
    // A file that is absent or has another layout reads like one without records. Callers that go
    // on to compare records therefore check the count first.
    if (file.open(name, OpenMode::ReadOnly) != err::Ok) {
        return images;
    }
    // set() puts the file at its start in record order and has to come before the first next().
    // Any result but Ok ends the loop, so a read error shows up as missing images.
    file.set();
    while (file.next() == err::Ok) {
        images.emplace_back(file.buffer(), file.buffer() + layout.length);
    }
    return images;
}

// Writes the version file: with one record holding the version, or with none.
void writeVersion(ProcessFixture& fx, std::optional<std::string> version) {
    // No value and an empty value are different cases: std::nullopt creates a version file with no
    // record, "" creates one record whose version is blank.
    std::vector<Image> records;
    if (version) {
        RecordFile scratch(dictionary::layout(FileId::PVersion));
        dictionary::setText(scratch.buffer(), dictionary::pver::VERSION, *version);
        records.emplace_back(scratch.buffer(), scratch.buffer() + scratch.length());
    }
    writeFile(fx.process.fileName(FileId::PVersion), dictionary::layout(FileId::PVersion), records);
}

std::string storedVersion(ProcessFixture& fx) {
    const auto records =
        readFile(fx.process.fileName(FileId::PVersion), dictionary::layout(FileId::PVersion));
    return records.empty() ? "<none>"
                           : dictionary::getText(records[0].data(), dictionary::pver::VERSION);
}

// A data folder as a version stored it: the version record, each converted file in the
// layout of that version (but the missing ones) and a field catalogue to be rebuilt.
struct Folder {
    // A test that resumes a half-converted folder sets this to the version reached, while the
    // images stay as they were first written.
    std::string version;
    std::map<FileId, std::vector<Image>> images; // as written, per file present
};

Folder buildFolder(ProcessFixture& fx, const std::string& version,
                   const std::set<FileId>& missing = {}) {
    Folder folder{version, {}};
    writeVersion(fx, version);
    for (FileId id : ConvertedFiles) {
        // A file left out gets no entry in folder.images either. expectFolderAt301007 takes that
        // as the sign that neither the data file nor a copy may exist afterwards.
        if (missing.count(id) != 0) {
            continue;
        }
        const FileLayout& layout = layoutAt(id, version);
        std::vector<Image>& images = folder.images[id];
        for (int n = 1; n <= RecordsPerFile; ++n) {
            images.push_back(distinctRecord(layout, n));
        }
        if (id == FileId::Korvelan) {
            // 31 February: a stored date that is no calendar date.
            const unsigned char invalid[4] = {31, 2, 0xD1, 0x07};
            // The bytes are day, month and the year with its low byte first: 0x07D1 is 2001. The
            // patch is made before writeFile, so the image kept for comparison and the record on
            // disk agree. The offset of the present layout fits the old ones too, as their fields
            // lie at the same places.
            std::memcpy(images[0].data() + dictionary::kvl::ALIMTARIH.offset, invalid, 4);
        }
        writeFile(fx.process.fileName(id), layout, images);
    }
    // The catalogue is created without records. Its presence is what counts: a finished conversion
    // must have removed it, and a refused one must have left it.
    RecordFile catalogue(dictionary::layout(FileId::DataList));
    EXPECT_EQ(catalogue.create(fx.process.fileName(FileId::DataList)), err::Ok);
    return folder;
}

// Empty values in the form valueText gives them: blank text reads as "", while a zero number and a
// date that is not set both read as "0".
std::string emptyValue(const FieldDef& field) {
    return field.type == FieldType::String || field.type == FieldType::CString ? "" : "0";
}

// Every field of the new image holds the value of the old field of its name (a date
// through its day number), or the empty value when the old layout has no such field.
void expectConverted(const Image& before, const FileLayout& from, const Image& after,
                     const FileLayout& to) {
    // The walk goes over the fields of the new layout, so a field that the new layout has dropped
    // is not looked at here.
    for (const FieldDef& field : to.fields) {
        // Old and present layouts carry different prefixes in their field names, so fields are
        // matched by the name without it.
        const FieldDef* source = old::fieldNamed(from, old::bareName(field));
        for (int i = 1; i <= field.dim; ++i) {
            const std::string expected = source != nullptr
                                             ? dictionary::valueText(before.data(), *source, i)
                                             : emptyValue(field);
            // Comparing the value texts and not the bytes lets a field move to another offset
            // between the layouts. The first difference ends the helper.
            ASSERT_EQ(dictionary::valueText(after.data(), field, i), expected)
                << field.name << "[" << i << "] in " << to.label;
        }
    }
}

// Swaps the extension and keeps the folder and the rest of the name: Tahakkuk.Db gives
// Tahakkuk.Esk.
std::string keptName(const std::string& dataFile) {
    return std::filesystem::path(dataFile).replace_extension(".Esk").string();
}

// What the folder holds after a conversion from the folder's version to 301007.
void expectFolderAt301007(ProcessFixture& fx, const Folder& folder) {
    // No built file, no side file of a database, no lock of a temporary or kept file is
    // left: every database file stands alone.
    for (const auto& entry : std::filesystem::directory_iterator(fx.dir.path() / "Dat")) {
        const std::string name = entry.path().filename().string();
        // ".Esk" itself is not in the list, as the copies are meant to stay. The listing is taken
        // before the checks below open any database, since an open one can have side files of its
        // own.
        for (const char* end : {".Tmp", ".Tmp-lock", ".Esk-lock", "-wal", "-shm", "-journal"}) {
            EXPECT_FALSE(name.ends_with(end)) << name;
        }
    }
    EXPECT_EQ(storedVersion(fx), "301007");
    EXPECT_FALSE(RecordFile::exists(fx.process.fileName(FileId::DataList)));

    for (FileId id : ConvertedFiles) {
        const std::string data = fx.process.fileName(id);
        const FileLayout& present = dictionary::layout(id);
        const FileLayout& before = layoutAt(id, folder.version);
        const FileLayout* kept = keptLayoutAfter(id, folder.version);
        SCOPED_TRACE(std::string(present.label));
        const auto written = folder.images.find(id);
        if (written == folder.images.end()) {
            EXPECT_FALSE(RecordFile::exists(data));
            EXPECT_FALSE(RecordFile::exists(keptName(data)));
            continue;
        }
        const std::vector<Image> after = readFile(data, present);
        // Has to be an ASSERT: the loop below uses the same index on both lists and would run past
        // the shorter one.
        ASSERT_EQ(after.size(), written->second.size());
        for (std::size_t r = 0; r < after.size(); ++r) {
            expectConverted(written->second[r], before, after[r], present);
        }
        // No step rewrote the file, so its records must match byte for byte, not just value for
        // value, and no copy may have been made.
        if (kept == nullptr) {
            EXPECT_EQ(after, written->second); // never touched
            EXPECT_FALSE(RecordFile::exists(keptName(data)));
            continue;
        }
        // The copy holds the file as it was before the last step that rewrote it.
        const std::vector<Image> copy = readFile(keptName(data), *kept);
        ASSERT_EQ(copy.size(), written->second.size());
        for (std::size_t r = 0; r < copy.size(); ++r) {
            // Comparing addresses is enough, as both pointers come from the links of the same
            // chain. If they are equal, a single step rewrote the file and the copy is the
            // original, byte for byte. Otherwise the copy is itself the result of earlier steps
            // and can be compared by value alone.
            if (kept == &before) {
                EXPECT_EQ(copy[r], written->second[r]);
            } else {
                expectConverted(written->second[r], before, copy[r], *kept);
            }
        }
    }
}

// thread is declared after fx because it is built from fx.process, and so it is also destroyed
// before it. run() without an argument passes an empty observer.
class VersiyonKontrolTest : public ::testing::Test {
protected:
    bool run(const StepObserver& observer = {}) { return VersiyonKontrol(thread, observer); }

    ProcessFixture fx;
    runtime::Thread thread{fx.process};
};

TEST(OldLayouts, AreThePresentLayoutsLessTheFieldsAddedSince) {
    struct Case {
        const FileLayout* old;
        FileId file;
        std::size_t fields;
        std::uint32_t length;
    };
    const Case cases[] = {
        {&old::tahakkuk(), FileId::Tahakkuk, 23, 10397},
        {&old::satKvl(), FileId::SatKvl, 15, 156},
        {&old::korvelan1475(), FileId::Korvelan, 33, 1475},
        {&old::korvelan1479(), FileId::Korvelan, 34, 1479},
        {&old::korvelan1481(), FileId::Korvelan, 35, 1481},
    };
    for (const Case& c : cases) {
        const FileLayout& present = dictionary::layout(c.file);
        SCOPED_TRACE(std::string(present.label) + " " + std::to_string(c.length));
        // Guards the loop below, which reads c.fields entries of the old layout.
        ASSERT_EQ(c.old->fields.size(), c.fields);
        EXPECT_EQ(c.old->length, c.length);
        EXPECT_EQ(c.old->diskName, present.diskName);
        EXPECT_EQ(c.old->prefix, "CNV");
        // Each old field must have the same position, type, offset, size and dimension as the
        // present field at its index. So the old record is a leading part of the present one, and
        // new fields may be added at the end only.
        for (std::size_t j = 0; j < c.fields; ++j) {
            const FieldDef& o = c.old->fields[j];
            const FieldDef& p = present.fields[j];
            EXPECT_EQ(old::bareName(o), old::bareName(p));
            EXPECT_EQ(o.type, p.type) << o.name;
            EXPECT_EQ(o.offset, p.offset) << o.name;
            EXPECT_EQ(o.size, p.size) << o.name;
            EXPECT_EQ(o.dim, p.dim) << o.name;
        }
        const FieldDef& last = c.old->fields.back();
        // The last field ends exactly at the record length, so no unnamed bytes trail it. The
        // asset layouts grow from 1475 by 4 to 1479 and by 2 to 1481.
        EXPECT_EQ(last.offset + last.bytes(), c.length);
    }
    // The previous-period accruals were stored in the accrual layout, scalars included.
    const FileLayout& onTahak = old::onTahak();
    EXPECT_EQ(onTahak.diskName, "ONTahak.Db");
    EXPECT_EQ(onTahak.length, 10397u);
    ASSERT_EQ(onTahak.fields.size(), old::tahakkuk().fields.size());
    // The months lie 32 bytes further on in the old layout, the room of four scalars of 8 bytes.
    // 10247 plus 150 bytes of months gives the length of 10397.
    EXPECT_EQ(old::fieldNamed(onTahak, "HESAPLANANAY")->offset, 10247u);
    EXPECT_EQ(dictionary::otah::HESAPLANANAY.offset, 10215u);
}

TEST(VersiyonKontrol, StoredVersionIsComparedAsTextWithoutTrailingBlanks) {
    struct Case {
        std::optional<std::string> stored;
        bool startsUp;
        bool asked;
        std::string message; // the message shown after the question, if any
    };
    // The comparison goes by text, so "4" counts as newer than "301007" although the number is
    // smaller. "300000" and the blank version sort below it and lead to the question, but no link
    // starts from them, so the conversion ends with a message. A file without a version record
    // starts up without a question and stays without one.
    const Case cases[] = {
        {"301007", true, false, ""},
        {"301008", false, false, std::string(versiyon::NewerProgramNeeded)},
        {"4", false, false, std::string(versiyon::NewerProgramNeeded)},
        {"300000", false, true, std::string(versiyon::UnknownVersion)},
        {"", false, true, std::string(versiyon::UnknownVersion)},
        {std::nullopt, true, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? "'" + *c.stored + "'" : "no record");
        ProcessFixture each;
        runtime::Thread t(each.process);
        writeVersion(each, c.stored);
        // In every row the accrual file is in its old layout, even where the version says 301007.
        // That it can still be read in that layout afterwards proves that no step touched it.
        writeFile(each.process.fileName(FileId::Tahakkuk), old::tahakkuk(),
                  {distinctRecord(old::tahakkuk(), 1)});
        // The answer is queued in the rows that ask nothing as well. Each row has its own fixture,
        // so an unused answer cannot reach the next one.
        each.ui.answer({versiyon::ConvertButton});

        EXPECT_EQ(VersiyonKontrol(t), c.startsUp);

        std::vector<std::string> expected;
        if (c.asked) {
            expected.push_back(std::string(versiyon::ConfirmText));
        }
        if (!c.message.empty()) {
            expected.push_back(c.message);
        }
        EXPECT_EQ(each.ui.texts(), expected);
        EXPECT_EQ(storedVersion(each), c.stored ? *c.stored : "<none>");
        EXPECT_EQ(readFile(each.process.fileName(FileId::Tahakkuk), old::tahakkuk()).size(), 1u);
        EXPECT_TRUE(each.ui.progressCaptions.empty());
    }
}

TEST_F(VersiyonKontrolTest, ConfirmationIsAWarningWithConvertAndCancelCancelTheDefault) {
    buildFolder(fx, "301006");
    fx.ui.answer({versiyon::ConvertButton});
    ASSERT_TRUE(run());
    // Must stop the test on failure, as shown[0] is read right after it.
    ASSERT_EQ(fx.ui.shown.size(), 1u);
    const auto& box = fx.ui.shown[0];
    EXPECT_EQ(box.caption, "Uyarı Ekranı");
    EXPECT_EQ(box.icon, runtime::Icon::Warning);
    EXPECT_EQ(box.buttons, "&Convert Yap|Convert İ&ptal");
    EXPECT_TRUE(box.text.starts_with(
        "Korvelan Datası Convert Edilecektir.\nBilgilerin Yedeklerini MUTLAKA ALINIZ.!\n"));
}

TEST(VersiyonKontrol, AnyAnswerButConvertEndsTheProgramAndTouchesNothing) {
    // 0 is the answer of neither button. It must count as a refusal, so the conversion may start
    // on ConvertButton alone.
    for (int answer : {versiyon::CancelButton, 0}) {
        SCOPED_TRACE(answer);
        ProcessFixture each;
        runtime::Thread t(each.process);
        const Folder folder = buildFolder(each, "301001");
        each.ui.answer({answer});

        EXPECT_FALSE(VersiyonKontrol(t));

        EXPECT_EQ(each.ui.texts(), std::vector<std::string>{std::string(versiyon::ConfirmText)});
        EXPECT_EQ(storedVersion(each), "301001");
        for (FileId id : ConvertedFiles) {
            EXPECT_EQ(readFile(each.process.fileName(id), layoutAt(id, "301001")),
                      folder.images.at(id));
            EXPECT_FALSE(RecordFile::exists(keptName(each.process.fileName(id))));
        }
        // The catalogue must survive a refusal, so it may be removed only once the user has
        // agreed.
        EXPECT_TRUE(RecordFile::exists(each.process.fileName(FileId::DataList)));
    }
}

// The parameter pairs the version of the folder with the files to leave out of it.
class ConversionFromVersion
    : public VersiyonKontrolTest,
      public ::testing::WithParamInterface<std::pair<std::string, std::set<FileId>>> {};

TEST_P(ConversionFromVersion, BringsTheFolderTo301007KeepingEveryValue) {
    const auto& [version, missing] = GetParam();
    const Folder folder = buildFolder(fx, version, missing);
    fx.ui.answer({versiyon::ConvertButton});

    ASSERT_TRUE(run());

    expectFolderAt301007(fx, folder);
    // One progress window per file converted, counting its records.
    std::vector<std::string> finalTexts;
    for (const ChainLink& link : chain()) {
        // A window is expected when the link rewrites a file, starts at the folder's version or
        // later, and the file was built. A step whose file is missing still moves the version on,
        // but shows no window.
        if (link.file && link.from >= version && folder.images.count(*link.file) != 0) {
            finalTexts.push_back(std::string(link.fileName) +
                                 " Dosyası Aktarılıyor. Bekleyiniz !\nAktarılan Kayıt : 3/3");
        }
    }
    EXPECT_EQ(fx.ui.progressCaptions,
              std::vector<std::string>(finalTexts.size(), "Dosya Aktarımı"));
    EXPECT_EQ(fx.ui.progressCloses, static_cast<int>(finalTexts.size()));
    // The final texts are looked up one by one, so further texts in progressTexts, such as those
    // of lower counts, do not matter.
    for (const std::string& text : finalTexts) {
        EXPECT_NE(std::find(fx.ui.progressTexts.begin(), fx.ui.progressTexts.end(), text),
                  fx.ui.progressTexts.end())
            << text;
    }
    EXPECT_EQ(fx.ui.texts(), std::vector<std::string>{std::string(versiyon::ConfirmText)});

    // Seeding later in the start-up rebuilds the removed catalogue.
    IlkVeriYukle(thread);
    RecordFile catalogue(dictionary::layout(FileId::DataList));
    ASSERT_EQ(catalogue.open(fx.process.fileName(FileId::DataList)), err::Ok);
    // The conversion left no catalogue file, so all 134 records come from the seeding just done.
    EXPECT_EQ(catalogue.records(), 134);
}

// The name is built from the version alone, and googletest wants unique names. A second row with
// the same version would need more in its name.
std::string
folderCaseName(const ::testing::TestParamInfo<std::pair<std::string, std::set<FileId>>>& param) {
    return "From" + param.param.first;
}

// The first folder starts at the version-only link and goes through the whole rest of the chain,
// the second joins it after the accrual step, and the third has no asset file, so steps without
// their file must pass too.
INSTANTIATE_TEST_SUITE_P(
    Folders, ConversionFromVersion,
    ::testing::Values(std::make_pair(std::string("206001"), std::set<FileId>{}),
                      std::make_pair(std::string("301002"), std::set<FileId>{}),
                      std::make_pair(std::string("301004"), std::set<FileId>{FileId::Korvelan})),
    folderCaseName);

TEST_F(VersiyonKontrolTest, PreviousPeriodAccrualsMoveTheMonthsAndDropTheFourScalars) {
    const Folder folder = buildFolder(fx, "301002");
    fx.ui.answer({versiyon::ConvertButton});
    ASSERT_TRUE(run());

    const auto after =
        readFile(fx.process.fileName(FileId::OTahakkuk), dictionary::layout(FileId::OTahakkuk));
    ASSERT_EQ(after.size(), 3u);
    for (std::size_t r = 0; r < after.size(); ++r) {
        const Image& before = folder.images.at(FileId::OTahakkuk)[r];
        // The present length adds up from the parts checked here: 10215 bytes of arrays, 150 of
        // months and 75 new reals of 8 bytes each make 10965.
        ASSERT_EQ(after[r].size(), 10965u);
        // The 17 arrays stay at their bytes, the months come from 10,247 to 10,215.
        EXPECT_EQ(std::memcmp(after[r].data(), before.data(), 10215), 0);
        // The months move down by the 32 bytes of the dropped scalars; their content must stay the
        // same.
        EXPECT_EQ(std::memcmp(after[r].data() + 10215, before.data() + 10247, 150), 0);
        for (int i = 1; i <= 75; ++i) {
            EXPECT_EQ(dictionary::getReal(after[r].data(),
                                          dictionary::otah::BUYILGIDEREATILMAYANAMORTISMAN, i),
                      0.0);
        }
    }
}

TEST_F(VersiyonKontrolTest, NewAssetFieldsAreBlankZeroAndNoDate) {
    const Folder folder = buildFolder(fx, "301004");
    fx.ui.answer({versiyon::ConvertButton});
    ASSERT_TRUE(run());

    const auto after =
        readFile(fx.process.fileName(FileId::Korvelan), dictionary::layout(FileId::Korvelan));
    ASSERT_EQ(after.size(), 3u);
    // The raw bytes are checked, because a value text would not tell blanks from zero bytes. The
    // new fields follow one another: 1475 + 4 = 1479, + 2 = 1481, + 150 = 1631.
    for (const Image& image : after) {
        const char* rec = image.data();
        EXPECT_EQ(std::string(rec + 1475, 4), "    ");                  // KVL:SIFIRLAMAYILI
        EXPECT_EQ(std::string(rec + 1479, 2), std::string(2, '\0'));    // KVL:SIFIRLAMAAYI
        EXPECT_EQ(std::string(rec + 1481, 150), std::string(150, ' ')); // the special fields
        EXPECT_EQ(std::string(rec + 1631, 4), std::string(4, '\0'));    // KVL:OZELSAHATARIH
    }
    // Dates go through their day number: 31 February becomes no date, a real one stays.
    EXPECT_EQ(std::string(after[0].data() + 138, 4), std::string(4, '\0'));
    // The second record is used because the date in the first was changed on purpose. Its first
    // 1475 bytes, the whole old record, must come through unchanged.
    EXPECT_EQ(std::memcmp(after[1].data(), folder.images.at(FileId::Korvelan)[1].data(), 1475), 0);
}

TEST_F(VersiyonKontrolTest, FileHeldOpenByAnotherStationFailsTheStepAndKeepsItsVersion) {
    const Folder folder = buildFolder(fx, "206001");
    // The other station is played by a second RecordFile in the same process, which keeps the
    // accrual file open while the conversion tries to replace it.
    RecordFile station(old::tahakkuk());
    ASSERT_EQ(station.open(fx.process.fileName(FileId::Tahakkuk)), err::Ok);
    fx.ui.answer({versiyon::ConvertButton});

    EXPECT_FALSE(run());

    EXPECT_EQ(fx.ui.texts(), (std::vector<std::string>{std::string(versiyon::ConfirmText),
                                                       std::string(versiyon::StepFailed)}));
    // The version-only link went through; the failed step left its version and its file.
    EXPECT_EQ(storedVersion(fx), "301001");
    // The station closes before the checks, and above all before the second run, which would fail
    // again on a file still held open.
    station.close();
    const std::string data = fx.process.fileName(FileId::Tahakkuk);
    EXPECT_EQ(readFile(data, old::tahakkuk()), folder.images.at(FileId::Tahakkuk));
    EXPECT_FALSE(RecordFile::exists(keptName(data)));
    EXPECT_FALSE(std::filesystem::exists(fx.dataFile("Tahakkuk.Tmp")));

    // The next start takes the conversion up again.
    fx.ui.answer({versiyon::ConvertButton});
    ASSERT_TRUE(run());
    // The first run stored 301001, so the second starts there. The images stay those of the first
    // build, as no file was rewritten in between.
    Folder resumed = folder;
    resumed.version = "301001";
    expectFolderAt301007(fx, resumed);
}

TEST_F(VersiyonKontrolTest, ADiskThatFillsUpSaysHowManyRecordsWereNotConvertedAndKeepsTheStep) {
    store::faults::freeDisk(); // the files below write through the seam
    const Folder folder = buildFolder(fx, "206001");
    fx.ui.answer({versiyon::ConvertButton});
    // Room for the new file, not for its records.
    store::faults::fillDiskAfter(50'000);
    // EXPECT and not ASSERT, so that the line below is reached in any case. The fault is not part
    // of the fixture and would otherwise outlast the test.
    EXPECT_FALSE(run());
    store::faults::freeDisk();

    // The message names the count of records not written, the file being built and the error with
    // its code. All 3 are lost, as there was no room for even the first. It comes before the
    // general text for a failed step.
    EXPECT_EQ(fx.ui.texts(),
              (std::vector<std::string>{
                  std::string(versiyon::ConfirmText),
                  "3 kayıt yazılamadı (Tahakkuk.Tmp: Disk Full, 18). İşlem tamamlanamadı.",
                  std::string(versiyon::StepFailed)}));
    EXPECT_EQ(storedVersion(fx), "301001");
    const std::string data = fx.process.fileName(FileId::Tahakkuk);
    EXPECT_EQ(readFile(data, old::tahakkuk()), folder.images.at(FileId::Tahakkuk));
    // The half-built file must be gone, so that the next run starts from the untouched accrual
    // file.
    EXPECT_FALSE(std::filesystem::exists(fx.dataFile("Tahakkuk.Tmp")));

    fx.ui.answer({versiyon::ConvertButton});
    ASSERT_TRUE(run());
    Folder resumed = folder;
    resumed.version = "301001";
    expectFolderAt301007(fx, resumed);
}

TEST_F(VersiyonKontrolTest, FileOfAnotherRecordLengthFailsTheStep) {
    // The folder holds just the version and one file, whose records have the length of neither the
    // old nor the present SatKvl layout. Such a file must not be taken for one already converted.
    writeVersion(fx, "301003");
    writeFile(fx.process.fileName(FileId::SatKvl), dictionary::layout(FileId::Degerleme),
              {distinctRecord(dictionary::layout(FileId::Degerleme), 1)});
    fx.ui.answer({versiyon::ConvertButton});

    EXPECT_FALSE(run());

    EXPECT_EQ(fx.ui.texts().back(), versiyon::StepFailed);
    EXPECT_EQ(storedVersion(fx), "301003");
    // The file must still open in the layout it was written with and hold its one record.
    EXPECT_EQ(
        readFile(fx.process.fileName(FileId::SatKvl), dictionary::layout(FileId::Degerleme)).size(),
        1u);
}

TEST_F(VersiyonKontrolTest, FileAlreadyInTheNewLayoutCountsAsConverted) {
    // A folder stopped after the accrual file was replaced, before its version was stored.
    Folder folder = buildFolder(fx, "301002");
    folder.version = "301001";
    // Sets the version back by one step, behind the accrual file, which buildFolder has already
    // written in its present layout for 301002.
    writeVersion(fx, "301001");
    const std::string data = fx.process.fileName(FileId::Tahakkuk);
    fx.ui.answer({versiyon::ConvertButton});

    ASSERT_TRUE(run());

    // The records must be the very bytes written, and no copy may exist: the step moves the
    // version on without rewriting the file.
    EXPECT_EQ(readFile(data, dictionary::layout(FileId::Tahakkuk)),
              folder.images.at(FileId::Tahakkuk));
    EXPECT_FALSE(RecordFile::exists(keptName(data)));
    EXPECT_EQ(storedVersion(fx), "301007");
}

// Runs the check in a child process that kills itself at a point of a link. The parent
// holds no database open while it forks.
int runKilledAt(ProcessFixture& fx, std::string_view from, StepPoint point) {
    // The child works on the same folder on disk but on its own copy of the memory. Nothing it
    // asks or shows reaches the parent's fx.ui, so the parent can queue its own answer later.
    const pid_t pid = fork();
    if (pid == 0) {
        testing::ScriptedUi ui;
        ui.answer({versiyon::ConvertButton});
        runtime::Process process(ui,
                                 std::make_unique<ini::Settings>(fx.dir.path() / "korvelan.INI"));
        process.setDataFolder(fx.process.dataFolder());
        runtime::Thread thread(process);
        VersiyonKontrol(thread, [&](const ChainLink& link, StepPoint at) {
            // SIGKILL cannot be caught and runs no destructors, so files, logs and locks stay as a
            // crash at this point would leave them.
            if (link.from == from && at == point) {
                ::raise(SIGKILL);
            }
        });
        // Reached only if the chain never came to the chosen point. The caller then sees a normal
        // exit with 3 and not a signal. _exit skips the exit handlers and static destructors the
        // child inherited from the test program.
        _exit(3);
    }
    int status = 0;
    // Waits until the child is gone before the parent touches the folder again. The raw status is
    // returned, to be read with the WIF macros.
    waitpid(pid, &status, 0);
    return status;
}

struct KillCase {
    std::string from;
    StepPoint point;
    std::string versionLeft; // the stored version the killed process left
};

void PrintTo(const KillCase& c, std::ostream* out) {
    *out << c.from << "/" << static_cast<int>(c.point);
}

class KilledConversion : public VersiyonKontrolTest,
                         public ::testing::WithParamInterface<KillCase> {};

TEST_P(KilledConversion, NextStartConvertsTheFolderTo301007) {
    const KillCase& c = GetParam();
    // Each case starts from the oldest version, so the steps before the kill point have really run
    // and the folder is a true half-way state.
    const Folder folder = buildFolder(fx, "206001");

    const int status = runKilledAt(fx, c.from, c.point);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    EXPECT_EQ(storedVersion(fx), c.versionLeft);

    fx.ui.answer({versiyon::ConvertButton});
    ASSERT_TRUE(run());
    // The folder is checked with its first version: after the interruption, data and ".Esk" copies
    // must be the same as after one unbroken run.
    expectFolderAt301007(fx, folder);
}

// The numeric value of the point picks the word, so the array has to follow the order of the
// StepPoint enumerators. A case then reads like Replaced301001.
std::string killCaseName(const ::testing::TestParamInfo<KillCase>& param) {
    static const char* const points[] = {"Built", "Kept", "Replaced", "Advanced"};
    return points[static_cast<int>(param.param.point)] + param.param.from;
}

// Up to and including Replaced the stored version is still the one the link starts from, so the
// next start repeats that step. After Advanced the new version is stored: the link from 301003
// leaves 301004.
INSTANTIATE_TEST_SUITE_P(Points, KilledConversion,
                         ::testing::Values(KillCase{"301001", StepPoint::Replaced, "301001"},
                                           KillCase{"301002", StepPoint::Built, "301002"},
                                           KillCase{"301002", StepPoint::Kept, "301002"},
                                           KillCase{"301002", StepPoint::Replaced, "301002"},
                                           KillCase{"301003", StepPoint::Advanced, "301004"},
                                           KillCase{"301005", StepPoint::Replaced, "301005"},
                                           KillCase{"301006", StepPoint::Replaced, "301006"}),
                         killCaseName);

TEST_F(VersiyonKontrolTest, RecordsLeftInTheWriteAheadLogReachTheNewFileAndTheCopy) {
    const Folder folder = buildFolder(fx, "301001");
    const std::string data = fx.process.fileName(FileId::Tahakkuk);
    // A station killed after adding records to the accrual file, and an earlier copy
    // whose own log was left beside it: both logs still hold committed records.
    const std::vector<Image> extra{distinctRecord(old::tahakkuk(), 7),
                                   distinctRecord(old::tahakkuk(), 8)};
    const std::vector<Image> stale{distinctRecord(old::tahakkuk(), 21)};
    // The earlier copy is created without records, so the one record it gets later exists in its
    // log alone.
    writeFile(keptName(data), old::tahakkuk(), {});
    // writeFile has closed its file by now. An SQLite connection must not be carried across a
    // fork.
    const pid_t pid = fork();
    if (pid == 0) {
        RecordFile accruals(old::tahakkuk());
        RecordFile copy(old::tahakkuk());
        if (accruals.open(data) != err::Ok || copy.open(keptName(data)) != err::Ok) {
            _exit(3);
        }
        // The results of add() are not looked at in the child. A record that was not stored would
        // show up in the parent's comparison with the copy.
        for (const Image& image : extra) {
            std::memcpy(accruals.buffer(), image.data(), image.size());
            accruals.add();
        }
        std::memcpy(copy.buffer(), stale[0].data(), stale[0].size());
        copy.add();
        ::raise(SIGKILL);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    // Makes sure the test tests something: if the logs were empty, the records would already be in
    // the database files and the case would pass for the wrong reason.
    ASSERT_GT(std::filesystem::file_size(data + "-wal"), 0u);
    ASSERT_GT(std::filesystem::file_size(keptName(data) + "-wal"), 0u);

    fx.ui.answer({versiyon::ConvertButton});
    ASSERT_TRUE(run());

    std::vector<Image> before = folder.images.at(FileId::Tahakkuk);
    before.insert(before.end(), extra.begin(), extra.end());
    // The copy must hold the folder's three records and then the two from the log. Record 21 must
    // not be among them, as it would be if the log of the earlier copy were applied to the new
    // one.
    EXPECT_EQ(readFile(keptName(data), old::tahakkuk()), before);
    const auto after = readFile(data, dictionary::layout(FileId::Tahakkuk));
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t r = 0; r < after.size(); ++r) {
        expectConverted(before[r], old::tahakkuk(), after[r], dictionary::layout(FileId::Tahakkuk));
    }
}

TEST_F(VersiyonKontrolTest, DatabaseAnotherProgramKeepsOpenFailsTheStepAndKeepsItsRecords) {
    const Folder folder = buildFolder(fx, "301001");
    const std::string data = fx.process.fileName(FileId::Tahakkuk);
    // A program of its own reading the database: while it is open, records written later
    // stay in the write-ahead log beside the file.
    sqlite3* reader = nullptr;
    ASSERT_EQ(sqlite3_open_v2(data.c_str(), &reader, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    // SQLite puts off reading a database until the first statement, so opening it is not enough.
    // The query makes the reader really take part in the write-ahead log.
    ASSERT_EQ(sqlite3_exec(reader, "SELECT count(*) FROM records", nullptr, nullptr, nullptr),
              SQLITE_OK);
    std::vector<Image> before = folder.images.at(FileId::Tahakkuk);
    before.push_back(distinctRecord(old::tahakkuk(), 9));
    {
        // The block closes the file after the write. As the reader is still connected, it is not
        // the last connection that closes, so the log is not written back and removed.
        RecordFile accruals(old::tahakkuk());
        ASSERT_EQ(accruals.open(data), err::Ok);
        std::memcpy(accruals.buffer(), before.back().data(), before.back().size());
        ASSERT_EQ(accruals.add(), err::Ok);
    }
    ASSERT_GT(std::filesystem::file_size(data + "-wal"), 0u);
    fx.ui.answer({versiyon::ConvertButton});

    EXPECT_FALSE(run());

    EXPECT_EQ(fx.ui.texts().back(), versiyon::StepFailed);
    EXPECT_EQ(storedVersion(fx), "301001");
    // Closed only after the failed run has been checked. The later reads and the second run need
    // the database without the other program.
    sqlite3_close(reader);
    // The fourth record, which was in the log during the failed step, must still be there.
    EXPECT_EQ(readFile(data, old::tahakkuk()), before);
    EXPECT_FALSE(std::filesystem::exists(fx.dataFile("Tahakkuk.Tmp")));

    fx.ui.answer({versiyon::ConvertButton});
    ASSERT_TRUE(run());
    EXPECT_EQ(readFile(keptName(data), old::tahakkuk()), before);
    EXPECT_EQ(readFile(data, dictionary::layout(FileId::Tahakkuk)).size(), before.size());
}

TEST_F(VersiyonKontrolTest, StepUsesTheDiskNamesOfTheLayouts) {
    buildFolder(fx, "301003");
    fx.ui.answer({versiyon::ConvertButton});
    std::vector<std::string> seen;
    // The listing is taken at the moment the new file is built but has not yet replaced the old
    // one, when SatKvl.Db and SatKvl.Tmp stand side by side. Other links and points leave seen as
    // it is.
    ASSERT_TRUE(run([&](const ChainLink& link, StepPoint point) {
        if (link.from == "301003" && point == StepPoint::Built) {
            for (const auto& entry : std::filesystem::directory_iterator(fx.dir.path() / "Dat")) {
                seen.push_back(entry.path().filename().string());
            }
        }
    }));
    EXPECT_NE(std::find(seen.begin(), seen.end(), "SatKvl.Db"), seen.end());
    EXPECT_NE(std::find(seen.begin(), seen.end(), "SatKvl.Tmp"), seen.end());
    EXPECT_TRUE(std::filesystem::exists(fx.dataFile("SatKvl.Esk")));
    // The names must match in upper and lower case too: a step that wrote SatKvl.db would leave a
    // second file beside SatKvl.Db where the file system tells them apart.
    EXPECT_FALSE(std::filesystem::exists(fx.dataFile("SatKvl.db")));
}

} // namespace
} // namespace korvelan::settings
