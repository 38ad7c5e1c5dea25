// The list over a view: its page model, the table and scroll bar that show the page, the
// column-group heading, and the moves, locators, sorter, popup menu and update actions.
#include "ui/Browse.h"

#include "dictionary/Field.h"
#include "platform/evaluator/Picture.h"
#include "runtime/Thread.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <utility>

namespace korvelan::ui {

namespace {

// Limits of zoom_, counted in points that applyFont adds to the application font: with a 9 point
// font the list runs from 5 to 25 points.
constexpr int MinZoom = -4;
constexpr int MaxZoom = 16;
// The rows one wheel notch moves the page.
constexpr int WheelRows = 3;

// Decides the alignment of both a column's cells and its heading. A picture that cannot be parsed
// counts as not numeric, so its column stays left-aligned.
bool isNumberPicture(const std::string& picture) {
    const auto p = evaluator::parsePicture(picture);
    return p && p->kind == evaluator::Picture::Kind::Number;
}

// Paints a selected cell in the colours its record asks for.
class BrowseDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // Selected cells are painted from the palette's highlight colours, so the record's own colours
    // have to be put there. Both colour groups are set because the list is drawn with the inactive
    // one while its window is not active, and the colours would otherwise change then. An invalid
    // variant leaves the style's colour in place.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        const QVariant text = index.data(BrowseModel::SelectedTextRole);
        const QVariant back = index.data(BrowseModel::SelectedBackgroundRole);
        for (const auto group : {QPalette::Active, QPalette::Inactive}) {
            if (text.isValid()) {
                option->palette.setColor(group, QPalette::HighlightedText, text.value<QColor>());
            }
            if (back.isValid()) {
                option->palette.setColor(group, QPalette::Highlight, back.value<QColor>());
            }
        }
    }
};

// The heading row above the column headings: one section over each run of neighbouring
// columns that share a group, empty sections elsewhere.
class GroupHeader : public QWidget {
public:
    // The column vector is held by reference, so columns added after construction are painted too.
    // Nothing here is stored about positions: they are read from the table's header at each paint,
    // which is why a resized section or a horizontal scroll has to trigger an update.
    GroupHeader(QTableView* table, const std::vector<BrowseColumn>& columns, QWidget* parent)
        : QWidget(parent), table_(table), columns_(columns) {
        QHeaderView* header = table_->horizontalHeader();
        connect(header, &QHeaderView::sectionResized, this, [this] { update(); });
        connect(header, &QHeaderView::geometriesChanged, this, [this] { update(); });
        connect(table_->horizontalScrollBar(), &QScrollBar::valueChanged, this,
                [this] { update(); });
    }

    // The width is left to the layout; the height matches the column headings, so both rows grow
    // together when the font is zoomed.
    QSize sizeHint() const override { return {0, table_->horizontalHeader()->sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QHeaderView* header = table_->horizontalHeader();
        // The table's header lies inside the table's frame while this widget starts at its outer
        // edge, so every position is shifted by the frame width to line up with the columns.
        const int offset = table_->frameWidth();
        const int count = static_cast<int>(columns_.size());
        for (int i = 0; i < count;) {
            int j = i + 1;
            const std::string& group = columns_[static_cast<std::size_t>(i)].group;
            // Extends the run while the next column has the same group. An empty group does not
            // extend, so each ungrouped column gets a blank section of its own: groups A, A, "", B
            // give the sections 0-1, 2 and 3.
            while (!group.empty() && j < count &&
                   columns_[static_cast<std::size_t>(j)].group == group) {
                ++j;
            }
            // The viewport position already includes horizontal scrolling, so a section may start
            // left of the widget and is clipped there like the headings below it.
            const int x = offset + header->sectionViewportPosition(i);
            const int right =
                offset + header->sectionViewportPosition(j - 1) + header->sectionSize(j - 1);
            QStyleOptionHeader option;
            option.initFrom(this);
            option.rect = QRect(x, 0, right - x, height());
            option.text = QString::fromStdString(group);
            option.textAlignment = Qt::AlignCenter;
            option.position = QStyleOptionHeader::Middle;
            style()->drawControl(QStyle::CE_Header, &option, &painter, this);
            i = j;
        }
    }

private:
    QTableView* table_;
    const std::vector<BrowseColumn>& columns_;
};

} // namespace

// --- BrowseModel ----------------------------------------------------------------------

BrowseModel::BrowseModel(QObject* parent) : QAbstractTableModel(parent) {}

// Stored only; colours are worked out in setRows, so rows already on the page keep theirs until
// the page is set again.
void BrowseModel::setColours(std::function<CellColours(const char*, int)> colours) {
    colourOf_ = std::move(colours);
}

// A column's own value function wins over its field; a column with neither gives an empty text.
// The result's number flag tells callers which member holds the value, and it is this value that
// both the cell's text and the column sort are based on.
ColumnValue BrowseModel::cellValue(const BrowseColumn& column, const char* record) {
    if (column.value) {
        return column.value(record);
    }
    ColumnValue v;
    if (!column.field) {
        return v;
    }
    switch (column.field->type) {
    case store::FieldType::String:
    case store::FieldType::CString:
        v.text = dictionary::getText(record, *column.field, column.index);
        break;
    case store::FieldType::Real:
        v.number = true;
        v.value = dictionary::getReal(record, *column.field, column.index);
        break;
    case store::FieldType::Short:
        v.number = true;
        v.value = dictionary::getShort(record, *column.field, column.index);
        break;
    case store::FieldType::Byte:
        v.number = true;
        v.value = dictionary::getByte(record, *column.field, column.index);
        break;
    // A date travels as its number, so it sorts by time and not by its written form; the column's
    // picture turns it into text.
    case store::FieldType::Date:
        v.number = true;
        v.value = dictionary::getDate(record, *column.field, column.index);
        break;
    }
    return v;
}

QString BrowseModel::cellText(const BrowseColumn& column, const char* record) {
    // A check column shows only its box, which data() supplies through CheckStateRole, so it has
    // no text.
    if (column.check) {
        return {};
    }
    const ColumnValue v = cellValue(column, record);
    const std::string shown = v.number ? evaluator::formatPicture(v.value, column.picture)
                                       : evaluator::formatPicture(v.text, column.picture);
    return QString::fromStdString(shown);
}

