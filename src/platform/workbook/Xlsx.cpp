// The workbook file from the sheet models, row by row: one libxlsxwriter format per distinct
// style, row formats, cells, merges as their last row passes, disjoint column spans for the
// sheet's and the columns' formats, the zoom and the selection; then the file read back with
// libzip and put in its place.
#include "platform/workbook/Xlsx.h"

#include <xlsxwriter.h>
#include <zip.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string_view>
#include <system_error>
#include <unistd.h>
#include <unordered_map>

namespace korvelan::workbook {

namespace {

// A text that tells two styles apart, for the format cache.
std::string key(const Style& s) {
    std::ostringstream k;
    auto put = [&](const auto& v) {
        if (v)
            k << *v;
        k << '\x1f';
    };
    auto putFlag = [&](const std::optional<bool>& v) { k << (v ? (*v ? '1' : '0') : '-'); };
    put(s.numberFormat);
    put(s.fontName);
    put(s.fontSize);
    put(s.fontColor);
    putFlag(s.bold);
    putFlag(s.italic);
    putFlag(s.underline);
    putFlag(s.superscript);
    putFlag(s.subscript);
    for (const auto& b : s.borders) {
        if (b)
            k << static_cast<int>(b->style) << ':' << b->color.value_or(0x1000000);
        k << '\x1f';
    }
    k << (s.horizontal ? static_cast<int>(*s.horizontal) : -1) << ','
      << (s.vertical ? static_cast<int>(*s.vertical) : -1);
    putFlag(s.wrap);
    return k.str();
}

// libxlsxwriter takes 0 as "no colour": black is its own constant.
lxw_color_t color(std::uint32_t rgb) {
    return rgb == 0 ? static_cast<lxw_color_t>(LXW_COLOR_BLACK) : rgb;
}

class Formats {
public:
    explicit Formats(lxw_workbook* book) : book_(book) {}

    // The format of a style that lives as long as the sheet (a cell's or a column's);
    // null for the default format.
    lxw_format* of(const Style& s) {
        // Cells of one format share one Style: its address finds the format again.
        if (const auto it = byAddress_.find(&s); it != byAddress_.end())
            return it->second;
        lxw_format* f = make(s);
        byAddress_.emplace(&s, f);
        return f;
    }

