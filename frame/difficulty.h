#pragma once
// The player's difficulty, read once from the settings record's word where
// it enters (`SettingsView::difficulty`). The settings screen writes "easy",
// "normal" or "hard"; any other word is kept in the record as it is and reads
// as `Other`, which each rule maps itself: some figures take an unknown word
// as normal, others as hard, and a rule says which with `knownOr`.
#include <string_view>

namespace frame {

enum class Difficulty { Easy, Normal, Hard, Other };

inline Difficulty difficultyOf(std::string_view word) {
  if (word == "easy") return Difficulty::Easy;
  if (word == "normal") return Difficulty::Normal;
  if (word == "hard") return Difficulty::Hard;
  return Difficulty::Other;
}

// `d`, with an unknown word read as `unknown`.
constexpr Difficulty knownOr(Difficulty d, Difficulty unknown) { return d == Difficulty::Other ? unknown : d; }

}  // namespace frame
