/*
 * Builds the leaderboard's request addresses and turns its replies into plain values, without
 * touching network or screen. A reply that is not a JSON array gives nothing, while a bad field
 * inside one only leaves that field unset. Every element yields a row, because the screen numbers
 * the rows by position.
 */
#include "meta/rank_rules.h"

#include <cmath>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "engine/format.h"
#include "engine/net/query.h"

namespace meta {

namespace {
using eng::net::Encoding;
using eng::net::Query;
using Json = nlohmann::json;

std::string trimmed(const std::string& s) {
  const char* blanks = " \t\r\n\f\v";
  size_t a = s.find_first_not_of(blanks);
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(blanks);
  return s.substr(a, b - a + 1);
}

// A whole text as a finite number, else nothing.
std::optional<double> number(const std::string& s) {
  std::string t = trimmed(s);
  if (t.empty()) return std::nullopt;
  char* end = nullptr;
  double v = std::strtod(t.c_str(), &end);
  // The number must fill the whole text: for "12abc" strtod stops after 2 characters and nothing
  // is returned. "inf", "nan" and an overflowing "1e999" fail the finite test.
  if (end != t.c_str() + t.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// The server writes numbers as JSON numbers or as texts holding them.
std::optional<double> numeric(const Json& v) {
  if (v.is_number()) {
    double d = v.get<double>();
    return std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
  }
  if (v.is_string()) return number(v.get<std::string>());
  return std::nullopt;
}
}  // namespace

std::string worldRankUrl(const std::string& server, double prestige) {
  Query q(Encoding::Form);
  q.add("prestige", eng::formatNumber(prestige));
  return server + "/leaderboard/get_user_rank.php?" + q.str();
}

std::string worldListUrl(const std::string& server) { return server + "/leaderboard/getleaderboard.php"; }

std::string countryRankUrl(const std::string& server, double prestige, int country) {
  Query q(Encoding::Form);
  q.add("prestige", eng::formatNumber(prestige)).add("country", eng::formatNumber(country));
  return server + "/leaderboard/get_user_rank_country.php?" + q.str();
}

std::string countryListUrl(const std::string& server, int country) {
  Query q(Encoding::Form);
  q.add("country", eng::formatNumber(country));
  return server + "/leaderboard/getcountryleaderboard.php?" + q.str();
}

std::optional<double> parseRankReply(const std::string& text) {
  if (text.empty()) return std::nullopt;
  // An empty reply gives nothing, but any other text that is not a number counts as 0, which
  // rankCaption shows as no rank. " 17" gives 17.
  return number(text).value_or(0);
}

std::string rankCaption(const std::string& base, double rank) {
  return rank > 0 ? base + ": #" + eng::formatNumber(rank) : base;
}

std::optional<std::vector<LeaderboardEntry>> parseLeaderboard(const std::string& text) {
  // The last argument turns exceptions off; broken text gives a discarded value, tested next.
  Json j = Json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_array()) return std::nullopt;
  std::vector<LeaderboardEntry> out;
  for (const Json& e : j) {
    LeaderboardEntry row;
    if (e.is_object()) {
      if (auto it = e.find("name"); it != e.end()) {
        if (it->is_string()) row.name = it->get<std::string>();
        else if (auto n = numeric(*it)) row.name = eng::formatNumber(*n);
      }
      // Only whole numbers from 0 to 224 are kept: "12" gives 12, while 12.5 and 225 leave the
      // country unset.
      if (auto it = e.find("country"); it != e.end())
        if (auto c = numeric(*it); c && *c >= 0 && *c <= 224 && *c == std::floor(*c)) row.country = int(*c);
      if (auto it = e.find("prestige"); it != e.end()) {
        // Tried as a number first, so a text such as "1500" is formatted like a JSON number. Other
        // text is kept as it came.
        if (auto p = numeric(*it)) row.prestige = eng::formatNumber(*p);
        else if (it->is_string()) row.prestige = it->get<std::string>();
      }
    }
    // An element that is not an object still adds a blank row, so the entries after it keep their
    // places.
    out.push_back(std::move(row));
  }
  return out;
}

}  // namespace meta