    // The format of a style that may not outlive the call (a row's, dropped with its row).
    lxw_format* ofPassing(const Style& s) { return make(s); }

private:
    lxw_format* make(const Style& s) {
        if (s.empty())
            return nullptr;
        const std::string k = key(s);
        if (const auto it = cache_.find(k); it != cache_.end())
            return it->second;
        lxw_format* f = workbook_add_format(book_);
        if (s.numberFormat)
            format_set_num_format(f, s.numberFormat->c_str());
        if (s.fontName)
            format_set_font_name(f, s.fontName->c_str());
        if (s.fontSize)
            format_set_font_size(f, *s.fontSize);
        if (s.fontColor)
            format_set_font_color(f, color(*s.fontColor));
        if (s.bold.value_or(false))
            format_set_bold(f);
        if (s.italic.value_or(false))
            format_set_italic(f);
        if (s.underline.value_or(false))
            format_set_underline(f, LXW_UNDERLINE_SINGLE);
        if (s.superscript.value_or(false))
            format_set_font_script(f, LXW_FONT_SUPERSCRIPT);
        else if (s.subscript.value_or(false))
            format_set_font_script(f, LXW_FONT_SUBSCRIPT);
        using SetStyle = void (*)(lxw_format*, std::uint8_t);
        using SetColor = void (*)(lxw_format*, lxw_color_t);
        const SetStyle styles[] = {format_set_left, format_set_top, format_set_bottom,
                                   format_set_right};
        const SetColor colors[] = {format_set_left_color, format_set_top_color,
                                   format_set_bottom_color, format_set_right_color};
        for (std::size_t i = 0; i < s.borders.size(); ++i) {
            const auto& b = s.borders[i];
            if (!b || b->style == BorderStyle::None)
                continue;
            styles[i](f, static_cast<std::uint8_t>(b->style));
            if (b->color)
                colors[i](f, color(*b->color));
        }
        if (s.horizontal && *s.horizontal != HAlign::General) {
            const std::uint8_t a[] = {LXW_ALIGN_NONE, LXW_ALIGN_LEFT, LXW_ALIGN_CENTER,
                                      LXW_ALIGN_RIGHT};
            format_set_align(f, a[static_cast<int>(*s.horizontal)]);
        }
        if (s.vertical && *s.vertical != VAlign::Bottom)
            format_set_align(f, *s.vertical == VAlign::Center ? LXW_ALIGN_VERTICAL_CENTER
                                                              : LXW_ALIGN_VERTICAL_TOP);
        if (s.wrap.value_or(false))
            format_set_text_wrap(f);
        cache_.emplace(k, f);
        return f;
    }

private:
    lxw_workbook* book_;
    std::map<std::string, lxw_format*> cache_;
    std::unordered_map<const Style*, lxw_format*> byAddress_;
};

// Remembers the first failure of the library's calls.
struct Errors {
    lxw_error first = LXW_NO_ERROR;
    bool operator()(lxw_error e) {
        if (first == LXW_NO_ERROR)
            first = e;
        return e == LXW_NO_ERROR;
    }
};

void writeColumns(lxw_worksheet* ws, const Sheet& sheet, Formats& formats, Errors& check) {
    std::map<int, std::pair<double, const Style*>> own;
    for (const auto& [column, style] : sheet.columnStyles())
        own[column] = {sheet.columnWidth(column), &style};
    for (const auto& [column, width] : sheet.columnWidths())
        own.try_emplace(column, width, sheet.columnStyle(column));

    auto span = [&](int first, int last, double width, const Style* style) {
        if (first > last)
            return;
        check(worksheet_set_column(ws, static_cast<lxw_col_t>(first - 1),
                                   static_cast<lxw_col_t>(last - 1), width,
                                   style ? formats.of(*style) : nullptr));
    };
    // The sheet's own format fills the columns between those with formats of their own:
    // the file's column spans must not overlap.
    const bool sheetFormatted = !sheet.sheetStyle().empty();
    int next = 1;
    for (const auto& [column, ws_] : own) {
        if (sheetFormatted)
            span(next, column - 1, DefaultColumnWidth, &sheet.sheetStyle());
        span(column, column, ws_.first, ws_.second ? ws_.second : &sheet.sheetStyle());
        next = column + 1;
    }
    if (sheetFormatted)
        span(next, MaxColumn, DefaultColumnWidth, &sheet.sheetStyle());
}

std::string systemError(int error) {
    return std::error_code(error, std::generic_category()).message();
}

} // namespace

// One sheet of the file: its model, the library's worksheet and the rows written to it.
struct SheetFile {
    Sheet* sheet;
    lxw_worksheet* ws;
    long rows = 0;
};

struct WorkbookFile::Book {
    std::string folder; // the private folder beside the workbook
    std::string file;   // the workbook inside it until it is placed
    lxw_workbook* book = nullptr;
    std::unique_ptr<Formats> formats;
    Errors check;
    std::vector<SheetFile> sheets;
    bool closed = false;
    bool finished = false;

    bool writeCell(lxw_worksheet* ws, lxw_row_t row, lxw_col_t column, const Cell& c) {
        lxw_format* f = formats->of(c.style());
        if (const auto* n = std::get_if<double>(&c.value))
            return check(worksheet_write_number(ws, row, column, *n, f)), true;
        if (const auto* s = std::get_if<std::string>(&c.value); s && !s->empty())
            return check(worksheet_write_string(ws, row, column, s->c_str(), f)), true;
        if (f)
            return check(worksheet_write_blank(ws, row, column, f)), true;
        return false;
    }

