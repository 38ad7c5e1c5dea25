// The compact page list: blocks that grow with the text held (half of what is held before
// them, up to a megabyte), so that a short report holds a few kilobytes and a long one no
// more than its text, part of its last block and four bytes a line.
#include "reports/PageList.h"

#include <algorithm>
#include <stdexcept>

namespace korvelan::reports {

namespace {

// The bounds of a block's reservation, in bytes: the first ordinary block takes 4096, and from 2
// MB of held text on each new block takes 1 MB, unless a single line needs more.
constexpr std::size_t SmallestBlock = 4096;
constexpr std::size_t LargestBlock = 1 << 20;

} // namespace

std::string_view PageLines::line(std::size_t i) const {
    return list_->text(first_ + i);
}

// Compares the texts and not the positions, so pages of different lists, or at different places of
// one list, are equal when their lines are.
bool PageLines::operator==(const PageLines& other) const {
    if (count_ != other.count_)
        return false;
    for (std::size_t i = 0; i < count_; ++i) {
        if (line(i) != other.line(i))
            return false;
    }
    return true;
}

bool PageLines::operator==(const std::vector<std::string>& lines) const {
    if (count_ != lines.size())
        return false;
    for (std::size_t i = 0; i < count_; ++i) {
        if (line(i) != lines[i])
            return false;
    }
    return true;
}

PageList::PageList(std::initializer_list<std::vector<std::string>> pages) {
    for (const auto& page : pages) {
        newPage();
        for (const std::string& line : page)
            addLine(line);
    }
}

// Records the number the next line will get. A page that receives no line therefore shares its
// start with the page after it and counts 0 lines.
void PageList::newPage() {
    firstLines_.push_back(static_cast<std::uint32_t>(ends_.size()));
}

std::string_view PageList::text(std::size_t line) const {
    const auto after = std::upper_bound(blockFirstLine_.begin(), blockFirstLine_.end(), line);
    const auto block = static_cast<std::size_t>(after - blockFirstLine_.begin()) - 1;
    const std::size_t begin = line == blockFirstLine_[block] ? 0 : ends_[line - 1];
    return std::string_view(blocks_[block]).substr(begin, ends_[line] - begin);
}

void PageList::addLine(std::string_view utf8) {
    if (firstLines_.empty())
        newPage();
    // A line is never split over two blocks, because text() returns it as one view; the rest of a
    // block too small for the line stays unused.
    if (blocks_.empty() || blocks_.back().capacity() - blocks_.back().size() < utf8.size()) {
        const std::size_t size =
            std::max(std::clamp(textBytes_ / 2, SmallestBlock, LargestBlock), utf8.size());
        blocks_.emplace_back();
        blocks_.back().reserve(size);
        // Must come before the line's end is added to ends_, whose size is still the number of
        // this line.
        blockFirstLine_.push_back(static_cast<std::uint32_t>(ends_.size()));
    }
    if (ends_.size() == ends_.capacity())
        ends_.reserve(ends_.size() + ends_.size() / 2 + 1024); // by halves, not doubled
    std::string& block = blocks_.back();
    block.append(utf8);
    ends_.push_back(static_cast<std::uint32_t>(block.size()));
    textBytes_ += utf8.size();
}

PageLines PageList::operator[](std::size_t page) const {
    const std::size_t first = firstLines_[page];
    // The last page has no successor to end it, so it runs to the last line of the list.
    const std::size_t end = page + 1 < firstLines_.size() ? firstLines_[page + 1] : ends_.size();
    return PageLines(*this, first, end - first);
}

PageLines PageList::at(std::size_t page) const {
    if (page >= size())
        throw std::out_of_range("no such page");
    return (*this)[page];
}

// Counts capacities, not sizes, so the reserved but unfilled part of the blocks and tables is
// included.
std::size_t PageList::heldBytes() const {
    std::size_t held = blocks_.capacity() * sizeof(std::string) +
                       (blockFirstLine_.capacity() + ends_.capacity() + firstLines_.capacity()) *
                           sizeof(std::uint32_t);
    for (const std::string& block : blocks_)
        held += block.capacity();
    return held;
}

bool PageList::operator==(const PageList& other) const {
    if (size() != other.size())
        return false;
    for (std::size_t page = 0; page < size(); ++page) {
        if (!((*this)[page] == other[page]))
            return false;
    }
    return true;
}

} // namespace korvelan::reports
