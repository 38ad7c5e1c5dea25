// FDegerleme: the controls in their order, bound to the thread's Degerleme buffer; the
// kind's value list, the duplicate year and the changed-by-another-station check come from
// the access layer when the form saves.
#include "register/windows/FDegerleme.h"

#include "dictionary/Layouts.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <functional>
#include <string>

namespace korvelan::registry {

namespace {

namespace deg = dictionary::deg;

// Builds the entry form for one year's record and ties each control to a field of that record. The
// constructor first creates and lays out the controls, then binds them, since binding needs the
// widgets to exist. Monthly figures go through a shared grid builder, which also fills the arrays
// that the later binding loops and the key filter rely on. The key filter holds the history key
// back from those monthly entries and leaves other events to Form.
QString qs(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

// Twelve month entries under a heading, in three rows of four months.
QGroupBox* monthGrid(QWidget* parent, const QString& heading, std::array<QLineEdit*, 12>& entries,
                     const std::function<QLineEdit*(int month)>& make) {
    auto* box = new QGroupBox(heading, parent);
    auto* grid = new QGridLayout(box);
    for (int m = 1; m <= 12; ++m) {
        // Each month takes two grid columns, label then entry. July (m = 7) lands in row 6 / 4 =
        // 1, with its label in column 2 * (6 % 4) = 4 and its entry in column 5.
        const int row = (m - 1) / 4;
        const int column = 2 * ((m - 1) % 4);
        // The callback supplies the entry, so each grid keeps its own object names and widths; it
        // must return a widget, as the label's buddy and the grid both use it.
        auto* entry = make(m);
        auto* label = new QLabel(qs(DegerlemeMonths[static_cast<std::size_t>(m - 1)]), box);
        label->setBuddy(entry);
        grid->addWidget(label, row, column);
        grid->addWidget(entry, row, column + 1);
        // Until this is filled the array holds null, and coefficientEntry or indexEntry would hand
        // that null to bindEntry.
        entries[static_cast<std::size_t>(m - 1)] = entry;
    }
    // Columns 0 to 7 hold the four label and entry pairs; the empty column 8 takes the spare width
    // so that the pairs stay together at the left.
    grid->setColumnStretch(8, 1);
    return box;
}

} // namespace

FDegerleme::FDegerleme(dictionary::Thread& thread, QWidget* parent)
    : Form(thread, "FDegerleme", dictionary::FileId::Degerleme, parent) {
    setWindowTitle(QStringLiteral("Update the Degerleme File"));
    setCaptions("YeniGir", "Değiştir");
    auto* layout = new QVBoxLayout(this);

    auto* top = new QFormLayout;
    year_ = new QLineEdit(this);
    year_->setObjectName("yearEntry");
    rate_ = numberEntry("rateEntry", 11);
    top->addRow(QStringLiteral("Degerleme Yili:"), year_);
    top->addRow(QStringLiteral("Degerleme Orani:"), rate_);
    layout->addLayout(top);

    layout->addWidget(
        monthGrid(this, QStringLiteral("Düzeltme Katsayıları"), coefficients_, [this](int m) {
            // The temporary string lasts until numberEntry returns, and setObjectName keeps its
            // own copy of the name.
            return numberEntry(("coefficientEntry" + std::to_string(m)).c_str(), 13);
        }));

    continue_ =
        new QCheckBox(QStringLiteral(" Kalan Değeri Sıfırlanan Korvelan'a Enflasyon Uygula"), this);
    continue_->setObjectName("continueCheck");
    layout->addWidget(continue_);

    auto* previous = new QFormLayout;
    previousYear_ = new QLineEdit(this);
    previousYear_->setObjectName("previousYearEntry");
    previousMonth_ = numberEntry("previousMonthEntry", 2);
    previous->addRow(QStringLiteral("Önceki Dönem Hesaplanan Yıl"), previousYear_);
    previous->addRow(QStringLiteral("Önceki Dönem Hesaplanan Ay"), previousMonth_);
    layout->addLayout(previous);

    layout->addWidget(
        monthGrid(this, QStringLiteral("Tefe / Üfe Katsayıları"), indexes_, [this](int m) {
            return numberEntry(("indexEntry" + std::to_string(m)).c_str(), 12);
        }));

    auto* kind = new QGroupBox(QStringLiteral("Hesaplama Şekli?"), this);
    auto* kindRow = new QHBoxLayout(kind);
    // Both options have the same group box as parent, which is what makes Qt treat them as
    // mutually exclusive.
    revaluation_ = new QRadioButton(QStringLiteral("Degerleme"), kind);
    revaluation_->setObjectName("revaluationOption");
    inflation_ = new QRadioButton(QStringLiteral("Enflasyon"), kind);
    inflation_->setObjectName("inflationOption");
    kindRow->addWidget(revaluation_);
    kindRow->addWidget(inflation_);
    kindRow->addStretch(1);
    layout->addWidget(kind);

    auto* calculated = new QFormLayout;
    calculatedMonth_ = numberEntry("calculatedMonthEntry", 2);
    calculated->addRow(QStringLiteral("Hesaplanan Ay"), calculatedMonth_);
    layout->addLayout(calculated);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    ok_ = new QPushButton(QStringLiteral("Tamam"), this);
    ok_->setObjectName("okButton");
    cancel_ = new QPushButton(QStringLiteral("İptal"), this);
    cancel_->setObjectName("cancelButton");
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    layout->addLayout(buttons);

    // A year left blank would put the record outside the year key, where no list shows it.
    bindEntry(year_, deg::DEGERLEMEYILI, "@s4", true);
    // Fixes the width at the minimum in force at this point, so the line has to stay after
    // bindEntry for a width set by the binding to count.
    year_->setFixedWidth(year_->minimumWidth());
    bindEntry(rate_, deg::DEGERLEMEORANI, "@n11.7");
    // The last argument is the array element, counted from 1 as in coefficientEntry, so m = 12
    // binds the December entry to element 12.
    for (int m = 1; m <= 12; ++m) {
        bindEntry(coefficientEntry(m), deg::KATSAYIORANI, "@n13.5", false, m);
    }
    bindCheck(continue_, deg::KALANSIFIRENFDEVAM);
    bindEntry(previousYear_, deg::ONCEKIDONEMHESAPLANANYIL, "@s4");
    previousYear_->setFixedWidth(previousYear_->minimumWidth());
    bindEntry(previousMonth_, deg::ONCEKIDONEMHESAPLANANAY, "@n2");
    for (int m = 1; m <= 12; ++m) {
        bindEntry(indexEntry(m), deg::TEFEORANI, "@n-12.5", false, m);
    }
    // The kind is held in the record as one letter, 'D' for the first option and 'E' for the
    // second; changing a letter here would no longer match records already stored.
    bindOptions({{revaluation_, 'D'}, {inflation_, 'E'}}, deg::HESAPSEKLI);
    bindEntry(calculatedMonth_, deg::HESAPLANANAY, "@n2");
    setButtons(ok_, cancel_);
}

// Makes a right-aligned entry of fixed width, sized from the entry's own font: the given number of
// nines plus three average characters as a margin. A width of 2 thus leaves room for "99" and the
// margin. The field and its picture are bound separately, so the width here limits only what is
// seen, not what can be typed.
QLineEdit* FDegerleme::numberEntry(const char* objectName, int width) {
    auto* entry = new QLineEdit(this);
    entry->setObjectName(objectName);
    entry->setAlignment(Qt::AlignRight);
    const QFontMetrics metrics(entry->font());
    entry->setFixedWidth(metrics.horizontalAdvance(QString(width, QLatin1Char('9'))) +
                         3 * metrics.averageCharWidth());
    return entry;
}

bool FDegerleme::eventFilter(QObject* watched, QEvent* event) {
    // The history key recalls the year, rate, flag, previous-period marks, kind and month
    // calculated; the twenty-four monthly figures are typed afresh.
    if (event->type() == QEvent::KeyPress && ui::isHistoryKey(*static_cast<QKeyEvent*>(event))) {
        // Returning true ends the key press here, so Form never sees it for these entries. The
        // watched object is matched by address against both arrays, which lets one pass cover all
        // twenty-four.
        for (std::size_t i = 0; i < 12; ++i) {
            if (watched == coefficients_[i] || watched == indexes_[i]) {
                return true;
            }
        }
    }
    return Form::eventFilter(watched, event);
}

} // namespace korvelan::registry