    // A row: its format first (the library takes it only for the row it is on), then its
    // cells, then the merges that end in it. A merge writes its own blank cells over the
    // row, so the row's merged cells are written again after it, each with its own format;
    // its cells in rows already passed the library leaves as they were written.
    bool writeRow(SheetFile& sf, const SheetRow& r) {
        const auto row = static_cast<lxw_row_t>(r.row - 1);
        bool written = false;
        if (r.style) {
            check(worksheet_set_row(sf.ws, row, LXW_DEF_ROW_HEIGHT, formats->ofPassing(*r.style)));
            written = true;
        }
        if (r.cells)
            for (std::size_t at = 0; at < r.cells->size(); ++at)
                if ((*r.cells)[at])
                    written = writeCell(sf.ws, row, static_cast<lxw_col_t>(at), (*r.cells)[at]) ||
                              written;
        for (const Range& m : r.merges) {
            const Cell* first =
                r.cells && static_cast<std::size_t>(m.firstColumn) <= r.cells->size()
                    ? &(*r.cells)[static_cast<std::size_t>(m.firstColumn - 1)]
                    : nullptr;
            check(worksheet_merge_range(sf.ws, static_cast<lxw_row_t>(m.firstRow - 1),
                                        static_cast<lxw_col_t>(m.firstColumn - 1), row,
                                        static_cast<lxw_col_t>(m.lastColumn - 1), "",
                                        first && *first ? formats->of(first->style()) : nullptr));
            if (r.cells)
                for (int column = m.firstColumn; column <= m.lastColumn; ++column)
                    if (static_cast<std::size_t>(column) <= r.cells->size())
                        if (const Cell& c = (*r.cells)[static_cast<std::size_t>(column - 1)])
                            written =
                                writeCell(sf.ws, row, static_cast<lxw_col_t>(column - 1), c) ||
                                written;
        }
        if (written)
            ++sf.rows;
        return check.first == LXW_NO_ERROR;
    }

