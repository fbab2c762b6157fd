#pragma once
namespace galactic {
void showWindowHelp();
void closeWindowHelp();
}  // namespace galactic