// Replaces the whole page. Texts and colours are worked out here once for each cell, because the
// view asks data() for them at every paint. The work stands between the reset calls so that the
// view does not read cells_ while it is out of step with rows_.
void BrowseModel::setRows(std::vector<ViewRow> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    cells_.clear();
    cells_.reserve(rows_.size());
    // Without columns the rows are still kept, each with an empty cell list.
    const std::size_t columns = columns_ ? columns_->size() : 0;
    for (const ViewRow& row : rows_) {
        Cells c;
        c.texts.reserve(columns);
        for (std::size_t i = 0; i < columns; ++i) {
            c.texts.push_back(cellText((*columns_)[i], row.image.data()));
            c.colours.push_back(colourOf_ ? colourOf_(row.image.data(), static_cast<int>(i))
                                          : CellColours{});
        }
        cells_.push_back(std::move(c));
    }
    endResetModel();
}

int BrowseModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int BrowseModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() || !columns_ ? 0 : static_cast<int>(columns_->size());
}

QVariant BrowseModel::data(const QModelIndex& index, int role) const {
    // The cell lists are checked here, not the column count: a column added after setRows is
    // counted by columnCount but has no cached cell yet, and answers empty until the next page is
    // set.
    if (!index.isValid() || index.row() >= static_cast<int>(cells_.size())) {
        return {};
    }
    const Cells& c = cells_[static_cast<std::size_t>(index.row())];
    const auto col = static_cast<std::size_t>(index.column());
    if (col >= c.texts.size()) {
        return {};
    }
    const CellColours& colours = c.colours[col];
    switch (role) {
    case Qt::DisplayRole:
        return c.texts[col];
    // Other columns must answer an invalid variant, since a valid check state of either value
    // would make Qt draw a box in the cell.
    case Qt::CheckStateRole:
        if (!(*columns_)[col].check) {
            return {};
        }
        return cellValue((*columns_)[col],
                         rows_[static_cast<std::size_t>(index.row())].image.data())
                           .value != 0
                   ? Qt::Checked
                   : Qt::Unchecked;
    case Qt::TextAlignmentRole:
        return isNumberPicture((*columns_)[col].picture)
                   ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                   : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    // An invalid variant for a colour role means that the palette's colour is used, so a record
    // that asks for no colour looks like a plain row.
    case Qt::ForegroundRole:
        return colours.text.isValid() ? QVariant(colours.text) : QVariant();
    case Qt::BackgroundRole:
        return colours.background.isValid() ? QVariant(colours.background) : QVariant();
    case SelectedTextRole:
        return colours.selectedText.isValid() ? QVariant(colours.selectedText) : QVariant();
    case SelectedBackgroundRole:
        return colours.selectedBackground.isValid() ? QVariant(colours.selectedBackground)
                                                    : QVariant();
    default:
        return {};
    }
}

QVariant BrowseModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || !columns_ || section < 0 ||
        section >= static_cast<int>(columns_->size())) {
        return {};
    }
    const BrowseColumn& column = (*columns_)[static_cast<std::size_t>(section)];
    if (role == Qt::DisplayRole) {
        return QString::fromStdString(column.header);
    }
    if (role == Qt::TextAlignmentRole) {
        return isNumberPicture(column.picture) ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                               : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    }
    return {};
}

// --- Browse -----------------------------------------------------------------------------

Browse::Browse(runtime::Thread& thread, dictionary::FileId file, QWidget* parent)
    : QWidget(parent), thread_(thread), file_(file), view_(thread.file(file)),
      model_(new BrowseModel(this)), table_(new QTableView(this)),
      scrollBar_(new QScrollBar(Qt::Vertical, this)) {
    setObjectName("browse");
    // The model keeps a pointer to the browse's own column vector, so addColumn needs no second
    // call to the model.
    model_->setColumns(&columns_);
    table_->setObjectName("browseList");
    table_->setModel(model_);
    // QTableView does not take ownership of a delegate; the table is given as parent so that it is
    // deleted with it.
    table_->setItemDelegate(new BrowseDelegate(table_));
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The table holds just one page of the view, so its own scroll bar could only describe that
    // page. scrollBar_ stands in for it and is driven by updateScrollBar.
    table_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    table_->setWordWrap(false);
    // Tab leaves the list for the next control instead of walking through the cells.
    table_->setTabKeyNavigation(false);
    table_->setShowGrid(false);
    table_->setContextMenuPolicy(Qt::CustomContextMenu);
    table_->verticalHeader()->hide();
    // All rows keep the default height, which pageSize relies on when it divides the viewport's
    // height by it.
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->horizontalHeader()->setSectionsClickable(true);
    table_->horizontalHeader()->setHighlightSections(false);
    // Two filters are needed: keys arrive at the table, while wheel, resize and paint events
    // arrive at its viewport.
    table_->installEventFilter(this);
    table_->viewport()->installEventFilter(this);
    scrollBar_->setObjectName("browseScrollBar");
    scrollBar_->setRange(0, 0);

    groupHeader_ = new GroupHeader(table_, columns_, this);
    groupHeader_->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(groupHeader_);
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    row->addWidget(table_, 1);
    row->addWidget(scrollBar_);
    layout->addLayout(row, 1);

    connect(table_->horizontalHeader(), &QHeaderView::sectionClicked, this, &Browse::sortByColumn);
    connect(table_, &QWidget::customContextMenuRequested, this, &Browse::showPopupMenu);
    connect(table_, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex&) {
        if (mode_ == BrowseMode::Select) {
            select();
        } else {
            change();
        }
    });
    // Has to come after setModel, which gives the table a new selection model. This is the path of
    // a row chosen by the mouse; changes that showPage makes itself are skipped through syncing_,
    // since showPage sets highlight_ and emits the signal on its own.
    connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& now, const QModelIndex&) {
                if (syncing_ || !now.isValid()) {
                    return;
                }
                highlight_ = now.row();
                typed_.clear();
                emit highlightChanged();
            });
    connect(scrollBar_, &QAbstractSlider::actionTriggered, this, &Browse::scrollBarAction);
    // Also sets the row height, without which pageSize would count rows of the style's default
    // height.
    applyFont();
}

Browse::~Browse() = default;

