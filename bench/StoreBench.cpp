// Timing of the record store against its floor: the same number of raw SQLite blob
// inserts, reads and writes of the same images, with the same journal settings and the
// same grouping into transactions, and nothing of ours in between. Prints seconds and the
// ratio ours / floor. Usage: bench_StoreBench [N...] (default 10000 100000).
#include "platform/calendar/Calendar.h"
#include "platform/store/RecordFile.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using korvelan::store::FieldDef;
using korvelan::store::FieldType;
using korvelan::store::FileLayout;
using korvelan::store::RecordFile;
namespace err = korvelan::store::err;

// The asset record's key fields at their places in the 1,635-byte image.
const FieldDef AssetCode{"KVL:KORVELANKODU", FieldType::String, 0, 15};
// The group sits directly after the 15-byte code, so the two together fill bytes 0 to 17 and the
// name starts at 18.
const FieldDef AssetGroup{"KVL:KORVELANGRUBU", FieldType::String, 15, 3};
const FieldDef AssetName{"KVL:KORVELANADI", FieldType::String, 18, 35};
const FieldDef AssetDate{"KVL:ALIMTARIH", FieldType::Date, 138, 4};
const FieldDef AssetQuantity{"KVL:MIKTAR", FieldType::Real, 148, 8};
const FileLayout AssetLayout{"Korvelan",
                             "KVL",
                             "Korvelan.Db",
                             1635,
                             {AssetCode, AssetGroup, AssetName, AssetDate, AssetQuantity},
                             {{"KVL:keykod", {AssetCode}, true, true, true},
                              {"KVL:keygrub", {AssetGroup, AssetCode}, false, false, false},
                              {"KVL:KeyTarih", {AssetDate, AssetCode}, false, true, false}}};

// The accrual record: its code and its yearly arrays of reals (10,997 bytes).
const FieldDef AccrualCode{"TAH:KORVELANKODU", FieldType::String, 0, 15};
// 1,372 eight-byte values from offset 15 end at byte 10,991, inside the 10,997-byte record.
const FieldDef AccrualValues{"TAH:DEGERLER", FieldType::Real, 15, 8, 1372};
const FileLayout AccrualLayout{"Tahakkuk",
                               "TAH",
                               "Tahakkuk.Db",
                               10997,
                               {AccrualCode, AccrualValues},
                               {{"Tah:keykod", {AccrualCode}, true, true, true}}};

constexpr int GroupSize = 500; // the floor's transactions, as the driver's quick scan

using Clock = std::chrono::steady_clock;

// Starts a timing once the disk has taken what the previous run left in the page cache, so
// that no run pays for the write-back of the one before it.
Clock::time_point settledStart() {
    ::sync();
    // The clock is read only after sync returns, so the flush itself is not part of the timing.
    return Clock::now();
}
double seconds(Clock::time_point from) {
    return std::chrono::duration<double>(Clock::now() - from).count();
}

// std::exit runs no destructors of local objects: an open group is not committed here, and the
// temporary folder stays on disk.
[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "bench_StoreBench: %s\n", what.c_str());
    std::exit(1);
}

void check(int code, const char* what) {
    if (code != err::Ok) {
        fail(std::string(what) + ": " + korvelan::store::errorText(code) + " (" +
             std::to_string(code) + ")");
    }
}

// Asset n's code; assets are added in a scrambled order so key order is not file order.
std::string codeOf(int n) {
    char code[16];
    std::snprintf(code, sizeof code, "K%08d", n);
    return code;
}

// Multiplying by the prime 7919 modulo count reaches each number from 0 to count - 1 once,
// provided count is not a multiple of 7919. With count 10000, i = 1 gives 7919 and i = 2 gives
// 15838 % 10000 = 5838. The product is taken in long long because it outgrows a 32-bit int once i
// passes about 271,000.
int scrambled(int i, int count) {
    return static_cast<int>((static_cast<long long>(i) * 7919) % count);
}

