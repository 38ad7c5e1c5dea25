// The message boxes the export and the import share: the warning caption, the one button and
// the plain message without caption or icon.
#pragma once

#include "runtime/Ui.h"

#include <string>
#include <string_view>

namespace korvelan::exchange {

inline constexpr const char* WarningCaption = "Uyarı Ekranı";
inline constexpr const char* OkButton = "&Tamam";

inline void plainMessage(runtime::Ui& ui, std::string_view text) {
    ui.message("", std::string(text), runtime::Icon::None, OkButton);
}

} // namespace korvelan::exchange
