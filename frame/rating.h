#pragma once
// The rating prompt both play modes show once a player has come back a few
// times. The count of starts lives in the settings record's "timesrun".
#include <string>

namespace frame {

// Counts this start in "timesrun" (in memory; the caller decides whether a
// start that asks nothing is saved) and, when the count reaches `askAt`,
// asks for a rating. OK opens the store page named by the config setting
// `reviewUrlSetting` on iPhone OS, else the platform's rating prompt, and
// stops the question for good (5); Later starts the count again (1); either
// answer saves the settings record, and closing without an answer saves
// nothing. Returns whether it asked.
bool countStartAndAskRating(int askAt, const std::string& reviewUrlSetting);

}  // namespace frame
