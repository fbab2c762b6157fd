#pragma once
// The two stacking incoming-message panels. A panel's close timer ends with
// the panel, so it never closes a newer message early, and it runs only
// while the flight display that holds the panels shows: a message that
// arrives behind a screen-filling window is read in full once it closes.
#include <string>
namespace galactic {
// ms 0: by the text's length.
void showCharacterWindow(int head, const std::string& text, const std::string& voice = "", double ms = 0);
void closeCharacterWindow();
void showCharacterWindow2(int head, const std::string& text, const std::string& voice = "");
void closeCharacterWindow2();
// Stops (true) or restarts the panels' close timers, each keeping the time it had left.
void holdPanels(bool held);
}  // namespace galactic