    SheetFile* find(const Sheet& sheet) {
        for (SheetFile& sf : sheets)
            if (sf.sheet == &sheet)
                return &sf;
        return nullptr;
    }
};

WorkbookFile::WorkbookFile(const std::string& folder) : book_(std::make_unique<Book>()) {
    std::string dir = (std::filesystem::path(folder) / ".korvelan-xlsx-XXXXXX").string();
    if (!mkdtemp(dir.data())) {
        error_ =
            "Geçici dosyalar için klasör açılamadı: " + folder + " (" + systemError(errno) + ")";
        return;
    }
    book_->folder = dir;
    book_->file = (std::filesystem::path(dir) / "Kitap.xlsx").string();
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = book_->folder.data();
    book_->book = workbook_new_opt(book_->file.c_str(), &options);
    if (!book_->book) {
        error_ = "the workbook could not be started";
        return;
    }
    book_->formats = std::make_unique<Formats>(book_->book);
}

WorkbookFile::~WorkbookFile() {
    if (book_->book && !book_->closed)
        lxw_workbook_free(book_->book);
    if (!book_->folder.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(book_->folder, ec);
    }
}

bool WorkbookFile::add(Sheet& sheet) {
    if (!book_->book || book_->closed)
        return false;
    lxw_worksheet* ws = workbook_add_worksheet(book_->book, sheet.name().c_str());
    if (!ws) {
        book_->check(LXW_ERROR_SHEETNAME_ALREADY_USED);
        return false;
    }
    book_->sheets.push_back({&sheet, ws, 0});
    return true;
}

void WorkbookFile::pass(Sheet& sheet, int throughRow) {
    SheetFile* sf = book_->find(sheet);
    if (!sf || book_->closed) {
        // Nothing to write to: the rows go all the same, so the sheet stays small.
        sheet.releaseRows(throughRow, [](const SheetRow&) { return true; });
        return;
    }
    sheet.releaseRows(throughRow, [&](const SheetRow& r) { return book_->writeRow(*sf, r); });
}

std::string WorkbookFile::finish() {
    if (book_->finished)
        return error_;
    book_->finished = true;
    if (!error_.empty())
        return error_;
    for (SheetFile& sf : book_->sheets) {
        pass(*sf.sheet, MaxRow);
        writeColumns(sf.ws, *sf.sheet, *book_->formats, book_->check);
        worksheet_set_zoom(sf.ws, static_cast<std::uint16_t>(sf.sheet->zoom()));
        const Range& sel = sf.sheet->selection();
        worksheet_set_selection(sf.ws, static_cast<lxw_row_t>(sel.firstRow - 1),
                                static_cast<lxw_col_t>(sel.firstColumn - 1),
                                static_cast<lxw_row_t>(sel.lastRow - 1),
                                static_cast<lxw_col_t>(sel.lastColumn - 1));
    }
    book_->closed = true;
    book_->check(workbook_close(book_->book));
    if (book_->check.first != LXW_NO_ERROR) {
        error_ = lxw_strerror(book_->check.first);
    } else {
        std::vector<long> rows;
        for (const SheetFile& sf : book_->sheets)
            rows.push_back(sf.rows);
        error_ = verifyXlsx(book_->file, rows);
    }
    if (!error_.empty())
        std::remove(book_->file.c_str());
    return error_;
}

std::string WorkbookFile::place(const std::string& path, bool replace, bool* taken) {
    if (taken)
        *taken = false;
    if (!book_->finished || !error_.empty())
        return error_.empty() ? std::string("the workbook is not finished") : error_;
    if (replace) {
        if (std::rename(book_->file.c_str(), path.c_str()) != 0)
            return "Dosya yerine konamadı (" + systemError(errno) + ")";
        return {};
    }
    // A link never takes the name of a file that appeared meanwhile; a file system without
    // links gets the file renamed when the name is still free.
    if (::link(book_->file.c_str(), path.c_str()) == 0) {
        std::remove(book_->file.c_str());
        return {};
    }
    const int linkError = errno;
    std::error_code ec;
    if (linkError == EEXIST || std::filesystem::exists(path, ec)) {
        if (taken)
            *taken = true;
        return "Dosya yerine konamadı (" + systemError(EEXIST) + ")";
    }
    if (linkError != EPERM && linkError != ENOTSUP && linkError != EXDEV)
        return "Dosya yerine konamadı (" + systemError(linkError) + ")";
    if (std::rename(book_->file.c_str(), path.c_str()) != 0)
        return "Dosya yerine konamadı (" + systemError(errno) + ")";
    return {};
}

namespace {

// The name of the root element of an XML part, from its first bytes.
std::string rootName(std::string_view head) {
    std::size_t at = 0;
    while (true) {
        at = head.find('<', at);
        if (at == std::string_view::npos || at + 1 >= head.size())
            return {};
        if (head[at + 1] != '?' && head[at + 1] != '!')
            break;
        ++at;
    }
    const std::size_t end = head.find_first_of(" \t\r\n/>", at + 1);
    return std::string(head.substr(at + 1, end == std::string_view::npos ? 0 : end - at - 1));
}

constexpr std::string_view WorksheetPart = "xl/worksheets/sheet";

// The number of a worksheet part ("xl/worksheets/sheet3.xml" is 3); 0 for another part.
std::size_t worksheetNumber(std::string_view name) {
    if (name.rfind(WorksheetPart, 0) != 0 || name.size() <= WorksheetPart.size() + 4 ||
        name.substr(name.size() - 4) != ".xml")
        return 0;
    const std::string digits(
        name.substr(WorksheetPart.size(), name.size() - 4 - WorksheetPart.size()));
    return digits.find_first_not_of("0123456789") == std::string::npos
               ? static_cast<std::size_t>(std::strtoul(digits.c_str(), nullptr, 10))
               : 0;
}

std::string damaged(std::string_view name) {
    return "Yazılan dosya geri okunduğunda eksik çıktı (" + std::string(name) + ").";
}

} // namespace

std::string verifyXlsx(const std::string& path, const std::vector<long>& rows) {
    int code = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!zip) {
        zip_error_t e;
        zip_error_init_with_code(&e, code);
        std::string why =
            "Yazılan dosya geri okunamadı (" + std::string(zip_error_strerror(&e)) + ").";
        zip_error_fini(&e);
        return why;
    }
    std::unique_ptr<zip_t, void (*)(zip_t*)> closer(zip, [](zip_t* z) { zip_discard(z); });
    const zip_int64_t entries = zip_get_num_entries(zip, 0);
    std::size_t worksheets = 0;
    std::vector<char> buffer(1 << 16);
    for (zip_int64_t i = 0; i < entries; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &st) != 0 || !st.name)
            return damaged("#" + std::to_string(i));
        const std::string_view name = st.name;
        zip_file_t* f = zip_fopen_index(zip, static_cast<zip_uint64_t>(i), 0);
        if (!f)
            return damaged(name);
        // Read to the end: libzip compares the checksum when the last byte is read.
        std::string head, tail;
        zip_uint64_t total = 0;
        long rowElements = 0;
        bool rowsCounted = worksheetNumber(name) != 0;
        std::string carry; // the last bytes of the previous piece, for a tag cut in two
        bool failed = false;
        while (true) {
            const zip_int64_t n = zip_fread(f, buffer.data(), buffer.size());
            if (n < 0) {
                failed = true;
                break;
            }
            if (n == 0)
                break;
            const std::string_view piece(buffer.data(), static_cast<std::size_t>(n));
            total += static_cast<zip_uint64_t>(n);
            if (head.size() < 512)
                head.append(piece.substr(0, 512 - head.size()));
            tail.append(piece);
            if (tail.size() > 4096)
                tail.erase(0, tail.size() - 512);
            if (rowsCounted) {
                constexpr std::string_view Row = "<row ";
                // A tag cut between two pieces: the previous piece's end joined to this
                // one's start, counting only what crosses the cut.
                const std::string seam = carry + std::string(piece.substr(0, Row.size() - 1));
                for (std::size_t at = seam.find(Row); at != std::string::npos;
                     at = seam.find(Row, at + 1))
                    if (at < carry.size())
                        ++rowElements;
                for (std::size_t at = piece.find(Row); at != std::string_view::npos;
                     at = piece.find(Row, at + 1))
                    ++rowElements;
                carry = std::string(piece.substr(piece.size() - std::min<std::size_t>(
                                                                    piece.size(), Row.size() - 1)));
            }
        }
        zip_fclose(f);
        if (failed || ((st.valid & ZIP_STAT_SIZE) && total != st.size))
            return damaged(name);
        const bool xml = name.size() > 4 && (name.substr(name.size() - 4) == ".xml" ||
                                             name.substr(name.size() - 5) == ".rels");
        if (xml) {
            const std::string root = rootName(head);
            while (!tail.empty() && std::isspace(static_cast<unsigned char>(tail.back())))
                tail.pop_back();
            const std::string close = "</" + root + ">";
            if (root.empty() || tail.size() < close.size() ||
                tail.compare(tail.size() - close.size(), close.size(), close) != 0)
                return damaged(name);
        }
        if (const std::size_t n = worksheetNumber(name); n != 0) {
            if (n > rows.size() || rowElements != rows[n - 1])
                return "Yazılan dosyanın " + std::string(name) + " bölümünde " +
                       std::to_string(n <= rows.size() ? rows[n - 1] : 0) + " satırdan " +
                       std::to_string(rowElements) + " satır var.";
            ++worksheets;
        }
    }
    if (worksheets != rows.size())
        return damaged("xl/worksheets");
    return {};
}

std::string writeXlsx(const std::vector<const Sheet*>& sheets, const std::string& path) {
    const std::filesystem::path target(path);
    WorkbookFile file(target.parent_path().empty() ? std::string(".")
                                                   : target.parent_path().string());
    // The file takes the rows it writes: copies leave the caller's sheets as they are.
    std::vector<Sheet> copies;
    copies.reserve(sheets.size());
    for (const Sheet* s : sheets)
        copies.push_back(*s);
    for (Sheet& s : copies)
        file.add(s);
    std::string error = file.finish();
    if (error.empty())
        error = file.place(path, true);
    return error;
}

} // namespace korvelan::workbook
