// The list procedure's set-up and responses.
#include "ui/ListWindow.h"

#include "runtime/Thread.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace korvelan::ui {

ListWindow::ListWindow(dictionary::Thread& thread, std::string name, dictionary::FileId file,
                       QWidget* parent)
    : Procedure(thread, std::move(name), parent), file_(file),
      browse_(new Browse(thread, file, this)), topRow_(new QHBoxLayout),
      buttonRow_(new QHBoxLayout) {
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(topRow_);
    layout->addWidget(browse_, 1);
    buttonRow_->addStretch(1);
    layout->addLayout(buttonRow_);
    keepZoom(browse_, std::string(BrowseZoom1));
    connect(browse_, &Browse::selected, this, [this] { finish(dictionary::response::Completed); });
}

QPushButton* ListWindow::addButton(const std::string& text, const char* objectName) {
    auto* button = new QPushButton(QString::fromStdString(text), this);
    button->setObjectName(objectName);
    // Enter in the list or a locator entry is the list's own key, never a default button.
    button->setAutoDefault(false);
    buttonRow_->addWidget(button);
    return button;
}

void ListWindow::setCloseButton(QAbstractButton* button) {
    connect(button, &QAbstractButton::clicked, this, [this] { finish(closeResponse()); });
}

bool ListWindow::setUp() {
    if (!openFile(file_)) {
        setResponse(dictionary::response::Cancelled);
        return false;
    }
    switch (request()) {
    case dictionary::request::Select:
        browse_->setMode(BrowseMode::Select);
        break;
    case dictionary::request::View:
        browse_->setMode(BrowseMode::View);
        break;
    default:
        browse_->setMode(BrowseMode::Browse);
        break;
    }
    browse_->open();
    browse_->table()->setFocus();
    return true;
}

int ListWindow::closeResponse() const {
    const int req = request();
    return req == dictionary::request::Select || req == dictionary::request::View
               ? dictionary::response::Cancelled
               : dictionary::response::Completed;
}

} // namespace korvelan::ui