// Adds a key order. The tab widget is made with the first order that names a tab, and the tab's
// index is used as the order's index, so an order without a tab must not come before one that has
// a tab.
void Browse::addOrder(BrowseOrder order) {
    orders_.push_back(order);
    if (!order.tab.empty()) {
        if (!tabs_) {
            tabs_ = new QTabWidget(this);
            tabs_->setObjectName("browseTabs");
            static_cast<QVBoxLayout*>(layout())->insertWidget(0, tabs_);
            connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
                // Adding the first tab already raises currentChanged; opened_ keeps that from
                // filling the list before open().
                if (opened_ && index >= 0) {
                    setOrder(index);
                }
            });
        }
        QWidget* page = order.page ? order.page : new QWidget(tabs_);
        tabs_->addTab(page, QString::fromStdString(order.tab));
    }
    if (order.locator == LocatorKind::Entry && order.locatorEntry) {
        const int index = static_cast<int>(orders_.size()) - 1;
        QLineEdit* entry = order.locatorEntry;
        connect(entry, &QLineEdit::editingFinished, this, [this, index, entry] {
            // Several orders may have an entry of their own; leaving one of them moves the list
            // only while its order is the current one.
            if (opened_ && order_ == index) {
                locate(entry->text().toStdString());
            }
        });
    }
}

void Browse::addColumn(BrowseColumn column) {
    columns_.push_back(std::move(column));
    // The heading row stays hidden until the first column with a group arrives, so a list without
    // groups loses no height to it.
    if (!columns_.back().group.empty()) {
        groupHeader_->show();
    }
}

void Browse::setMode(BrowseMode mode) {
    mode_ = mode;
    updateButtons();
}

// The button must exist here, as it is connected at once; setUpdateButtons accepts null for a
// button the window does not have.
void Browse::setSelectButton(QAbstractButton* button) {
    selectButton_ = button;
    connect(button, &QAbstractButton::clicked, this, &Browse::select);
    updateButtons();
}

void Browse::setUpdateButtons(QAbstractButton* insertButton, QAbstractButton* changeButton,
                              QAbstractButton* removeButton) {
    insertButton_ = insertButton;
    changeButton_ = changeButton;
    removeButton_ = removeButton;
    if (insertButton) {
        connect(insertButton, &QAbstractButton::clicked, this, &Browse::insert);
    }
    if (changeButton) {
        connect(changeButton, &QAbstractButton::clicked, this, &Browse::change);
    }
    if (removeButton) {
        connect(removeButton, &QAbstractButton::clicked, this, &Browse::remove);
    }
    updateButtons();
}

void Browse::setUpdateProcedure(std::function<int(runtime::Thread&)> update) {
    update_ = std::move(update);
}

void Browse::setActionsAllowed(bool insertAllowed, bool changeAllowed, bool removeAllowed) {
    insertAllowed_ = insertAllowed;
    changeAllowed_ = changeAllowed;
    removeAllowed_ = removeAllowed;
    updateButtons();
}

void Browse::addPopupButton(QAbstractButton* button) {
    popupButtons_.emplace_back(button);
}

void Browse::setCellColours(std::function<CellColours(const char*, int)> colours) {
    model_->setColours(std::move(colours));
}

// Copies one full record from image, which must hold at least the file's record length, so the
// caller may reuse its buffer. The copy is what open() and setOrder() apply again. The page on
// screen is not refilled here; that takes a refresh().
void Browse::setRange(int components, const char* image) {
    rangeComponents_ = components;
    const auto& f = thread_.file(file_);
    rangeImage_.assign(image, image + f.length());
    applyRange();
}

void Browse::clearRange() {
    rangeComponents_ = 0;
    rangeImage_.clear();
    view_.clearRange();
}

void Browse::applyRange() {
    if (rangeComponents_ > 0 && !rangeImage_.empty()) {
        view_.setRange(rangeComponents_, rangeImage_.data());
    } else {
        view_.clearRange();
    }
}

// Only hands the filter to the view; rows already shown stay until the page is next read.
void Browse::setFilter(std::function<bool(const char*)> filter) {
    view_.setFilter(std::move(filter));
}

// The one test of whether an update action exists, used for the buttons' visibility and again by
// runUpdate, so a key cannot start an action whose button is hidden. View mode or a missing update
// procedure rules out all three.
bool Browse::actionBound(int request) const {
    if (mode_ == BrowseMode::View || !update_) {
        return false;
    }
    switch (request) {
    case runtime::request::Insert:
        return insertAllowed_;
    case runtime::request::Change:
        return changeAllowed_;
    case runtime::request::Delete:
        return removeAllowed_;
    default:
        return false;
    }
}

// Called after each change of mode, permission, button or page. Visibility follows what is
// allowed, enabling follows whether there is a row to act on; Insert needs no row and is therefore
// not disabled on an empty list.
void Browse::updateButtons() {
    const bool rows = hasRows();
    if (selectButton_) {
        selectButton_->setVisible(mode_ == BrowseMode::Select);
        selectButton_->setEnabled(rows);
    }
    if (insertButton_) {
        insertButton_->setVisible(actionBound(runtime::request::Insert));
    }
    if (changeButton_) {
        changeButton_->setVisible(actionBound(runtime::request::Change));
        changeButton_->setEnabled(rows);
    }
    if (removeButton_) {
        removeButton_->setVisible(actionBound(runtime::request::Delete));
        removeButton_->setEnabled(rows);
    }
}

// Null when no order was added. Otherwise the index is clamped, so the result always points into
// orders_.
const BrowseOrder* Browse::currentOrder() const {
    if (orders_.empty()) {
        return nullptr;
    }
    return &orders_[static_cast<std::size_t>(
        std::clamp(order_, 0, static_cast<int>(orders_.size()) - 1))];
}

// Whole rows only: a viewport of 205 pixels with rows of 20 gives 10. The lower bound of 1 lets
// callers ask the view for a page even before the window has a height.
int Browse::pageSize() const {
    const int rowHeight = std::max(1, table_->verticalHeader()->defaultSectionSize());
    const int height = table_->viewport()->height();
    return std::max(1, height / rowHeight);
}

bool Browse::hasRows() const {
    return !model_->rows().empty();
}

// The pointer goes into the model's row vector and is dead after the next showPage. Callers that
// go on to refill must work on a copy, which showAround makes by taking its row by value.
const ViewRow* Browse::highlighted() const {
    const auto& rows = model_->rows();
    if (highlight_ < 0 || highlight_ >= static_cast<int>(rows.size())) {
        return nullptr;
    }
    return &rows[static_cast<std::size_t>(highlight_)];
}

