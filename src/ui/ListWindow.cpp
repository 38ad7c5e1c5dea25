// The list procedure's set-up and responses.
#include "ui/ListWindow.h"

#include "runtime/Thread.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace korvelan::ui {

// Builds the widgets and connects the signals; the files are opened later, in setUp. The browse's
// selected signal ends the procedure as completed, and its highlightChanged signal drives the
// detail lists.
ListWindow::ListWindow(runtime::Thread& thread, std::string name, dictionary::FileId file,
                       QWidget* parent)
    : Procedure(thread, std::move(name), parent), file_(file),
      browse_(new Browse(thread, file, this)), topRow_(new QHBoxLayout),
      buttonRow_(new QHBoxLayout) {
    // The list with its rows above and below on the left; the detail lists, when there
    // are any, stacked on the right.
    auto* columns = new QHBoxLayout(this);
    auto* layout = new QVBoxLayout;
    columns->addLayout(layout, 1);
    layout->addLayout(topRow_);
    layout->addWidget(browse_, 1);
    buttonRow_->addStretch(1);
    layout->addLayout(buttonRow_);
    keepZoom(browse_, std::string(BrowseZoom1));
    connect(browse_, &Browse::selected, this, [this] { finish(runtime::response::Completed); });
    connect(browse_, &Browse::highlightChanged, this, [this] {
        const char* record = highlightedRecord();
        const std::vector<char> now =
            record ? std::vector<char>(record, record + this->thread().file(file_).length())
                   : std::vector<char>();
        // The whole record is compared, not only its key: the same unchanged record highlighted
        // again costs no refill, while one edited in place differs in its bytes and refills the
        // details.
        if (now != followed_) {
            followHighlight();
        }
    });
}

// Call this before setUp runs, since setUp is what opens the lists gathered in details_ and sets
// their mode.
Browse* ListWindow::addDetailList(dictionary::FileId file, const std::string& title,
                                  std::string zoomKey, int components,
                                  std::function<void(const char*, char*)> range) {
    if (!detailColumn_) {
        detailColumn_ = new QVBoxLayout;
        // The details hold more columns than the list they follow: the list keeps the width
        // its columns ask for, the details take the rest, so that their columns show whole.
        static_cast<QHBoxLayout*>(layout())->addLayout(detailColumn_, 1);
        // Item 0 is the list's own column, which the constructor added with stretch 1.
        static_cast<QHBoxLayout*>(layout())->setStretch(0, 0);
    }
    auto* box = new QGroupBox(QString::fromStdString(title), this);
    auto* boxLayout = new QVBoxLayout(box);
    auto* detail = new Browse(thread(), file, box);
    boxLayout->addWidget(detail, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    boxLayout->addLayout(buttons);
    detailColumn_->addWidget(box, 1);
    keepZoom(detail, std::move(zoomKey));
    details_.push_back({file, detail, buttons, components, std::move(range)});
    return detail;
}

// The detail is found by its pointer, so it must be one that addDetailList returned; for any other
// the result is nullptr and no button is made.
QPushButton* ListWindow::addDetailButton(Browse* detail, const std::string& text,
                                         const char* objectName) {
    for (const Detail& d : details_) {
        if (d.browse == detail) {
            auto* button = new QPushButton(QString::fromStdString(text), detail->parentWidget());
            button->setObjectName(objectName);
            button->setAutoDefault(false);
            d.buttons->addWidget(button);
            return button;
        }
    }
    return nullptr;
}

// The pointer leads into the browse's own row, so a caller that needs the bytes later copies them,
// as followed_ does.
const char* ListWindow::highlightedRecord() const {
    const ViewRow* row = browse_->highlighted();
    return row ? row->image.data() : nullptr;
}

void ListWindow::followHighlight() {
    // Until setUp has opened every detail list, a highlight change is ignored here and followed_
    // stays as it was.
    if (!detailsOpen_) {
        return;
    }
    const char* record = highlightedRecord();
    followed_ = record ? std::vector<char>(record, record + this->thread().file(file_).length())
                       : std::vector<char>();
    for (Detail& d : details_) {
        if (record) {
            // The key image is as long as a record of the detail's file and starts blank; range
            // fills in the leading key components, and with components 1 only the first one limits
            // the list.
            std::vector<char> image(thread().file(d.file).length(), ' ');
            d.range(record, image.data());
            d.browse->setRange(d.components, image.data());
            // Removes the filter that an earlier empty list may have left, which would keep
            // refusing every row.
            d.browse->setFilter({});
        } else {
            // With no record there are no values to build a range from, so the old range stays and
            // a filter that refuses every row empties the list.
            d.browse->setFilter([](const char*) { return false; });
        }
        // The view starts over only after the range and filter are in place, so the rows read by
        // home follow the new ones.
        d.browse->view().reset();
        d.browse->home();
    }
}

QPushButton* ListWindow::addButton(const std::string& text, const char* objectName) {
    auto* button = new QPushButton(QString::fromStdString(text), this);
    button->setObjectName(objectName);
    // Enter in the list or a locator entry is the list's own key, never a default button.
    button->setAutoDefault(false);
    // The stretch added in the constructor stands first in the row, so buttons gather at the right
    // in the order they are added.
    buttonRow_->addWidget(button);
    return button;
}

void ListWindow::setCloseButton(QAbstractButton* button) {
    // closeResponse is asked at the click, so a derived override and the request current then
    // decide the response.
    connect(button, &QAbstractButton::clicked, this, [this] { finish(closeResponse()); });
}

bool ListWindow::setUp() {
    if (!openFile(file_)) {
        setResponse(runtime::response::Cancelled);
        return false;
    }
    switch (request()) {
    case runtime::request::Select:
        browse_->setMode(BrowseMode::Select);
        break;
    case runtime::request::View:
        browse_->setMode(BrowseMode::View);
        break;
    default:
        browse_->setMode(BrowseMode::Browse);
        break;
    }
    for (const Detail& d : details_) {
        if (!openFile(d.file)) {
            setResponse(runtime::response::Cancelled);
            return false;
        }
        // Select becomes View for a detail list: a row is chosen in the window's own list only.
        d.browse->setMode(browse_->mode() == BrowseMode::Browse ? BrowseMode::Browse
                                                                : BrowseMode::View);
    }
    browse_->open();
    for (const Detail& d : details_) {
        d.browse->open();
    }
    detailsOpen_ = true;
    // Called directly because changes signalled while the lists were opening were skipped, and
    // because an empty list equals the initial empty followed_ and would otherwise never set the
    // refusing filter.
    followHighlight();
    browse_->table()->setFocus();
    return true;
}

// When selecting, closing must differ from choosing a row, which finishes as completed, so that
// the caller can tell that nothing was chosen.
int ListWindow::closeResponse() const {
    const int req = request();
    return req == runtime::request::Select || req == runtime::request::View
               ? runtime::response::Cancelled
               : runtime::response::Completed;
}

} // namespace korvelan::ui
