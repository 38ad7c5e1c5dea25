// Reading a view a page at a time: keyset paging forward, and backward or by fraction from
// a sample of records, so that no read walks the whole file except a column order, which
// must see every row to sort them.
#include "ui/View.h"

#include "dictionary/Field.h"
#include "dictionary/LinkValues.h"
#include "platform/store/KeyEncoding.h"
#include "platform/text/Text.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>

namespace korvelan::ui {

// Serves pages of rows from one record file whose buffer and position the methods share, so a row
// is copied out into a ViewRow before the next read. In key order a seek sets the file's sequence
// and step moves along it, dropping rows the filter refuses and ending at the first key outside
// the range; backward pages, jumps and estimates work from the sample. In a column order, pages
// are ordinals into sortedPositions_. Sample and order are built on first need and kept until
// reset, which must follow a change of the key, the range, the filter or the file.
View::View(store::RecordFile& file) : file_(file), scratch_(file.length()) {}

// setKey stores the number as given, so one outside the layout's keys shows only here, when at()
// checks it.
const store::KeyDef& View::keyDef() const {
    return file_.layout().keys.at(static_cast<std::size_t>(key_));
}

// The range goes with the old key, since its prefix and raw parts were built from that key's
// components.
void View::setKey(int key) {
    key_ = key;
    clearRange();
    reset();
}

// The limits are kept twice: as raw bytes to fill a seek buffer, and in stored form to test keys
// against. image is a whole record image, read at the components' offsets; with 0 components it is
// not read.
void View::setRange(int components, const char* image) {
    const auto& parts = keyDef().parts;
    // A count outside the key is pulled in: on a key of 3 components, 5 becomes 3 and -1 becomes
    // 0, which lifts the limits.
    rangeComponents_ = std::clamp(components, 0, static_cast<int>(parts.size()));
    rangeParts_.clear();
    rangePrefix_.clear();
    if (rangeComponents_ > 0) {
        store::KeyDef fixed;
        for (int i = 0; i < rangeComponents_; ++i) {
            const auto& part = parts[static_cast<std::size_t>(i)];
            rangeParts_.append(image + part.offset, part.bytes());
            fixed.parts.push_back(part);
        }
        store::EncodedKey encoded;
        // A key definition of the fixed components alone encodes to the bytes that begin each full
        // key in the range.
        store::encodeKey(fixed, image, encoded, true);
        rangePrefix_ = encoded.bytes;
    }
    reset();
}

void View::clearRange() {
    rangeComponents_ = 0;
    rangeParts_.clear();
    rangePrefix_.clear();
    reset();
}

void View::setFilter(std::function<bool(const char*)> filter) {
    filter_ = std::move(filter);
    // The sample's passes flags and the sorted positions were worked out under the previous
    // filter.
    reset();
}

// The sample is left alone, since it depends on the key, the range and the filter but not on a
// column. A set sortValue_ is what columnOrdered answers by.
void View::setColumnOrder(std::function<ColumnValue(const char*)> value, bool descending) {
    sortValue_ = std::move(value);
    descending_ = descending;
    sorted_ = false;
    sortedPositions_.clear();
}

void View::clearColumnOrder() {
    sortValue_ = nullptr;
    sorted_ = false;
    sortedPositions_.clear();
}

// Drops only what was read from the file: key, range, filter and column function stay, and
// ensureSample or ensureSorted reads again when next needed.
void View::reset() {
    sampled_ = false;
    sampledWhole_ = false;
    sample_.clear();
    sorted_ = false;
    sortedPositions_.clear();
}

// Position breaks ties between equal keys, so records have one definite order; the sort of the
// sample, the search in lastBefore and the count in fractionOf must all use it.
bool View::less(const std::string& keyA, std::int64_t posA, const std::string& keyB,
                std::int64_t posB) {
    const int c = keyA.compare(keyB);
    return c < 0 || (c == 0 && posA < posB);
}

bool View::inRange(const std::string& key) const {
    return rangePrefix_.empty() || key.compare(0, rangePrefix_.size(), rangePrefix_) == 0;
}

bool View::passes(const char* image) const {
    return !filter_ || filter_(image);
}

// Packs the key components' raw bytes one after another in key order, whatever their offsets;
// putParts undoes it. Both follow the current key, so packed parts are of use only until setKey.
std::string View::partsOf(const char* image) const {
    std::string out;
    for (const auto& part : keyDef().parts) {
        out.append(image + part.offset, part.bytes());
    }
    return out;
}

// Writes the key components only, so callers clear the buffer first to leave no bytes of an
// earlier record around them.
void View::putParts(char* buffer, const std::string& parts) const {
    std::size_t at = 0;
    for (const auto& part : keyDef().parts) {
        std::memcpy(buffer + part.offset, parts.data() + at, part.bytes());
        at += part.bytes();
    }
}

// Builds the lowest key of the range in the file's buffer: fixed components from rangeParts_, the
// others at their lowest. With no range that is the lowest key of all.
bool View::seekStart() {
    file_.clear();
    char* buffer = file_.buffer();
    const auto& parts = keyDef().parts;
    std::size_t at = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (static_cast<int>(i) < rangeComponents_) {
            std::memcpy(buffer + parts[i].offset, rangeParts_.data() + at, parts[i].bytes());
            at += parts[i].bytes();
        } else {
            dictionary::setLowest(buffer, parts[i]);
        }
    }
    return file_.setKeyFrom(key_) == 0;
}

