// Tests of the record-file driver on real SQLite files: keys (case folding, blank values,
// order), sequences under writes, positions, open modes within one process, error codes,
// files by name and key rebuilds. Layouts are small stand-ins for the program's files.
#include "platform/store/RecordFile.h"
#include "platform/calendar/Calendar.h"
#include "platform/store/DiskFault.h"
#include "platform/store/KeyEncoding.h"
#include "support/ReadOnlyFolder.h"
#include "support/TempDir.h"

#include <sqlite3.h>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace korvelan::store {
namespace {

using testing::TempDir;

// A group-like file: a 3-letter code that keys blank values, a purpose code with
// duplicates, a name.
const FieldDef GroupCode{"GRB:GRUBKODU", FieldType::String, 0, 3};
// The fields lie back to back: the code in bytes 0 to 2, the purpose in 3 and 4, the name in 5 to
// 34. That gives the record length of 35 in the layout below, so a changed size moves the offsets
// after it and the length as well.
const FieldDef GroupPurpose{"GRB:AMACKODU", FieldType::String, 3, 2};
const FieldDef GroupName{"GRB:GRUBADI", FieldType::String, 5, 30};
// In a key, the first flag makes it unique and the second leaves blank values out. So a blank code
// counts as a value here and may occur once, while a record with a blank purpose is missing from
// the second key.
const FileLayout GroupLayout{"Grub",
                             "GRB",
                             "Grub.Db",
                             35,
                             {GroupCode, GroupPurpose, GroupName},
                             {{"Grb:KeyKod", {GroupCode}, true, false, true},
                              {"Grb:KeyAmac", {GroupPurpose}, false, true, false}}};

// An asset-like file: a unique code that leaves blank codes out, (group, code), and
// (purchase date, code) that leaves blank values out.
const FieldDef AssetCode{"KVL:KORVELANKODU", FieldType::String, 0, 15};
const FieldDef AssetGroup{"KVL:KORVELANGRUBU", FieldType::String, 15, 3};
// A stored date takes four bytes: day, month, then the year with its low byte first. Those bytes
// do not sort by date as they stand, so the key encoding has to rearrange them.
const FieldDef AssetDate{"KVL:ALIMTARIH", FieldType::Date, 18, 4};
const FieldDef AssetAmount{"KVL:ALIMTUTARI", FieldType::Real, 22, 8};
const FieldDef AssetName{"KVL:KORVELANADI", FieldType::String, 30, 20};
const FieldDef AssetNote{"KVL:NOT", FieldType::CString, 50, 10};
const FieldDef AssetCount{"KVL:ADET", FieldType::Short, 60, 2};
const FieldDef AssetFlag{"KVL:BAYRAK", FieldType::Byte, 62, 1};
// The eight sizes 15, 3, 4, 8, 20, 10, 2 and 1 add up to the length of 63. The three keys cover
// the combinations the tests need: unique without blanks, repeating with blanks, and repeating
// without blanks.
const FileLayout AssetLayout{
    "Korvelan",
    "KVL",
    "Korvelan.Db",
    63,
    {AssetCode, AssetGroup, AssetDate, AssetAmount, AssetName, AssetNote, AssetCount, AssetFlag},
    {{"KVL:keykod", {AssetCode}, true, true, true},
     {"KVL:keygrub", {AssetGroup, AssetCode}, false, false, false},
     {"KVL:KeyTarih", {AssetDate, AssetCode}, false, true, false}}};
// Key numbers are indexes into the layout's key list, counted from 0, so these constants must
// follow the order above. duplicateKey() answers with the same numbers, and with -1 when nothing
// collided.
constexpr int CodeKey = 0;
constexpr int GroupKey = 1;
constexpr int DateKey = 2;

// A report-column-like file: family, report number as text, column order.
const FieldDef ColumnFamily{"DRP:RAPKOD", FieldType::String, 0, 5};
const FieldDef ColumnReport{"DRP:RAPNO", FieldType::String, 5, 5};
const FieldDef ColumnOrder{"DRP:SIRANO", FieldType::Short, 10, 2};
// The single key covers the whole 12-byte record and mixes text with a signed number, so one walk
// shows how both kinds of component sort side by side.
const FileLayout ColumnLayout{
    "DRapor",
    "DRP",
    "DRapor.Db",
    12,
    {ColumnFamily, ColumnReport, ColumnOrder},
    {{"DRP:RapNoKey", {ColumnFamily, ColumnReport, ColumnOrder}, true, true, false}}};

// Windows-1254 bytes into a STRING field, blank-padded.
void putText(RecordFile& file, const FieldDef& field, std::string_view bytes) {
    // The field is blanked first, so a shorter value leaves no tail of the one before it: "A1" put
    // over "ABC" gives "A1" and blanks, not "A1C".
    std::memset(file.buffer() + field.offset, ' ', field.size);
    // A value longer than the field is cut at the field's size, so it cannot run into the next
    // field. An empty value copies nothing and leaves the field blank, which is how the tests
    // blank a key.
    std::memcpy(file.buffer() + field.offset, bytes.data(),
                std::min<std::size_t>(bytes.size(), field.size));
}

std::string getText(const RecordFile& file, const FieldDef& field) {
    std::string value(file.buffer() + field.offset, field.size);
    // The trailing blanks are padding and are cut off. In a field of blanks alone find_last_not_of
    // gives npos, and npos + 1 wraps round to 0, so the whole string is erased and the result is
    // empty.
    value.erase(value.find_last_not_of(' ') + 1);
    return value;
}

// Copies exactly two bytes whatever the field's size says, so it fits Short fields alone. memcpy
// also works where the offset is not aligned for a 16-bit number.
void putShort(RecordFile& file, const FieldDef& field, std::int16_t value) {
    std::memcpy(file.buffer() + field.offset, &value, 2); // little-endian host
}

// The date goes through a day number and is written by the calendar code, so the tests here that
// need a dated record do not depend on the byte order of a stored date.
void putDate(RecordFile& file, const FieldDef& field, int year, int month, int day) {
    calendar::writeStoredDate(reinterpret_cast<unsigned char*>(file.buffer() + field.offset),
                              calendar::dayNumber(year, month, day));
}

// GoogleTest builds a new fixture object for each test, so every test starts with its own folder
// and may reuse names such as "asset.db".
class RecordFileTest : public ::testing::Test {
protected:
    // Leaves the new file closed, so the caller has to open it. Creating over a name that nobody
    // has open replaces the file with an empty one, which is why the loops below can use one name
    // for each of their cases.
    std::string createFile(const FileLayout& layout, const std::string& name) {
        RecordFile file(layout);
        // A method that returns a value cannot use ASSERT, so a failed creation is recorded here
        // and shows again when the caller opens the file.
        EXPECT_EQ(file.create(dir.file(name)), err::Ok);
        return dir.file(name);
    }

    // Clears the buffer first, so date, amount and the other fields do not carry over from the
    // record before. It returns the code of add() unchecked, because some callers expect a
    // refusal. After a success the new record is the current one, which put() and remove() then
    // act on.
    int addAsset(RecordFile& file, std::string_view code, std::string_view group = "G1",
                 std::string_view name = "") {
        file.clear();
        putText(file, AssetCode, code);
        putText(file, AssetGroup, group);
        putText(file, AssetName, name);
        return file.add();
    }

    // The codes a walk in the current sequence delivers.
    static std::vector<std::string> walk(RecordFile& file, const FieldDef& field) {
        // The walk starts wherever the sequence stands, so the caller must have called set,
        // setKey, setKeyFrom or reset before. It moves the buffer and the current record along as
        // it goes.
        std::vector<std::string> seen;
        while (file.next() == err::Ok) {
            seen.push_back(getText(file, field));
        }
        // Any error ends the loop, and a failure halfway would look like a short list. This check
        // tells the regular end of the sequence from a read that failed.
        EXPECT_EQ(file.error(), err::RecordNotAvailable);
        EXPECT_TRUE(file.eof());
        return seen;
    }

