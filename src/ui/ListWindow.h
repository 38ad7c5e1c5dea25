// A list procedure: a window around one browse over one file, with its update form, its
// select and view modes and the response its close button leaves (cancelled when selecting
// or viewing, completed otherwise); and the lists of what belongs to its highlighted record
// (a user's rights rows, a group's members), which follow the highlight.
#pragma once

#include "ui/Browse.h"
#include "ui/Form.h"
#include "ui/Placement.h"
#include "ui/Procedure.h"

#include <functional>
#include <string>
#include <vector>

class QAbstractButton;
class QGroupBox;
class QHBoxLayout;
class QPushButton;
class QVBoxLayout;

namespace korvelan::ui {

class ListWindow : public Procedure {
    Q_OBJECT
public:
    ListWindow(runtime::Thread& thread, std::string name, dictionary::FileId file,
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

    // A list of the records of another file that belong to the highlighted record: in a
    // box titled title beside the window's list, below the lists added before it, with its
    // own row of buttons and its zoom kept under zoomKey. Whenever the highlight moves it
    // is refilled from its start with the first components of its current key fixed to the
    // values range writes into its key image from the highlighted record; it is empty
    // while the window's list is. Read-only (view mode) when the window selects or views.
    Browse* addDetailList(dictionary::FileId file, const std::string& title, std::string zoomKey,
                          int components,
                          std::function<void(const char* highlighted, char* keyImage)> range);
    QPushButton* addDetailButton(Browse* detail, const std::string& text, const char* objectName);
    // The highlighted record of the window's list as shown; nullptr while it is empty.
    const char* highlightedRecord() const;
    // Fills the detail lists again for the highlighted record.
    void followHighlight();

    // Opens the file, takes the mode from the request and fills the list. A derived list
    // builds its columns and orders before, and adds its own steps after.
    bool setUp() override;
    int closeResponse() const override;

private:
    struct Detail {
        dictionary::FileId file;
        Browse* browse;
        QHBoxLayout* buttons;
        int components;
        std::function<void(const char*, char*)> range;
    };

    dictionary::FileId file_;
    Browse* browse_;
    QHBoxLayout* topRow_;
    QHBoxLayout* buttonRow_;
    QVBoxLayout* detailColumn_ = nullptr;
    std::vector<Detail> details_;
    bool detailsOpen_ = false;
    FormHistory history_;
    std::vector<char> followed_; // the highlighted record the details were filled for
};

} // namespace korvelan::ui
