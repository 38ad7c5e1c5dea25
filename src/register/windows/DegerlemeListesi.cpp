// DegerlemeListesi: every year in year order, no locator; the year, kind and rate, then the
// twelve price-index values under "Değerleme", then the twelve coefficients.
#include "register/windows/DegerlemeListesi.h"

#include "register/windows/FDegerleme.h"
#include "runtime/Thread.h"
#include "ui/ListExport.h"

#include <QPushButton>

#include <string>

namespace korvelan::registry {

DegerlemeListesi::DegerlemeListesi(runtime::Thread& thread, QWidget* parent)
    : ListWindow(thread, "DegerlemeListesi", dictionary::FileId::Degerleme, parent) {
    setWindowTitle(QString::fromUtf8(DegerlemeListesiCaption));
    namespace deg = dictionary::deg;
    ui::Browse* list = browse();
    list->addOrder({deg::KeyYil, ui::LocatorKind::None});
    list->addColumn({"Yil", &deg::DEGERLEMEYILI, "@s4"});
    list->addColumn({"Tr", &deg::HESAPSEKLI, "@s1"});
    list->addColumn({"Oran", &deg::DEGERLEMEORANI, "@n11.7"});
    for (int m = 1; m <= 12; ++m) {
        // The month names count from 0 and the array elements from 1: m = 1 takes name 0 and
        // element 1. The heading above the twelve columns tells them from the coefficients, which
        // bear the same month names.
        ui::BrowseColumn column{std::string(DegerlemeMonths[static_cast<std::size_t>(m - 1)]),
                                &deg::TEFEORANI, "@n-12.5", "Değerleme"};
        // All twelve columns name the same field, so the index is what gives each its own month.
        // It has to be set before the column is moved into the list.
        column.index = m;
        list->addColumn(std::move(column));
    }
    // A second loop, not a second column in the first, keeps the coefficients together after the
    // twelfth index value. They have no group heading, so each carries the prefix in its own
    // title.
    for (int m = 1; m <= 12; ++m) {
        ui::BrowseColumn column{"KatSayı " +
                                    std::string(DegerlemeMonths[static_cast<std::size_t>(m - 1)]),
                                &deg::KATSAYIORANI, "@n13.5"};
        column.index = m;
        list->addColumn(std::move(column));
    }

    excel_ = addButton("Excel", "excelButton");
    connect(excel_, &QPushButton::clicked, this, [this] {
        // The constructor's parameter is not captured and hides the member of that name, hence the
        // explicit this.
        ui::ExcelListeAktar(this->thread(), *browse(), {{3, ui::ExportedColumn::Number}});
    });
    insert_ = addButton("&YeniGir", "insertButton");
    change_ = addButton("&Değiştir", "changeButton");
    delete_ = addButton("&Sil", "deleteButton");
    close_ = addButton("Çıkış", "closeButton");
    list->setUpdateButtons(insert_, change_, delete_);
    list->setUpdateProcedure([this](runtime::Thread& t) {
        FDegerleme form(t, this);
        form.setHistory(formHistory());
        return form.run();
    });
    setCloseButton(close_);
    resize(900, 420);
}

ui::Procedure* startDegerlemeListesi(runtime::Process& process, QMdiArea* area) {
    // The window is built inside the callback because its constructor needs the new Thread, which
    // the callback receives; ownership passes out with the returned pointer.
    return ui::startOnNewThread(process, area, [](runtime::Thread& thread) {
        return std::make_unique<DegerlemeListesi>(thread);
    });
}

} // namespace korvelan::registry
