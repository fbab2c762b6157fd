/*
 * Sends the player's standing to the leaderboard with a single GET request. uploadScore has
 * scoreUploadUrl build the address from the server setting, the country number and the player's
 * settings, and sends it without waiting for an answer.
 */
#include "sector/score_upload.h"

#include "engine/config.h"
#include "engine/format.h"
#include "engine/net/http.h"
#include "engine/net/query.h"
#include "frame/records.h"
#include "sector/country.h"

namespace sector {

std::string scoreUploadUrl(const std::string& serverUrl, int country, const frame::Table& settings) {
  std::string name = frame::textKey(settings, "playername");
  std::string password = frame::textKey(settings, "password");
  // An empty name or password gives an empty address, which uploadScore takes as the sign to send
  // nothing.
  if (name.empty() || password.empty()) return "";
  eng::net::Query q(eng::net::Encoding::Form);
  q.add("country", eng::formatNumber(country))
      .add("name", name)
      .add("password", password)
      .add("prestige", eng::formatNumber(frame::numKey(settings, "prestige")))
      .add("credits", eng::formatNumber(frame::numKey(settings, "credits")))
      .add("crystals", eng::formatNumber(frame::numKey(settings, "crystals")));
  return serverUrl + "/leaderboard/leaderboardinsert.php?" + q.str();
}

void uploadScore(const frame::Table& settings) {
  std::string url = scoreUploadUrl(eng::setting("gameServerUrl"), countryNumber(), settings);
  if (url.empty()) return;
  // networkListenerEnd: neither an error nor a reply changes anything.
  eng::net::get(url, [](const eng::net::HttpEvent&) {});
}

}  // namespace sector
