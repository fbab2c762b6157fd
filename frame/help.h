#pragma once
// The help screen, scene "help": a heading and nine tips over the help
// backdrop, and BACK to the hub (which removed itself, so it loads again).
namespace frame {

// The icon bar "HBAR1" released on icon `icon`: 1 is BACK.
void helpmenuPress(int icon);

void registerHelpScene();

}  // namespace frame
