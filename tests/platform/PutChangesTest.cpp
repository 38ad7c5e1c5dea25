// Tests of the driver's rewrite of only the changed fields: two instances of one file stand
// for two stations; one reads a record, the other rewrites it, then the first writes its own
// changes. Whatever the second changed in other fields is kept, a field both changed is the
// last writer's whole, and the read of the stored record and the write are one transaction.
#include "platform/store/RecordFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace korvelan::store {
namespace {

using testing::TempDir;

// An accrual-like record: a unique code, a name, a quantity and a yearly array of three.
const FieldDef Code{"TAH:KORVELANKODU", FieldType::String, 0, 6};
const FieldDef Name{"TAH:ADI", FieldType::String, 6, 10};
const FieldDef Quantity{"TAH:MIKTAR", FieldType::Real, 16, 8};
const FieldDef Charge{"TAH:AMORTISMAN", FieldType::Real, 24, 8, 3};
const FileLayout Layout{"Tahakkuk",
                        "TAH",
                        "Tahakkuk.Db",
                        48,
                        {Code, Name, Quantity, Charge},
                        {{"TAH:keykod", {Code}, true, true, true}}};

void setText(RecordFile& f, const FieldDef& field, std::string_view text) {
    std::memset(f.buffer() + field.offset, ' ', field.size);
    std::memcpy(f.buffer() + field.offset, text.data(),
                std::min<std::size_t>(text.size(), field.size));
}
std::string text(const RecordFile& f, const FieldDef& field) {
    std::string value(f.buffer() + field.offset, field.size);
    value.erase(value.find_last_not_of(' ') + 1);
    return value;
}
void setReal(RecordFile& f, const FieldDef& field, double value, int index = 1) {
    std::memcpy(f.buffer() + field.offsetOf(index), &value, 8);
}
double real(const RecordFile& f, const FieldDef& field, int index = 1) {
    double value = 0;
    std::memcpy(&value, f.buffer() + field.offsetOf(index), 8);
    return value;
}

class PutChanges : public ::testing::Test {
protected:
    PutChanges() {
        RecordFile maker(Layout);
        EXPECT_EQ(maker.create(name), err::Ok);
        EXPECT_EQ(run.open(name), err::Ok);
        EXPECT_EQ(station.open(name), err::Ok);
        run.clear();
        setText(run, Code, "A1");
        setText(run, Name, "Masa");
        setReal(run, Quantity, 2);
        setReal(run, Charge, 10, 1);
        setReal(run, Charge, 20, 2);
        EXPECT_EQ(run.add(), err::Ok);
    }

    // Reads A1 into an instance's buffer.
    static void read(RecordFile& f, std::string_view code = "A1") {
        f.clear();
        setText(f, Code, code);
        ASSERT_EQ(f.get(0), err::Ok);
    }

    // A1 as stored now, read by a third instance.
    RecordFile& stored(std::string_view code = "A1") {
        if (!check.isOpen()) {
            EXPECT_EQ(check.open(name), err::Ok);
        }
        read(check, code);
        return check;
    }