QString Browse::cellText(int row, int column) const {
    return model_->data(model_->index(row, column), Qt::DisplayRole).toString();
}

// --- filling ----------------------------------------------------------------------------

QSize Browse::sizeHint() const {
    // Room for all columns at their present width and FirstRows rows, with frame, headings and the
    // separate scroll bar.
    const int frame = 2 * table_->frameWidth();
    const int width = table_->horizontalHeader()->length() + frame + scrollBar_->sizeHint().width();
    int height = table_->horizontalHeader()->sizeHint().height() +
                 FirstRows * table_->verticalHeader()->defaultSectionSize() + frame;
    // isHidden rather than isVisible, since before the window is first shown the heading row is
    // not visible even when it will take up space.
    if (!groupHeader_->isHidden()) {
        height += groupHeader_->sizeHint().height();
    }
    // The horizontal scroll bar, should the frame be too narrow for every column.
    height += table_->horizontalScrollBar()->sizeHint().height();
    return {width, height};
}

// First fill of the list. Until it has run, refresh, setOrder and the tab and entry handlers leave
// the page alone. In Select mode the list starts at the record that stands in the file's buffer,
// otherwise at the first record of the view.
void Browse::open() {
    opened_ = true;
    if (!orders_.empty()) {
        view_.setKey(orders_.front().key);
    }
    applyRange();
    sizeColumns();
    std::vector<ViewRow> rows;
    int highlight = 0;
    atStart_ = atEnd_ = false;
    if (mode_ == BrowseMode::Select) {
        rows = view_.from(thread_.file(file_).buffer(), pageSize());
        if (rows.empty()) {
            // Nothing stands at or after the buffer's record, so the last page is shown with its
            // last row highlighted.
            rows = view_.last(pageSize());
            highlight = static_cast<int>(rows.size()) - 1;
            atEnd_ = true;
        }
        fill(rows, highlight);
    } else {
        rows = view_.first(pageSize());
        atStart_ = true;
        // A first page shorter than asked for also reaches the end of the view.
        atEnd_ = static_cast<int>(rows.size()) < pageSize();
    }
    showPage(std::move(rows), highlight);
}

// Brings a short page up to pageSize, first with rows after it, then with rows before it, and
// moves the highlight along. With size 10, 4 rows, 3 more after and enough before: atEnd_ is set,
// 3 rows go in front and highlight 0 becomes 3. An empty page is left as it is.
void Browse::fill(std::vector<ViewRow>& rows, int& highlight) {
    const int size = pageSize();
    if (rows.empty()) {
        return;
    }
    if (static_cast<int>(rows.size()) < size) {
        const auto more = view_.after(rows.back(), size - static_cast<int>(rows.size()));
        // Fewer rows than asked for is how the end of the view shows itself; the same test below
        // finds the start. A page that needs no rows leaves both flags as the caller set them.
        if (static_cast<int>(more.size()) < size - static_cast<int>(rows.size())) {
            atEnd_ = true;
        }
        rows.insert(rows.end(), more.begin(), more.end());
    }
    if (static_cast<int>(rows.size()) < size) {
        const int want = size - static_cast<int>(rows.size());
        auto more = view_.before(rows.front(), want);
        if (static_cast<int>(more.size()) < want) {
            atStart_ = true;
        }
        highlight += static_cast<int>(more.size());
        more.insert(more.end(), rows.begin(), rows.end());
        rows = std::move(more);
    }
}

// The single way a page reaches the screen. Callers set atStart_ and atEnd_ first, because
// updateScrollBar reads them. The highlight may lie outside the page and is clamped into it; an
// empty page gives -1. highlightChanged is emitted at each call, even when the row is the same, as
// its content may have changed.
void Browse::showPage(std::vector<ViewRow> rows, int highlight) {
    // Resetting the model and selecting a row both raise currentRowChanged; the flag keeps that
    // handler from overwriting highlight_ and clearing typed_.
    syncing_ = true;
    model_->setRows(std::move(rows));
    const int count = model_->rowCount();
    highlight_ = count == 0 ? -1 : std::clamp(highlight, 0, count - 1);
    if (highlight_ >= 0) {
        table_->setCurrentIndex(model_->index(highlight_, 0));
        table_->selectRow(highlight_);
    }
    syncing_ = false;
    fitColumns();
    updateScrollBar();
    updateButtons();
    emit highlightChanged();
}

void Browse::fitColumns() {
    // A column is widened, never narrowed, to show the widest text of the page whole: as the
    // cell draws it, with the blanks a picture puts before a figure, measured in fractions of
    // a pixel as the cell lays it out.
    const QFontMetricsF metrics(table_->font());
    QHeaderView* header = table_->horizontalHeader();
    // An average width of 6.3 gives 14 pixels of padding; a widest text of 80.2 counts as 81, so a
    // section of 90 grows to 95 and one of 100 stays. Only sizeColumns brings a column back to a
    // smaller width.
    const int padding = 2 * static_cast<int>(std::ceil(metrics.averageCharWidth()));
    for (int c = 0; c < model_->columnCount(); ++c) {
        int widest = 0;
        for (int r = 0; r < model_->rowCount(); ++r) {
            widest = std::max(
                widest, static_cast<int>(std::ceil(metrics.horizontalAdvance(cellText(r, c)))));
        }
        if (widest + padding > header->sectionSize(c)) {
            header->resizeSection(c, widest + padding);
        }
    }
}