    // As a fixture member it outlives the locals of a test body, so the record files opened there
    // are closed before the folder object is destroyed.
    TempDir dir;
};

TEST_F(RecordFileTest, UniqueTextKeyIgnoresCaseWithTurkishPairs) {
    struct Case {
        std::string first;
        std::string second;
        bool duplicate;
    };
    const std::vector<Case> cases = {
        {"ABC", "abc", true},
        {"\xFD"
         "i",
         "I\xDD", true},                // "ıi" and "Iİ"
        {"\xFD", "i", false},           // dotless ı and dotted i are two letters
        {"I", "\xDD", false},           // I and İ likewise
        {"\xE7\xF6", "\xC7\xD6", true}, // "çö" and "ÇÖ"
        {"AB", "AB ", true},
        {"AB", "ABC", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first + " / " + c.second);
        // Each pair starts from an empty file of the same name; otherwise "AB" of one case would
        // collide with "AB" of the next.
        const std::string name = createFile(AssetLayout, "case.db");
        RecordFile file(AssetLayout);
        ASSERT_EQ(file.open(name), err::Ok);
        ASSERT_EQ(addAsset(file, c.first), err::Ok);
        EXPECT_EQ(addAsset(file, c.second), c.duplicate ? err::DuplicateKey : err::Ok);
        // After a successful add the answer is -1, so a key number left from an earlier refusal
        // would be noticed here.
        EXPECT_EQ(file.duplicateKey(), c.duplicate ? CodeKey : -1);
        EXPECT_EQ(file.records(), c.duplicate ? 1 : 2);
        // The differently cased value finds the stored record.
        putText(file, AssetCode, c.second);
        EXPECT_EQ(file.get(CodeKey), err::Ok);
        // The key folds case but the record keeps its bytes as written. After "abc" was refused,
        // looking up "abc" reads back "ABC"; where both were stored, the lookup has to find the
        // second and not the first.
        EXPECT_EQ(getText(file, AssetCode), c.duplicate ? c.first : c.second);
    }
}

// The code key is unique and leaves blanks out. Two records with a blank code can therefore both
// be stored, and neither can be reached through that key.
TEST_F(RecordFileTest, BlankValuesLeftOutOfKeyAreNeitherRefusedNorFound) {
    const std::string name = createFile(AssetLayout, "asset.db");
    RecordFile file(AssetLayout);
    ASSERT_EQ(file.open(name), err::Ok);
    ASSERT_EQ(addAsset(file, "", "G1", "first blank"), err::Ok);
    ASSERT_EQ(addAsset(file, "", "G1", "second blank"), err::Ok);
    ASSERT_EQ(addAsset(file, "A1"), err::Ok);
    EXPECT_EQ(file.records(), 3);

    file.clear();
    // The buffer is blank after clear(), so this looks up a blank code. Two stored records have
    // one, yet the answer is not found, because they have no entry in this key.
    EXPECT_EQ(file.get(CodeKey), err::RecordNotFound);
    ASSERT_EQ(file.setKey(CodeKey), err::Ok);
    EXPECT_EQ(walk(file, AssetCode), std::vector<std::string>{"A1"});
    // The date key leaves out records whose date and code are both blank; a date alone
    // makes the value non-blank.
    file.clear();
    putDate(file, AssetDate, 2020, 5, 1);
    ASSERT_EQ(file.add(), err::Ok);
    ASSERT_EQ(file.setKey(DateKey), err::Ok);
    // A1 has no date but has a code, so its (date, code) value is not blank as a whole. Its empty
    // date sorts before 1 May 2020, which puts it first. The two records with neither date nor
    // code do not appear.
    EXPECT_EQ(walk(file, AssetCode), (std::vector<std::string>{"A1", ""}));
    // A key that keys blank values holds every record.
    ASSERT_EQ(file.setKey(GroupKey), err::Ok);
    // Three records were added by code and one by date. The group key keeps blanks, so even the
    // dated record with a blank group is delivered.
    EXPECT_EQ(walk(file, AssetName).size(), 4u);
}

// Each key's count is the number of records a walk over it delivers, as records are
// added, rekeyed and removed.
TEST_F(RecordFileTest, RecordsInAKeyAreTheRecordsItsWalkDelivers) {
    const std::string name = createFile(AssetLayout, "asset.db");
    RecordFile file(AssetLayout);
    ASSERT_EQ(file.open(name), err::Ok);
    // Counts by really walking the key, which moves the current record. A test step that follows
    // must look its record up again before it changes it.
    const auto walked = [&](int key) {
        EXPECT_EQ(file.setKey(key), err::Ok);
        return static_cast<std::int64_t>(walk(file, AssetName).size());
    };
    // Takes the number of records in the file and the number with a non-blank code. The date key
    // is compared with its own walk alone, as its count depends on both date and code.
    const auto expectCounts = [&](std::int64_t all, std::int64_t coded) {
        EXPECT_EQ(file.records(), all);
        for (const int key : {CodeKey, GroupKey, DateKey}) {
            SCOPED_TRACE(key);
            EXPECT_EQ(file.recordsInKey(key), walked(key));
        }
        EXPECT_EQ(file.recordsInKey(CodeKey), coded);
        EXPECT_EQ(file.recordsInKey(GroupKey), all); // it keys blank values
    };
    expectCounts(0, 0);
    ASSERT_EQ(addAsset(file, "", "G1", "blank"), err::Ok);
    ASSERT_EQ(addAsset(file, "A1"), err::Ok);
    ASSERT_EQ(addAsset(file, "A2"), err::Ok);
    file.clear();
    putDate(file, AssetDate, 2020, 5, 1);
    ASSERT_EQ(file.add(), err::Ok); // a date alone: in the date key, not in the code key
    // The four records are the blank one, A1, A2 and the dated one; two of them have a code.
    expectCounts(4, 2);
    putText(file, AssetCode, "A2");
    ASSERT_EQ(file.get(CodeKey), err::Ok);
    putText(file, AssetCode, "");
    // put() rewrites the record that get() made current. The record stays in the file, so the
    // total is still 4 while the code key falls from 2 entries to 1.
    ASSERT_EQ(file.put(), err::Ok); // A2's code blanked: out of the code key
    expectCounts(4, 1);
    putText(file, AssetCode, "A1");
    ASSERT_EQ(file.get(CodeKey), err::Ok);
    ASSERT_EQ(file.remove(), err::Ok);
    expectCounts(3, 0);
    // The layout has keys 0 to 2, so 3 and -1 are out of range. The answer -1 differs from the 0
    // of an empty key, and error() holds the reason.
    EXPECT_EQ(file.recordsInKey(3), -1);
    EXPECT_EQ(file.error(), err::FileSystemError);
    EXPECT_EQ(file.recordsInKey(-1), -1);
}

// The group code key is unique and keeps blanks, so a blank code is a value like any other: the
// first is stored, the second collides with it, and a lookup by blank finds it.
TEST_F(RecordFileTest, BlankValueIsAKeyValueWhenNotLeftOut) {
    const std::string name = createFile(GroupLayout, "group.db");
    RecordFile file(GroupLayout);
    ASSERT_EQ(file.open(name), err::Ok);
    file.clear();
    ASSERT_EQ(file.add(), err::Ok);
    file.clear();
    EXPECT_EQ(file.add(), err::DuplicateKey);
    EXPECT_EQ(file.duplicateKey(), 0);
    EXPECT_EQ(file.records(), 1);
    file.clear();
    EXPECT_EQ(file.get(0), err::Ok);
}

TEST_F(RecordFileTest, TextNumbersSortAsText) {
    const std::string name = createFile(ColumnLayout, "column.db");
    RecordFile file(ColumnLayout);
    ASSERT_EQ(file.open(name), err::Ok);
    // Both loops add out of order, so neither the order of adding nor a numeric comparison of the
    // report numbers can give the expected list by chance.
    for (const char* report : {"9", "10", "2", "1"}) {
        for (std::int16_t order : {2, -1, 1}) {
            file.clear();
            putText(file, ColumnFamily, "1");
            putText(file, ColumnReport, report);
            putShort(file, ColumnOrder, order);
            ASSERT_EQ(file.add(), err::Ok);
        }
    }
    ASSERT_EQ(file.setKey(0), err::Ok);
    std::vector<std::string> seen;
    while (file.next() == err::Ok) {
        std::int16_t order = 0;
        // The number is copied out of the buffer as putShort copied it in, since it need not be
        // aligned there.
        std::memcpy(&order, file.buffer() + ColumnOrder.offset, 2);
        seen.push_back(getText(file, ColumnReport) + "/" + std::to_string(order));
    }
    // The report number is blank-padded text, and a blank sorts before a digit, so "1" comes
    // before "10", and "10" before "2". Within one report the order column sorts as a signed
    // number, with -1 ahead of 1.
    EXPECT_EQ(seen, (std::vector<std::string>{"1/-1", "1/1", "1/2", "10/-1", "10/1", "10/2", "2/-1",
                                              "2/1", "2/2", "9/-1", "9/1", "9/2"}));
}

// Among equal key values the order is that of adding. Case does not matter for equality, so "B"
// and "b" belong to the same run.
TEST_F(RecordFileTest, EqualKeysComeInTheOrderTheyWereAdded) {
    const std::string name = createFile(GroupLayout, "group.db");
    RecordFile file(GroupLayout);
    ASSERT_EQ(file.open(name), err::Ok);
    const std::vector<std::pair<const char*, const char*>> groups = {
        {"G1", "B"}, {"G2", "a"}, {"G3", "B"}, {"G4", "A"}, {"G5", "b"}, {"G6", ""}};
    for (const auto& [code, purpose] : groups) {
        file.clear();
        putText(file, GroupCode, code);
        putText(file, GroupPurpose, purpose);
        ASSERT_EQ(file.add(), err::Ok);
    }
    // Rewriting a record does not move it among its equals.
    putText(file, GroupCode, "G1");
    // The lookup makes G1 current, so the put below rewrites its name and nothing else. G1 must
    // afterwards still stand before G3 and G5, which share its purpose.
    ASSERT_EQ(file.get(0), err::Ok);
    putText(file, GroupName, "renamed");
    ASSERT_EQ(file.put(), err::Ok);

    ASSERT_EQ(file.setKey(1), err::Ok);
    // The purposes a and A are equal and give G2 and G4 in the order of adding; B, B and b give
    // G1, G3 and G5. G6 has a blank purpose, which this key leaves out.
    EXPECT_EQ(walk(file, GroupCode), (std::vector<std::string>{"G2", "G4", "G1", "G3", "G5"}));
    // get by a key with duplicates reads the first of them.
    file.clear();
    putText(file, GroupPurpose, "b");
    ASSERT_EQ(file.get(1), err::Ok);
    EXPECT_EQ(getText(file, GroupCode), "G1");
}

// Checks the key bytes directly, without a file. SQLite compares BLOB values byte by byte, so a
// key column sorts correctly only if the encoded bytes sort like the values they stand for.
TEST_F(RecordFileTest, KeyComponentsOfEveryTypeSortInValueOrder) {
    // Builds a key of one field at offset 0 that leaves blanks out. The result thus shows both the
    // bytes that sort and whether the value counts as blank.
    const auto encoded = [](FieldType type, const void* bytes, std::size_t size) {
        const FieldDef field{"F", type, 0, static_cast<std::uint32_t>(size)};
        const KeyDef key{"K", {field}, false, true, false};
        EncodedKey out;
        encodeKey(key, static_cast<const char*>(bytes), out);
        return out;
    };
    const auto real = [&](double value) { return encoded(FieldType::Real, &value, 8); };
    const auto shortValue = [&](std::int16_t value) {
        return encoded(FieldType::Short, &value, 2);
    };
    const auto date = [&](int year, int month, int day) {
        // The stored form puts the day first and splits the year low byte first: 2000 is 0x07D0
        // and becomes D0 07. Compared as they stand, 31 December 1999 would sort after 1 January
        // 2000.
        unsigned char bytes[4] = {
            static_cast<unsigned char>(day), static_cast<unsigned char>(month),
            static_cast<unsigned char>(year & 0xFF), static_cast<unsigned char>(year >> 8)};
        return encoded(FieldType::Date, bytes, 4);
    };
    // The list goes from large negative to large positive and includes values very close to zero.
    // As raw doubles, negative numbers would sort the wrong way round, because a larger magnitude
    // gives larger bits. Zero itself is missing because it counts as blank.
    const std::vector<EncodedKey> reals = {real(-1e300), real(-2.5), real(-1e-300), real(1e-300),
                                           real(1),      real(2.5),  real(1e300)};
    const std::vector<EncodedKey> shorts = {shortValue(-32768), shortValue(-1), shortValue(1),
                                            shortValue(32767)};
    const std::vector<EncodedKey> dates = {date(1801, 1, 1), date(1999, 12, 31), date(2000, 1, 1),
                                           date(9999, 12, 31)};
    for (const auto* list : {&reals, &shorts, &dates}) {
        for (std::size_t i = 1; i < list->size(); ++i) {
            // Each value must sort strictly below its neighbour; equal bytes would make two
            // different values one key.
            EXPECT_LT((*list)[i - 1].bytes, (*list)[i].bytes) << i;
            EXPECT_FALSE((*list)[i].null);
        }
    }
    // Zero values are blank: left out of a key that leaves blanks out.
    EXPECT_TRUE(real(0.0).null);
    // Minus zero has its sign bit set, so its bytes are not all zero. It must still count as
    // blank, which a plain test for zero bytes would miss.
    EXPECT_TRUE(real(-0.0).null);
    EXPECT_TRUE(shortValue(0).null);
    EXPECT_TRUE(date(2021, 2, 31).null); // not a calendar date: no date
    // The array holds four zero bytes and the check below takes three. Zero bytes in a String
    // field count as blank, as blanks do.
    const char text[] = "\0\0\0";
    EXPECT_TRUE(encoded(FieldType::String, text, 3).null);
    // A CString ends at its first zero byte, so the x after it is not part of the value. What
    // remains is two blanks, which make a blank key.
    EXPECT_TRUE(encoded(FieldType::CString, "  \0x", 4).null);
}

TEST_F(RecordFileTest, StatementsOnAClosedFileFailWithFileNotOpenAndWriteNothing) {
    const std::string name = createFile(AssetLayout, "asset.db");
    RecordFile file(AssetLayout);
    ASSERT_EQ(file.open(name), err::Ok);
    ASSERT_EQ(addAsset(file, "A1"), err::Ok);
    file.close();
    // The buffer belongs to the object and not to the open file, so it can be filled while the
    // file is closed. Were one of the writes below to go through, it would have a valid new code
    // to store.
    putText(file, AssetCode, "A2");
    // Each entry calls one statement on the closed file. records() and recordsInKey() return a
    // count instead of a code, so their entries turn -1 into error() and any other count into 0.
    const std::vector<std::pair<const char*, std::function<int()>>> statements = {
        {"add", [&] { return file.add(); }},
        {"put", [&] { return file.put(); }},
        {"remove", [&] { return file.remove(); }},
        {"set", [&] { return file.set(); }},
        {"setKey", [&] { return file.setKey(CodeKey); }},
        {"setKeyFrom", [&] { return file.setKeyFrom(CodeKey); }},
        {"next", [&] { return file.next(); }},
        {"get", [&] { return file.get(CodeKey); }},
        {"getByPosition", [&] { return file.getByPosition(1); }},
        {"reset", [&] { return file.reset(1); }},
        {"records", [&] { return file.records() == -1 ? file.error() : 0; }},
        {"recordsInKey", [&] { return file.recordsInKey(CodeKey) == -1 ? file.error() : 0; }},
    };
    for (const auto& [label, statement] : statements) {
        EXPECT_EQ(statement(), err::FileNotOpen) << label;
        EXPECT_EQ(file.errorText(), "File Not Open") << label;
    }
    // The same object can be opened again after the refusals, and the count of 1 shows that none
    // of the writing statements took effect.
    ASSERT_EQ(file.open(name), err::Ok);
    EXPECT_EQ(file.records(), 1);
}

TEST_F(RecordFileTest, OpenAnswersMissingFileAndForeignLength) {
    RecordFile file(AssetLayout);
    // A missing name is an answer and not a reason to create the file: exists() is still false
    // after the open.
    EXPECT_EQ(file.open(dir.file("missing.db")), err::FileNotFound);
    EXPECT_EQ(file.errorText(), "File Not Found");
    EXPECT_FALSE(RecordFile::exists(dir.file("missing.db")));

    FileLayout longer = AssetLayout;
    // The label and the fields stay the same and only the length differs, 64 against 63. The file
    // is therefore known as one of ours but does not fit the declaration, which gives a different
    // code from a foreign file.
    longer.length = 64;
    const std::string name = createFile(longer, "longer.db");
    EXPECT_EQ(file.open(name), err::InvalidRecordDeclaration);
    EXPECT_EQ(file.errorText(), "Invalid Record Declaration");
    // A refused open leaves the object closed, so later statements answer that the file is not
    // open.
    EXPECT_FALSE(file.isOpen());
    EXPECT_EQ(file.records(), -1);
    EXPECT_EQ(file.error(), err::FileNotOpen);
}

// The bytes of a file, or "" when it cannot be read.
std::string fileBytes(const std::string& name) {
    std::string bytes;
    if (FILE* f = std::fopen(name.c_str(), "rb")) {
        char chunk[4096];
        std::size_t n = 0;
        while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
            // append() is given the count, so zero bytes inside the file are kept and a last chunk
            // shorter than 4096 adds no stale bytes.
            bytes.append(chunk, n);
        }
        std::fclose(f);
    }
    return bytes;
}

