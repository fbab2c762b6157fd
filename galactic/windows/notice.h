#pragma once
// The one-button notices of galactic play, drawn by the engine as modal
// boxes: a touch reaches only the box until its OK is pressed.
#include <string>

namespace galactic {

// The one-button notice; a second one while it shows is dropped.
void showMessage(const std::string& text);
// The same notice shown over a docking window; its OK brings the docking
// window back to the front.
void showRepairMessage(const std::string& text);
}  // namespace galactic
