// Fuzz target of the transfer-file reader: any bytes, taken as a transfer file, must be
// refused or read record by record, and every record's image brought to its present layout
// under the header's version, without a crash, a sanitizer report or unbounded time.
#include "dictionary/Field.h"
#include "exchange/TransferFile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

using korvelan::exchange::Kind;
using korvelan::exchange::ReadFailure;
using korvelan::exchange::TransferReader;
namespace ayr = korvelan::exchange::ayr;

// Every field of the header as text, as the import window shows it.
void showHeader(const char* header) {
    for (const auto& field : korvelan::exchange::headerLayout().fields) {
        (void)korvelan::dictionary::valueText(header, field);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const int fd = ::memfd_create("transfer", MFD_CLOEXEC);
    if (fd < 0) {
        return 0;
    }
    const char* bytes = reinterpret_cast<const char*>(data);
    for (std::size_t done = 0; done < size;) {
        const ssize_t written = ::write(fd, bytes + done, size - done);
        if (written <= 0) {
            ::close(fd);
            return 0;
        }
        done += static_cast<std::size_t>(written);
    }
    TransferReader reader;
    if (reader.attach(fd) != ReadFailure::None) {
        return 0;
    }
    showHeader(reader.header().data());
    const std::string version = korvelan::dictionary::getText(reader.header().data(), ayr::VERSION);
    (void)reader.check();
    reader.rewind();
    std::vector<char> record;
    while (reader.next(record)) {
        const Kind kind = *korvelan::exchange::kindOf(record.data());
        const std::vector<char> image = korvelan::exchange::presentImage(
            kind, version, record.data() + korvelan::exchange::KindLength);
        (void)korvelan::dictionary::getDate(image.data(), {"X", korvelan::store::FieldType::Date,
                                                           kind == Kind::Exit ? 15u : 138u, 4});
    }
    return 0;
}
