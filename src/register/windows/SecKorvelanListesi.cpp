// SecKorvelanListesi: code, group and name under "Korvelan", then the purchase date; the
// three orders on tabs; select and close only.
#include "register/windows/SecKorvelanListesi.h"

#include "dictionary/Layouts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace korvelan::registry {

namespace {

namespace kvl = dictionary::kvl;

// A tab page with a prompt and its locator entry.
QWidget* locatorPage(QWidget* parent, const char* prompt, QLineEdit*& entry, const char* name,
                     int length) {
    auto* page = new QWidget(parent);
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(6, 4, 6, 4);
    entry = new QLineEdit(page);
    entry->setObjectName(name);
    entry->setMaxLength(length);
    entry->setFixedWidth(entry->fontMetrics().averageCharWidth() * (length + 4));
    auto* label = new QLabel(QString::fromUtf8(prompt), page);
    label->setBuddy(entry);
    row->addWidget(label);
    row->addWidget(entry);
    row->addStretch(1);
    return page;
}

} // namespace

AssetOrderEntries addAssetOrders(ui::Browse& browse, const char* groupTab) {
    AssetOrderEntries entries{};
    QWidget* codePage =
        locatorPage(&browse, "Korvelan Kodu :", entries.code, "codeEntry", kvl::KORVELANKODU.size);
    QWidget* groupPage = locatorPage(&browse, "Korvelan Grubu :", entries.group, "groupEntry",
                                     kvl::KORVELANGRUBU.size);
    browse.addOrder({kvl::keykod, ui::LocatorKind::Entry, &kvl::KORVELANKODU, entries.code,
                     "Korvelan Kodu", codePage});
    browse.addOrder({kvl::keygrub, ui::LocatorKind::Entry, &kvl::KORVELANGRUBU, entries.group,
                     groupTab, groupPage});
    // The date order has no entry of its own: the tab alone puts the list in date order.
    browse.addOrder(
        {kvl::KeyTarih, ui::LocatorKind::None, &kvl::ALIMTARIH, nullptr, "Alım Tarihi"});
    // A code is found as it is typed, not only when the entry is left.
    for (QLineEdit* entry : {entries.code, entries.group}) {
        QObject::connect(entry, &QLineEdit::textEdited, &browse,
                         [&browse](const QString& text) { browse.locate(text.toStdString()); });
    }
    return entries;
}

SecKorvelanListesi::SecKorvelanListesi(runtime::Thread& thread, QWidget* parent)
    : ListWindow(thread, "SecKorvelanListesi", dictionary::FileId::Korvelan, parent) {
    setWindowTitle(QStringLiteral("Korvelan Listesi"));
    ui::Browse* list = browse();
    entries_ = addAssetOrders(*list, "Korvelan Grubu");
    list->addColumn({"Kodu", &kvl::KORVELANKODU, "@s15", "Korvelan"});
    list->addColumn({"Grp", &kvl::KORVELANGRUBU, "@s3", "Korvelan"});
    list->addColumn({"Adı", &kvl::KORVELANADI, "@s35", "Korvelan"});
    list->addColumn({"Alım Tarihi", &kvl::ALIMTARIH, "@d6"});

    select_ = addButton("&Seçim", "selectButton");
    close_ = addButton("Çıkış", "closeButton");
    list->setSelectButton(select_);
    setCloseButton(close_);
    resize(640, 420);
}

} // namespace korvelan::registry
