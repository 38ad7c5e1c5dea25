// The label printed from the asset list: the run on a worker thread behind its progress
// window, so that waiting for a raw job another procedure holds never freezes the frame.
#pragma once

#include "register/BarkodYaz.h"

#include <string>

class QWidget;

namespace korvelan::registry {

LabelOutcome runBarkodYaz(runtime::Thread& thread, const std::string& code,
                          QWidget* window = nullptr);

} // namespace korvelan::registry