// Writes only the bytes it has values for, so the caller must clear the image first; otherwise the
// previous record would show through in the gaps.
void fillAsset(char* image, int n) {
    const std::string code = codeOf(n);
    std::memcpy(image + AssetCode.offset, code.data(), code.size());
    // Gives G0 to G39, two or three characters, which fits the three-byte field.
    const std::string group = "G" + std::to_string(n % 40);
    std::memcpy(image + AssetGroup.offset, group.data(), group.size());
    std::memcpy(image + AssetName.offset, "Demirbas", 8);
    // Days stop at 28 so that every month and year combination is a real date: n = 31 gives 4
    // August 1991.
    korvelan::calendar::writeStoredDate(
        reinterpret_cast<unsigned char*>(image + AssetDate.offset),
        korvelan::calendar::dayNumber(1990 + n % 30, 1 + n % 12, 1 + n % 28));
    const double quantity = 1 + n % 7;
    // Copied bytewise because offset 148 is not a multiple of eight, so the double is not aligned
    // within the image.
    std::memcpy(image + AssetQuantity.offset, &quantity, 8);
}

void fillAccrual(char* image, int n) {
    const std::string code = codeOf(n);
    std::memcpy(image + AccrualCode.offset, code.data(), code.size());
    // Sets 200 of the 1,372 values, at indexes 1, 6, 11 and so on up to 996; the others keep what
    // the caller's clearing left there.
    for (int i = 0; i < 200; ++i) {
        const double value = n * 0.01 + i;
        std::memcpy(image + AccrualValues.offsetOf(1 + i * 5), &value, 8);
    }
}

// --- the floor: raw SQLite with the driver's journal settings ---

sqlite3* rawOpen(const std::string& name) {
    sqlite3* db = nullptr;
    if (sqlite3_open(name.c_str(), &db) != SQLITE_OK) {
        fail("cannot open " + name);
    }
    // The settings come before the table so that they cover all later work on this connection. A
    // negative cache_size counts KiB, so -8192 is 8 MiB. IF NOT EXISTS matters because rawWalk
    // reopens files that rawAdd has already filled. As an INTEGER PRIMARY KEY, position is the
    // rowid, and inserts that omit it into an empty table are numbered 1, 2, 3.
    for (const char* pragma :
         {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL", "PRAGMA cache_size=-8192",
          "PRAGMA wal_autocheckpoint=10000",
          "CREATE TABLE IF NOT EXISTS records(position INTEGER PRIMARY KEY, image BLOB NOT "
          "NULL)"}) {
        if (sqlite3_exec(db, pragma, nullptr, nullptr, nullptr) != SQLITE_OK) {
            fail(sqlite3_errmsg(db));
        }
    }
    return db;
}

// The caller owns the statement and must finalize it before closing the connection, since
// sqlite3_close refuses while statements remain.
sqlite3_stmt* rawPrepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
        fail(sqlite3_errmsg(db));
    }
    return stmt;
}

// Counts writes and commits every GroupSize of them (grouped) or each one (single).
class RawGroups {
public:
    RawGroups(sqlite3* db, bool grouped) : db_(db), grouped_(grouped) {}
    // Commits the last, partly filled group. With 1,250 writes, afterWrite commits at 500 and
    // 1,000 and this commits the other 250. The object must therefore die before its connection is
    // closed, which is why the callers keep it in an inner block.
    ~RawGroups() {
        if (open_) {
            sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        }
    }
    // The transaction opens only when a write is about to come, so a run whose count is an exact
    // multiple of GroupSize leaves no empty one behind. When not grouped, open_ stays false and
    // SQLite commits each statement by itself.
    void beforeWrite() {
        if (grouped_ && !open_) {
            sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            open_ = true;
            writes_ = 0;
        }
    }
    void afterWrite() {
        if (open_ && ++writes_ == GroupSize) {
            sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
            open_ = false;
        }
    }

private:
    // Borrowed: the caller opens and closes the connection.
    sqlite3* db_;
    bool grouped_;
    bool open_ = false;
    int writes_ = 0;
};

