#pragma once
#include <string>
namespace galactic {
// The one-button notice; a second one while it shows is dropped.
void showMessage(const std::string& text);
}  // namespace galactic
