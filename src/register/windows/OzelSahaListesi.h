// OzelSaha1Listesi, OzelSaha2Listesi, OzelSaha3Listesi: the value lists of the asset's three
// special fields ("Departman", "Verilen Kişi", "Ürün Adı"), one pattern in three copies that
// differ only in their file, captions and names. In select mode they are the look-up lists
// of the asset form and the report filter windows.
#pragma once

#include "ui/ListWindow.h"

class QLineEdit;
class QPushButton;

namespace korvelan::registry {

// What one copy of the pattern differs in.
struct OzelSaha {
    int number;                  // 1, 2 or 3
    dictionary::FileId file;     // OzelSaha1 ...
    const store::FieldDef* saha; // OZ1:SAHA ...
    int key;                     // OZ1:KySaha ...
    const char* listName;        // "OzelSaha1Listesi"
    const char* listCaption;     // "Departman Listesi"
    bool resizable;              // the list's column may be resized
    const char* formName;        // "UpdateOzelSaha1"
    const char* formCaption;     // "Update the Departman File"
    const char* prompt;          // "Departman"
};

// The three copies, by number 1 to 3.
const OzelSaha& ozelSaha(int number);

class OzelSahaListesi : public ui::ListWindow {
    Q_OBJECT
public:
    OzelSahaListesi(runtime::Thread& thread, const OzelSaha& copy, QWidget* parent = nullptr);

    QLineEdit* searchEntry() const { return search_; }
    QPushButton* selectButton() const { return select_; }
    QPushButton* insertButton() const { return insert_; }
    QPushButton* changeButton() const { return change_; }
    QPushButton* deleteButton() const { return delete_; }
    QPushButton* closeButton() const { return close_; }

private:
    QLineEdit* search_;
    QPushButton* select_;
    QPushButton* insert_;
    QPushButton* change_;
    QPushButton* delete_;
    QPushButton* close_;
};

class OzelSaha1Listesi : public OzelSahaListesi {
    Q_OBJECT
public:
    explicit OzelSaha1Listesi(runtime::Thread& thread, QWidget* parent = nullptr)
        : OzelSahaListesi(thread, ozelSaha(1), parent) {}
};

class OzelSaha2Listesi : public OzelSahaListesi {
    Q_OBJECT
public:
    explicit OzelSaha2Listesi(runtime::Thread& thread, QWidget* parent = nullptr)
        : OzelSahaListesi(thread, ozelSaha(2), parent) {}
};

class OzelSaha3Listesi : public OzelSahaListesi {
    Q_OBJECT
public:
    explicit OzelSaha3Listesi(runtime::Thread& thread, QWidget* parent = nullptr)
        : OzelSahaListesi(thread, ozelSaha(3), parent) {}
};

} // namespace korvelan::registry