double rawAdd(const std::string& name, const FileLayout& layout, int count,
              void (*fill)(char*, int)) {
    sqlite3* db = rawOpen(name);
    sqlite3_stmt* insert = rawPrepare(db, "INSERT INTO records(image) VALUES(?1)");
    std::vector<char> image(layout.length);
    // Opening, table creation and preparing are done by now, so only the inserts, commits and
    // close are timed.
    const auto start = settledStart();
    {
        RawGroups groups(db, true);
        for (int i = 0; i < count; ++i) {
            std::memset(image.data(), ' ', image.size());
            fill(image.data(), scrambled(i, count));
            groups.beforeWrite();
            // SQLITE_STATIC makes SQLite read the buffer in place without a copy, so the image may
            // not change until the step is done. It is next cleared at the top of the following
            // round.
            sqlite3_bind_blob(insert, 1, image.data(), static_cast<int>(image.size()),
                              SQLITE_STATIC);
            if (sqlite3_step(insert) != SQLITE_DONE) {
                fail(sqlite3_errmsg(db));
            }
            // A statement must be reset before new values can be bound for the next row.
            sqlite3_reset(insert);
            groups.afterWrite();
        }
    }
    sqlite3_finalize(insert);
    sqlite3_close(db); // its checkpoint belongs to the run, as with ours
    return seconds(start);
}

// The asset adds again with three key columns and their indexes, the keys made
// beforehand as plain text: what SQLite itself spends on keeping three keys.
double rawAddIndexed(const std::string& name, int count) {
    sqlite3* db = rawOpen(name);
    // These statements have no guard against existing columns, so they need a new file for each
    // run; main empties the folder between sizes.
    for (const char* sql :
         {"ALTER TABLE records ADD COLUMN key1 BLOB", "ALTER TABLE records ADD COLUMN key2 BLOB",
          "ALTER TABLE records ADD COLUMN key3 BLOB",
          "CREATE UNIQUE INDEX records_key1 ON records(key1) WHERE key1 IS NOT NULL",
          "CREATE INDEX records_key2 ON records(key2)",
          "CREATE INDEX records_key3 ON records(key3) WHERE key3 IS NOT NULL"}) {
        if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
            fail(sqlite3_errmsg(db));
        }
    }
    std::vector<std::string> keys;
    for (int i = 0; i < count; ++i) {
        const int n = scrambled(i, count);
        // Pads the nine-character code with six blanks to the full 15 bytes of the code field.
        const std::string code = codeOf(n) + std::string(15 - codeOf(n).size(), ' ');
        keys.push_back(code);
        // Adding 100 and 1000000 keeps the leading parts at a fixed width, so the bytes sort as
        // the numbers do. For n = 42 the prefixes are G102 and 1000042.
        keys.push_back("G" + std::to_string(100 + n % 40) + code);
        keys.push_back(std::to_string(1000000 + n % 9000) + code);
    }
    sqlite3_stmt* insert =
        rawPrepare(db, "INSERT INTO records(image, key1, key2, key3) VALUES(?1, ?2, ?3, ?4)");
    std::vector<char> image(AssetLayout.length);
    const auto start = settledStart();
    {
        RawGroups groups(db, true);
        for (int i = 0; i < count; ++i) {
            std::memset(image.data(), ' ', image.size());
            fillAsset(image.data(), scrambled(i, count));
            groups.beforeWrite();
            sqlite3_bind_blob(insert, 1, image.data(), static_cast<int>(image.size()),
                              SQLITE_STATIC);
            for (int k = 0; k < 3; ++k) {
                // Each record owns three consecutive keys, in insertion order: record 2 uses
                // entries 6, 7 and 8. The vector no longer grows, so the bound pointers stay valid
                // through the step.
                const std::string& key = keys[static_cast<std::size_t>(i) * 3 + k];
                sqlite3_bind_blob(insert, 2 + k, key.data(), static_cast<int>(key.size()),
                                  SQLITE_STATIC);
            }
            if (sqlite3_step(insert) != SQLITE_DONE) {
                fail(sqlite3_errmsg(db));
            }
            sqlite3_reset(insert);
            groups.afterWrite();
        }
    }
    sqlite3_finalize(insert);
    sqlite3_close(db); // its checkpoint belongs to the run, as with ours
    return seconds(start);
}