void writeBytes(const std::string& name, const std::string& bytes) {
    FILE* f = std::fopen(name.c_str(), "wb");
    // A failed ASSERT returns from this helper but not from the test that called it, so the test
    // goes on without the file.
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// A database of another program, in the rollback journal, with a table of its own.
void writeForeignDatabase(const std::string& name, const char* schema) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(name.c_str(), &db), SQLITE_OK);
    // As an EXPECT, a failing schema is recorded and the function still goes on to close the
    // connection.
    EXPECT_EQ(sqlite3_exec(db, schema, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

// Each file is tried in the four open modes and with a key rebuild. Being refused is half of the
// rule; the other half is that neither the file nor its folder shows a trace of the attempt.
TEST_F(RecordFileTest, FilesThatAreNotOursAreRefusedAndLeftAsTheyWere) {
    // Another of our files under this name (other label) is as foreign as another program's.
    createFile(GroupLayout, "group.db");
    // SQLite takes a file of zero length for a valid empty database, so it raises no error of its
    // own here and the driver has to notice that nothing of ours is inside.
    writeBytes(dir.file("empty.db"), "");
    // This has no SQLite header at all, so it is the case where the library itself cannot read the
    // file as a database.
    writeBytes(dir.file("garbage.db"), std::string(8192, 'x'));
    // It has a records table with the expected first two columns but no description of the record,
    // so a matching table name must not be enough.
    writeForeignDatabase(dir.file("foreign.db"),
                         "CREATE TABLE records(position INTEGER PRIMARY KEY, image BLOB);"
                         "INSERT INTO records(image) VALUES(x'00')");
    // The opposite case: a meta table whose length of 63 matches the asset layout, but no records
    // table beside it.
    writeForeignDatabase(dir.file("other.db"), "CREATE TABLE meta(name TEXT, value);"
                                               "INSERT INTO meta VALUES('length', '63')");
    const OpenMode modes[] = {OpenMode::SharedReadWrite, OpenMode::DenyWrite, OpenMode::Exclusive,
                              OpenMode::ReadOnly};
    for (const char* file : {"group.db", "empty.db", "garbage.db", "foreign.db", "other.db"}) {
        const std::string name = dir.file(file);
        const std::string before = fileBytes(name);
        RecordFile asset(AssetLayout);
        for (const OpenMode mode : modes) {
            EXPECT_EQ(asset.open(name, mode), err::NotARecordFile)
                << file << " mode " << static_cast<int>(mode);
            EXPECT_EQ(asset.errorText(), "Damaged Or Foreign File");
            EXPECT_FALSE(asset.isOpen());
        }
        // buildKeys() works without an open file, on the name given to the last open even when
        // that open was refused. It must check the file as strictly as open does before it writes
        // anything.
        EXPECT_EQ(asset.buildKeys(), err::NotARecordFile) << file;
        // Even switching a database to the write-ahead log changes bytes in its header, so this
        // comparison also catches an open that prepares the file before checking whose it is.
        EXPECT_EQ(fileBytes(name), before) << file;
        for (const char* beside : {"-wal", "-shm", "-journal"}) {
            EXPECT_FALSE(std::filesystem::exists(name + beside)) << file << beside;
        }
    }
}

// The writing modes are refused in a read-only folder, while the read-only mode still reads
// records, walks and looks up by key.
TEST_F(RecordFileTest, ReadOnlyFolderIsReadThroughTheReadOnlyMode) {
    const std::string name = createFile(AssetLayout, "asset.db");
    {
        RecordFile file(AssetLayout);
        ASSERT_EQ(file.open(name), err::Ok);
        ASSERT_EQ(addAsset(file, "A1"), err::Ok);
        ASSERT_EQ(addAsset(file, "A2"), err::Ok);
    }
    // A closed WAL file leaves neither its log nor its shared memory beside it.
    ASSERT_FALSE(std::filesystem::exists(name + "-shm"));
    // The guard comes after the records are stored, because nothing can be created in the folder
    // once it is read-only. Where the folder cannot be made so, the test is skipped with the
    // reason given.
    testing::ReadOnlyFolder readOnly(dir.path().string());
    if (!readOnly.ready()) {
        GTEST_SKIP() << readOnly.why();
    }
    const std::string before = fileBytes(name);
    RecordFile file(AssetLayout);
    for (const OpenMode mode :
         {OpenMode::SharedReadWrite, OpenMode::DenyWrite, OpenMode::Exclusive}) {
        EXPECT_EQ(file.open(name, mode), err::AccessDenied) << static_cast<int>(mode);
    }
    ASSERT_EQ(file.open(name, OpenMode::ReadOnly), err::Ok);
    EXPECT_EQ(file.records(), 2);
    ASSERT_EQ(file.setKey(CodeKey), err::Ok);
    EXPECT_EQ(walk(file, AssetCode), (std::vector<std::string>{"A1", "A2"}));
    putText(file, AssetCode, "A2");
    EXPECT_EQ(file.get(CodeKey), err::Ok);
    // The lookup made a record current, so the refusal comes from the open mode and not from a
    // missing record.
    EXPECT_EQ(file.put(), err::AccessDenied);
    file.close();
    EXPECT_EQ(fileBytes(name), before);
    // A missing file in the read-only folder still answers not found, and is not confused with the
    // refusal of access that the writing modes get.
    EXPECT_EQ(file.open(dir.file("missing.db"), OpenMode::ReadOnly), err::FileNotFound);
}

// A station that ended without closing (killed, or its machine went down) leaves its log and
// the log's shared memory beside the file; a folder made read-only afterwards still shows every
// record of the log. Without the shared memory the log cannot be read there, and the file is
// refused rather than shown without the records in its log.
TEST_F(RecordFileTest, ReadOnlyFolderShowsTheRecordsOfALogLeftBehind) {
    const std::string name = createFile(AssetLayout, "asset.db");
    // The child opens its own RecordFile after the fork. An SQLite connection must not be carried
    // over a fork, so the parent has none open at this point.
    const pid_t child = fork();
    if (child == 0) {
        RecordFile file(AssetLayout);
        const bool added = file.open(name) == err::Ok && addAsset(file, "A1") == err::Ok &&
                           addAsset(file, "A2") == err::Ok;
        // _exit skips destructors, so the file object is never closed and SQLite does not fold the
        // log back into the file. The exit code tells the parent whether both records were added.
        _exit(added ? 0 : 1); // no close: the log stays as the station left it
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // A log with content and its shared memory are the starting state of the test. Without these
    // checks it could pass on a file that had been closed in the ordinary way.
    ASSERT_GT(std::filesystem::file_size(name + "-wal"), 0u);
    ASSERT_TRUE(std::filesystem::exists(name + "-shm"));
    const std::string copy = dir.file("copy.db");
    // The copy gets the file and its log but not the "-shm" part. It has to be made before the
    // folder becomes read-only.
    for (const char* part : {"", "-wal"}) {
        std::filesystem::copy_file(name + part, copy + part);
    }
    testing::ReadOnlyFolder readOnly(dir.path().string());
    if (!readOnly.ready()) {
        GTEST_SKIP() << readOnly.why();
    }
    RecordFile file(AssetLayout);
    ASSERT_EQ(file.open(name, OpenMode::ReadOnly), err::Ok);
    // Both records may still be in the log alone, so the count of 2 shows that the read-only mode
    // reads the log too.
    EXPECT_EQ(file.records(), 2);
    ASSERT_EQ(file.setKey(CodeKey), err::Ok);
    EXPECT_EQ(walk(file, AssetCode), (std::vector<std::string>{"A1", "A2"}));
    file.close();
    // The same file and log without the shared memory.
    const std::string before = fileBytes(copy);
    EXPECT_EQ(file.open(copy, OpenMode::ReadOnly), err::AccessDenied);
    EXPECT_EQ(fileBytes(copy), before);
}

TEST_F(RecordFileTest, MissingRecordsAnswerRecordNotFound) {
    const std::string name = createFile(AssetLayout, "asset.db");
    RecordFile file(AssetLayout);
    ASSERT_EQ(file.open(name), err::Ok);
    // A freshly opened file has no current record, so put and remove have nothing to act on and
    // answer as for a missing record.
    EXPECT_EQ(file.put(), err::RecordNotFound); // nothing current yet
    EXPECT_EQ(file.remove(), err::RecordNotFound);
    ASSERT_EQ(addAsset(file, "A1", "G1", "kept"), err::Ok);
    putText(file, AssetCode, "A9");
    EXPECT_EQ(file.get(CodeKey), err::RecordNotFound);
    EXPECT_EQ(file.errorText(), "Record Not Found");
    EXPECT_EQ(getText(file, AssetCode), "A9"); // the buffer stays as it was
    // The added record is the sole one in the file, so 999 names no record. Reading by a position
    // and resetting to one give the same answer.
    EXPECT_EQ(file.getByPosition(999), err::RecordNotFound);
    EXPECT_EQ(file.reset(999), err::RecordNotFound);
    // Without a sequence, next() answers with the same code as at the end of one, so a loop over
    // next() simply delivers nothing.
    EXPECT_EQ(file.next(), err::RecordNotAvailable); // no sequence set
}

TEST_F(RecordFileTest, PutAndRemoveActOnTheCurrentRecord) {
    const std::string name = createFile(AssetLayout, "asset.db");
    RecordFile file(AssetLayout);
    ASSERT_EQ(file.open(name), err::Ok);
    ASSERT_EQ(addAsset(file, "A1"), err::Ok);
    ASSERT_EQ(addAsset(file, "A2"), err::Ok);
    // Rekeying A2 onto A1 is refused and leaves it stored as it was.
    putText(file, AssetCode, "a1");
    putText(file, AssetName, "changed");
    EXPECT_EQ(file.put(), err::DuplicateKey);
    EXPECT_EQ(file.duplicateKey(), CodeKey);
    putText(file, AssetCode, "A2");
    ASSERT_EQ(file.get(CodeKey), err::Ok);
    // The refused put had changed the name as well as the code. Reading the old blank name back
    // shows that the whole write was dropped, not just the key.
    EXPECT_EQ(getText(file, AssetName), "");
    // Rekeying to a new value moves it in the key.
    putText(file, AssetCode, "A0");
    ASSERT_EQ(file.put(), err::Ok);
    ASSERT_EQ(file.setKey(CodeKey), err::Ok);
    EXPECT_EQ(walk(file, AssetCode), (std::vector<std::string>{"A0", "A1"}));
    putText(file, AssetCode, "A0");
    ASSERT_EQ(file.get(CodeKey), err::Ok);
    ASSERT_EQ(file.remove(), err::Ok);
    // A successful remove leaves no current record, so a second one cannot hit a neighbour. The
    // buffer still holds A0, which the lookup at the end uses to show that the key entry has gone
    // too.
    EXPECT_EQ(file.remove(), err::RecordNotFound);
    EXPECT_EQ(file.records(), 1);
    EXPECT_EQ(file.get(CodeKey), err::RecordNotFound);
}

TEST_F(RecordFileTest, PositionsReadAndResetTheSequence) {
    const std::string name = createFile(AssetLayout, "asset.db");
    RecordFile file(AssetLayout);
    ASSERT_EQ(file.open(name), err::Ok);
    std::map<std::string, std::int64_t> positions;
    // Adding in the order C, A, D, B makes record order and code order differ, so each walk below
    // shows which of the two it follows.
    for (const char* code : {"C", "A", "D", "B"}) {
        ASSERT_EQ(addAsset(file, code), err::Ok);
        positions[code] = file.position();
        EXPECT_GT(file.position(), 0);
    }
    EXPECT_EQ(file.records(), 4);
    ASSERT_EQ(file.getByPosition(positions["D"]), err::Ok);
    EXPECT_EQ(getText(file, AssetCode), "D");
    EXPECT_EQ(file.position(), positions["D"]);

    // Record order is the order of adding; reset goes on after the given record.
    ASSERT_EQ(file.set(), err::Ok);
    // In record order A is the second record, so the walk goes on with D and B. The given position
    // itself is not delivered again.
    ASSERT_EQ(file.reset(positions["A"]), err::Ok);
    EXPECT_EQ(getText(file, AssetCode), "D"); // reset does not read
    EXPECT_EQ(walk(file, AssetCode), (std::vector<std::string>{"D", "B"}));
    ASSERT_EQ(file.setKey(CodeKey), err::Ok);
    // The same kind of reset in the code key goes on after B in key order and gives C and D. The
    // sequence in force decides what "after" means.
    ASSERT_EQ(file.reset(positions["B"]), err::Ok);
    // reset() makes the given position the answer of position(), although it does not read the
    // record.
    EXPECT_EQ(file.position(), positions["B"]);
    EXPECT_EQ(walk(file, AssetCode), (std::vector<std::string>{"C", "D"}));
    // A reset after the end makes the sequence go on again.
    ASSERT_EQ(file.reset(positions["C"]), err::Ok);
    EXPECT_FALSE(file.eof());
    EXPECT_EQ(walk(file, AssetCode), std::vector<std::string>{"D"});

    putText(file, AssetCode, "b");
    // A sequence set from a value starts with the record that has this value, unlike one put back
    // by reset. Case is folded, so "b" starts at B.
    ASSERT_EQ(file.setKeyFrom(CodeKey), err::Ok);
    EXPECT_EQ(walk(file, AssetCode), (std::vector<std::string>{"B", "C", "D"}));
    putText(file, AssetCode, "BA");
    ASSERT_EQ(file.setKeyFrom(CodeKey), err::Ok);
    // No record has the code BA. The walk then starts at the next higher value, which is C.
    EXPECT_EQ(walk(file, AssetCode), (std::vector<std::string>{"C", "D"}));
    // The (group, code) key starts from the group's first record.
    file.clear();
    // The code is left blank, and a blank sorts before any code, so (G1, blank) stands just ahead
    // of (G1, A). This is how a caller starts at the head of a group.
    putText(file, AssetGroup, "G1");
    ASSERT_EQ(file.setKeyFrom(GroupKey), err::Ok);
    EXPECT_EQ(walk(file, AssetCode), (std::vector<std::string>{"A", "B", "C", "D"}));
}

// Rewriting a record during a walk may move it within the key being walked. The walk must neither
// meet it a second time nor lose its own place.
TEST_F(RecordFileTest, WalkThatRewritesEachRecordSeesEachOnce) {
    struct Case {
        const char* label;
        int key; // -1: record order
        bool quickScan;
        std::function<void(RecordFile&, int)> change;
    };
    // Each change leaves the record in place within the walked order or moves it backwards: G1 and
    // G2 become G0, and a date goes back 1000 days. The forward move to G9 runs in record order,
    // where the group plays no part. The expected single visit rests on this.
    const std::vector<Case> cases = {
        {"name by code", CodeKey, false,
         [](RecordFile& f, int i) { putText(f, AssetName, "visited " + std::to_string(i)); }},
        {"name by code, quick scan", CodeKey, true,
         [](RecordFile& f, int i) { putText(f, AssetName, "visited " + std::to_string(i)); }},
        {"code to lower case by code", CodeKey, false,
         [](RecordFile& f, int) {
             std::string code = getText(f, AssetCode);
             // Lower case changes the stored bytes but not the folded key value, so the put must
             // be accepted and not refused as a duplicate of the record itself.
             std::transform(code.begin(), code.end(), code.begin(), ::tolower);
             putText(f, AssetCode, code);
         }},
        {"group backwards by group", GroupKey, false,
         [](RecordFile& f, int) { putText(f, AssetGroup, "G0"); }},
        {"date by date, quick scan", DateKey, true,
         [](RecordFile& f, int) {
             // The date is read as a day number, so that 1000 days can be subtracted across months
             // and years before it is written back in its stored form.
             std::int32_t day = calendar::readStoredDate(
                 reinterpret_cast<const unsigned char*>(f.buffer() + AssetDate.offset));
             calendar::writeStoredDate(
                 reinterpret_cast<unsigned char*>(f.buffer() + AssetDate.offset), day - 1000);
         }},
        {"group forward in record order", -1, true,
         [](RecordFile& f, int) { putText(f, AssetGroup, "G9"); }},
    };
    constexpr int Count = 700; // more than one quick-scan group
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string name = createFile(AssetLayout, "walk.db");
        RecordFile file(AssetLayout);
        ASSERT_EQ(file.open(name), err::Ok);
        for (int i = 0; i < Count; ++i) {
            // Codes added out of order, so that key order is not record order.
            const int n = (i * 7919) % Count;
            char code[16];
            std::snprintf(code, sizeof code, "A%05d", n);
            file.clear();
            putText(file, AssetCode, code);
            putText(file, AssetGroup, n % 2 == 0 ? "G1" : "G2");
            // Year and month follow n modulo 20 and 12, so dates repeat every 60 numbers. The date
            // walk therefore also runs through equal dates, which the code in the key puts in
            // order.
            putDate(file, AssetDate, 2000 + n % 20, 1 + n % 12, 1);
            ASSERT_EQ(file.add(), err::Ok);
        }
        if (c.quickScan) {
            ASSERT_EQ(file.send("QUICKSCAN=on"), err::Ok);
        }
        ASSERT_EQ(c.key < 0 ? file.set() : file.setKey(c.key), err::Ok);
        std::map<std::string, int> visits;
        int i = 0;
        while (file.next() == err::Ok) {
            std::string code = getText(file, AssetCode);
            // In the lower-case walk, a record met a second time would come back as "a00001".
            // Upper-casing counts both visits under one code, so a repeat shows as 2 and not as
            // another record.
            std::transform(code.begin(), code.end(), code.begin(), ::toupper);
            ++visits[code];
            c.change(file, i++);
            // put() comes between two calls of next(), so the walk has to find its place again
            // after the record under it was rewritten.
            ASSERT_EQ(file.put(), err::Ok);
        }
        EXPECT_EQ(file.error(), err::RecordNotAvailable);
        EXPECT_EQ(visits.size(), static_cast<std::size_t>(Count));
        EXPECT_TRUE(std::all_of(visits.begin(), visits.end(),
                                [](const auto& entry) { return entry.second == 1; }));
        file.close();
        // Every rewrite is stored.
        RecordFile check(AssetLayout);
        ASSERT_EQ(check.open(name), err::Ok);
        // A second instance, opened after the first was closed, finds the full count: no rewrite
        // added a record or dropped one.
        EXPECT_EQ(check.records(), Count);
    }
}

// Two instances share one file. The walker must notice records the other adds ahead of it, pass by
// those added behind it, and read its own earlier rewrite when it gets there.
TEST_F(RecordFileTest, WalkSeesAnotherInstancesAddsAheadAndItsOwnRewritesAhead) {
    struct Case {
        const char* label;
        int key; // 0: the unique code, 1: the purpose, whose values repeat
        bool quickScan;
        bool batches = false; // reads in batches: each rewrite ends the walker's snapshot
    };
    const std::vector<Case> cases = {{"unique key", 0, false},
                                     {"unique key, quick scan", 0, true},
                                     {"equal values", 1, false},
                                     {"equal values, quick scan", 1, true},
                                     {"unique key, reads in batches", 0, false, true},
                                     {"equal values, quick scan, reads in batches", 1, true, true}};
    // The walker's codes run from C00 to C11. Two digits fill the three-letter code field, so
    // Count must not go above 100.
    constexpr int Count = 12;
    const auto code = [](char letter, int n) {
        char text[16];
        std::snprintf(text, sizeof text, "%c%02d", letter, n);
        return std::string(text);
    };
    const char* const purposes[] = {"B", "C", "D"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string name = createFile(GroupLayout, "walk.db");
        RecordFile walker(GroupLayout);
        RecordFile other(GroupLayout);
        ASSERT_EQ(walker.open(name), err::Ok);
        ASSERT_EQ(other.open(name), err::Ok);
        for (int i = 0; i < Count; ++i) {
            walker.clear();
            putText(walker, GroupCode, code('C', i));
            putText(walker, GroupPurpose, purposes[i % 3]);
            ASSERT_EQ(walker.add(), err::Ok);
        }
        if (c.quickScan) {
            ASSERT_EQ(walker.send("QUICKSCAN=on"), err::Ok);
        }
        // Turned on after loading, so the records are added in the same way in each case and the
        // setting bears on the walk alone.
        walker.readInBatches(c.batches);
        ASSERT_EQ(walker.setKey(c.key), err::Ok);
        std::map<std::string, int> visits;
        int step = 0;
        int added = 0;
        while (walker.next() == err::Ok) {
            const std::string visited = getText(walker, GroupCode);
            ++visits[visited];
            // C11 is rewritten during the first step and is the last of the C records in both
            // keys. The walk must read its new name and not an image taken earlier.
            if (visited == code('C', Count - 1)) {
                EXPECT_EQ(getText(walker, GroupName), "rewritten ahead");
            }
            // Only a C record causes new ones. If the D records delivered later did so too, the
            // walk would go on feeding itself.
            if (visited[0] == 'C') {
                // Another instance adds a record the walk has still to reach (a code above
                // every other, or an equal purpose at a later position) and one it has passed.
                other.clear();
                putText(other, GroupCode, code('D', added));
                putText(other, GroupPurpose, getText(walker, GroupPurpose));
                ASSERT_EQ(other.add(), err::Ok);
                // The buffer still holds the D record, so just code and purpose are replaced
                // before it is added as a second record. The increment stands here so that both
                // additions of a step share one number.
                putText(other, GroupCode, code('B', added++));
                putText(other, GroupPurpose, "A");
                ASSERT_EQ(other.add(), err::Ok);
            }
            putText(walker, GroupName, "visited");
            ASSERT_EQ(walker.put(), err::Ok);
            if (step++ == 0) {
                // The walker rewrites a record ahead of it, then goes on from where it was.
                const std::int64_t here = walker.position();
                walker.clear();
                putText(walker, GroupCode, code('C', Count - 1));
                ASSERT_EQ(walker.get(0), err::Ok);
                putText(walker, GroupName, "rewritten ahead");
                ASSERT_EQ(walker.put(), err::Ok);
                ASSERT_EQ(walker.reset(here), err::Ok);
            }
        }
        EXPECT_EQ(walker.error(), err::RecordNotAvailable);
        std::map<std::string, int> expected;
        for (int i = 0; i < Count; ++i) {
            expected[code('C', i)] = 1;
            expected[code('D', i)] = 1;
        }
        // Comparing the whole maps also shows that no B record was delivered: those were added
        // behind the walk, with a lower code and a lower purpose.
        EXPECT_EQ(visits, expected);
    }
}

TEST_F(RecordFileTest, QuickScanGroupsWritesWithoutShuttingOthersOut) {
    const std::string name = createFile(AssetLayout, "asset.db");
    RecordFile batch(AssetLayout);
    RecordFile other(AssetLayout);
    ASSERT_EQ(batch.open(name), err::Ok);
    ASSERT_EQ(other.open(name), err::Ok);
    // Case and the blanks around the equals sign do not matter in a driver command, so this does
    // the same as "QUICKSCAN=on".
    ASSERT_EQ(batch.send("quickscan = ON"), err::Ok);
    for (int i = 0; i < 1200; ++i) {
        ASSERT_EQ(addAsset(batch, "B" + std::to_string(i)), err::Ok);
    }
    // The batch holds a group open; another writer waits for it instead of failing.
    EXPECT_EQ(addAsset(other, "X1"), err::Ok);
    // B0 was written at the very start of the batch. A batch has to check new codes against its
    // own earlier writes as well, and "b0" folds to the same value.
    EXPECT_EQ(addAsset(batch, "b0"), err::DuplicateKey);
    // Turning the mode off commits the group still open. Without that, the other instance might
    // not yet see the last records of the batch.
    ASSERT_EQ(batch.send("QUICKSCAN=off"), err::Ok);
    // 1200 records of the batch and X1 make 1201; the refused b0 does not count.
    EXPECT_EQ(other.records(), 1201);
    putText(other, AssetCode, "B1199");
    EXPECT_EQ(other.get(CodeKey), err::Ok);
}

TEST_F(RecordFileTest, QuickScanGroupIsCommittedWhenItsTimeIsUpWithoutFurtherCalls) {
    const std::string name = createFile(AssetLayout, "asset.db");
    RecordFile batch(AssetLayout);
    RecordFile reader(AssetLayout);
    ASSERT_EQ(batch.open(name), err::Ok);
    ASSERT_EQ(reader.open(name, OpenMode::ReadOnly), err::Ok);
    ASSERT_EQ(batch.send("QUICKSCAN=on"), err::Ok);
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(addAsset(batch, "B" + std::to_string(i)), err::Ok);
    }
    // A group lives a fifth of a second at most, whatever its owner does meanwhile: the
    // reader sees the writes without another call of the owner. On a loaded machine the
    // committing thread may come late, so the reader looks again for a while.
    std::int64_t seen = reader.records();
    // At most 300 waits of 100 milliseconds, about 30 seconds. The loop ends as soon as the five
    // writes are seen.
    for (int tries = 0; seen != 5 && tries < 300; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        seen = reader.records();
    }
    EXPECT_EQ(seen, 5);
}

TEST_F(RecordFileTest, ABatchedWalkDeliversEveryRecordOnceOverManyGroups) {
    const std::string name = createFile(AssetLayout, "asset.db");
    RecordFile file(AssetLayout);
    ASSERT_EQ(file.open(name), err::Ok);
    // More than two full read groups, so the walk crosses several group ends and then finishes
    // inside a group that is not full.
    constexpr int Count = RecordFile::ReadGroupReads * 2 + 100;
    const auto code = [](int n) {
        char text[16];
        std::snprintf(text, sizeof text, "A%05d", n);
        return std::string(text);
    };
    ASSERT_EQ(file.send("QUICKSCAN=on"), err::Ok);
    // Added from the highest code down, so code order is the exact reverse of record order and a
    // walk in record order would fail the comparison.
    for (int i = Count - 1; i >= 0; --i) {
        ASSERT_EQ(addAsset(file, code(i), i % 2 == 0 ? "G0" : "G1"), err::Ok);
    }
    ASSERT_EQ(file.send("QUICKSCAN=off"), err::Ok);

    RecordFile reader(AssetLayout);
    ASSERT_EQ(reader.open(name, OpenMode::ReadOnly), err::Ok);
    reader.readInBatches(true);
    ASSERT_EQ(reader.setKey(CodeKey), err::Ok);
    std::vector<std::string> seen;
    while (reader.next() == err::Ok) {
        seen.push_back(getText(reader, AssetCode));
        // A read by position in between, as a report reads its other records.
        const std::int64_t here = reader.position();
        ASSERT_EQ(reader.getByPosition(here), err::Ok);
        // The record read by position is the one the walk stands on, so the buffer must show the
        // same code, also where a group ended between the two reads.
        ASSERT_EQ(getText(reader, AssetCode), seen.back());
    }
    EXPECT_EQ(reader.error(), err::RecordNotAvailable);
    ASSERT_EQ(seen.size(), static_cast<std::size_t>(Count));
    for (int i = 0; i < Count; ++i) {
        EXPECT_EQ(seen[static_cast<std::size_t>(i)], code(i)) << "record " << i;
    }
    // The walk has run past its end, and lookups must still work, first with batches on and then
    // after they are switched off.
    putText(reader, AssetCode, code(Count - 1));
    EXPECT_EQ(reader.get(CodeKey), err::Ok);
    reader.readInBatches(false);
    EXPECT_EQ(reader.get(CodeKey), err::Ok);
}

// Inside a read group a walk reads on from where it stands instead of seeking again: it must
// go exactly where a walk without batches goes, over group ends, through equal values and
// values left out, and wherever the walk is set again or put back.
TEST_F(RecordFileTest, ABatchedWalkGoesWhereAWalkWithoutBatchesGoes) {
    const std::string name = createFile(GroupLayout, "groups.db");
    constexpr int Count = RecordFile::ReadGroupReads * 2 + 300;
    // Writes n with three digits in base 36: 3 gives "003" and 1296 gives "100". Digits sort
    // before letters in ASCII, so the codes sort in the order of the numbers.
    const auto code = [](int n) {
        static constexpr char Digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
        return std::string{Digits[n / 1296 % 36], Digits[n / 36 % 36], Digits[n % 36]};
    };
    {
        RecordFile file(GroupLayout);
        ASSERT_EQ(file.open(name), err::Ok);
        ASSERT_EQ(file.send("QUICKSCAN=on"), err::Ok);
        // Added out of code order, so that record order and key order differ; a purpose
        // repeats over hundreds of records, and every seventh is blank (in no key).
        for (int i = 0; i < Count; ++i) {
            // Steps through the numbers in jumps, as in the rewriting walk above; n takes each
            // value below Count once as long as Count is not a multiple of 7919.
            const int n = (i * 7919) % Count;
            file.clear();
            putText(file, GroupCode, code(n));
            static constexpr const char* Purposes[] = {"B", "C", "D"};
            putText(file, GroupPurpose, n % 7 == 0 ? "" : Purposes[n % 3]);
            ASSERT_EQ(file.add(), err::Ok);
        }
        ASSERT_EQ(file.send("QUICKSCAN=off"), err::Ok);
    }
    struct Case {
        const char* label;
        int key;          // -1: record order
        const char* from; // a starting value (setKeyFrom), or nullptr for the first record
    };
    // "05" is shorter than a code and equals none. Padded with a blank it sorts just before "050",
    // which is number 180, so that walk starts in the middle of the key.
    const std::vector<Case> cases = {{"record order", -1, nullptr},
                                     {"unique key", 0, nullptr},
                                     {"unique key from a value", 0, "05"},
                                     {"equal values", 1, nullptr},
                                     {"equal values from a value", 1, "C"}};
    // The positions a walk delivers, with a look-up by another key, a putting back to an
    // earlier record and a new start from a value on the way.
    const auto walkOf = [&](const Case& c, bool batches) {
        RecordFile file(GroupLayout);
        EXPECT_EQ(file.open(name, OpenMode::ReadOnly), err::Ok);
        file.readInBatches(batches);
        // Sets the sequence for a case and is also used to start again in the middle of a walk.
        // The buffer is cleared first, so the starting value is not mixed with fields of the
        // record just read.
        const auto start = [&] {
            if (c.key < 0) {
                return file.set();
            }
            if (c.from == nullptr) {
                return file.setKey(c.key);
            }
            file.clear();
            putText(file, c.key == 0 ? GroupCode : GroupPurpose, c.from);
            return file.setKeyFrom(c.key);
        };
        std::vector<std::int64_t> seen;
        EXPECT_EQ(start(), err::Ok);
        for (int step = 0; file.next() == err::Ok; ++step) {
            // Positions are collected because purposes repeat: two walks could deliver the same
            // values in the same order and still visit different records.
            seen.push_back(file.position());
            if (step == 100) {
                putText(file, GroupCode, code(3));
                EXPECT_EQ(file.get(0), err::Ok);
            } else if (step == 550) {
                // At this point seen holds 551 positions, so entry 520 exists. The walk goes back
                // 30 records and delivers the ones behind it a second time, in both runs alike.
                EXPECT_EQ(file.reset(seen[520]), err::Ok);
            } else if (step == 700) {
                EXPECT_EQ(start(), err::Ok);
            }
        }
        EXPECT_EQ(file.error(), err::RecordNotAvailable);
        return seen;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::vector<std::int64_t> expected = walkOf(c, false);
        // The interruptions happen at steps 100, 550 and 700. A walk of more than 750 records has
        // passed all three, so none of them was silently skipped.
        ASSERT_GT(expected.size(), 750u);
        // The walk without batches sets the expected list, so the test fixes no order of its own:
        // the two runs merely have to agree.
        EXPECT_EQ(walkOf(c, true), expected);
    }
}

// A walk in batches while another station adds and deletes: every record that stood
// throughout is delivered once, none twice, whatever the group ends show of the others' writes.
TEST_F(RecordFileTest, ABatchedWalkBesideAnotherWriterDeliversEveryStandingRecordOnce) {
    const std::string name = createFile(GroupLayout, "groups.db");
    constexpr int Count = RecordFile::ReadGroupReads + 200;
    // A letter and two base-36 digits give 1296 codes per letter; from 1296 on the numbers start
    // over. Count has to stay within that, or the unique key refuses the setup.
    const auto code = [](char letter, int n) {
        static constexpr char Digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
        return std::string{letter, Digits[n / 36 % 36], Digits[n % 36]};
    };
    RecordFile other(GroupLayout);
    ASSERT_EQ(other.open(name), err::Ok);
    for (int i = 0; i < Count; ++i) {
        other.clear();
        putText(other, GroupCode, code('M', i));
        putText(other, GroupPurpose, i % 2 == 0 ? "B" : "C");
        ASSERT_EQ(other.add(), err::Ok);
    }
    for (const int key : {0, 1}) {
        SCOPED_TRACE(key == 0 ? "unique key" : "equal values");
        RecordFile walker(GroupLayout);
        ASSERT_EQ(walker.open(name, OpenMode::ReadOnly), err::Ok);
        walker.readInBatches(true);
        ASSERT_EQ(walker.setKey(key), err::Ok);
        std::map<std::string, int> visits;
        int step = 0;
        while (walker.next() == err::Ok) {
            ++visits[getText(walker, GroupCode)];
            // Records ahead and behind, in both keys, come and go.
            other.clear();
            // Z sorts after each M code and A before it. In the purpose key the new record takes B
            // or C and comes last among its equals, as the latest position.
            putText(other, GroupCode, code(step % 2 == 0 ? 'Z' : 'A', step));
            putText(other, GroupPurpose, step % 2 == 0 ? "C" : "B");
            ASSERT_EQ(other.add(), err::Ok);
            // The record just added is the current one, so it is removed at once. Of six steps,
            // those numbered 2 and 4 leave a Z record behind. In the code key the walk thus gains
            // one record ahead for every three steps, and it comes to an end.
            if (step % 3 == 0) {
                ASSERT_EQ(other.remove(), err::Ok);
            }
            ++step;
        }
        EXPECT_EQ(walker.error(), err::RecordNotAvailable);
        for (int i = 0; i < Count; ++i) {
            // A record that was never delivered has no entry; the lookup then makes one with 0,
            // and the comparison fails as it should.
            EXPECT_EQ(visits[code('M', i)], 1) << code('M', i);
        }
        // The other station's records may be delivered or not, depending on when a group ended. If
        // one is delivered, it may come just once.
        for (const auto& [visited, times] : visits) {
            EXPECT_EQ(times, 1) << visited;
        }
        // The others' records are gone again for the next walk.
        other.setKey(0);
        // The positions are gathered first and the records removed afterwards, so the walk that
        // looks for them is not disturbed by its own deletions.
        std::vector<std::int64_t> added;
        while (other.next() == err::Ok) {
            if (getText(other, GroupCode)[0] != 'M') {
                added.push_back(other.position());
            }
        }
        for (const std::int64_t at : added) {
            ASSERT_EQ(other.getByPosition(at), err::Ok);
            ASSERT_EQ(other.remove(), err::Ok);
        }
    }
}

// Within a group the reader works on one snapshot. What others write in the meantime appears when
// the group has ended, and that end comes by time alone.
TEST_F(RecordFileTest, ABatchedReaderSeesOthersWritesOnceItsGroupsTimeIsUp) {
    const std::string name = createFile(AssetLayout, "asset.db");
    RecordFile writer(AssetLayout);
    RecordFile reader(AssetLayout);
    ASSERT_EQ(writer.open(name), err::Ok);
    ASSERT_EQ(addAsset(writer, "A1"), err::Ok);
    ASSERT_EQ(reader.open(name, OpenMode::ReadOnly), err::Ok);
    reader.readInBatches(true);
    putText(reader, AssetCode, "A1");
    const auto began = std::chrono::steady_clock::now();
    // This first read opens the group's snapshot, so A2, added next, lies outside it.
    ASSERT_EQ(reader.get(CodeKey), err::Ok);
    ASSERT_EQ(addAsset(writer, "A2"), err::Ok) << "a reader's snapshot never holds up a writer";
    putText(reader, AssetCode, "A2");
    const int inGroup = reader.get(CodeKey);
    // The old answer is certain only while the group is still alive. The clock is read after the
    // lookup, so a slow machine that used up more than 100 milliseconds skips the check and does
    // not fail by chance.
    if (std::chrono::steady_clock::now() - began < std::chrono::milliseconds(100)) {
        EXPECT_EQ(inGroup, err::RecordNotFound) << "read in the group's snapshot";
    }
    // The group lives a fifth of a second at most, however long its owner does nothing
    // else: the first read after that sees the write (five times the time, for a loaded
    // machine).
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    putText(reader, AssetCode, "A2");
    EXPECT_EQ(reader.get(CodeKey), err::Ok);
}

// In SQLite's write-ahead log a connection that reads an older snapshot cannot start writing once
// another has committed. Each kind of write is therefore tried right after a read by the walker
// and a commit by the other instance.
TEST_F(RecordFileTest, AWriteOrTransactionOfABatchedReaderEndsItsSnapshotFirst) {
    const std::string name = createFile(AssetLayout, "asset.db");
    RecordFile walker(AssetLayout);
    RecordFile other(AssetLayout);
    ASSERT_EQ(walker.open(name), err::Ok);
    ASSERT_EQ(other.open(name), err::Ok);
    for (const char* code : {"A1", "A2", "A3"}) {
        ASSERT_EQ(addAsset(walker, code), err::Ok);
    }
    walker.readInBatches(true);
    ASSERT_EQ(walker.setKey(CodeKey), err::Ok);
    // Each step: the walker reads (a snapshot is open), another station commits, then the
    // walker writes. A write on the old snapshot would be refused.
    ASSERT_EQ(walker.next(), err::Ok);
    ASSERT_EQ(addAsset(other, "B1"), err::Ok);
    putText(walker, AssetName, "put");
    EXPECT_EQ(walker.put(), err::Ok);

    ASSERT_EQ(walker.next(), err::Ok);
    ASSERT_EQ(addAsset(other, "B2"), err::Ok);
    // The walk stood on A1 before, so this step read A2 and removes it. The step after it reads
    // A3, which shows that the walk goes on past the deleted record.
    EXPECT_EQ(walker.remove(), err::Ok);

    ASSERT_EQ(walker.next(), err::Ok);
    ASSERT_EQ(addAsset(other, "B3"), err::Ok);
    EXPECT_EQ(addAsset(walker, "C1"), err::Ok);

    putText(walker, AssetCode, "A1");
    ASSERT_EQ(walker.get(CodeKey), err::Ok);
    ASSERT_EQ(addAsset(other, "B4"), err::Ok);
    // Beginning a transaction has to end the snapshot as well. Otherwise the transaction would
    // start on the old state and the put inside it would be refused.
    ASSERT_EQ(walker.beginTransaction(), err::Ok);
    putText(walker, AssetName, "in a transaction");
    EXPECT_EQ(walker.put(), err::Ok);
    ASSERT_EQ(walker.commitTransaction(), err::Ok);

    putText(walker, AssetCode, "A3");
    ASSERT_EQ(walker.get(CodeKey), err::Ok);
    ASSERT_EQ(addAsset(other, "B5"), err::Ok);
    putText(walker, AssetName, "restored");
    // restore() is given a position and a whole image, here those of A3 with a changed name. It
    // counts as a write and has to let go of the snapshot too.
    EXPECT_EQ(walker.restore(walker.position(), walker.buffer()), err::Ok);

    putText(other, AssetCode, "A1");
    ASSERT_EQ(other.get(CodeKey), err::Ok);
    EXPECT_EQ(getText(other, AssetName), "in a transaction");
    putText(other, AssetCode, "A3");
    ASSERT_EQ(other.get(CodeKey), err::Ok);
    EXPECT_EQ(getText(other, AssetName), "restored");
    putText(other, AssetCode, "A2");
    EXPECT_EQ(other.get(CodeKey), err::RecordNotFound);
    // The three first records without A2, then C1 and B1 to B5: 3 - 1 + 1 + 5 = 8.
    EXPECT_EQ(other.records(), 8);
}

// The writes of a transaction become visible to others together at the commit, or not at all. It
// needs an open file and a mode that may write.
TEST_F(RecordFileTest, TransactionKeepsWritesTogether) {
    const std::string name = createFile(AssetLayout, "asset.db");
    RecordFile file(AssetLayout);
    RecordFile other(AssetLayout);
    EXPECT_EQ(file.beginTransaction(), err::FileNotOpen);
    ASSERT_EQ(file.open(name), err::Ok);
    ASSERT_EQ(other.open(name, OpenMode::ReadOnly), err::Ok);
    EXPECT_EQ(other.beginTransaction(), err::AccessDenied);

    ASSERT_EQ(file.beginTransaction(), err::Ok);
    ASSERT_EQ(addAsset(file, "A1"), err::Ok);
    ASSERT_EQ(addAsset(file, "A2"), err::Ok);
    // The instance sees its own uncommitted records while the other still sees none. After the
    // rollback both are gone for the writer as well.
    EXPECT_EQ(file.records(), 2);
    EXPECT_EQ(other.records(), 0);
    ASSERT_EQ(file.rollbackTransaction(), err::Ok);
    EXPECT_EQ(file.records(), 0);

    ASSERT_EQ(file.beginTransaction(), err::Ok);
    EXPECT_NE(file.beginTransaction(), err::Ok); // no nesting
    ASSERT_EQ(addAsset(file, "A3"), err::Ok);
    // The refusal undoes only the add that failed. A3 stays in the transaction and is stored by
    // the commit below.
    EXPECT_EQ(addAsset(file, "a3"), err::DuplicateKey); // the transaction goes on
    ASSERT_EQ(file.commitTransaction(), err::Ok);
    // With no transaction begun, commit answers an error, so an unpaired call does not pass
    // unnoticed.
    EXPECT_NE(file.commitTransaction(), err::Ok);
    EXPECT_EQ(other.records(), 1);

    // Closing drops a transaction that was not committed.
    ASSERT_EQ(file.beginTransaction(), err::Ok);
    ASSERT_EQ(addAsset(file, "A4"), err::Ok);
    file.close();
    EXPECT_EQ(other.records(), 1);
}

TEST_F(RecordFileTest, EveryStatementLeavesItsCodeInTheSink) {
    const std::string name = createFile(AssetLayout, "asset.db");
    RecordFile file(AssetLayout);
    // The sink is a plain int that the file writes to through the pointer given here. It is set
    // before the first open and stays in force across a failed and a successful one.
    int sink = -1;
    file.setErrorSink(&sink);
    EXPECT_EQ(file.open(dir.file("missing.db")), err::FileNotFound);
    EXPECT_EQ(sink, err::FileNotFound);
    ASSERT_EQ(file.open(name), err::Ok);
    EXPECT_EQ(sink, err::Ok);
    putText(file, AssetCode, "none");
    EXPECT_EQ(file.get(CodeKey), err::RecordNotFound);
    EXPECT_EQ(sink, err::RecordNotFound);
    // records() returns a count, here 0 for the empty file, and puts its code into the sink
    // separately. The Ok also replaces the not found left by the statement before.
    EXPECT_EQ(file.records(), 0);
    EXPECT_EQ(sink, err::Ok);
}

TEST_F(RecordFileTest, FileWithoutKeysIsReadAndRewrittenInRecordOrder) {
    const FieldDef version{"PVER:VERSION", FieldType::String, 0, 6};
    // The last list is empty: no keys. The one field fills the whole record of 6 bytes, so putting
    // it needs no clear() first.
    const FileLayout keyless{"PVersion", "PVER", "PVersion.Db", 6, {version}, {}};
    const std::string name = createFile(keyless, "version.db");
    RecordFile file(keyless);
    ASSERT_EQ(file.open(name), err::Ok);
    // The same value twice is accepted, because without a unique key nothing can collide.
    for (const char* value : {"206001", "206001"}) {
        putText(file, version, value);
        ASSERT_EQ(file.add(), err::Ok);
    }
    // Key 0 does not exist in this layout, so even the lowest key number is out of range.
    EXPECT_NE(file.setKey(0), err::Ok);
    ASSERT_EQ(file.set(), err::Ok);
    ASSERT_EQ(file.next(), err::Ok);
    putText(file, version, "301007");
    ASSERT_EQ(file.put(), err::Ok);
    ASSERT_EQ(file.set(), err::Ok);
    // The rewritten record keeps its place at the front, since record order follows positions and
    // not content.
    EXPECT_EQ(walk(file, version), (std::vector<std::string>{"301007", "206001"}));
}

TEST_F(RecordFileTest, DriverCommandsRefuseWhatTheyDoNotKnow) {
    RecordFile file(AssetLayout);
    EXPECT_EQ(file.send("Recover=10"), err::Ok); // also while closed, before an open
    // The list has a missing number, text for a number, a negative number, an unknown setting, a
    // command without an equals sign and an unknown name.
    for (const char* command :
         {"Recover=", "Recover=x", "Recover=-1", "QUICKSCAN=maybe", "FAST", "Turbo=on"}) {
        EXPECT_NE(file.send(command), err::Ok) << command;
        EXPECT_EQ(file.errorText(), "File System Error") << command;
    }
}

TEST_F(RecordFileTest, ClearBlanksTextAndZeroesTheRest) {
    RecordFile file(AssetLayout);
    // Filling the buffer with x first shows any byte that clear() leaves untouched; a new buffer
    // might already hold the right values.
    std::memset(file.buffer(), 'x', file.length());
    file.clear();
    const std::string image(file.buffer(), file.length());
    // The first 18 bytes are the code of 15 and the group of 3. The cuts below follow the field
    // offsets of the asset layout and must be adjusted with it.
    EXPECT_EQ(image.substr(0, 18), std::string(18, ' '));
    EXPECT_EQ(image.substr(18, 12), std::string(12, '\0')); // date, real
    EXPECT_EQ(image.substr(30, 20), std::string(20, ' '));
    EXPECT_EQ(image.substr(50, 13), std::string(13, '\0')); // cstring, short, byte
}

// POSIX record locks do not conflict within one process, so two instances in the same program shut
// each other out only if the driver does more than rely on those.
TEST_F(RecordFileTest, OpenModesWithinOneProcess) {
    const std::string name = createFile(AssetLayout, "asset.db");
    struct Case {
        OpenMode held;
        OpenMode wanted;
        int answer;
    };
    // Sharing is decided by both sides. A holder that denies writing still lets readers in, and a
    // reader does not stand in the way of a later DenyWrite, but Exclusive tolerates no other
    // instance, not even one that reads.
    const std::vector<Case> cases = {
        {OpenMode::SharedReadWrite, OpenMode::SharedReadWrite, err::Ok},
        {OpenMode::SharedReadWrite, OpenMode::DenyWrite, err::AccessDenied},
        {OpenMode::SharedReadWrite, OpenMode::ReadOnly, err::Ok},
        {OpenMode::SharedReadWrite, OpenMode::Exclusive, err::AccessDenied},
        {OpenMode::DenyWrite, OpenMode::SharedReadWrite, err::AccessDenied},
        {OpenMode::DenyWrite, OpenMode::DenyWrite, err::AccessDenied},
        {OpenMode::DenyWrite, OpenMode::ReadOnly, err::Ok},
        {OpenMode::Exclusive, OpenMode::ReadOnly, err::AccessDenied},
        {OpenMode::Exclusive, OpenMode::SharedReadWrite, err::AccessDenied},
        {OpenMode::ReadOnly, OpenMode::DenyWrite, err::Ok},
        {OpenMode::ReadOnly, OpenMode::Exclusive, err::AccessDenied},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.held)) + " then " +
                     std::to_string(static_cast<int>(c.wanted)));
        // Both instances are made anew for each case and closed at its end, so no mode is carried
        // into the next case.
        RecordFile first(AssetLayout);
        RecordFile second(AssetLayout);
        ASSERT_EQ(first.open(name, c.held), err::Ok);
        EXPECT_EQ(second.open(name, c.wanted), c.answer);
        EXPECT_EQ(second.isOpen(), c.answer == err::Ok);
    }
    // Once the holder is gone, the mode is free again.
    RecordFile first(AssetLayout);
    ASSERT_EQ(first.open(name, OpenMode::Exclusive), err::Ok);
    first.close();
    EXPECT_EQ(first.open(name, OpenMode::DenyWrite), err::Ok);
}

