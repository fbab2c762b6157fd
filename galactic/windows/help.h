#pragma once
// The help window of galactic play, opened from the orders window; its pages
// are the game's own texts. Closing it leaves the orders window as it was.
namespace galactic {

void showWindowHelp();
void closeWindowHelp();
}  // namespace galactic
