// The program's message boxes: the standard button texts every box uses, the warning and
// confirmation boxes of the program's own ("Uyarı Ekranı", "Onay Ekranı"), and the Qt box
// that shows a caption, a text, an icon and button labels given as "&Evet|&Hayır".
#pragma once

#include "runtime/Ui.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace korvelan::ui {

// The buttons a framework box may carry, with the texts installed for them.
enum class StandardButton { Ok, Yes, No, Abort, Retry, Ignore, Cancel, Help };

// "&Tamam", "&Evet", "&Hayır", "&Vazgeç", "&Yeniden Dene", "&Hatayı Geç", "&İptal", "&Yardım".
std::string_view standardButtonText(StandardButton button);
// The labels of several standard buttons joined for Ui::message ("&Evet|&Hayır|&İptal").
std::string standardButtons(std::initializer_list<StandardButton> buttons);

// The program's own boxes.
inline constexpr std::string_view WarningCaption = "Uyarı Ekranı";
inline constexpr std::string_view ConfirmCaption = "Onay Ekranı";

// A warning: caption "Uyarı Ekranı", the single button "&Tamam", the information icon.
void warn(runtime::Ui& ui, const std::string& text);
// A confirmation: caption "Onay Ekranı", "&Evet|&Hayır", the exclamation icon, "&Hayır" the
// default. True only when the answer is "&Evet".
bool confirm(runtime::Ui& ui, const std::string& text);

// The labels of a button list ("&Evet|&Hayır" gives two); an empty list gives "&Tamam".
std::vector<std::string> splitButtons(const std::string& buttons);

// Shows a modal box on the calling (GUI) thread and returns the 1-based number of the
// button pressed, 0 when it was closed without one. Buttons whose label is a standard Yes,
// No or Cancel text take that role, so Escape answers No or Cancel as users expect.
int showMessageBox(QWidget* parent, const std::string& caption, const std::string& text,
                   runtime::Icon icon, const std::string& buttons, int defaultButton);

} // namespace korvelan::ui
