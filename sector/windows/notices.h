#pragma once
// The small windows of sector play: the notice box (one at a time) and its
// unguarded twin, the incoming-message strip, the continue question, the
// starbase-under-attack report and the rating question. Every answer that
// comes after play was left does nothing to sector play.
#include <string>

namespace sector {

// Shows a notice unless one shows; true when shown.
bool showMessage(const std::string& text);
// Shows a notice always (replacing one that shows).
bool showGUIMessage(const std::string& text);
// The incoming-message strip: head 1..64 (0: 1 or 2 at random), closing by
// itself after time ms (5000 when 0) or at a press on it.
void showCharacterWindow(int head, const std::string& text, double time = 0);
void closeCharacterWindow();
void showNewResponse(const std::string& fileName);
void continueSavedGame(const std::string& fileName);
void startNewGame();
void showWindowStarbaseUnderAttack();
void closeWindowStarbaseUnderAttack();
bool rateThis();
// Closes every sector window and notice; play is being left.
void closeSectorWindows();

}  // namespace sector