// Visits the assets in code order, as the key walk does, by their positions (worked out
// beforehand): reads the asset image, then reads and rewrites the accrual image.
double rawWalk(const std::string& assets, const std::string& accruals, bool grouped, int count) {
    std::vector<std::int64_t> positionOf(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // Inverts the insertion order: the record added in round i got position i + 1. With count
        // 10000, code number 7919 was added in round 1, so its entry is 2. Reading the vector from
        // the front then gives ascending codes.
        positionOf[static_cast<std::size_t>(scrambled(i, count))] = i + 1;
    }
    sqlite3* assetDb = rawOpen(assets);
    sqlite3* accrualDb = rawOpen(accruals);
    sqlite3_stmt* walk = rawPrepare(assetDb, "SELECT image FROM records WHERE position = ?1");
    sqlite3_stmt* read = rawPrepare(accrualDb, "SELECT image FROM records WHERE position = ?1");
    sqlite3_stmt* write =
        rawPrepare(accrualDb, "UPDATE records SET image = ?1 WHERE position = ?2");
    std::vector<char> asset(AssetLayout.length);
    std::vector<char> accrual(AccrualLayout.length);
    const auto start = settledStart();
    {
        // Only the accrual file is written, so only its connection needs groups.
        RawGroups groups(accrualDb, grouped);
        for (const std::int64_t position : positionOf) {
            sqlite3_bind_int64(walk, 1, position);
            if (sqlite3_step(walk) != SQLITE_ROW) {
                fail("asset missing");
            }
            // The column pointer is valid only until the statement is stepped, reset or finalized,
            // so the image is copied out before the reset.
            std::memcpy(asset.data(), sqlite3_column_blob(walk, 0), asset.size());
            sqlite3_reset(walk);
            // Both raw files were filled in the same scrambled order, so an asset and its accrual
            // share one position and no lookup by code is needed.
            sqlite3_bind_int64(read, 1, position);
            if (sqlite3_step(read) != SQLITE_ROW) {
                fail("accrual missing");
            }
            std::memcpy(accrual.data(), sqlite3_column_blob(read, 0), accrual.size());
            sqlite3_reset(read);
            // Flips one bit of the first value so that each update carries changed bytes; ourWalk
            // makes the same change.
            accrual[AccrualValues.offset] ^= 1;
            groups.beforeWrite();
            sqlite3_bind_blob(write, 1, accrual.data(), static_cast<int>(accrual.size()),
                              SQLITE_STATIC);
            sqlite3_bind_int64(write, 2, position);
            if (sqlite3_step(write) != SQLITE_DONE) {
                fail(sqlite3_errmsg(accrualDb));
            }
            sqlite3_reset(write);
            groups.afterWrite();
        }
    }
    sqlite3_finalize(walk);
    sqlite3_finalize(read);
    sqlite3_finalize(write);
    sqlite3_close(assetDb);
    sqlite3_close(accrualDb);
    return seconds(start);
}

// --- ours ---

double ourAdd(const std::string& name, const FileLayout& layout, int count,
              void (*fill)(char*, int)) {
    RecordFile file(layout);
    check(file.create(name), "create");
    check(file.open(name), "open");
    check(file.send("QUICKSCAN=on"), "quick scan");
    const auto start = settledStart();
    for (int i = 0; i < count; ++i) {
        // Cleared for each record because fill leaves gaps, just as rawAdd blanks its image.
        file.clear();
        fill(file.buffer(), scrambled(i, count));
        check(file.add(), "add");
    }
    // Closed before the time is taken, so that the cost of closing counts here as it does for the
    // floor.
    file.close();
    return seconds(start);
}

