// The list over a view ("browse"): key orders on tabs, locators, range and filter, columns
// with groups, pictures and cell colours, header sorting, popup menu, update actions by
// request, select and view modes, and zoom. It holds only the page of rows it shows.
#pragma once

#include "dictionary/Layouts.h"
#include "ui/View.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAbstractButton;
class QLineEdit;
class QMenu;
class QScrollBar;
class QTabWidget;
class QTableView;

namespace korvelan::runtime {
class Thread;
} // namespace korvelan::runtime

namespace korvelan::ui {

// The colours of one cell; an invalid colour keeps the list's default.
struct CellColours {
    QColor text;
    QColor background;
    QColor selectedText;
    QColor selectedBackground;
};

struct BrowseColumn {
    BrowseColumn() = default;
    BrowseColumn(std::string header_, const store::FieldDef* field_, std::string picture_,
                 std::string group_ = {})
        : header(std::move(header_)), field(field_), picture(std::move(picture_)),
          group(std::move(group_)) {}

    std::string header;
    const store::FieldDef* field = nullptr; // the value shown, or value below
    int index = 1;                          // element of an array field
    std::string picture;                    // display picture: "@s20", "@n7", "@d6"
    std::string group;                      // heading shared with neighbouring columns
    bool resizable = false;                 // the user may drag its width
    bool check = false;                     // a check box, ticked when the value is not 0
    std::string widest;                     // a text it is first made wide enough for
    std::function<ColumnValue(const char* record)> value; // a computed column
};

enum class LocatorKind {
    None,      // no locator
    TypeAhead, // characters typed into the list position it (no control of its own)
    Entry,     // a value typed into an entry positions the list when the entry is left
};

struct BrowseOrder {
    BrowseOrder() = default;
    BrowseOrder(int key_, LocatorKind locator_, const store::FieldDef* locatorField_ = nullptr,
                QLineEdit* locatorEntry_ = nullptr, std::string tab_ = {}, QWidget* page_ = nullptr)
        : key(key_), tab(std::move(tab_)), locator(locator_), locatorField(locatorField_),
          locatorEntry(locatorEntry_), page(page_) {}

    int key = 0;     // key number of the file
    std::string tab; // tab text; empty for a list with one order
    LocatorKind locator = LocatorKind::None;
    const store::FieldDef* locatorField = nullptr;
    QLineEdit* locatorEntry = nullptr; // for an entry locator
    QWidget* page = nullptr;           // the tab's own controls (prompts, entries)
};

enum class BrowseMode {
    Browse, // insert, change and delete through the update procedure
    Select, // the select action chooses the highlighted record
    View,   // no insert, change or delete
};

// The rows of the page shown, with their texts and colours.
class BrowseModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Role { SelectedTextRole = Qt::UserRole + 1, SelectedBackgroundRole };

    explicit BrowseModel(QObject* parent = nullptr);

    void setColumns(const std::vector<BrowseColumn>* columns) { columns_ = columns; }
    void setColours(std::function<CellColours(const char*, int)> colours);
    void setRows(std::vector<ViewRow> rows);
    const std::vector<ViewRow>& rows() const { return rows_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The text a column shows for a record.
    static QString cellText(const BrowseColumn& column, const char* record);
    static ColumnValue cellValue(const BrowseColumn& column, const char* record);

private:
    struct Cells {
        std::vector<QString> texts;
        std::vector<CellColours> colours;
    };
    const std::vector<BrowseColumn>* columns_ = nullptr;
    std::function<CellColours(const char*, int)> colourOf_;
    std::vector<ViewRow> rows_;
    std::vector<Cells> cells_;
};

class Browse : public QWidget {
    Q_OBJECT
public:
    Browse(runtime::Thread& thread, dictionary::FileId file, QWidget* parent = nullptr);
    ~Browse() override;

    // Declaration, before open().
    void addOrder(BrowseOrder order);
    void addColumn(BrowseColumn column);
    void setMode(BrowseMode mode);
    BrowseMode mode() const { return mode_; }
    void setSelectButton(QAbstractButton* button);
    void setUpdateButtons(QAbstractButton* insert, QAbstractButton* change,
                          QAbstractButton* remove);
    // The update procedure, called with the thread's request set to insert, change or
    // delete; it returns its response.
    void setUpdateProcedure(std::function<int(runtime::Thread&)> update);
    // Actions the user's rights deny are hidden and their keys unbound.
    void setActionsAllowed(bool insert, bool change, bool remove);
    // A further button whose action the popup menu offers too.
    void addPopupButton(QAbstractButton* button);
    void setCellColours(std::function<CellColours(const char* record, int column)> colours);

    // Range limits and filter; they take effect at the next refresh().
    void setRange(int components, const char* image);
    void clearRange();
    void setFilter(std::function<bool(const char* record)> filter);