// Leaves the sequence ready for step. seekImage must be a whole record image, either the file's
// own buffer or memory outside it.
bool View::seek(const char* seekImage) {
    if (rangeComponents_ > 0) {
        store::EncodedKey encoded;
        store::encodeKey(keyDef(), seekImage, encoded, true);
        // Only the leading bytes that the range fixes are compared: a key below them starts at the
        // range's first row, a key above them has no rows after it.
        const int c = encoded.bytes.compare(0, rangePrefix_.size(), rangePrefix_);
        if (c < 0) {
            return seekStart();
        }
        if (c > 0) {
            return false; // beyond the range: nothing to read
        }
    }
    // An image already in the file's buffer, as locate passes it, must not be cleared here, or its
    // key values would be lost before the seek.
    if (seekImage != file_.buffer()) {
        std::memcpy(scratch_.data(), seekImage, scratch_.size());
        file_.clear();
        putParts(file_.buffer(), partsOf(scratch_.data()));
    }
    return file_.setKeyFrom(key_) == 0;
}

bool View::seekSample(const Sample& sample) {
    file_.clear();
    putParts(file_.buffer(), sample.parts);
    return file_.setKeyFrom(key_) == 0;
}

void View::capture(ViewRow& row) {
    row.position = file_.position();
    row.ordinal = -1;
    row.image.assign(file_.buffer(), file_.buffer() + file_.length());
    store::EncodedKey encoded;
    store::encodeKey(keyDef(), file_.buffer(), encoded, true);
    row.key = std::move(encoded.bytes);
}

// Needs a sequence set by one of the seeks. On false the row is left as it was, and a failing
// next() counts as the end.
bool View::step(ViewRow& row) {
    for (;;) {
        if (file_.next() != 0) {
            return false;
        }
        // Counted before the range and filter tests, so rows read and then dropped count too.
        ++rowsRead_;
        store::EncodedKey encoded;
        store::encodeKey(keyDef(), file_.buffer(), encoded, true);
        // Keys with one prefix lie together in key order, so the first key outside the range ends
        // it and no later row can be inside.
        if (!inRange(encoded.bytes)) {
            return false;
        }
        if (!passes(file_.buffer())) {
            continue;
        }
        row.position = file_.position();
        row.ordinal = -1;
        row.image.assign(file_.buffer(), file_.buffer() + file_.length());
        row.key = std::move(encoded.bytes);
        return true;
    }
}

// Goes on from where the sequence stands. The size is tested before step, so no record is read
// beyond the nth row; the moved-from row can be reused because step fills in every field.
std::vector<ViewRow> View::walk(int n) {
    std::vector<ViewRow> rows;
    ViewRow row;
    while (static_cast<int>(rows.size()) < n && step(row)) {
        rows.push_back(std::move(row));
    }
    return rows;
}

// --- key order ------------------------------------------------------------------------

std::int64_t View::highestPosition() {
    const std::int64_t count = file_.records();
    std::int64_t highest = count;
    // Positions of deleted records are not reused at once, so the highest position may lie
    // above the count; probing a few multiples finds about where the records end.
    for (const double factor : {1.125, 1.25, 1.5, 2.0, 3.0, 4.0, 6.0, 8.0, 16.0}) {
        const auto probe =
            static_cast<std::int64_t>(std::ceil(static_cast<double>(count) * factor));
        if (file_.getByPosition(probe) == 0) {
            highest = std::max(highest, probe);
        }
    }
    return highest;
}