// Rebuilds the page so that the row stands offset rows below the top, as far as the view has rows
// for it. The row is taken by value because callers pass one that lives in the model, which
// showPage replaces. If the row no longer exists its successor is shown, and if there is none, the
// end of the list.
void Browse::showAround(ViewRow row, int offset) {
    const int size = pageSize();
    // Under a column sort the row is looked up by image and position together, and the row found
    // replaces the one passed in, so the page is built from what the view holds now.
    if (view_.columnOrdered()) {
        auto found = view_.from(row.image.data(), 1, row.position);
        if (found.empty()) {
            home();
            return;
        }
        row = std::move(found.front());
    } else if (!view_.reread(row)) {
        // Gone from the view: its place goes to the record that follows it.
        auto rows = view_.from(row.image.data(), size);
        int highlight = 0;
        atStart_ = atEnd_ = false;
        if (rows.empty()) {
            end();
            return;
        }
        fill(rows, highlight);
        showPage(std::move(rows), highlight);
        return;
    }
    // Both flags are cleared before the reads below, which set them again only where the view runs
    // out of rows.
    atStart_ = atEnd_ = false;
    offset = std::clamp(offset, 0, size - 1);
    // With a page of 10 and offset 3, three rows come before, the row itself is number 3, and six
    // are asked for after it. If only four follow, fill takes two more from the front and the
    // highlight becomes 5.
    auto rows = view_.before(row, offset);
    if (static_cast<int>(rows.size()) < offset) {
        atStart_ = true;
    }
    const int highlight = static_cast<int>(rows.size());
    rows.push_back(row);
    const int want = size - static_cast<int>(rows.size());
    if (want > 0) {
        auto more = view_.after(row, want);
        if (static_cast<int>(more.size()) < want) {
            atEnd_ = true;
        }
        rows.insert(rows.end(), more.begin(), more.end());
    }
    int h = highlight;
    fill(rows, h);
    showPage(std::move(rows), h);
}

// Reads the page again around the highlighted row, keeping that row at its height on the screen.
// view_.reset() comes first so that the reads below start from the view's fresh state.
void Browse::refresh() {
    if (!opened_) {
        return;
    }
    view_.reset();
    if (const ViewRow* row = highlighted()) {
        showAround(*row, highlight_);
    } else {
        home();
    }
}

// Like refresh, but around the record now in the file's buffer. After an insert or change this
// shows the saved record even if it was not on the page or its key has moved.
void Browse::refreshToBuffer() {
    if (!opened_) {
        return;
    }
    view_.reset();
    store::RecordFile& f = thread_.file(file_);
    ViewRow row;
    row.position = f.position();
    row.image.assign(f.buffer(), f.buffer() + f.length());
    // An empty list has highlight -1; the saved record then goes to the top row.
    showAround(std::move(row), std::max(highlight_, 0));
}

// Runs work with updates and repaging held off. The former value is put back, not false, so that
// calls may be nested, and the destructor does it even when work throws.
void Browse::whileBusy(const std::function<void()>& work) {
    const bool was = busy_;
    busy_ = true;
    struct Restore {
        bool& busy;
        bool was;
        ~Restore() { busy = was; }
    } restore{busy_, was};
    work();
}

// Brings the highlighted record into the file's buffer by its position, which select and the
// update procedure rely on. When the record cannot be read, the list is refreshed and the caller
// must stop.
bool Browse::loadHighlighted() {
    const ViewRow* row = highlighted();
    if (!row) {
        return false;
    }
    if (thread_.file(file_).getByPosition(row->position) != 0) {
        refresh();
        return false;
    }
    return true;
}

// Posted by eventFilter when the page no longer fits the viewport. The pending flag is cleared
// before any return, or no later size change could post it again. The conditions are tested anew
// because the size may have changed back while the call was queued.
void Browse::repage() {
    repagePending_ = false;
    if (!opened_ || busy_) {
        return;
    }
    const auto& rows = model_->rows();
    if (static_cast<int>(rows.size()) == pageSize()) {
        return;
    }
    // A page that is short because the view holds no more rows stays short.
    if (static_cast<int>(rows.size()) < pageSize() && atStart_ && atEnd_) {
        return;
    }
    if (const ViewRow* row = highlighted()) {
        // After shrinking from 10 rows to 6, a highlight on row 8 is moved to row 5, so the record
        // stays on the page.
        showAround(*row, std::min(highlight_, pageSize() - 1));
    } else {
        home();
    }
}

// --- moving -----------------------------------------------------------------------------

void Browse::scrollRows(int delta) {
    auto rows = model_->rows();
    if (rows.empty() || delta == 0) {
        return;
    }
    // The highlight stays with its record while the page moves. On a full page of 10, scrolling
    // down 3 turns highlight 1 into -2, which showPage clamps to the top row; scrolling up 3 turns
    // 8 into 11, clamped to 9.
    int highlight = highlight_;
    if (delta > 0) {
        auto more = view_.after(rows.back(), delta);
        if (static_cast<int>(more.size()) < delta) {
            atEnd_ = true;
        }
        // Already at the end: the page stays as it is and is not shown again.
        if (more.empty()) {
            return;
        }
        atStart_ = false;
        const int drop = std::min(static_cast<int>(more.size()), static_cast<int>(rows.size()));
        rows.erase(rows.begin(), rows.begin() + drop);
        rows.insert(rows.end(), more.begin(), more.end());
        if (static_cast<int>(rows.size()) > pageSize()) {
            rows.erase(rows.begin(), rows.begin() + (static_cast<int>(rows.size()) - pageSize()));
        }
        highlight -= drop;
    } else {
        auto more = view_.before(rows.front(), -delta);
        if (static_cast<int>(more.size()) < -delta) {
            atStart_ = true;
        }
        if (more.empty()) {
            return;
        }
        atEnd_ = false;
        const int added = static_cast<int>(more.size());
        more.insert(more.end(), rows.begin(), rows.end());
        // Rows were added at the top, so the surplus is cut off at the bottom.
        if (static_cast<int>(more.size()) > pageSize()) {
            more.resize(static_cast<std::size_t>(pageSize()));
        }
        rows = std::move(more);
        highlight += added;
    }
    showPage(std::move(rows), highlight);
}

// Within the page only the highlight moves. From the last row the page scrolls by one, which
// carries the highlight up with its record, and the second showPage puts it on the new last row.
// At the end of the view the scroll does nothing and the highlight stays.
void Browse::lineDown() {
    const int count = model_->rowCount();
    if (highlight_ + 1 < count) {
        highlight_ += 1;
        showPage(model_->rows(), highlight_);
        return;
    }
    scrollRows(1);
    showPage(model_->rows(), model_->rowCount() - 1);
}

// The mirror of lineDown: from the top row the page scrolls back by one and the highlight is put
// on the new first row.
void Browse::lineUp() {
    if (highlight_ > 0) {
        showPage(model_->rows(), highlight_ - 1);
        return;
    }
    scrollRows(-1);
    showPage(model_->rows(), 0);
}