TEST_F(RecordFileTest, ReadOnlyOpenRefusesEveryWrite) {
    const std::string name = createFile(AssetLayout, "asset.db");
    {
        RecordFile writer(AssetLayout);
        ASSERT_EQ(writer.open(name), err::Ok);
        ASSERT_EQ(addAsset(writer, "A1"), err::Ok);
    }
    RecordFile file(AssetLayout);
    ASSERT_EQ(file.open(name, OpenMode::ReadOnly), err::Ok);
    EXPECT_EQ(file.mode(), OpenMode::ReadOnly);
    putText(file, AssetCode, "A1");
    ASSERT_EQ(file.get(CodeKey), err::Ok);
    putText(file, AssetName, "changed");
    EXPECT_EQ(file.put(), err::AccessDenied);
    EXPECT_EQ(addAsset(file, "A2"), err::AccessDenied);
    EXPECT_EQ(file.remove(), err::AccessDenied);
    // Rebuilding keys writes to the file even though it changes no record, so it is refused like
    // the other writes.
    EXPECT_EQ(file.buildKeys(), err::AccessDenied);
    EXPECT_EQ(file.records(), 1);
    // The refused add left A2 in the buffer, so the code has to be set again before the lookup.
    // The blank name then shows that the refused put stored nothing.
    putText(file, AssetCode, "A1");
    ASSERT_EQ(file.get(CodeKey), err::Ok);
    EXPECT_EQ(getText(file, AssetName), "");
}