    // The popup menu: the actions of the visible buttons, with their texts.
    std::unique_ptr<QMenu> popupMenu();

    // Wide enough for every column and tall enough for FirstRows rows, so a list opens
    // showing what it holds; the window it stands in keeps it within the frame or screen.
    QSize sizeHint() const override;
    static constexpr int FirstRows = 12;

    // Fills the list for the first time. In select mode it starts on the record the
    // thread's buffer holds the key of (the caller's typed code), else at the start.
    void open();
    // Reads the list again keeping the highlighted record where it is; a record gone from
    // the view gives its place to the next one.
    void refresh();
    // Reads the list again with the record in the thread's buffer highlighted (a record
    // just inserted).
    void refreshToBuffer();

    // Runs work that uses the list's file on the list's thread: the list reads nothing
    // until it is over.
    void whileBusy(const std::function<void()>& work);
    // The highlighted record into the thread's buffer, read again from the file. False when
    // the list is empty or the record is gone (the list is then refreshed).
    bool loadHighlighted();
    const ViewRow* highlighted() const;
    int highlightedRow() const { return highlight_; }
    bool hasRows() const;

    // The user's actions, as the buttons, keys and popup menu run them.
    void select();
    void insert();
    void change();
    void remove();

    // Moving, as the keys and the scroll bar do.
    void lineDown();
    void lineUp();
    void pageDown();
    void pageUp();
    void home();
    void end();
    void jumpTo(double fraction);
    // Positions on the first record not below text in the current order's locator field.
    void locate(const std::string& text);

    // Header sorter: a click on column's header cycles ascending, descending, key order.
    void sortByColumn(int column);
    void clearSort();
    int sortColumn() const { return sortColumn_; }
    // The order (tab) in force.
    void setOrder(int order);
    int order() const { return order_; }

    // The font zoom: points added to the list's font.
    int zoom() const { return zoom_; }
    void setZoom(int zoom);

    View& view() { return view_; }
    QTableView* table() const { return table_; }
    QScrollBar* scrollBar() const { return scrollBar_; }
    QTabWidget* tabs() const { return tabs_; }
    BrowseModel* model() const { return model_; }
    // The rows a page holds at the list's present height.
    int pageSize() const;
    // The text of a cell of the page, as shown.
    QString cellText(int row, int column) const;
    const std::vector<BrowseColumn>& columns() const { return columns_; }
    // The type-ahead text typed so far.
    const std::string& typedText() const { return typed_; }

signals:
    // Select mode: the user chose the highlighted record; it is in the thread's buffer.
    void selected();
    void highlightChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showPage(std::vector<ViewRow> rows, int highlight);
    // Completes a short page with rows after it, then before it.
    void fill(std::vector<ViewRow>& rows, int& highlight);
    // Shows the page with row at place offset of the page (as far as rows allow).
    void showAround(ViewRow row, int offset);
    void scrollRows(int delta);
    void updateScrollBar();
    void updateButtons();
    void scrollBarAction(int action);
    void runUpdate(int request);
    void applyFont();
    void sizeColumns();
    void fitColumns();
    void showPopupMenu(const QPoint& at);
    // Fills the page again when the list's height no longer matches it.
    void repage();
    void applyRange();
    bool keyPressed(QKeyEvent* key);
    bool actionBound(int request) const;
    const BrowseOrder* currentOrder() const;

    runtime::Thread& thread_;
    dictionary::FileId file_;
    View view_;
    std::vector<BrowseOrder> orders_;
    std::vector<BrowseColumn> columns_;
    BrowseMode mode_ = BrowseMode::Browse;
    bool insertAllowed_ = true;
    bool changeAllowed_ = true;
    bool removeAllowed_ = true;
    std::function<int(runtime::Thread&)> update_;
    QPointer<QAbstractButton> selectButton_;
    QPointer<QAbstractButton> insertButton_;
    QPointer<QAbstractButton> changeButton_;
    QPointer<QAbstractButton> removeButton_;
    std::vector<QPointer<QAbstractButton>> popupButtons_;

    BrowseModel* model_;
    QTableView* table_;
    QScrollBar* scrollBar_;
    QTabWidget* tabs_ = nullptr;
    QWidget* groupHeader_;
    int highlight_ = -1;
    int order_ = 0;
    int sortColumn_ = -1;
    bool sortDescending_ = false;
    int zoom_ = 0;
    std::string typed_;
    int rangeComponents_ = 0;
    std::vector<char> rangeImage_;
    bool atStart_ = true; // the page begins with the view's first row
    bool atEnd_ = true;   // the page ends with the view's last row
    bool opened_ = false;
    bool syncing_ = false; // the page is being put into the table
    bool repagePending_ = false;
    bool busy_ = false; // an action is running: no reads until it is over
};

} // namespace korvelan::ui