double ourWalk(const std::string& assets, const std::string& accruals, bool grouped, int count) {
    RecordFile asset(AssetLayout);
    RecordFile accrual(AccrualLayout);
    check(asset.open(assets), "open assets");
    check(accrual.open(accruals), "open accruals");
    const auto start = settledStart();
    if (grouped) {
        check(asset.send("QUICKSCAN=on"), "quick scan");
        check(accrual.send("QUICKSCAN=on"), "quick scan");
    }
    int seen = 0;
    // Key 0 is the one on the asset code, which gives the same visiting order as positionOf in
    // rawWalk.
    check(asset.setKey(0), "set key");
    while (asset.next() == err::Ok) {
        // The accrual's code is at offset 0 with the same 15 bytes, so the copy sets up the key
        // value for the get that follows.
        std::memcpy(accrual.buffer(), asset.buffer() + AssetCode.offset, AssetCode.size);
        check(accrual.get(0), "get accrual");
        accrual.buffer()[AccrualValues.offset] ^= 1;
        check(accrual.put(), "put accrual");
        ++seen;
    }
    // The loop stops on any code other than Ok, so the reason is checked afterwards: only running
    // out of records, with all count of them seen, makes the timing valid.
    if (asset.error() != err::RecordNotAvailable || seen != count) {
        fail("walk ended early");
    }
    accrual.close();
    asset.close();
    return seconds(start);
}

// A ratio above 1 means the record store took longer than the floor: 3 s against 2 s prints 1.50.
void line(const char* what, double ours, double floor) {
    std::printf("  %-52s ours %8.3f s   floor %8.3f s   ratio %5.2f\n", what, ours, floor,
                ours / floor);
}

void run(int count, const std::filesystem::path& folder) {
    const auto file = [&](const char* name) { return (folder / name).string(); };
    std::printf("N = %d (asset %u bytes, accrual %u bytes)\n", count, AssetLayout.length,
                AccrualLayout.length);
    // The adds must come first, since the walks below reopen the files they leave behind.
    double ours = ourAdd(file("Tahakkuk.Db"), AccrualLayout, count, fillAccrual);
    double floor = rawAdd(file("raw-accrual.db"), AccrualLayout, count, fillAccrual);
    line("(a) add accruals, quick scan", ours, floor);
    ours = ourAdd(file("Korvelan.Db"), AssetLayout, count, fillAsset);
    floor = rawAdd(file("raw-asset.db"), AssetLayout, count, fillAsset);
    line("(a) add assets (3 keys), quick scan", ours, floor);
    // Here ours is still the time of the asset adds just above, set against a second floor.
    line("    the same against raw SQLite keeping 3 indexes", ours,
         rawAddIndexed(file("raw-asset-indexed.db"), count));
    for (const bool grouped : {true, false}) {
        ours = ourWalk(file("Korvelan.Db"), file("Tahakkuk.Db"), grouped, count);
        floor = rawWalk(file("raw-asset.db"), file("raw-accrual.db"), grouped, count);
        line(grouped ? "(b) walk assets by key, get+put accrual, quick scan"
                     : "(b) walk assets by key, get+put accrual, single",
             ours, floor);
    }
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    std::vector<int> counts;
    for (int i = 1; i < argc; ++i) {
        counts.push_back(std::atoi(argv[i]));
        // atoi gives 0 for text that is not a number, so this refuses such arguments as well as
        // zero and negatives, before any run has started.
        if (counts.back() <= 0) {
            fail("N must be a positive number");
        }
    }
    if (counts.empty()) {
        counts = {10000, 100000};
    }
    std::string pattern =
        (std::filesystem::temp_directory_path() / "korvelan-bench-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so the string must be writable and holds the
    // real folder name afterwards.
    if (mkdtemp(pattern.data()) == nullptr) {
        fail("cannot make a temporary folder");
    }
    const std::filesystem::path folder = pattern;
    for (const int count : counts) {
        run(count, folder);
        // Each size starts with an empty folder; rows left over would shift the positions that
        // rawWalk works out.
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            std::filesystem::remove(entry.path());
        }
    }
    std::filesystem::remove_all(folder);
    return 0;
}