// Fills sample_ in key order with records of the range. Those the filter refuses are kept with
// passes false, so they still serve as places to seek to. It moves the file's buffer and sequence,
// so callers seek after it.
void View::ensureSample() {
    if (sampled_) {
        return;
    }
    sampled_ = true;
    sample_.clear();
    const std::int64_t count = file_.records();
    sampledOf_ = 0;
    if (count <= 0) {
        sampledWhole_ = true;
        return;
    }
    if (count <= SampleSize) {
        sampledWhole_ = true;
        if (!seekStart()) {
            return;
        }
        const auto saved = std::move(filter_);
        // step would drop refused records, so the filter is lifted for the walk and asked
        // separately for each one.
        filter_ = nullptr;
        ViewRow row;
        while (step(row)) {
            sample_.push_back({row.key, row.position, partsOf(row.image.data()),
                               !saved || saved(row.image.data())});
            ++sampledOf_;
        }
        filter_ = saved;
        return;
    }
    sampledWhole_ = false;
    const std::int64_t highest = highestPosition();
    for (int i = 0; i < SampleSize; ++i) {
        // Spreads the reads evenly from position 1 to highest: with highest 2047 they are 1, 3, 5
        // up to 2047. More than SampleSize records means highest is at least 1025, so no position
        // comes twice.
        const std::int64_t position =
            1 + (static_cast<std::int64_t>(i) * (highest - 1)) / (SampleSize - 1);
        if (file_.getByPosition(position) != 0) {
            continue;
        }
        ++rowsRead_;
        // Counts each record found, also those outside the key or range, because estimatedCount
        // needs the share of the whole file that passes.
        ++sampledOf_;
        store::EncodedKey encoded;
        store::encodeKey(keyDef(), file_.buffer(), encoded, false);
        if (encoded.null) {
            continue; // not entered in this key, so never in its sequence
        }
        if (!inRange(encoded.bytes)) {
            continue;
        }
        sample_.push_back({std::move(encoded.bytes), file_.position(), partsOf(file_.buffer()),
                           passes(file_.buffer())});
    }
    std::sort(sample_.begin(), sample_.end(), [](const Sample& a, const Sample& b) {
        return less(a.key, a.position, b.key, b.position);
    });
}

// The last n rows before row, or of the whole view when row is null, in view order. high is the
// index of the first sample not before the row.
std::vector<ViewRow> View::lastBefore(const ViewRow* row, int n) {
    ensureSample();
    std::size_t high = sample_.size();
    if (row) {
        high = static_cast<std::size_t>(std::lower_bound(sample_.begin(), sample_.end(), *row,
                                                         [](const Sample& s, const ViewRow& r) {
                                                             return less(s.key, s.position, r.key,
                                                                         r.position);
                                                         }) -
                                        sample_.begin());
    }
    // Start a few samples back and walk forward to the row, keeping the last n; when that
    // did not gather n rows, start twice as far back.
    for (std::size_t back = 1;; back *= 2) {
        // With high at 10 the walks start at samples 9, 8, 6 and 2, then at the start of the
        // range. Only that last walk may return fewer than n rows.
        const bool fromStart = back >= high;
        if (fromStart ? !seekStart() : !seekSample(sample_[high - back])) {
            return {};
        }
        std::deque<ViewRow> kept;
        ViewRow r;
        while (step(r)) {
            if (row) {
                if (r.position == row->position) {
                    break;
                }
                // Stops the walk at the row's place even if its record is gone and its position
                // never turns up.
                if (r.key.compare(row->key) > 0) {
                    break;
                }
            }
            kept.push_back(std::move(r));
            if (static_cast<int>(kept.size()) > n) {
                kept.pop_front();
            }
        }
        if (static_cast<int>(kept.size()) >= n || fromStart) {
            return {std::make_move_iterator(kept.begin()), std::make_move_iterator(kept.end())};
        }
    }
}

std::vector<ViewRow> View::first(int n) {
    if (columnOrdered()) {
        return sortedRows(0, n, 1);
    }
    if (!seekStart()) {
        return {};
    }
    return walk(n);
}

// On an empty order the start is -1, for which sortedRows returns nothing.
std::vector<ViewRow> View::last(int n) {
    if (columnOrdered()) {
        ensureSorted();
        return sortedRows(static_cast<std::int64_t>(sortedPositions_.size()) - 1, n, -1);
    }
    return lastBefore(nullptr, n);
}

