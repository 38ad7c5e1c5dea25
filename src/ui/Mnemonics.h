// Mnemonics on Turkish capitals. A button's "&İptal" answers to Alt+İ, but the key a Turkish
// keyboard marks "i" is reported as the key I, so Alt+i would miss it; here such buttons get
// the lower-case key's shortcut as well. Ç, Ş, Ö, Ü and Ğ are reported as their own keys and
// need nothing.
#pragma once

class QWidget;

namespace korvelan::ui {

// Gives every button inside window whose mnemonic letter's lower-case key is reported as
// another key a shortcut of Alt and that key (and of the key alone, with plainKeyToo, as a
// message box answers to its buttons' letters). A button is handled once.
void answerTurkishMnemonics(QWidget* window, bool plainKeyToo = false);

} // namespace korvelan::ui
