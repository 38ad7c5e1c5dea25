// A list procedure: a window around one browse over one file, with its update form, its
// select and view modes and the response its close button leaves (cancelled when selecting
// or viewing, completed otherwise).
#pragma once

#include "ui/Browse.h"
#include "ui/Form.h"
#include "ui/Placement.h"
#include "ui/Procedure.h"

#include <string>

class QAbstractButton;
class QHBoxLayout;
class QPushButton;

namespace korvelan::ui {

class ListWindow : public Procedure {
    Q_OBJECT
public:
    ListWindow(dictionary::Thread& thread, std::string name, dictionary::FileId file,
               QWidget* parent = nullptr);

    Browse* browse() const { return browse_; }
    dictionary::FileId file() const { return file_; }

protected:
    // The window's layout: a row above the list (for a search entry), the list, and a row
    // of buttons below it, added left to right and kept to the right.
    QHBoxLayout* topRow() const { return topRow_; }
    QPushButton* addButton(const std::string& text, const char* objectName);
    // The button that closes the window.
    void setCloseButton(QAbstractButton* button);
    // The copy of the record the update form saved last, kept for the list's lifetime.
    FormHistory* formHistory() { return &history_; }

    // Opens the file, takes the mode from the request and fills the list. A derived list
    // builds its columns and orders before, and adds its own steps after.
    bool setUp() override;
    int closeResponse() const override;

private:
    dictionary::FileId file_;
    Browse* browse_;
    QHBoxLayout* topRow_;
    QHBoxLayout* buttonRow_;
    FormHistory history_;
};

} // namespace korvelan::ui