// Seeks to the row's key, which may land on earlier records of the same key, and skips up to the
// row.
std::vector<ViewRow> View::after(const ViewRow& row, int n) {
    if (columnOrdered()) {
        return sortedRows(row.ordinal + 1, n, 1);
    }
    std::vector<ViewRow> rows;
    if (!seek(row.image.data())) {
        return rows;
    }
    bool passed = false;
    ViewRow r;
    while (static_cast<int>(rows.size()) < n && step(r)) {
        const int c = r.key.compare(row.key);
        if (c < 0) {
            continue;
        }
        if (c == 0) {
            if (r.position == row.position) {
                passed = true;
                continue;
            }
            // Records of an equal key come in position order.
            if (!passed && r.position < row.position) {
                continue;
            }
        }
        rows.push_back(std::move(r));
    }
    return rows;
}

std::vector<ViewRow> View::before(const ViewRow& row, int n) {
    if (columnOrdered()) {
        return sortedRows(row.ordinal - 1, n, -1);
    }
    return lastBefore(&row, n);
}

std::vector<ViewRow> View::from(const char* image, int n, std::int64_t position) {
    if (columnOrdered()) {
        ensureSorted();
        const auto it = std::find(sortedPositions_.begin(), sortedPositions_.end(), position);
        const std::int64_t ordinal =
            it == sortedPositions_.end() ? 0 : it - sortedPositions_.begin();
        return sortedRows(ordinal, n, 1);
    }
    if (!seek(image)) {
        return {};
    }
    return walk(n);
}

std::vector<ViewRow> View::locate(const store::FieldDef& field, std::string_view text, int n) {
    // In a column order, from would go by position and ignore the key values built here.
    clearColumnOrder();
    file_.clear();
    char* buffer = file_.buffer();
    // The range's fixed parts stay as they are: a seek below the range would fall back to
    // its first row whatever was typed.
    const auto& parts = keyDef().parts;
    std::size_t at = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const auto& part = parts[i];
        if (static_cast<int>(i) < rangeComponents_) {
            std::memcpy(buffer + part.offset, rangeParts_.data() + at, part.bytes());
            at += part.bytes();
        } else if (part.offset == field.offset) {
            // A number is located as the number typed so far; what does not read as one
            // (a lone minus sign) locates from the lowest value.
            if (part.type == store::FieldType::String || part.type == store::FieldType::CString) {
                dictionary::setText(buffer, part, text);
            } else if (!dictionary::setFromText(buffer, part, text)) {
                dictionary::setLowest(buffer, part);
            }
        } else {
            dictionary::setLowest(buffer, part);
        }
    }
    return from(buffer, n);
}

// The ends go to first and last, so 0 and 1 show the exact first and last page rather than an
// estimate.
std::vector<ViewRow> View::atFraction(double fraction, int n) {
    if (fraction <= 0) {
        return first(n);
    }
    if (columnOrdered()) {
        ensureSorted();
        const auto count = static_cast<std::int64_t>(sortedPositions_.size());
        if (fraction >= 1) {
            return last(n);
        }
        return sortedRows(static_cast<std::int64_t>(fraction * static_cast<double>(count)), n, 1);
    }
    if (fraction >= 1) {
        return last(n);
    }
    ensureSample();
    // Only passing samples count towards the fraction: with 200 of them, 0.25 seeks to the one at
    // index 50.
    std::vector<std::size_t> passing;
    for (std::size_t i = 0; i < sample_.size(); ++i) {
        if (sample_[i].passes) {
            passing.push_back(i);
        }
    }
    if (passing.empty()) {
        return first(n);
    }
    const auto at =
        std::min(passing.size() - 1,
                 static_cast<std::size_t>(fraction * static_cast<double>(passing.size())));
    if (!seekSample(sample_[passing[at]])) {
        return {};
    }
    return walk(n);
}