    TempDir dir;
    std::string name = dir.file("Tahakkuk.Db");
    RecordFile run{Layout};     // the batch run
    RecordFile station{Layout}; // another station's form
    RecordFile check{Layout};
};

TEST_F(PutChanges, AnotherStationsEditOfOtherFieldsSurvivesTheRunsWrite) {
    struct Case {
        const char* what;
        std::function<void(RecordFile&)> stationEdit; // between the run's read and write
        std::function<void(RecordFile&)> runEdit;
        std::string name;  // stored afterwards
        double quantity;   // stored afterwards
        double charges[3]; // stored afterwards
    };
    const std::vector<Case> cases = {
        {"other fields: both kept",
         [](RecordFile& f) { setText(f, Name, "Sandalye"); },
         [](RecordFile& f) { setReal(f, Quantity, 1); },
         "Sandalye",
         1,
         {10, 20, 0}},
        {"the same field: the last writer's",
         [](RecordFile& f) { setReal(f, Quantity, 7); },
         [](RecordFile& f) { setReal(f, Quantity, 1); },
         "Masa",
         1,
         {10, 20, 0}},
        {"the run changes nothing: the station's edit stays",
         [](RecordFile& f) { setReal(f, Quantity, 7); },
         [](RecordFile&) {},
         "Masa",
         7,
         {10, 20, 0}},
        // Each element of an array is a value of its own (one year's), taken whole from
        // its last writer.
        {"one array, two elements: each writer's own",
         [](RecordFile& f) { setReal(f, Charge, 99, 1); },
         [](RecordFile& f) { setReal(f, Charge, 30, 3); },
         "Masa",
         2,
         {99, 20, 30}},
        {"one element of an array both changed: the last writer's",
         [](RecordFile& f) { setReal(f, Charge, 99, 2); },
         [](RecordFile& f) { setReal(f, Charge, 30, 2); },
         "Masa",
         2,
         {10, 30, 0}},
        {"an array the run leaves alone: the station's",
         [](RecordFile& f) { setReal(f, Charge, 99, 1); },
         [](RecordFile& f) { setReal(f, Quantity, 1); },
         "Masa",
         1,
         {99, 20, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        read(run);
        // The run starts over from the fixture's values.
        setText(run, Name, "Masa");
        setReal(run, Quantity, 2);
        setReal(run, Charge, 10, 1);
        setReal(run, Charge, 20, 2);
        setReal(run, Charge, 0, 3);
        ASSERT_EQ(run.put(), err::Ok);

        read(station);
        c.stationEdit(station);
        ASSERT_EQ(station.put(), err::Ok);
        c.runEdit(run);
        ASSERT_EQ(run.putChanges(), err::Ok);

        const RecordFile& s = stored();
        EXPECT_EQ(text(s, Name), c.name);
        EXPECT_EQ(real(s, Quantity), c.quantity);
        for (int i = 1; i <= 3; ++i) {
            EXPECT_EQ(real(s, Charge, i), c.charges[i - 1]) << "element " << i;
        }
        // The run's buffer holds what it wrote.
        EXPECT_EQ(std::memcmp(run.buffer(), s.buffer(), Layout.length), 0);
    }
}

TEST_F(PutChanges, WithinAQuickScanGroupTheStoredRecordIsReadInTheGroup) {
    ASSERT_EQ(run.send("QUICKSCAN=on"), err::Ok);
    read(run);
    read(station);
    setText(station, Name, "Sandalye");
    ASSERT_EQ(station.put(), err::Ok);
    setReal(run, Quantity, 1);
    ASSERT_EQ(run.putChanges(), err::Ok);
    // A second change of the run within the same group carries its first one and keeps
    // the station's.
    setReal(run, Charge, 5, 3);
    ASSERT_EQ(run.putChanges(), err::Ok);
    ASSERT_EQ(run.send("QUICKSCAN=off"), err::Ok);
    EXPECT_EQ(run.lostWrites(), 0);
    const RecordFile& s = stored();
    EXPECT_EQ(text(s, Name), "Sandalye");
    EXPECT_EQ(real(s, Quantity), 1);
    EXPECT_EQ(real(s, Charge, 3), 5);
}

TEST_F(PutChanges, AKeyAnotherStationChangedStaysFindableUnderItsNewValue) {
    read(run);
    read(station);
    setText(station, Code, "B2");
    ASSERT_EQ(station.put(), err::Ok);
    setReal(run, Quantity, 1);
    ASSERT_EQ(run.putChanges(), err::Ok);
    EXPECT_EQ(text(run, Code), "B2");
    const RecordFile& s = stored("B2");
    EXPECT_EQ(real(s, Quantity), 1);
    check.clear();
    setText(check, Code, "A1");
    EXPECT_EQ(check.get(0), err::RecordNotFound);
}

TEST_F(PutChanges, ARecordDeletedMeanwhileIsNotFoundAndNotAddedBack) {
    read(run);
    read(station);
    ASSERT_EQ(station.remove(), err::Ok);
    setReal(run, Quantity, 1);
    EXPECT_EQ(run.putChanges(), err::RecordNotFound);
    EXPECT_EQ(run.records(), 0);
}

TEST_F(PutChanges, WithNoOtherWriterTheBufferIsWrittenAsItStands) {
    struct Case {
        const char* what;
        std::function<void(RecordFile&)> reach; // makes A1 current in the run's instance
    };
    const std::vector<Case> cases = {
        {"read by key", [](RecordFile& f) { read(f); }},
        {"walked to",
         [](RecordFile& f) {
             ASSERT_EQ(f.set(), err::Ok);
             ASSERT_EQ(f.next(), err::Ok);
         }},
        {"written before",
         [](RecordFile& f) {
             read(f);
             setText(f, Name, "Dolap");
             ASSERT_EQ(f.putChanges(), err::Ok);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.reach(run);
        setReal(run, Quantity, 3);
        setReal(run, Charge, 4, 2);
        std::vector<char> image(run.buffer(), run.buffer() + Layout.length);
        ASSERT_EQ(run.putChanges(), err::Ok);
        EXPECT_EQ(std::memcmp(stored().buffer(), image.data(), image.size()), 0);
    }
}

// A write undone by a rollback leaves the record as it was stored before: the same buffer
// rewritten afterwards is written again, though it holds nothing new since that write.
TEST_F(PutChanges, AWriteRolledBackIsWrittenByTheNextRewriteOfTheSameBuffer) {
    read(run);
    setReal(run, Quantity, 5);
    ASSERT_EQ(run.beginTransaction(), err::Ok);
    ASSERT_EQ(run.putChanges(), err::Ok);
    ASSERT_EQ(run.rollbackTransaction(), err::Ok);
    EXPECT_EQ(real(stored(), Quantity), 2);
    ASSERT_EQ(run.putChanges(), err::Ok);
    EXPECT_EQ(real(stored(), Quantity), 5);
}

TEST_F(PutChanges, ARecordMadeCurrentWithoutReadingIsWrittenWhole) {
    read(run);
    const std::int64_t at = run.position();
    run.close();
    ASSERT_EQ(run.open(name), err::Ok);
    ASSERT_EQ(run.reset(at), err::Ok);
    setText(run, Name, "Dolap");
    std::vector<char> image(run.buffer(), run.buffer() + Layout.length);
    ASSERT_EQ(run.putChanges(), err::Ok);
    EXPECT_EQ(std::memcmp(stored().buffer(), image.data(), image.size()), 0);
}

// A whole record written over a stored one found by its key, without reading it first.
TEST_F(PutChanges, ALocatedRecordIsRewrittenWholeInItsPlace) {
    const std::int64_t at = run.position();
    station.clear();
    setText(station, Code, "A1");
    setText(station, Name, "Dolap");
    setReal(station, Quantity, 9);
    const std::vector<char> image(station.buffer(), station.buffer() + Layout.length);
    ASSERT_EQ(station.locate(0), err::Ok);
    EXPECT_EQ(station.position(), at);
    EXPECT_EQ(std::memcmp(station.buffer(), image.data(), image.size()), 0) << "nothing read";
    ASSERT_EQ(station.put(), err::Ok);
    EXPECT_EQ(station.records(), 1);
    EXPECT_EQ(std::memcmp(stored().buffer(), image.data(), image.size()), 0);

    setText(station, Code, "ZZ");
    EXPECT_EQ(station.locate(0), err::RecordNotFound);
    station.clear();
    EXPECT_EQ(station.locate(0), err::RecordNotFound) << "a blank code is in no key";
}

// Reads in batches go in bounded snapshots: a rewrite of changes by the walking instance
// after another station committed during its snapshot still lands, with the station's
// change kept, and the station is never kept waiting by the walk's reads.
TEST_F(PutChanges, AWriteAfterAnotherStationsCommitDuringAReadSnapshotLands) {
    for (const char* code : {"A2", "A3"}) {
        run.clear();
        setText(run, Code, code);
        ASSERT_EQ(run.add(), err::Ok);
    }
    ASSERT_EQ(run.send("QUICKSCAN=on"), err::Ok);
    run.readInBatches(true);
    ASSERT_EQ(run.setKey(0), err::Ok);
    ASSERT_EQ(run.next(), err::Ok); // A1: the snapshot begins
    read(station, "A1");
    setText(station, Name, "Sandalye");
    ASSERT_EQ(station.put(), err::Ok) << "the walk's reads keep no writer out";
    ASSERT_EQ(run.next(), err::Ok); // A2, in the same snapshot
    setReal(run, Quantity, 4);
    ASSERT_EQ(run.putChanges(), err::Ok);
    ASSERT_EQ(run.next(), err::Ok);
    EXPECT_EQ(text(run, Code), "A3");
    EXPECT_EQ(run.next(), err::RecordNotAvailable);
    run.readInBatches(false);
    ASSERT_EQ(run.send("QUICKSCAN=off"), err::Ok);
    EXPECT_EQ(text(stored("A1"), Name), "Sandalye");
    EXPECT_EQ(real(stored("A2"), Quantity), 4);
}

} // namespace
} // namespace korvelan::store
