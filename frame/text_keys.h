#pragma once
// The translation keys the frame's screens look up (rank titles apart, see
// englishRankTitles). Screens take their keys from here so the content test
// can hold the table to every one of them.
#include <array>

namespace frame {

// Hub captions, figure labels, menu entries, notices and the exit question.
inline constexpr std::array HUB_KEYS = {
    "Ship", "Rank", "Fleet", "Energy", "Shields", "Max Warp", "Torpedoes", "Laser Level", "Rate of Fire",
    "Battle Computer", "Max Impulse", "Range", "Cargo Space", "UPGRADES", "SHIPYARD", "RANKING", "SETTINGS", "STORE",
    "HELP", "BATTLE", "Download a ship pack to select a different fleet", "Notification", "Action", "Exit Quorvane",
    "Yes", "No"};

// The mode choice and the help screen: the BACK icon, then the help heading
// and its nine tips in the order they are shown.
inline constexpr const char* BACK_KEY = "BACK";
inline constexpr std::array HELP_KEYS = {
    "Getting Started",
    "Move and fire with the direction pads, or turn on Tap to Shoot in the settings.",
    "Touch the radar or the chart button to open the sector chart.",
    "Touch your ship to raise the shields; they also rise by themselves under fire.",
    "Use the weapons button to swap between torpedoes and lasers.",
    "Tap a planet to orbit it and mine crystals.",
    "Dock with a starbase to recharge your shields and repair damage.",
    "Use the chart to warp to other areas of the map.",
    "Some enemy ships are invisible: a few show on the chart, others do not.",
    "Chart legend: Q[enemies, starbases, planets]"};

}  // namespace frame