TEST_F(RecordFileTest, RecoverWaitsForAnOpenModeToBeFree) {
    const std::string name = createFile(AssetLayout, "asset.db");
    RecordFile holder(AssetLayout);
    ASSERT_EQ(holder.open(name, OpenMode::DenyWrite), err::Ok);
    RecordFile file(AssetLayout);
    // Without the Recover command a mode that is taken is refused and the open does not wait.
    EXPECT_EQ(file.open(name), err::AccessDenied);
    ASSERT_EQ(file.send("Recover=10"), err::Ok);
    // The holder closes 200 milliseconds later on another thread, while this one is already
    // waiting in open(). The thread uses locals of the test by reference, so it must be joined
    // before they go.
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        holder.close();
    });
    EXPECT_EQ(file.open(name), err::Ok);
    release.join();
}

TEST_F(RecordFileTest, CreateReplacesAFileNobodyHasOpen) {
    const std::string name = createFile(AssetLayout, "asset.db");
    RecordFile file(AssetLayout);
    ASSERT_EQ(file.open(name), err::Ok);
    ASSERT_EQ(addAsset(file, "A1"), err::Ok);
    RecordFile other(AssetLayout);
    // Creating would wipe the file, so it is refused while any instance has it open, and the
    // holder's record is still there afterwards.
    EXPECT_EQ(other.create(name), err::AccessDenied);
    EXPECT_EQ(file.records(), 1);
    file.close();
    ASSERT_EQ(other.create(name), err::Ok);
    // create() makes the file but does not open it, so another instance can open it straight away.
    EXPECT_FALSE(other.isOpen());
    ASSERT_EQ(file.open(name), err::Ok);
    EXPECT_EQ(file.records(), 0);
}