// A full next page keeps the highlight at the same height. If only part of a page follows, the
// last full page is shown instead: with 10 rows shown and 4 more, 6 of them remain visible. With
// nothing left, the highlight goes to the last row.
void Browse::pageDown() {
    const int before = highlight_;
    const auto rows = model_->rows();
    if (rows.empty()) {
        return;
    }
    auto more = view_.after(rows.back(), pageSize());
    if (more.empty()) {
        atEnd_ = true;
        showPage(rows, static_cast<int>(rows.size()) - 1);
        return;
    }
    if (static_cast<int>(more.size()) < pageSize()) {
        end();
        return;
    }
    atStart_ = false;
    showPage(std::move(more), before);
}

// The mirror of pageDown: less than a full page before this one leads to home(), and none at all
// puts the highlight on the first row.
void Browse::pageUp() {
    const int before = highlight_;
    const auto rows = model_->rows();
    if (rows.empty()) {
        return;
    }
    auto more = view_.before(rows.front(), pageSize());
    if (more.empty()) {
        atStart_ = true;
        showPage(rows, 0);
        return;
    }
    if (static_cast<int>(more.size()) < pageSize()) {
        home();
        return;
    }
    atEnd_ = false;
    showPage(std::move(more), before);
}

void Browse::home() {
    auto rows = view_.first(pageSize());
    atStart_ = true;
    atEnd_ = static_cast<int>(rows.size()) < pageSize();
    showPage(std::move(rows), 0);
}

void Browse::end() {
    auto rows = view_.last(pageSize());
    atEnd_ = true;
    atStart_ = static_cast<int>(rows.size()) < pageSize();
    // An empty view gives -1 here, which showPage accepts as no highlight.
    const int last = static_cast<int>(rows.size()) - 1;
    showPage(std::move(rows), last);
}

// Fractions up to 0 and from 1 go to the exact ends, because atFraction works on an estimate and
// could stop short of the first or last record.
void Browse::jumpTo(double fraction) {
    if (fraction <= 0) {
        home();
        return;
    }
    if (fraction >= 1) {
        end();
        return;
    }
    auto rows = view_.atFraction(fraction, pageSize());
    atStart_ = atEnd_ = false;
    int highlight = 0;
    fill(rows, highlight);
    showPage(std::move(rows), highlight);
}

// Moves to the first record at or after text in the current order's locator field, or to the end
// when there is none. A column sort is dropped first, since the search follows the order's key. An
// order without a locator field ignores the call.
void Browse::locate(const std::string& text) {
    const BrowseOrder* order = currentOrder();
    if (!order || !order->locatorField) {
        return;
    }
    clearSort();
    auto rows = view_.locate(*order->locatorField, text, pageSize());
    if (rows.empty()) {
        end();
        return;
    }
    atStart_ = atEnd_ = false;
    int highlight = 0;
    fill(rows, highlight);
    showPage(std::move(rows), highlight);
}

void Browse::updateScrollBar() {
    // With tracking on, setSliderPosition raises actionTriggered itself, which would lead through
    // scrollBarAction and jumpTo back into showPage and here again.
    const QSignalBlocker block(scrollBar_);
    const auto& rows = model_->rows();
    const std::int64_t count = view_.estimatedCount();
    const int size = pageSize();
    // The scroll bar stands for the rows of the view; positions are estimates on a large
    // file, exact at the two ends.
    const auto maximum = static_cast<int>(std::clamp<std::int64_t>(count - size, 0, 1 << 30));
    scrollBar_->setRange(0, maximum);
    scrollBar_->setPageStep(size);
    scrollBar_->setSingleStep(1);
    int value = 0;
    // The known ends are tested before the estimate, so the thumb touches the end exactly. In
    // between, a fraction of 0.5 of 500 rows gives 250, and 0.99 gives 495, clamped to 480.
    if (rows.empty() || atStart_) {
        value = 0;
    } else if (atEnd_) {
        value = maximum;
    } else {
        value = static_cast<int>(
            std::llround(view_.fractionOf(rows.front()) * static_cast<double>(count)));
        value = std::clamp(value, 0, maximum);
    }
    // The position matters as well as the value: during an action the bar takes over its slider
    // position as value once actionTriggered has returned, so this replaces the step Qt had worked
    // out.
    scrollBar_->setSliderPosition(value);
    scrollBar_->setValue(value);
}

// Turns the bar's actions into moves of the page. For steps and pages the thumb is then placed by
// updateScrollBar, from the rows that were really found.
void Browse::scrollBarAction(int action) {
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
        scrollRows(1);
        break;
    case QAbstractSlider::SliderSingleStepSub:
        scrollRows(-1);
        break;
    case QAbstractSlider::SliderPageStepAdd:
        pageDown();
        break;
    case QAbstractSlider::SliderPageStepSub:
        pageUp();
        break;
    case QAbstractSlider::SliderToMinimum:
        home();
        break;
    case QAbstractSlider::SliderToMaximum:
        end();
        break;
    case QAbstractSlider::SliderMove: {
        const int maximum = scrollBar_->maximum();
        const int position = scrollBar_->sliderPosition();
        // The bar's maximum counts as fraction 1, so dragging to the bottom reaches end(): at
        // maximum 480, position 240 gives 0.5. A bar without range goes to the start.
        jumpTo(maximum <= 0 ? 0.0 : static_cast<double>(position) / maximum);
        // Dragging: the thumb stays under the mouse.
        const QSignalBlocker block(scrollBar_);
        scrollBar_->setSliderPosition(position);
        return;
    }
    default:
        return;
    }
}

// --- actions ----------------------------------------------------------------------------

void Browse::select() {
    // The record is read into the buffer before the signal, so the receiver finds the chosen
    // record there.
    if (mode_ != BrowseMode::Select || !loadHighlighted()) {
        return;
    }
    emit selected();
}

void Browse::insert() {
    runUpdate(runtime::request::Insert);
}
void Browse::change() {
    runUpdate(runtime::request::Change);
}
void Browse::remove() {
    runUpdate(runtime::request::Delete);
}

