#pragma once
// The two stacking incoming-message panels. A panel's close timer ends with
// the panel, so it never closes a newer message early.
#include <string>
namespace galactic {
// ms 0: by the text's length.
void showCharacterWindow(int head, const std::string& text, const std::string& voice = "", double ms = 0);
void closeCharacterWindow();
void showCharacterWindow2(int head, const std::string& text, const std::string& voice = "");
void closeCharacterWindow2();
}  // namespace galactic