// The share of rows before this one, so the last row stays below 1: ordinal 3 of 4 rows gives
// 0.75.
double View::fractionOf(const ViewRow& row) {
    if (columnOrdered()) {
        ensureSorted();
        const auto count = static_cast<double>(sortedPositions_.size());
        return count <= 0 ? 0.0
                          : static_cast<double>(std::max<std::int64_t>(row.ordinal, 0)) / count;
    }
    ensureSample();
    std::size_t before = 0;
    std::size_t total = 0;
    for (const Sample& s : sample_) {
        if (!s.passes) {
            continue;
        }
        ++total;
        if (less(s.key, s.position, row.key, row.position)) {
            ++before;
        }
    }
    return total == 0 ? 0.0 : static_cast<double>(before) / static_cast<double>(total);
}

std::int64_t View::estimatedCount() {
    if (columnOrdered()) {
        ensureSorted();
        return static_cast<std::int64_t>(sortedPositions_.size());
    }
    if (rangeComponents_ == 0 && !filter_) {
        return std::max<std::int64_t>(file_.records(), 0);
    }
    ensureSample();
    const auto passing = static_cast<std::int64_t>(
        std::count_if(sample_.begin(), sample_.end(), [](const Sample& s) { return s.passes; }));
    if (sampledWhole_ || sampledOf_ == 0) {
        return passing;
    }
    // If 1000 records were read and 50 pass, the share is 0.05, and a file of 40000 records is put
    // at 2000 rows.
    const double share = static_cast<double>(passing) / static_cast<double>(sampledOf_);
    return static_cast<std::int64_t>(std::llround(share * static_cast<double>(file_.records())));
}

// The row is changed only once all tests pass. Its ordinal stays, as a column order does not move
// until reset.
bool View::reread(ViewRow& row) {
    if (row.position == 0 || file_.getByPosition(row.position) != 0) {
        return false;
    }
    store::EncodedKey encoded;
    store::encodeKey(keyDef(), file_.buffer(), encoded, true);
    if (!inRange(encoded.bytes) || !passes(file_.buffer())) {
        return false;
    }
    row.image.assign(file_.buffer(), file_.buffer() + file_.length());
    row.key = std::move(encoded.bytes);
    return true;
}

// --- column order ---------------------------------------------------------------------

void View::ensureSorted() {
    if (sorted_) {
        return;
    }
    sorted_ = true;
    sortedPositions_.clear();
    struct Entry {
        ColumnValue value;
        std::int64_t position;
    };
    std::vector<Entry> entries;
    if (seekStart()) {
        ViewRow row;
        while (step(row)) {
            entries.push_back({sortValue_(row.image.data()), row.position});
        }
    }
    // A pair with a number on either side compares by value, so the column function should give
    // one kind for the whole column.
    const auto ascending = [](const Entry& a, const Entry& b) {
        if (a.value.number || b.value.number) {
            return a.value.value < b.value.value;
        }
        return text::compare(a.value.text, b.value.text) < 0;
    };
    if (descending_) {
        // Swapping the arguments, not reversing the result, keeps ties in key order: A=5, B=5, C=7
        // gives C, A, B.
        std::stable_sort(entries.begin(), entries.end(),
                         [&](const Entry& a, const Entry& b) { return ascending(b, a); });
    } else {
        std::stable_sort(entries.begin(), entries.end(), ascending);
    }
    sortedPositions_.reserve(entries.size());
    for (const Entry& e : entries) {
        sortedPositions_.push_back(e.position);
    }
}

// ordinal must lie within sortedPositions_, as sortedRows ensures. The ordinal is set after
// capture, which puts it to -1.
bool View::readSorted(std::int64_t ordinal, ViewRow& row) {
    if (file_.getByPosition(sortedPositions_[static_cast<std::size_t>(ordinal)]) != 0) {
        return false; // deleted since the order was read
    }
    ++rowsRead_;
    capture(row);
    row.ordinal = ordinal;
    return true;
}

// Deleted records are passed over and the loop goes on, so a page still fills up. A start outside
// the order gives no rows.
std::vector<ViewRow> View::sortedRows(std::int64_t from, int n, int direction) {
    ensureSorted();
    std::vector<ViewRow> rows;
    const auto count = static_cast<std::int64_t>(sortedPositions_.size());
    ViewRow row;
    for (std::int64_t o = from; o >= 0 && o < count && static_cast<int>(rows.size()) < n;
         o += direction) {
        if (readSorted(o, row)) {
            rows.push_back(row);
        }
    }
    if (direction < 0) {
        // Going backward gathers the rows last first: from 9 with n 3 reads 9, 8, 7 and returns 7,
        // 8, 9.
        std::reverse(rows.begin(), rows.end());
    }
    return rows;
}

} // namespace korvelan::ui