TEST_F(RecordFileTest, FilesByNameCopyAndRemoveWholeFiles) {
    const std::string name = createFile(AssetLayout, "asset.db");
    const std::string copy = dir.file("asset.Esk");
    RecordFile file(AssetLayout);
    ASSERT_EQ(file.open(name), err::Ok);
    ASSERT_EQ(addAsset(file, "A1"), err::Ok);
    // Copied while open: what is written so far is in the copy.
    ASSERT_EQ(RecordFile::copyFile(name, copy), err::Ok);
    EXPECT_EQ(RecordFile::removeFile(name), err::AccessDenied);
    EXPECT_TRUE(RecordFile::exists(name));
    file.close();

    // A copy over an existing file replaces its content.
    RecordFile target(AssetLayout);
    ASSERT_EQ(target.open(copy), err::Ok);
    EXPECT_EQ(target.records(), 1);
    ASSERT_EQ(addAsset(target, "A2"), err::Ok);
    // Replacing a target that someone has open would change the file under them, so the copy is
    // refused just as removal of an open file is.
    EXPECT_EQ(RecordFile::copyFile(name, copy), err::AccessDenied); // open by target
    target.close();
    ASSERT_EQ(RecordFile::copyFile(name, copy), err::Ok);
    ASSERT_EQ(target.open(copy), err::Ok);
    // The target held A1 and A2 before the copy. A count of 1 shows that its content was replaced
    // and not merged.
    EXPECT_EQ(target.records(), 1);
    target.close();

    ASSERT_EQ(RecordFile::removeFile(name), err::Ok);
    EXPECT_FALSE(RecordFile::exists(name));
    // The lock file beside the record file goes with it, so a removed file leaves nothing of that
    // name behind.
    EXPECT_FALSE(std::filesystem::exists(name + "-lock"));
    EXPECT_EQ(RecordFile::removeFile(name), err::FileNotFound);
    EXPECT_EQ(RecordFile::copyFile(name, copy), err::FileNotFound);
    EXPECT_EQ(file.open(name), err::FileNotFound);
}

