#pragma once
// The leaderboard's requests and the reading of their replies, apart from
// the scene. The game server is an outside peer: the paths, the order of the
// query keys and the form encoding are its protocol.
#include <optional>
#include <string>
#include <vector>

namespace meta {

std::string worldRankUrl(const std::string& server, double prestige);
std::string worldListUrl(const std::string& server);
std::string countryRankUrl(const std::string& server, double prestige, int country);
std::string countryListUrl(const std::string& server, int country);

// A rank reply: nothing for an empty reply (which changes nothing), else the
// number with blanks around it allowed, 0 for a text that is no number.
std::optional<double> parseRankReply(const std::string& text);
// "<base>: #<rank>" for a rank above 0, else the base alone.
std::string rankCaption(const std::string& base, double rank);

struct LeaderboardEntry {
  std::string name;           // "" when missing
  std::optional<int> country; // none when missing or outside 0..224: drawn without a flag
  std::string prestige;       // as shown; "" when missing
};
// The entries of a list reply in ranking order; nothing when the text is not
// a JSON array.
std::optional<std::vector<LeaderboardEntry>> parseLeaderboard(const std::string& text);

}  // namespace meta
