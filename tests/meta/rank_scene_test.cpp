// The leaderboard from the hub against the loopback server: the lists and
// the player's ranks, the spinner, and the failures.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/net/http.h"
#include "frame/translations.h"
#include "meta/settings_fixture.h"
#include "sector/missions/score_upload.h"

namespace {

using frame::Table;
using harness::Answer;
using metatest::SettingsFixture;

// Opens the leaderboard through the real hub and talks to the server double, so captions, rows and
// spinner are checked together with the requests that filled them.
class ScenarioMetaRank : public SettingsFixture {
protected:
  // Waits for the spinner to go and for the transfers to end, so neither the rows nor the rank in
  // the caption are read while a reply is still on its way.
  void settleLists() {
    netUntil([&] { return !h->find("spinner") && eng::net::transfersInFlight() == 0; }, "the replies");
  }
};

// With prestige 9000, 5000 and 2500 on the server, the player is third in the world. Bo is in
// country 5, so the list for country 208 holds two and the player is second there.
TEST_F(ScenarioMetaRank, APlayerFindsItselfInTheWorldAndCountryListsWithItsRank) {
  server.addPlayer({"Ada", "x", 208, 9000});
  server.addPlayer({"Bo", "y", 5, 5000});
  bootWith([](Table& s) {
    s["playername"] = "Jo Ann";
    s["password"] = "pw 1";
    s["prestige"] = 2500;
  });
  toHub();
  // The score upload after a mission puts the player on the server.
  sector::uploadScore(frame::app().mySettings);
  // The list is asked for only when the server knows the third player; otherwise it could come
  // back with two rows.
  netUntil([&] { return server.players().size() == 3; }, "the score upload");
  openRank();
  settleLists();
  EXPECT_EQ(gui::caption("lstRank"), "World Ranking: #3");
  ASSERT_EQ(gui::rowCount("lstRank"), 3);
  // The two requests go out together; the wire may carry them in either order.
  auto lastTwo = [&] {
    auto reqs = server.requests();
    std::vector<std::string> sent;
    for (size_t i = reqs.size() - 2; i < reqs.size(); ++i)
      sent.push_back(reqs[i].path + (reqs[i].query.empty() ? "" : "?" + reqs[i].query));
    std::sort(sent.begin(), sent.end());
    return sent;
  };
  EXPECT_EQ(lastTwo(), (std::vector<std::string>{"/leaderboard/get_user_rank.php?prestige=2500",
                                                 "/leaderboard/getleaderboard.php"}));

  tapWidget("btnCountry");
  EXPECT_TRUE(h->find("spinner"));
  settleLists();
  EXPECT_EQ(gui::caption("lstRank"), "Country Ranking: #2");
  EXPECT_EQ(gui::rowCount("lstRank"), 2) << "only the players of country 208";
  EXPECT_EQ(lastTwo(), (std::vector<std::string>{"/leaderboard/get_user_rank_country.php?prestige=2500&country=208",
                                            "/leaderboard/getcountryleaderboard.php?country=208"}));

  tapWidget("btnWorld");
  settleLists();
  EXPECT_EQ(gui::caption("lstRank"), "World Ranking: #3") << "the world rank kept since entry";
  EXPECT_FALSE(gui::exists("WIN_MESSAGE"));
}

// The caption tells which request failed. Where both fail it stays bare; where only the list is
// unreadable, the rank still arrives, and it is #1 because this server has no other players.
TEST_F(ScenarioMetaRank, ListFailuresStopTheSpinnerAndSayNotConnected) {
  struct Case {
    const char* what;
    std::function<void(harness::ServerDouble&)> fault;
    const char* caption;
  } cases[] = {
      {"server down", [](auto& s) { s.refuseConnections(); }, "World Ranking"},
      {"error page", [](auto& s) { s.answerAll(Answer::serverError()); }, "World Ranking"},
      {"not JSON", [](auto& s) { s.answer("/leaderboard/getleaderboard.php", Answer::notJson()); },
       "World Ranking: #1"},
  };
  for (auto& c : cases) {
    // Each row gets its own server, so a fault cannot reach the next one. The setting below it is
    // destroyed first, before the server it points to.
    harness::ServerDouble local;
    harness::ScopedSetting to{"gameServerUrl", local.baseUrl()};
    startAs("Jo Ann", "pw 1");
    c.fault(local);
    openRank();
    settleLists();
    EXPECT_EQ(gui::caption("WIN_MESSAGE"), "Not Connected!") << c.what;
    EXPECT_FALSE(h->find("spinner")) << c.what;
    EXPECT_EQ(gui::caption("lstRank"), c.caption) << c.what;
    h.reset();
  }
}

// The missing name costs the player a rank but not the list: the row loads behind the open notice.
// Closing the notice and going back afterwards shows that the screen still works.
TEST_F(ScenarioMetaRank, WithoutANameTheNoticeShowsAndTheListsStillLoad) {
  server.addPlayer({"Ada", "x", 208, 9000});
  startAs("", "");
  openRank();
  EXPECT_EQ(gui::caption("WIN_MESSAGE"), "To get ranked, enter a name and a password in Settings.");
  settleLists();
  EXPECT_EQ(gui::rowCount("lstRank"), 1);
  tapWidget("WIN_MESSAGE:1");
  tapCell("RBAR1", 1);
  settle("shipselect");
}

TEST_F(ScenarioMetaRank, AnEmptyListEmptiesTheRows) {
  server.addPlayer({"Ada", "x", 208, 9000});
  startAs("Jo Ann", "pw 1");
  openRank();
  settleLists();
  ASSERT_EQ(gui::rowCount("lstRank"), 1);
  // Set only after one row is on screen, so the zero below proves that the old row was cleared and
  // not merely that none was added. Tapping the world button again is what fetches the list anew.
  server.answer("/leaderboard/getleaderboard.php", Answer::text("[]"));
  tapWidget("btnWorld");
  settleLists();
  EXPECT_EQ(gui::rowCount("lstRank"), 0);
}

// Both requests are held back, since a list and a rank arriving late each have something of their
// own to fill in on a screen that has gone.
TEST_F(ScenarioMetaRank, RepliesAfterLeavingChangeNothing) {
  server.delayReplies("/leaderboard/getleaderboard.php", 300);
  server.delayReplies("/leaderboard/get_user_rank.php", 300);
  startAs("Jo Ann", "pw 1");
  openRank();
  // Leaving only after the server has received both requests makes sure that both replies come in
  // late.
  ASSERT_TRUE(netUntil([&] { return server.requestCount() == 2; }, "both requests"));
  tapCell("RBAR1", 1);
  settle("shipselect");
  netUntil([] { return eng::net::transfersInFlight() == 0; }, "the late replies");
  // Some more running time after the last transfer, so that a notice or spinner set off by the
  // replies would be there to find.
  h->advance(200);
  EXPECT_FALSE(gui::exists("WIN_MESSAGE"));
  EXPECT_FALSE(gui::exists("lstRank"));
  EXPECT_FALSE(h->find("spinner"));
}

}  // namespace