// A file remembers which keys it was built with. Opening it with other keys is refused until
// buildKeys() has made them anew from the stored records.
TEST_F(RecordFileTest, KeysBuiltForOtherDeclarationsMustBeRebuilt) {
    const std::string name = createFile(GroupLayout, "group.db");
    {
        RecordFile file(GroupLayout);
        ASSERT_EQ(file.open(name), err::Ok);
        for (const auto& [code, purpose] :
             std::vector<std::pair<const char*, const char*>>{{"G1", "X"}, {"G2", "x"}}) {
            file.clear();
            putText(file, GroupCode, code);
            putText(file, GroupPurpose, purpose);
            ASSERT_EQ(file.add(), err::Ok);
        }
    }
    // The same records declared with a unique purpose key: the two purposes collide.
    FileLayout uniquePurpose = GroupLayout;
    // Only the unique flag of the purpose key changes; its fields stay the same. That is enough
    // for the file to count as built for other declarations.
    uniquePurpose.keys[1].unique = true;
    RecordFile file(uniquePurpose);
    EXPECT_EQ(file.open(name), err::KeyFileMustBeRebuilt);
    EXPECT_EQ(file.errorText(), "Key File Must Be Rebuilt");
    EXPECT_FALSE(file.isOpen());
    // "X" and "x" fold to one value, so the new unique key cannot hold both records. The file is
    // closed at this point, and the rebuild works on the name of the refused open.
    EXPECT_EQ(file.buildKeys(), err::DuplicateKey);
    EXPECT_EQ(file.duplicateKey(), 1);
    EXPECT_EQ(file.open(name), err::KeyFileMustBeRebuilt); // the failed rebuild changed nothing

    // A name key added: rebuilt from the images, then found through.
    FileLayout byName = GroupLayout;
    // The new key is appended and so becomes number 2, leaving the numbers of the others as they
    // were. It keeps blanks, which matters here because neither record has a name.
    byName.keys.push_back({"Grb:KeyAd", {GroupName, GroupCode}, false, false, false});
    RecordFile named(byName);
    EXPECT_EQ(named.open(name), err::KeyFileMustBeRebuilt);
    ASSERT_EQ(named.buildKeys(), err::Ok);
    ASSERT_EQ(named.open(name), err::Ok);
    named.clear();
    // clear() left the name blank, so the lookup is for (blank, G2), the value the rebuild derived
    // from the stored record.
    putText(named, GroupCode, "g2");
    ASSERT_EQ(named.get(2), err::Ok);
    EXPECT_EQ(getText(named, GroupPurpose), "x");
    ASSERT_EQ(named.buildKeys(), err::Ok); // also on an open file
    EXPECT_EQ(named.records(), 2);
}

