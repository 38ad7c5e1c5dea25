// The message boxes the export and the import share: the warning caption, the one button and
// the plain message without caption or icon.
#pragma once

#include "runtime/Ui.h"

#include <string>
#include <string_view>

namespace korvelan::exchange {

inline constexpr const char* WarningCaption = "Uyarı Ekranı";
inline constexpr const char* OkButton = "&Tamam";

inline void plainMessage(app::Ui& ui, std::string_view text) {
    ui.message("", std::string(text), app::Icon::None, OkButton);
}

} // namespace korvelan::exchange