// Shared path of insert, change and remove. Change and delete first load the highlighted record;
// if it is gone the update procedure does not run. The request is passed in thread_.request and
// cleared afterwards, so that a later procedure does not inherit it.
void Browse::runUpdate(int request) {
    if (busy_ || !actionBound(request)) {
        return;
    }
    if (request != runtime::request::Insert && !loadHighlighted()) {
        return;
    }
    // While the update procedure is at work, a second action is refused and repage does not read
    // from the view.
    busy_ = true;
    thread_.request = request;
    const int response = update_(thread_);
    thread_.request = 0;
    busy_ = false;
    // A completed insert or change leaves its record in the buffer, which the list then follows.
    // After a delete or a cancelled action the page is built around the old highlight; for a
    // deleted record its successor takes the place.
    if (response == runtime::response::Completed && request != runtime::request::Delete) {
        refreshToBuffer();
    } else {
        refresh();
    }
    table_->setFocus();
}

// Builds the menu from the buttons present at this moment: a hidden button is left out, a disabled
// one appears disabled. An entry clicks its button, so menu and button cannot differ in what they
// do.
std::unique_ptr<QMenu> Browse::popupMenu() {
    auto menu = std::make_unique<QMenu>(this);
    menu->setObjectName("browsePopup");
    std::vector<QAbstractButton*> buttons{selectButton_, insertButton_, changeButton_,
                                          removeButton_};
    for (const auto& extra : popupButtons_) {
        buttons.push_back(extra);
    }
    QWidget* window = this->window();
    for (QAbstractButton* button : buttons) {
        // Visibility is asked relative to the window, so the answer does not depend on whether the
        // window itself is on screen yet.
        if (!button || !button->isVisibleTo(window)) {
            continue;
        }
        QAction* action = menu->addAction(button->text());
        action->setEnabled(button->isEnabled());
        // The guarded pointer becomes null when the button is deleted while the menu still exists.
        QPointer<QAbstractButton> target(button);
        connect(action, &QAction::triggered, this, [target] {
            if (target) {
                target->click();
            }
        });
    }
    return menu;
}

void Browse::showPopupMenu(const QPoint& at) {
    const QModelIndex index = table_->indexAt(at);
    // The row under the mouse is highlighted first, so that the menu's actions apply to it. A
    // click below the last row keeps the highlight.
    if (index.isValid()) {
        showPage(model_->rows(), index.row());
    }
    auto menu = popupMenu();
    if (!menu->isEmpty()) {
        menu->exec(table_->viewport()->mapToGlobal(at));
    }
}

// --- orders and sorting -----------------------------------------------------------------

void Browse::setOrder(int order) {
    if (order < 0 || order >= static_cast<int>(orders_.size())) {
        return;
    }
    order_ = order;
    if (tabs_ && tabs_->currentIndex() != order) {
        // When the call comes from code and not from the tab, the tab has to follow without
        // calling setOrder a second time.
        const QSignalBlocker block(tabs_);
        tabs_->setCurrentIndex(order);
    }
    typed_.clear();
    sortColumn_ = -1;
    table_->horizontalHeader()->setSortIndicatorShown(false);
    view_.clearColumnOrder();
    view_.setKey(orders_[static_cast<std::size_t>(order)].key);
    applyRange();
    if (!opened_) {
        return;
    }
    if (const ViewRow* row = highlighted()) {
        showAround(*row, highlight_);
    } else {
        home();
    }
}

// Repeated clicks on one heading go through ascending, descending and back to the key order. The
// first click finds another sortColumn_ and sets ascending, the second finds the same and sets
// descending, the third clears. Another column starts at ascending again.
void Browse::sortByColumn(int column) {
    if (column < 0 || column >= static_cast<int>(columns_.size())) {
        return;
    }
    if (sortColumn_ == column && sortDescending_) {
        clearSort();
    } else {
        sortDescending_ = sortColumn_ == column;
        sortColumn_ = column;
        const BrowseColumn& c = columns_[static_cast<std::size_t>(column)];
        // The column is captured by copy, so the view's sort function does not depend on columns_,
        // whose elements may move when a column is added.
        view_.setColumnOrder([c](const char* record) { return BrowseModel::cellValue(c, record); },
                             sortDescending_);
        QHeaderView* header = table_->horizontalHeader();
        header->setSortIndicatorShown(true);
        header->setSortIndicator(column,
                                 sortDescending_ ? Qt::DescendingOrder : Qt::AscendingOrder);
    }
    if (!opened_) {
        return;
    }
    if (const ViewRow* row = highlighted()) {
        showAround(*row, highlight_);
    } else {
        home();
    }
}

// Only takes the sort out of the view and the heading; the caller has to refill the page.
void Browse::clearSort() {
    if (sortColumn_ < 0 && !view_.columnOrdered()) {
        return;
    }
    sortColumn_ = -1;
    sortDescending_ = false;
    table_->horizontalHeader()->setSortIndicatorShown(false);
    view_.clearColumnOrder();
}

// --- look -------------------------------------------------------------------------------

void Browse::setZoom(int zoom) {
    zoom_ = std::clamp(zoom, MinZoom, MaxZoom);
    applyFont();
    if (opened_) {
        sizeColumns();
        if (const ViewRow* row = highlighted()) {
            showAround(*row, highlight_);
        }
    }
}

void Browse::applyFont() {
    QFont font = QApplication::font(table_);
    // A font set in pixels reports -1 as its point size; 9 points are then the base for the zoom.
    const qreal base = font.pointSizeF() > 0 ? font.pointSizeF() : 9.0;
    font.setPointSizeF(std::max<qreal>(4.0, base + zoom_));
    table_->setFont(font);
    table_->horizontalHeader()->setFont(font);
    groupHeader_->setFont(font);
    const QFontMetrics metrics(font);
    table_->verticalHeader()->setMinimumSectionSize(1);
    // This is the row height that pageSize divides by: the text's height and four pixels.
    table_->verticalHeader()->setDefaultSectionSize(metrics.height() + 4);
    groupHeader_->updateGeometry();
}

