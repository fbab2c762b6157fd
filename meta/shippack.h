#pragma once
// The ship-pack window of the settings screen: two pack pictures, and a
// DOWNLOAD that checks the device can reach the internet, fills a bar in
// 7.5 s and then sets the settings record's `download` flag, which lets the
// hub switch the fleet's look. No data moves: both fleets ship with the game.
namespace meta {

void showModsWindow();
// One tick of the bar; after four it completes the download.
void updateBar();

}  // namespace meta
