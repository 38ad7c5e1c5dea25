// The lines of a report run's pages, held compactly for the preview: the text of every line
// one after the other in a few large blocks, each line the end of its text in its block
// (4 bytes), each block and each page the number of its first line. A ledger of 100,000
// assets holds some 30 MB of text; one string per line held three times that.
//
//   PageList pages;
//   pages.newPage();  pages.addLine("KORVELAN DEFTERİ");
//   for (const auto& page : pages)  for (const std::string& line : page) ...
//   pages[0][3] == "..."   pages[0].line(3) (a view, without a copy)
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace korvelan::reports {

class PageList;

// Goes through lines or pages by number, yielding each by value (a line as a string), so
// that a page reads like a list of lines and the list like a list of pages.
template <class Owner, class Item> class ItemIterator {
public:
    using iterator_category = std::input_iterator_tag;
    using value_type = Item;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = Item;

    ItemIterator() = default;
    ItemIterator(const Owner* owner, std::size_t at) : owner_(owner), at_(at) {}
    Item operator*() const { return owner_->template item<Item>(at_); }
    ItemIterator& operator++() {
        ++at_;
        return *this;
    }
    ItemIterator operator++(int) {
        ItemIterator was = *this;
        ++at_;
        return was;
    }
    bool operator==(const ItemIterator& other) const { return at_ == other.at_; }

private:
    const Owner* owner_ = nullptr;
    std::size_t at_ = 0;
};

// One page: a view of its lines in the list, valid while the list lives unchanged.
class PageLines {
public:
    using const_iterator = ItemIterator<PageList, std::string>;
    using iterator = const_iterator;
    using value_type = std::string;
    using size_type = std::size_t;

    PageLines(const PageList& list, std::size_t firstLine, std::size_t count)
        : list_(&list), first_(firstLine), count_(count) {}

    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    // The line at i (from 0) as a view into the list.
    std::string_view line(std::size_t i) const;
    std::string operator[](std::size_t i) const { return std::string(line(i)); }
    std::string front() const { return (*this)[0]; }
    std::string back() const { return (*this)[count_ - 1]; }
    // The iterators go by the list's line numbers: they stay valid when the page does not.
    const_iterator begin() const { return {list_, first_}; }
    const_iterator end() const { return {list_, first_ + count_}; }

    bool operator==(const PageLines& other) const;
    bool operator==(const std::vector<std::string>& lines) const;

private:
    const PageList* list_;
    std::size_t first_;
    std::size_t count_;
};

class PageList {
public:
    using const_iterator = ItemIterator<PageList, PageLines>;
    using iterator = const_iterator;
    using value_type = PageLines;
    using size_type = std::size_t;

    PageList() = default;
    // Pages given whole, each as its lines.
    PageList(std::initializer_list<std::vector<std::string>> pages);

    // Opens a page after the last one; lines go to it from now on.
    void newPage();
    // Adds a line (UTF-8) to the last page; opens the first page when there is none.
    void addLine(std::string_view utf8);

    std::size_t size() const { return firstLines_.size(); }
    bool empty() const { return firstLines_.empty(); }
    PageLines operator[](std::size_t page) const;
    // The same, checked: std::out_of_range for a page that is not there.
    PageLines at(std::size_t page) const;
    PageLines front() const { return (*this)[0]; }
    PageLines back() const { return (*this)[size() - 1]; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    // The bytes of text held (every line's UTF-8 bytes), and the bytes the list holds for
    // them in all (the blocks, the entries of lines and pages).
    std::size_t textBytes() const { return textBytes_; }
    std::size_t heldBytes() const;

    bool operator==(const PageList& other) const;

private:
    friend class PageLines;
    friend class ItemIterator<PageList, PageLines>;
    friend class ItemIterator<PageList, std::string>;
    template <class Item> Item item(std::size_t at) const;

    // The text of a line, by its number in the whole list.
    std::string_view text(std::size_t line) const;

    std::vector<std::string> blocks_;           // the text of the lines, block after block
    std::vector<std::uint32_t> blockFirstLine_; // per block: the number of its first line
    std::vector<std::uint32_t> ends_;           // per line: where its text ends in its block
    std::vector<std::uint32_t> firstLines_;     // per page: the number of its first line
    std::size_t textBytes_ = 0;
};

template <> inline PageLines PageList::item<PageLines>(std::size_t page) const {
    return (*this)[page];
}
template <> inline std::string PageList::item<std::string>(std::size_t line) const {
    return std::string(text(line));
}

} // namespace korvelan::reports
