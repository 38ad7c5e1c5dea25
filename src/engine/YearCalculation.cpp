// The record buffers and messages a yearly calculation reaches through its context, and
// the reading of years given as text.
#include "engine/YearCalculation.h"

#include "engine/RunSupport.h"
#include "runtime/Thread.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace korvelan::engine {

using dictionary::FileId;

// The accessors return the thread's own record buffers, not copies, so a value put through one
// pointer is seen by every later step of the calculation that reads the same record.
char* YearContext::kvl() const {
    return thread.file(FileId::Korvelan).buffer();
}
char* YearContext::tah() const {
    return thread.file(FileId::Tahakkuk).buffer();
}
char* YearContext::deg() const {
    return thread.file(FileId::Degerleme).buffer();
}
char* YearContext::otah() const {
    return thread.file(FileId::OTahakkuk).buffer();
}
const char* YearContext::yas() const {
    return thread.file(FileId::Yasal).buffer();
}

void YearContext::warn(const std::string& text) const {
    warning(thread, text);
}

std::string YearContext::codeAsStored() const {
    return engine::codeAsStored(kvl());
}

int textNumber(std::string_view text) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    // std::from_chars accepts a leading minus but no plus, so the plus is dropped by hand.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    // Reading as a double lets "2005.7" give 2005.
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up, so "2005x" gives 0 and not 2005. The range test precedes the
    // cast, because converting a double outside int is undefined.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() ||
        !std::isfinite(value) || std::fabs(value) > std::numeric_limits<int>::max()) {
        return 0;
    }
    return static_cast<int>(std::trunc(value));
}

} // namespace korvelan::engine