// A station may hold a position for a while and then write to it. If a deleted position were given
// to a new record, that write would overwrite the wrong record.
TEST_F(RecordFileTest, APositionIsNeverHandedOutTwice) {
    const std::string name = createFile(AssetLayout, "asset.db");
    RecordFile a(AssetLayout);
    RecordFile b(AssetLayout);
    ASSERT_EQ(a.open(name), err::Ok);
    ASSERT_EQ(b.open(name), err::Ok);
    ASSERT_EQ(addAsset(a, "K1"), err::Ok);
    ASSERT_EQ(addAsset(a, "K2"), err::Ok);
    const std::int64_t k2 = a.position();
    // B deletes the highest record and adds another; A still holds K2's position.
    putText(b, AssetCode, "K2");
    ASSERT_EQ(b.get(CodeKey), err::Ok);
    ASSERT_EQ(b.remove(), err::Ok);
    ASSERT_EQ(addAsset(b, "K9", "G9"), err::Ok);
    // K2 was the highest position. A plain INTEGER PRIMARY KEY in SQLite takes the highest present
    // value plus one, and would hand K2's position to K9 here.
    EXPECT_NE(b.position(), k2);

    putText(a, AssetName, "changed by A");
    // A still holds the position of the deleted K2. Its write finds no record and must neither
    // touch K9 nor bring K2 back, which the lookups below check.
    EXPECT_EQ(a.put(), err::RecordNotFound);
    putText(b, AssetCode, "K9");
    ASSERT_EQ(b.get(CodeKey), err::Ok);
    EXPECT_EQ(getText(b, AssetGroup), "G9");
    EXPECT_EQ(getText(b, AssetName), "");
    putText(b, AssetCode, "K2");
    EXPECT_EQ(b.get(CodeKey), err::RecordNotFound);
    EXPECT_EQ(b.records(), 2);
}

TEST_F(RecordFileTest, AFileThatReusedPositionsOpensWithItsRecordsAndStopsReusingThem) {
    const std::string name = createFile(AssetLayout, "asset.db");
    std::int64_t k3 = 0;
    {
        RecordFile file(AssetLayout);
        ASSERT_EQ(file.open(name), err::Ok);
        for (const char* code : {"K1", "K2", "K3"}) {
            ASSERT_EQ(addAsset(file, code, "G1", code), err::Ok);
        }
        k3 = file.position();
    }
    // The records table as files were made before: positions without AUTOINCREMENT.
    sqlite3* db = nullptr;
    // The file is closed, so its table can be changed directly through SQLite without the driver.
    ASSERT_EQ(sqlite3_open(name.c_str(), &db), SQLITE_OK);
    // Columns key1 to key3 belong to key numbers 0 to 2. SELECT * copies by column order, so the
    // new table must list its columns as records does, and the positions are copied along. Keys
    // that leave blanks out have an index limited to non-null values; key2 indexes each row.
    ASSERT_EQ(sqlite3_exec(db,
                           "BEGIN; CREATE TABLE old(position INTEGER PRIMARY KEY, image BLOB NOT "
                           "NULL, key1 BLOB, key2 BLOB, key3 BLOB); INSERT INTO old SELECT * FROM "
                           "records; DROP TABLE records; ALTER TABLE old RENAME TO records; "
                           "CREATE UNIQUE INDEX records_key1 ON records(key1) WHERE key1 IS NOT "
                           "NULL; CREATE INDEX records_key2 ON records(key2); CREATE INDEX "
                           "records_key3 ON records(key3) WHERE key3 IS NOT NULL; COMMIT",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    RecordFile reader(AssetLayout);
    // The read-only mode may not change the file, so it has to read this form of the table as it
    // is. It goes first, because the writing open below can convert the table.
    ASSERT_EQ(reader.open(name, OpenMode::ReadOnly), err::Ok);
    EXPECT_EQ(reader.records(), 3);
    reader.close();

    RecordFile file(AssetLayout);
    ASSERT_EQ(file.open(name), err::Ok);
    putText(file, AssetCode, "K3");
    ASSERT_EQ(file.get(CodeKey), err::Ok);
    // A position taken before the table was changed still leads to the same record after the
    // writing open.
    EXPECT_EQ(file.position(), k3);
    EXPECT_EQ(getText(file, AssetName), "K3");
    ASSERT_EQ(file.remove(), err::Ok);
    ASSERT_EQ(addAsset(file, "K4"), err::Ok);
    // K3 had the highest position and was removed. If positions were still assigned the old way,
    // K4 would get that same number back.
    EXPECT_GT(file.position(), k3);
    ASSERT_EQ(file.setKey(GroupKey), err::Ok);
    EXPECT_EQ(walk(file, AssetCode), (std::vector<std::string>{"K1", "K2", "K4"}));
    // Rebuilding the keys keeps the positions handed out.
    ASSERT_EQ(file.buildKeys(), err::Ok);
    putText(file, AssetCode, "K4");
    ASSERT_EQ(file.get(CodeKey), err::Ok);
    const std::int64_t k4 = file.position();
    // K4 is now the highest and is removed before a second rebuild. The highest position is then
    // known only from what the file remembers, and the rebuild must keep that.
    ASSERT_EQ(file.remove(), err::Ok);
    ASSERT_EQ(file.buildKeys(), err::Ok);
    ASSERT_EQ(addAsset(file, "K5"), err::Ok);
    EXPECT_GT(file.position(), k4);
}

TEST_F(RecordFileTest, AGroupItsTimeEndedOnAFullDiskCountsItsWritesLost) {
    const std::string name = createFile(AssetLayout, "asset-aged.db");
    // The simulated disk is shared by the whole process, so it is reset first in case an earlier
    // test left it full.
    faults::freeDisk();
    RecordFile batch(AssetLayout);
    ASSERT_EQ(batch.open(name), err::Ok);
    ASSERT_EQ(batch.send("QUICKSCAN=on"), err::Ok);
    // There is no room from here on, but the adds below still answer Ok: their changes wait in the
    // open group and meet the disk when it is committed.
    faults::fillDiskAfter(0);
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(addAsset(batch, "B" + std::to_string(i)), err::Ok);
    }
    // The group's time runs out while its owner does nothing; its commit fails. On a loaded
    // machine the committing thread may come late, so the test looks again for a while.
    for (int tries = 0; batch.lostWrites() != 5 && tries < 300; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // The first call after the loss gets the error. B5 itself was refused with a code, so it does
    // not count among the lost writes, which stay at 5.
    EXPECT_EQ(addAsset(batch, "B5"), err::DiskFull);
    faults::freeDisk();
    // The failed group is gone, so nothing is left to commit and turning the mode off succeeds.
    EXPECT_EQ(batch.send("QUICKSCAN=off"), err::Ok);
    EXPECT_EQ(batch.lostWrites(), 5);
    EXPECT_EQ(batch.lostWritesCode(), err::DiskFull);
    EXPECT_EQ(batch.records(), 0);
}

// Every write of a batch either answered an error, or was counted lost with its group,
// or is in the file: a full disk loses nothing unannounced.
TEST_F(RecordFileTest, AFullDiskInABatchLeavesNoWriteAcknowledgedThatIsNotInTheFile) {
    struct Case {
        const char* what;
        std::int64_t room; // bytes the disk takes after the batch began
    };
    // In the first case not even one group can be committed. In the second some groups are stored
    // before the room runs out, so the file holds part of the batch.
    for (const Case& c : {Case{"fills at once", 0}, Case{"fills midway", 300'000}}) {
        SCOPED_TRACE(c.what);
        const std::string name = createFile(AssetLayout, std::string("asset-") + c.what);
        faults::freeDisk();
        std::vector<std::string> acknowledged;
        int failed = 0;
        {
            RecordFile batch(AssetLayout);
            ASSERT_EQ(batch.open(name), err::Ok);
            ASSERT_EQ(batch.send("QUICKSCAN=on"), err::Ok);
            // The limit is set after the open, so the bytes written while creating and opening the
            // file do not use up the room.
            faults::fillDiskAfter(c.room);
            for (int i = 0; i < 4000; ++i) {
                const std::string code = "B" + std::to_string(i);
                if (addAsset(batch, code, "G1", std::string(20, 'n')) == err::Ok) {
                    // Ok from an add in a batch means accepted into the group, not yet stored. The
                    // codes are collected so that lostWrites() can be subtracted from them later.
                    acknowledged.push_back(code);
                } else {
                    ++failed;
                    // A refused add may have no other reason: the codes differ, so a duplicate
                    // would point to a record that survived from a failed group.
                    EXPECT_EQ(batch.error(), err::DiskFull);
                }
            }
            // Turning batch mode off answers for the group still open, which may be none.
            batch.send("QUICKSCAN=off");
            faults::freeDisk();
            // Groups were lost whole, not only the writes that met the full disk.
            EXPECT_GT(batch.lostWrites(), 0);
            EXPECT_GT(failed, 0);
            EXPECT_EQ(batch.lostWritesCode(), err::DiskFull);
            // Kept before the close so that the count can be compared after it. A caller may ask
            // for the losses once the file is already closed.
            const std::int64_t lost = batch.lostWrites();
            batch.close();
            EXPECT_EQ(batch.lostWrites(), lost) << "still readable after close";

            RecordFile file(AssetLayout);
            ASSERT_EQ(file.open(name), err::Ok);
            // The books must balance: if 1000 adds were accepted and 300 counted lost, exactly 700
            // records are in the file. A larger or smaller number would mean a loss that was not
            // reported or a record wrongly reported as lost.
            EXPECT_EQ(file.records(), static_cast<std::int64_t>(acknowledged.size()) - lost);
            // The count of lost writes belongs to the instance that made them and is not stored in
            // the file, so a new instance starts at 0.
            EXPECT_EQ(file.lostWrites(), 0);
        }
    }
}

} // namespace
} // namespace korvelan::store
