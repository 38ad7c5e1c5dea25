// The special-field value lists: the table of the three copies, and the list window with
// its search entry, which positions the list on the first value not below what was typed.
#include "register/windows/OzelSahaListesi.h"

#include "runtime/Thread.h"
#include "register/windows/UpdateOzelSaha.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include <array>

namespace korvelan::registry {

namespace {

// The search entry takes up to this many characters.
constexpr int SearchLength = 20;

// Serves three value lists with one window class, the differences held in a constant table. Each
// row gives a copy's number, file, field, key and captions, for the list and for its update form.
// ozelSaha picks a row by number, and the window built from it ties the search entry to the browse
// order on that field and sends inserts, changes and deletes to UpdateOzelSaha.
const std::array<OzelSaha, 3> copies{{
    {1, dictionary::FileId::OzelSaha1, &dictionary::oz1::SAHA, dictionary::oz1::KySaha,
     "OzelSaha1Listesi", "Departman Listesi", true, "UpdateOzelSaha1", "Update the Departman File",
     "Departman"},
    {2, dictionary::FileId::OzelSaha2, &dictionary::oz2::SAHA, dictionary::oz2::KySaha,
     "OzelSaha2Listesi", "Verilen Kişi Listesi", false, "UpdateOzelSaha2",
     "Update the Verilen Kişi File", "Verilen Kişi"},
    {3, dictionary::FileId::OzelSaha3, &dictionary::oz3::SAHA, dictionary::oz3::KySaha,
     "OzelSaha3Listesi", "Ürün Adı Listesi", false, "UpdateOzelSaha3", "Update the Ürün Adı File",
     "Ürün Adı"},
}};

} // namespace

// Numbers run from 1 to 3, so 1 gives the first row. at() throws std::out_of_range for others; 0
// becomes a huge index after the subtraction and is caught too.
const OzelSaha& ozelSaha(int number) {
    return copies.at(static_cast<std::size_t>(number - 1));
}

OzelSahaListesi::OzelSahaListesi(runtime::Thread& thread, const OzelSaha& copy, QWidget* parent)
    : ListWindow(thread, copy.listName, copy.file, parent) {
    setWindowTitle(QString::fromUtf8(copy.listCaption));
    search_ = new QLineEdit(this);
    search_->setObjectName("searchEntry");
    search_->setMaxLength(SearchLength);
    search_->setFixedWidth(fontMetrics().averageCharWidth() * (SearchLength + 4));
    topRow()->addWidget(search_);
    topRow()->addStretch(1);

    ui::Browse* list = browse();
    list->addOrder({copy.key, ui::LocatorKind::Entry, copy.saha, search_});
    ui::BrowseColumn column{"Saha", copy.saha, "@s50"};
    column.resizable = copy.resizable;
    list->addColumn(column);

    select_ = addButton("&Seç", "selectButton");
    insert_ = addButton("&YeniGir", "insertButton");
    change_ = addButton("&Değiştir", "changeButton");
    delete_ = addButton("S&il", "deleteButton");
    close_ = addButton("Çıkış", "closeButton");
    list->setSelectButton(select_);
    list->setUpdateButtons(insert_, change_, delete_);
    // The copy is captured by reference, so it must outlive the window, as the rows of the
    // constant table do. A new form is made for each update and given this list's history before
    // it runs.
    list->setUpdateProcedure([this, &copy](runtime::Thread& t) {
        UpdateOzelSaha form(t, copy, this);
        form.setHistory(formHistory());
        return form.run();
    });
    setCloseButton(close_);
    resize(460, 340);
}

} // namespace korvelan::registry
