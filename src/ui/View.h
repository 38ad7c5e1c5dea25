// A view over a record file, read a page at a time: a key order (or a column's order),
// range limits and a filter. Forward pages by keyset paging; backward pages and jumps start
// from a sample of records taken by position, so a large file is never read through.
#pragma once

#include "platform/store/RecordFile.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvelan::ui {

// One record of the view.
struct ViewRow {
    std::int64_t position = 0; // the record's position in its file
    std::string key;           // its key value in stored form (memcmp order is key order)
    std::int64_t ordinal = -1; // its place in a column order; -1 in key order
    std::vector<char> image;   // the record image
};

// The value of a column for a record: numbers sort as numbers, texts in the Turkish collation
// without regard to case.
struct ColumnValue {
    bool number = false;
    double value = 0;
    std::string text; // UTF-8
};

class View {
public:
    // Reads through file (the thread's instance: reads move its buffer and position).
    explicit View(store::RecordFile& file);
    // The file it reads, for a walk over the whole view to read it in batches.
    store::RecordFile& file() { return file_; }

    // The key order: key number in declaration order.
    void setKey(int key);
    int key() const { return key_; }
    // Range limits: the first components of the key fixed to their values in image; 0
    // components (or clearRange) lifts the limits.
    void setRange(int components, const char* image);
    void clearRange();
    // A filter: only records for which it answers true are in the view; empty for none.
    void setFilter(std::function<bool(const char* record)> filter);
    // An order by a value of each record (a column): the view is read once, in key order,
    // and sorted; ties keep key order. Cleared, the key order returns.
    void setColumnOrder(std::function<ColumnValue(const char* record)> value, bool descending);
    void clearColumnOrder();
    bool columnOrdered() const { return static_cast<bool>(sortValue_); }

    // Forgets what was learnt of the file (the sample, a column order's rows) after the
    // file changed; the next read learns it again.
    void reset();

    // Up to n rows from the start / the last n rows / the n rows after or before a row of
    // the view (a row no longer in the file still marks its place by its key).
    std::vector<ViewRow> first(int n);
    std::vector<ViewRow> last(int n);
    std::vector<ViewRow> after(const ViewRow& row, int n);
    std::vector<ViewRow> before(const ViewRow& row, int n);
    // Up to n rows from the first whose key is not below the key values in image (the
    // record buffer as a caller left it). In a column order: from the row of the record at
    // position, else from the start.
    std::vector<ViewRow> from(const char* image, int n, std::int64_t position = 0);
    // Up to n rows from the first whose key begins with text in the key component field
    // (the components before it at their lowest), as a locator positions a list.
    std::vector<ViewRow> locate(const store::FieldDef& field, std::string_view text, int n);
    // Up to n rows from about the given fraction (0 = start, 1 = end) of the view.
    std::vector<ViewRow> atFraction(double fraction, int n);

    // Where a row lies in the view, 0 to 1, and how many rows the view holds; estimates
    // from the sample on a large file, exact on a small one and in a column order.
    double fractionOf(const ViewRow& row);
    std::int64_t estimatedCount();

    // Reads a row's record again by position. False when it is gone or no longer in the
    // view (its image and key then stay as they were).
    bool reread(ViewRow& row);

    // The rows the view has read from the file since it was made (for the benchmark).
    std::int64_t rowsRead() const { return rowsRead_; }
    // Files up to this many records are sampled whole, in key order; larger ones by
    // position, this many records.
    static constexpr int SampleSize = 1024;

private:
    struct Sample {
        std::string key; // stored key value
        std::int64_t position;
        std::string parts; // the raw bytes of the key's components, to seek from
        bool passes;       // in the filter
    };

    const store::KeyDef& keyDef() const;
    // Seeks to the first record whose key is not below the key parts in seek (the range's
    // fixed parts put in first); false when the sequence cannot be set.
    bool seek(const char* seek);
    bool seekStart();
    bool seekSample(const Sample& sample);
    // The next record of the sequence that is in the range and the filter; false at the
    // end of the range.
    bool step(ViewRow& row);
    void capture(ViewRow& row);
    bool inRange(const std::string& key) const;
    bool passes(const char* image) const;
    std::string partsOf(const char* image) const;
    void putParts(char* buffer, const std::string& parts) const;
    static bool less(const std::string& keyA, std::int64_t posA, const std::string& keyB,
                     std::int64_t posB);

    // Key order
    std::vector<ViewRow> walk(int n);
    std::vector<ViewRow> lastBefore(const ViewRow* row, int n);
    void ensureSample();
    std::int64_t highestPosition();

    // Column order
    void ensureSorted();
    std::vector<ViewRow> sortedRows(std::int64_t from, int n, int direction);
    bool readSorted(std::int64_t ordinal, ViewRow& row);

    store::RecordFile& file_;
    int key_ = 0;
    int rangeComponents_ = 0;
    std::string rangeParts_;  // raw bytes of the fixed components
    std::string rangePrefix_; // their stored form: a key in the range begins with it
    std::function<bool(const char*)> filter_;
    std::function<ColumnValue(const char*)> sortValue_;
    bool descending_ = false;

    bool sampled_ = false;
    bool sampledWhole_ = false;  // every record of the range is in the sample
    std::int64_t sampledOf_ = 0; // records in the file when sampled
    std::vector<Sample> sample_; // in key order, in the range only

    bool sorted_ = false;
    std::vector<std::int64_t> sortedPositions_;

    std::vector<char> scratch_;
    std::int64_t rowsRead_ = 0;
};

} // namespace korvelan::ui
