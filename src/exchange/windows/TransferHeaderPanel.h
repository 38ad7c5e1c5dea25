// The fields of a transfer file's header group as the export and import windows show them:
// title, working year, the purchase-date range, the purpose, group and asset-code ranges, the
// special code and the three kinds of record. Bound to a header buffer: display() shows it,
// take() puts what was typed back into it. Editable panels look the purpose, group and asset
// codes up in their lists, with a "..." button beside each and when a typed code is accepted.
#pragma once

#include "exchange/TransferFile.h"

#include <QGroupBox>

#include <optional>
#include <string_view>
#include <vector>

class QCheckBox;
class QGridLayout;
class QLineEdit;

namespace korvelan::runtime {
class Thread;
} // namespace korvelan::runtime

namespace korvelan::exchange {

class TransferHeaderPanel : public QGroupBox {
    Q_OBJECT
public:
    // The prompt of the special code differs between the two windows; a panel that is not
    // editable only shows (the header as read from a file). version: the text of a first
    // row "Version" (none: no such row); checksTitle: the title of a box around the three
    // kinds (none: no box).
    TransferHeaderPanel(runtime::Thread& thread, Header& header, std::string_view title,
                        std::string_view specialCodeLabel, bool editable,
                        std::optional<std::string_view> version = {},
                        std::string_view checksTitle = {}, QWidget* parent = nullptr);
    // The text of the "Version" row.
    void setVersion(const QString& version);

    // The header in every control.
    void display();
    // Every control into the header. False, after saying which, when a date cannot be read;
    // the focus is then in that entry.
    bool take();

    // The controls by field: "SUNVAN", "CALISILANYIL", "BTRH", ... as named in the header
    // group (null for another name).
    QLineEdit* entry(std::string_view field) const;
    QCheckBox* check(std::string_view field) const;

private:
    struct Bound {
        const store::FieldDef* field;
        QLineEdit* entry;   // text and date fields
        QCheckBox* box;     // flags
        std::string_view picture;
    };
    void addRow(const std::vector<const store::FieldDef*>& fields, std::string_view label,
                std::string_view picture, bool lookup);
    bool takeOne(const Bound& b, bool tell);
    void lookUp(const Bound& b, bool fromButton);

    runtime::Thread& thread_;
    Header& header_;
    bool editable_;
    std::vector<Bound> bound_;
    QGridLayout* grid_;
    QLineEdit* version_ = nullptr;
    int row_ = 0;
};

} // namespace korvelan::exchange
