// The transfer file that moves assets between installations: records of 11,003 bytes, each a
// three-character kind and a record image padded with blanks to 11,000 bytes, the first one
// the header group that records the selection which produced the file. The images are the
// stored records byte for byte, so their field offsets are this format's too.
#pragma once

#include "platform/store/Layout.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvelan::exchange {

inline constexpr std::size_t KindLength = 3;      // AKT:NTLK
inline constexpr std::size_t ImageLength = 11000; // AKT:REC
inline constexpr std::size_t RecordLength = KindLength + ImageLength;
inline constexpr std::size_t HeaderLength = 138; // the header group

// The kinds of record, in the order a file holds them for one asset.
enum class Kind : std::uint8_t {
    Header,  // "BB ": the header group, first and once
    Asset,   // "KVL": one Korvelan record
    Accrual, // "TAH": its Tahakkuk record
    Exit,    // "SDE": one of its SatKvl records
};

// The kind as stored: three characters, blank-padded.
std::string_view kindText(Kind kind);
// The kind of a stored record, from its first three bytes; none for any other text.
std::optional<Kind> kindOf(const char* record);

// The header group (prefix AYR; the import's selection has the same layout).
namespace ayr {
using store::FieldDef;
using enum store::FieldType;
inline constexpr FieldDef VERSION{"AYR:VERSION", String, 0, 8};            // the exporter's version
inline constexpr FieldDef SUNVAN{"AYR:SUNVAN", String, 8, 40};             // company title
inline constexpr FieldDef CALISILANYIL{"AYR:CALISILANYIL", String, 48, 4}; // working year
inline constexpr FieldDef BTRH{"AYR:BTRH", Date, 52, 4};                   // first purchase date
inline constexpr FieldDef STRH{"AYR:STRH", Date, 56, 4};                   // last purchase date
inline constexpr FieldDef BAMAC{"AYR:BAMAC", String, 60, 2};               // lowest purpose code
inline constexpr FieldDef SAMAC{"AYR:SAMAC", String, 62, 2};            // highest; blank = no bound
inline constexpr FieldDef BGRUP{"AYR:BGRUP", String, 64, 3};            // lowest group code
inline constexpr FieldDef SGRUP{"AYR:SGRUP", String, 67, 3};            // highest; blank = no bound
inline constexpr FieldDef BKVL{"AYR:BKVL", String, 70, 15};             // lowest asset code
inline constexpr FieldDef SKVL{"AYR:SKVL", String, 85, 15};             // highest; blank = no bound
inline constexpr FieldDef BSKVL{"AYR:BSKVL", String, 100, 15};          // reserved, always blank
inline constexpr FieldDef SSKVL{"AYR:SSKVL", String, 115, 15};          // reserved, always blank
inline constexpr FieldDef OZELKOD{"AYR:OZELKOD", String, 130, 5};       // special code; blank = any
inline constexpr FieldDef KORVELAN{"AYR:KORVELAN", Byte, 135, 1};       // 1 = assets included
inline constexpr FieldDef TAHAKKUK{"AYR:TAHAKKUK", Byte, 136, 1};       // 1 = their accruals
inline constexpr FieldDef SATKORVELAN{"AYR:SATKORVELAN", Byte, 137, 1}; // 1 = their exits
} // namespace ayr

// The header group as a layout without keys, for clearing and for field-by-field copies.
const store::FileLayout& headerLayout();

// A header group: texts blank, dates 0 and flags off when fresh.
using Header = std::array<char, HeaderLength>;
Header freshHeader();

// The record layout an image of a kind is stored in by a file of that header version (the
// version without trailing blanks): the present layout for this program's version and for
// versions the data conversion does not know, else the layout that version stored the file
// in. Not for the header kind.
const store::FileLayout& imageLayout(Kind kind, std::string_view version);
// The image in the present layout of its file: the stored bytes unchanged when the file was
// written in the present layout, else converted from the old layout as the data conversion
// converts the file.
std::vector<char> presentImage(Kind kind, std::string_view version, const char* image);

// Writes a transfer file. Every step reports whether it succeeded; errorText() then names
// the system's reason.
class TransferWriter {
public:
    TransferWriter() = default;
    ~TransferWriter();
    TransferWriter(const TransferWriter&) = delete;
    TransferWriter& operator=(const TransferWriter&) = delete;

    // Creates the file under that name (relative names from the working folder), replacing
    // a file of that name by an empty one, and holds it so that no other station writes to it.
    bool create(const std::string& name);
    // Appends one record: the kind, then the image and blanks up to the image length.
    bool append(Kind kind, const char* image, std::size_t length);
    // Writes the file through to the disk and closes it.
    bool finish();
    // Closes the file and removes it: a file that was not written whole is not left behind.
    void discard();

    const std::string& errorText() const { return error_; }

private:
    bool fail();

    int fd_ = -1;
    std::string name_;
    std::string error_;
};

// Why a transfer file was refused.
enum class ReadFailure {
    None,
    CannotOpen, // the system's reason in errorText()
    NoHeader,   // empty, or the first record is not a header
    Length,     // the length is not a whole number of records
    Kind,       // a record of an unknown kind, or a second header
    ReadFailed, // the system's reason in errorText()
};

// Reads a transfer file record by record after checking that it is one: a whole number of
// records, a header first, and only known kinds after it.
class TransferReader {
public:
    TransferReader() = default;
    ~TransferReader();
    TransferReader(const TransferReader&) = delete;
    TransferReader& operator=(const TransferReader&) = delete;

    // Opens the file for reading, held so that no other station writes to it, and reads its
    // header record. A file refused here is closed again.
    ReadFailure open(const std::string& name);
    // The same on a file already open (the reader owns the descriptor from then on).
    ReadFailure attach(int fd);
    void close();
    bool isOpen() const { return fd_ >= 0; }

    const Header& header() const { return header_; }
    // The records after the header.
    std::int64_t records() const { return records_; }
    // Reads every record after the header once and checks its kind; the reading position
    // is back after the header when it returns. The number of the first bad record (the
    // header is 1) is left in failedRecord().
    ReadFailure check();
    std::int64_t failedRecord() const { return failedRecord_; }

    // Goes back to the first record after the header.
    bool rewind();
    // Reads the next record into record (RecordLength bytes); false at the end or on a
    // failure, which failure() then tells.
    bool next(std::vector<char>& record);
    ReadFailure failure() const { return failure_; }
    const std::string& errorText() const { return error_; }

private:
    ReadFailure fail(ReadFailure failure);

    int fd_ = -1;
    Header header_{};
    std::int64_t records_ = 0;
    std::int64_t next_ = 1; // the record next() reads; the header is record 0
    std::int64_t failedRecord_ = 0;
    ReadFailure failure_ = ReadFailure::None;
    std::string error_;
};

} // namespace korvelan::exchange
