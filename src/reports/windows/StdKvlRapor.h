// StdKvlRapor, the window "Rapor Düzenle": a report number and one button for each of the
// four standard definitions, which writes that definition under the number when it is free.
#pragma once

#include "ui/Procedure.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

class QLineEdit;
class QPushButton;

namespace korvelan::reports {

enum class StandardReport;

class StdKvlRapor : public ui::Procedure {
    Q_OBJECT
public:
    // family: the report family of the calling definition list ("1").
    StdKvlRapor(runtime::Thread& thread, std::string family, QWidget* parent = nullptr);

    static constexpr const char* Caption = "Rapor Düzenle";

protected:
    bool setUp() override;

private:
    // The number as the entry shows it (0 for an empty entry).
    std::int16_t number() const;
    // The number was accepted: a number in use is refused.
    void numberAccepted();
    // The number is refused: it becomes 0 and the cursor goes back to it.
    void refuseNumber(std::int16_t refused);
    void write(StandardReport report);

    std::string family_;
    // The number refused last, while the entry shows the 0 that replaced it; none once the
    // user types in the entry.
    std::optional<std::int16_t> refused_;
    QLineEdit* number_;
    std::array<QPushButton*, 4> buttons_{};
    QPushButton* close_;
};

} // namespace korvelan::reports