// Sets starting widths from the column descriptions alone, without reading records. The text width
// comes, in this order, from the column's widest sample, a formatted date for a date picture, the
// picture's width, the field's size, or 10 characters.
void Browse::sizeColumns() {
    const QFontMetrics metrics(table_->font());
    QHeaderView* header = table_->horizontalHeader();
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        const BrowseColumn& c = columns_[i];
        int chars = 10;
        const auto picture = evaluator::parsePicture(c.picture);
        QString sample;
        if (picture && picture->kind == evaluator::Picture::Kind::Date) {
            sample = QString::fromStdString(evaluator::formatPicture(80000.0, *picture));
        } else if (picture && picture->width > 0) {
            chars = picture->width;
        } else if (c.field) {
            chars = static_cast<int>(c.field->size);
        }
        // A short text is a code, mostly capitals, and a number is digits: the average width
        // of a letter would clip either.
        const bool code = picture && picture->kind == evaluator::Picture::Kind::Text && chars <= 12;
        const bool number = picture && picture->kind == evaluator::Picture::Kind::Number;
        const int charWidth = code     ? metrics.horizontalAdvance(QLatin1Char('N'))
                              : number ? metrics.horizontalAdvance(QLatin1Char('0'))
                                       : metrics.averageCharWidth();
        if (!c.widest.empty()) {
            sample = QString::fromStdString(c.widest);
        }
        // A number column 10 wide with a digit of 7 pixels and an average width of 6 needs 70 + 6
        // = 76; a heading of 30 needs 30 + 12 = 42. The larger one plus 6 gives 82.
        const int textWidth =
            sample.isEmpty() ? charWidth * chars : metrics.horizontalAdvance(sample);
        const int headerWidth = metrics.horizontalAdvance(QString::fromStdString(c.header)) +
                                2 * metrics.averageCharWidth();
        const int width = std::max(textWidth + metrics.averageCharWidth(), headerWidth) + 6;
        const int section = static_cast<int>(i);
        header->setSectionResizeMode(section,
                                     c.resizable ? QHeaderView::Interactive : QHeaderView::Fixed);
        header->resizeSection(section, width);
    }
}

// --- keys and mouse ---------------------------------------------------------------------

bool Browse::keyPressed(QKeyEvent* key) {
    // Returns true when the key was used, and eventFilter then keeps it from the table, whose own
    // key handling would move only within the page. Moving keys come first, then the action keys,
    // and printable keys last as locator text.
    const bool ctrl = key->modifiers() & Qt::ControlModifier;
    const bool alt = key->modifiers() & Qt::AltModifier;
    // The moving keys, each ending a type-ahead search.
    static constexpr std::pair<int, void (Browse::*)()> moves[] = {
        {Qt::Key_Down, &Browse::lineDown},     {Qt::Key_Up, &Browse::lineUp},
        {Qt::Key_PageDown, &Browse::pageDown}, {Qt::Key_PageUp, &Browse::pageUp},
        {Qt::Key_Home, &Browse::home},         {Qt::Key_End, &Browse::end}};
    for (const auto& [code, move] : moves) {
        if (key->key() == code) {
            typed_.clear();
            (this->*move)();
            return true;
        }
    }
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter selects in Select mode; with Ctrl held there it changes the record instead. In the
        // other modes it changes with or without Ctrl.
        if (!ctrl && mode_ == BrowseMode::Select) {
            select();
        } else {
            change();
        }
        return true;
    case Qt::Key_Insert:
        insert();
        return true;
    case Qt::Key_Delete:
        remove();
        return true;
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        if (ctrl) {
            setZoom(zoom_ + 1);
            return true;
        }
        // Without Ctrl the key is ordinary text and goes on to the type-ahead search below.
        break;
    case Qt::Key_Minus:
        if (ctrl) {
            setZoom(zoom_ - 1);
            return true;
        }
        break;
    case Qt::Key_Backspace: {
        const BrowseOrder* order = currentOrder();
        if (order && order->locator == LocatorKind::TypeAhead && !typed_.empty()) {
            // Drops the last character, whole (a UTF-8 letter may take two bytes).
            std::size_t cut = typed_.size() - 1;
            // Steps back over UTF-8 continuation bytes (10xxxxxx) to the character's first byte.
            // For "aç", bytes 61 C3 A7, cut goes from 2 to 1 and the erase leaves "a".
            while (cut > 0 && (static_cast<unsigned char>(typed_[cut]) & 0xC0) == 0x80) {
                --cut;
            }
            typed_.erase(cut);
            const std::string text = typed_;
            locate(text);
            // The search text is stored again after the move, so it holds whatever the handlers of
            // highlightChanged did in between.
            typed_ = text;
            return true;
        }
        break;
    }
    default:
        break;
    }
    const BrowseOrder* order = currentOrder();
    const QString text = key->text();
    if (!ctrl && !alt && order && order->locator == LocatorKind::TypeAhead && !text.isEmpty() &&
        text.at(0).isPrint()) {
        // Each character extends the search text and the whole of it is looked up again: "k" then
        // "a" locates "k" and then "ka". Moving keys, a click on another row and a change of order
        // start it afresh.
        const std::string typed = typed_ + text.toStdString();
        locate(typed);
        typed_ = typed;
        return true;
    }
    return false;
}

bool Browse::eventFilter(QObject* watched, QEvent* event) {
    if (watched == table_ && event->type() == QEvent::KeyPress) {
        if (keyPressed(static_cast<QKeyEvent*>(event))) {
            return true;
        }
    }
    if (watched == table_->viewport()) {
        if (event->type() == QEvent::Wheel) {
            auto* wheel = static_cast<QWheelEvent*>(event);
            // Qt reports 120 units for a notch, positive when turned away from the user. A delta
            // of 240 is two notches and moves the page six rows up, or with Ctrl zooms in by two.
            const int notches = wheel->angleDelta().y() / 120;
            if (notches != 0) {
                if (wheel->modifiers() & Qt::ControlModifier) {
                    setZoom(zoom_ + notches);
                } else {
                    scrollRows(-notches * WheelRows);
                }
            }
            // The wheel event ends here in every case, so the table does not scroll its few rows
            // by itself.
            return true;
        }
        // The height the page fills changes with the window and with the horizontal scroll
        // bar coming and going; the page follows once the change has settled.
        const int rows = static_cast<int>(model_->rows().size());
        // A view with fewer rows than the page can fill would fail the size test at every paint;
        // without this exception each paint would queue another repage.
        const bool wholeView = rows < pageSize() && atStart_ && atEnd_;
        if ((event->type() == QEvent::Resize || event->type() == QEvent::Paint) && opened_ &&
            !busy_ && !repagePending_ && rows != pageSize() && !wholeView) {
            repagePending_ = true;
            // Queued, because refilling the model in the middle of a paint or resize event would
            // change the table while it is using its rows. repagePending_ limits the queue to one
            // call.
            QMetaObject::invokeMethod(this, &Browse::repage, Qt::QueuedConnection);
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace korvelan::ui
