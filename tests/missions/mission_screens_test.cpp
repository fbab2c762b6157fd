// The mission screens played through the harness: the list opening at the
// right page, locked and open tiles, the briefing's klaxon and START, the
// result scene's figures, saves and upload, and the way back to the hub.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <utility>

#include "app/app.h"
#include "engine/net/http.h"
#include "engine/storage.h"
#include "engine/widgets/widgets.h"
#include "frame/app_state.h"
#include "frame/file.h"
#include "frame/hub_load.h"
#include "frame/main.h"
#include "frame/records.h"
#include "frame/translations.h"
#include "harness/harness.h"
#include "harness/server_double.h"
#include "harness/widget_harness.h"
#include "sector/mission.h"
#include "sector/missionend.h"

namespace {

using frame::Table;

// Sector play as far as these screens see it: its create step closes the
// loading notice. Registered only while the real scene is absent.
class StartupStandIn : public eng::Scene {
public:
  void create() override { gui::destroy("WIN_MESSAGE"); }
};

// The country is a parameter because the upload query carries a country number: the upload tests
// pass "GB" and expect country=69.
harness::Options screen(int w, int h, const std::string& country = "US") {
  harness::Options o;
  o.pixelWidth = w;
  o.pixelHeight = h;
  o.device.country = country;
  return o;
}

// Base for the two scenario fixtures, and also built directly by the golden test, which takes its
// size and language from a parameter. Members are public so that test can reach the harness and
// the helpers from outside.
class MissionScreens {
public:
  // The harness is built in the initialiser list because every step in the body needs a running
  // runtime. Translations are loaded and the language chosen before the rank titles are set, and
  // the GUI scale and screen size are in place before hubLoad and before any scene is registered.
  explicit MissionScreens(harness::Options o = {}, const std::string& lang = "en") : h(o) {
    auto& a = frame::app();
    frame::loadTranslations();
    a.lang = lang;
    frame::setRankTitles();
    auto sc = frame::classifyScreen(o.pixelWidth, o.pixelHeight);
    a.GUIScale = sc.GUIScale;
    gui::setGUIScale(float(sc.GUIScale));
    a.screenWidth = h.rt().content().width;
    a.screenHeight = h.rt().content().height;
    frame::hubLoad();
    app::registerScenes();
    if (!h.rt().scenes().isRegistered("startup"))
      h.rt().scenes().registerScene("startup", [] { return std::make_unique<StartupStandIn>(); });
  }

  // The fade of 1 keeps the change short. The call returns once the scene is current and the
  // change is over, so the caller can read captions straight away.
  void enter(const std::string& scene) {
    eng::gotoScene(scene, {"fade", 1});
    settle(scene);
  }
  // Both conditions count: the scene has to be the current one and the change has to be finished.
  // The ms argument is the limit handed to runUntil, and the scene's name labels the wait.
  void settle(const std::string& scene, double ms = 3000) {
    h.runUntil([&] { return h.currentScene() == scene && !h.rt().scenes().changing(); }, ms, scene);
  }
  // Mission n sits in row n - 1 of the table, while frame::rowAt elsewhere in these tests takes n
  // itself. Only the file changes and app().myMissions stays as it was, so call this before
  // entering the list.
  void complete(std::initializer_list<int> missions) {
    Table ms = *frame::loadTable2("ms.json");
    for (int n : missions) frame::setField(ms[size_t(n - 1)], frame::mission::COMPLETED, "yes");
    frame::saveTable2(ms, "ms.json");
  }
  // Writes the change to the file and to app().mySettings, so a scene finds the same settings
  // whichever of the two it reads.
  void setSettings(const std::function<void(Table&)>& change) {
    Table s = *frame::loadTable2("st2.json");
    change(s);
    frame::saveTable2(s, "st2.json");
    frame::app().mySettings = s;
  }
  // Taps the middle of the tile, wherever the current page has put it. A failed ASSERT leaves only
  // this helper: the test is marked as failed, no tap is made, and the calling test runs on.
  void tapTile(int n) {
    auto t = h.find("tile" + std::to_string(n));
    ASSERT_TRUE(t) << "tile " << n;
    auto b = t->contentBounds();
    ASSERT_TRUE(b) << "tile " << n << " has no position";
    h.tap(b->x + b->w / 2, b->y + b->h / 2);
  }
  // An empty string means that there is no such tile or that it is not an image, so a comparison
  // with a picture path fails instead of crashing.
  std::string tilePicture(int n) {
    auto t = std::dynamic_pointer_cast<eng::ImageRect>(h.find("tile" + std::to_string(n)));
    return t ? t->path : "";
  }
  // Counts every start recorded so far, not those since the last check. Expected numbers therefore
  // add up through a test, as with the button sound going from 1 to 3 in the double tap test.
  int plays(const std::string& path) {
    auto& p = h.sounds();
    return int(std::count_if(p.begin(), p.end(), [&](const eng::PlayRecord& r) { return r.path == path; }));
  }
  // What sector play writes at the end of a mission.
  static Table result(int mission, bool win, int k = 0, int c = 0, int starbases = 0, bool exploded = false) {
    // Starts from a fresh record so that keys not set below hold what a new mission has. The
    // mission number matters most: the result scene pays nothing for a record of another mission.
    Table r = sector::freshMissionResult(1, mission, 1);
    r["win"] = win;
    r["exploded"] = exploded;
    r["raiders"] = 12;
    // A win leaves no raiders and a loss leaves 5 of the 12. The number destroyed is set
    // separately by k, so the two need not add up to 12.
    r["raidersleft"] = win ? 0 : 5;
    r["raidersdestroyed"] = k;
    r["commandersdestroyed"] = c;
    r["starbasesdestroyed"] = starbases;
    // Four decimals, so that a caption which rounded the epoch would differ from the expected
    // text.
    r["epoch"] = 2263.4567;
    r["casualties"] = 17;
    return r;
  }
  // Fixes the reward in the file so the expected totals rest on a number given in the test and not
  // on the stored mission data.
  void setReward(int mission, double reward) {
    Table ms = *frame::loadTable2("ms.json");
    frame::setField(ms[size_t(mission - 1)], frame::mission::REWARD, frame::numberValue(reward));
    frame::saveTable2(ms, "ms.json");
  }
  // The selected mission has to equal the one in the record, and both have to be in place before
  // the scene is entered, because the result is worked out and saved on the way in.
  void showResult(int mission, const Table& rec) {
    frame::app().missionselect = mission;
    frame::saveTable2(rec, "missionend.json");
    enter("missionend");
  }

  harness::Harness h;
};

class ScenarioMissions : public ::testing::Test, public MissionScreens {};

// With missions 1 to 4 complete, mission 5 is the highest open one. Four tiles make a page, so it
// is the first tile of page 2, where the list has to open.
TEST_F(ScenarioMissions, ListOpensAtTheHighestOpenPageAndOnlyOpenTilesAnswer) {
  complete({1, 2, 3, 4});
  enter("battle");
  EXPECT_EQ(frame::app().missionselect, 1);
  EXPECT_EQ(gui::page("MY_SCROLLVIEW"), 2);
  // A picture name ending in c marks an open tile, whether the mission is completed (1) or only
  // unlocked (5). Mission 6 waits for 5 and shows the plain picture.
  EXPECT_EQ(tilePicture(5), "images/m5c.jpg");
  EXPECT_EQ(tilePicture(6), "images/m6.jpg");
  EXPECT_EQ(tilePicture(1), "images/m1c.jpg");

  // The locked tile is tried first, while nothing has been selected. Time runs on afterwards so
  // that a scene change wrongly started by the tap would show.
  tapTile(6);
  h.advance(600);
  EXPECT_EQ(h.currentScene(), "battle") << "a locked tile does nothing";
  EXPECT_EQ(plays("sounds/button.mp3"), 0);
  EXPECT_EQ(frame::app().missionselect, 1);

  tapTile(5);
  settle("mission");
  EXPECT_EQ(frame::app().missionselect, 5);
  EXPECT_FALSE(h.rt().scenes().isLoaded("battle"));
  // The name is read from the loaded mission table, so the expected caption follows the data.
  std::string sectorName = frame::textField(frame::rowAt(frame::app().myMissions, 5), frame::mission::SECTOR_NAME);
  EXPECT_EQ(gui::caption("lblMission1"), "Epoch 2270. " + sectorName + " Sector has been invaded!");
  // Each briefing line is drawn twice, as text and shadow, and both copies have to carry the same
  // words.
  EXPECT_EQ(gui::caption("lblShadow1"), gui::caption("lblMission1"));
  EXPECT_EQ(gui::caption("lblMission7"), "You are our last hope Ensign!");
  ASSERT_EQ(plays("sounds/klaxon.mp3"), 1);
  auto klaxon = std::find_if(h.sounds().begin(), h.sounds().end(),
                             [](const eng::PlayRecord& r) { return r.path == "sounds/klaxon.mp3"; });
  EXPECT_EQ(klaxon->loops, 2) << "three plays in all";
  // tempalert holds the klaxon's channel while it sounds. The test on repeated briefings relies on
  // it going back to 0 when the sound ends.
  EXPECT_EQ(sector::tempalert(), klaxon->channel);
}

// Completing mission 1 opens mission 2, so both tiles would answer on their own. The second tap
// can only be ignored because the first has already begun to leave the list.
TEST_F(ScenarioMissions, DoubleTapsStartOneSceneChange) {
  complete({1});
  enter("battle");
  tapTile(1);
  tapTile(2);
  settle("mission");
  EXPECT_EQ(frame::app().missionselect, 1) << "the second tile's tap came after the first began leaving";
  EXPECT_EQ(plays("sounds/button.mp3"), 1);

  // Cell 2 of the briefing's bar is START and cell 1 goes back to the list. One step is enough for
  // the loading notice to appear.
  harness::tapCell(h, "MBAR1", 2);
  h.step();
  ASSERT_TRUE(gui::exists("WIN_MESSAGE"));
  // The notice is modal: a second START comes from a key or a stray handler.
  auto* briefing = dynamic_cast<sector::MissionScene*>(h.rt().scenes().find("mission"));
  ASSERT_TRUE(briefing);
  // Calling the handler directly gets past the modal notice. A second START and a BACK both have
  // to be ignored once the first START is under way.
  briefing->missionmenuPress(2);
  briefing->missionmenuPress(1);
  settle("startup");
  // The tile tap gave one sound and the START two, which makes 3. The two direct presses add none.
  EXPECT_EQ(plays("sounds/button.mp3"), 3) << "one START: the notice's sound and one more";
  // Running on shows that no second change was queued behind the first.
  h.advance(500);
  EXPECT_EQ(h.currentScene(), "startup");
}

TEST_F(ScenarioMissions, WheelAndArrowKeysTurnPagesWithinTheStripAndTheIndicatorFollows) {
  complete({1, 2, 3, 4});
  enter("battle");
  // Page and caption are read as a pair, so an indicator that lags behind the strip fails the same
  // check.
  auto at = [&] { return std::make_pair(gui::page("MY_SCROLLVIEW"), gui::caption("lblPage1")); };
  using P = std::pair<int, std::string>;
  EXPECT_EQ(at(), (P{2, "2 / 19"})) << "opens at the highest open mission's page";

  auto view = *gui::bounds("MY_SCROLLVIEW");
  float cx = view.x + view.w / 2, cy = view.y + view.h / 2;
  // The rows are one continuous walk: each starts on the page where the row before it ended, so
  // their order matters. For example, the flung wheel has a delta of -3 but goes only from 2 to 3,
  // and the left arrow then returns to 2. Pages 1 and 19 are the ends, where a further turn
  // changes nothing.
  struct Turn {
    const char* what;
    std::function<void()> act;
    P after;
  } turns[] = {
      {"wheel down", [&] { h.wheel(cx, cy, -1); }, {3, "3 / 19"}},
      {"wheel up", [&] { h.wheel(cx, cy, 1); }, {2, "2 / 19"}},
      {"a flung wheel turns one page", [&] { h.wheel(cx, cy, -3); }, {3, "3 / 19"}},
      {"left arrow", [&] { h.key("left"); }, {2, "2 / 19"}},
      {"right arrow", [&] { h.key("right"); }, {3, "3 / 19"}},
      {"up arrow", [&] { h.key("up"); }, {2, "2 / 19"}},
      {"left twice", [&] { h.key("left"); h.key("left"); }, {1, "1 / 19"}},
      {"wheel up on the first page", [&] { h.wheel(cx, cy, 1); }, {1, "1 / 19"}},
      {"to the last page", [&] { gui::scrollToPage("MY_SCROLLVIEW", 19); h.step(); }, {19, "19 / 19"}},
      {"right arrow on the last page", [&] { h.key("right"); }, {19, "19 / 19"}},
      {"a drag back", [&] { h.drag(cx, cy, cx + view.w / 2, cy); h.step(); }, {18, "18 / 19"}},
  };
  for (auto& t : turns) {
    t.act();
    EXPECT_EQ(at(), t.after) << t.what;
  }
  EXPECT_EQ(h.currentScene(), "battle") << "paging opens no mission";
  EXPECT_EQ(plays("sounds/button.mp3"), 0);

  // The list's wheel and keys go with it.
  gui::scrollToPage("MY_SCROLLVIEW", 1);
  // Tile 1 lies on the first page, so the strip has to be scrolled back before its middle can be
  // tapped.
  tapTile(1);
  settle("mission");
  // False means that nothing took the input. Handlers left behind by the list would still answer
  // here in the briefing.
  EXPECT_FALSE(h.wheel(cx, cy, -1));
  EXPECT_FALSE(h.key("right"));
}

// The briefing is opened three times: first in silence, then while the klaxon still sounds, then
// after it has ended. Only the first and third visits may start it, so the count goes 1, 1, 2.
TEST_F(ScenarioMissions, KlaxonIsNotRepeatedWhileItSounds) {
  enter("battle");
  tapTile(1);
  settle("mission");
  harness::tapCell(h, "MBAR1", 1);
  settle("battle");
  EXPECT_NE(sector::tempalert(), 0) << "leaving the briefing does not stop the klaxon";
  tapTile(1);
  settle("mission");
  EXPECT_EQ(plays("sounds/klaxon.mp3"), 1);
  // The sound outlasts a visit to the list, so harness time has to run until the channel is
  // released.
  h.runUntil([] { return sector::tempalert() == 0; }, 60000, "the klaxon's end");
  harness::tapCell(h, "MBAR1", 1);
  settle("battle");
  tapTile(1);
  settle("mission");
  EXPECT_EQ(plays("sounds/klaxon.mp3"), 2);
}

// Follows one mission from the hub to the list, briefing, sector play and result, and back. The
// starting credits, prestige and crystals are fixed so that each total below can be worked out by
// hand.
TEST_F(ScenarioMissions, WinningMissionOneShowsItsFiguresUnlocksTwoAndReturnsToTheHub) {
  setSettings([](Table& s) {
    s["credits"] = 7000;
    s["prestige"] = 40;
    s["crystals"] = 10;
    s["difficulty"] = "normal";
  });
  setReward(1, 1500);
  // A saved game of mission 1. Winning the mission has to delete it, while the test of a lost
  // mission expects its file to stay.
  frame::saveTable2(Table::object({{"saved", 1}}), "1stplayer.json");
  enter("shipselect");
  enter("battle");
  tapTile(1);
  settle("mission");
  harness::tapCell(h, "MBAR1", 2);
  EXPECT_TRUE(gui::exists("WIN_MESSAGE"));
  settle("startup");
  EXPECT_FALSE(gui::exists("WIN_MESSAGE")) << "sector play's create step closes the notice";

  // Sector play writes its record, removes itself and hands over.
  frame::saveTable2(result(1, true, 10, 2), "missionend.json");
  eng::removeScene("startup");
  enter("missionend");

  EXPECT_EQ(gui::caption("lblComplete2"), "Mission Complete");
  EXPECT_EQ(gui::caption("t1"), "It is Epoch 2263.4567") << "the epoch as numbers are written, not rounded";
  EXPECT_EQ(gui::caption("lblEnd2"), "Incredible!!! The Enemy Fleet has been totally destroyed!!!");
  EXPECT_EQ(gui::caption("lblEnd3"), "Enemies Destroyed : 10");
  EXPECT_EQ(gui::caption("lblEnd4"), "Commanders Destroyed : 2");
  EXPECT_EQ(gui::caption("lblEnd9"), "Casualties Incurred : 17");
  EXPECT_EQ(gui::caption("lblEnd11"), "The enemy will think twice before attacking this sector again!");
  EXPECT_EQ(gui::caption("t5"), "230");   // 100 + 130
  EXPECT_EQ(gui::caption("t6"), "3060");  // 1500 + 1560
  // Crystals paid are the 3060 credits divided by 1000.
  EXPECT_EQ(gui::caption("t20"), "3.06");
  EXPECT_TRUE(gui::isVisible("t20"));
  EXPECT_EQ(gui::caption("t11"), "130");
  EXPECT_EQ(gui::caption("t12"), "1560");
  // The totals are the starting values plus what was paid: 7000 + 3060 credits, 40 + 230 prestige
  // and 10 + 3.06 crystals.
  EXPECT_EQ(gui::caption("lblCredits6"), "10060");
  EXPECT_EQ(gui::caption("lblPrestige6"), "270");
  EXPECT_EQ(gui::caption("lblCrystals6"), "13.06");

  // Read back from the file, because the totals have to be stored and not just shown.
  Table st = *frame::loadTable2("st2.json");
  EXPECT_EQ(frame::numKey(st, "credits"), 10060);
  EXPECT_EQ(frame::numKey(st, "rank"), 1);
  EXPECT_TRUE(frame::missionCompleted(frame::rowAt(*frame::loadTable2("ms.json"), 1)));
  EXPECT_FALSE(std::filesystem::exists(eng::documentPath("1stplayer.json")));
  h.advance(600);
  EXPECT_EQ(plays("sounds/win.mp3"), 1);

  // A made-up channel number, planted so the reset to 0 on leaving can be seen.
  frame::app().backgroundMusicChannel = 3;
  harness::tapCell(h, "MBAR1", 1);
  EXPECT_EQ(frame::app().backgroundMusicChannel, 0);
  // Leaving is delayed: after 900 the result is still up, and the hub has to follow within the
  // next 500.
  h.advance(900);
  EXPECT_EQ(h.currentScene(), "missionend");
  settle("shipselect", 500);
  EXPECT_FALSE(h.rt().scenes().isLoaded("missionend"));

  enter("battle");
  // Winning mission 1 opens just the next one, so tile 3 keeps its locked picture.
  EXPECT_EQ(tilePicture(2), "images/m2c.jpg") << "mission 2 unlocked";
  EXPECT_EQ(tilePicture(3), "images/m3.jpg");
  EXPECT_EQ(gui::caption("lblCredits1"), "10060");
}

// A lost mission still pays for what was destroyed: two raiders bring 960 credits, so 1000 becomes
// 1960. The lost starbase leads to the trial, which takes the rank from 3 to 2.
TEST_F(ScenarioMissions, CapturedAfterLosingAStarbaseKeepsTheSavedGameAndLosesARank) {
  setSettings([](Table& s) {
    s["rank"] = 3;
    s["credits"] = 1000;
  });
  frame::saveTable2(Table::object({{"saved", 1}}), "2stplayer.json");
  showResult(2, result(2, false, 2, 0, 1));
  EXPECT_EQ(gui::caption("lblComplete2"), "Mission Failure");
  EXPECT_EQ(gui::caption("lblEnd11"), "You are captured and put on trial for war crimes!");
  EXPECT_EQ(gui::caption("t6"), "960");
  // No crystals are paid on a defeat, so their figure is hidden.
  EXPECT_FALSE(gui::isVisible("t20"));
  Table st = *frame::loadTable2("st2.json");
  EXPECT_EQ(frame::numKey(st, "rank"), 2);
  EXPECT_EQ(frame::numKey(st, "credits"), 1960);
  EXPECT_FALSE(frame::missionCompleted(frame::rowAt(*frame::loadTable2("ms.json"), 2)));
  EXPECT_TRUE(std::filesystem::exists(eng::documentPath("2stplayer.json")));
  h.advance(600);
  EXPECT_EQ(plays("sounds/nopower.mp3"), 1);
}

// Both cases end as an unpaid failure. Unlike the trial above, this one leaves the rank alone,
// since there is no valid record to judge the player by.
TEST_F(ScenarioMissions, MissingOrStaleResultPaysNothing) {
  struct Case {
    const char* what;
    std::optional<Table> stored;
  } cases[] = {{"missing", std::nullopt}, {"stale: another mission's win", result(3, true, 40, 5)}};
  for (auto& c : cases) {
    // The scene of the previous case has to go first, so that the next enter builds it again and
    // reads the new record.
    eng::removeScene("missionend");
    setSettings([](Table& s) {
      s["rank"] = 4;
      s["credits"] = 5000;
      s["prestige"] = 100;
    });
    // The scene saves a fresh record when it finds none, so the file is deleted before each case.
    std::filesystem::remove(eng::documentPath("missionend.json"));
    if (c.stored) frame::saveTable2(*c.stored, "missionend.json");
    frame::app().missionselect = 4;
    enter("missionend");
    EXPECT_EQ(gui::caption("lblComplete2"), "Mission Failure") << c.what;
    Table st = *frame::loadTable2("st2.json");
    EXPECT_EQ(frame::numKey(st, "credits"), 5000) << c.what;
    EXPECT_EQ(frame::numKey(st, "prestige"), 100) << c.what;
    EXPECT_EQ(frame::numKey(st, "rank"), 4) << c.what;
    EXPECT_FALSE(frame::missionCompleted(frame::rowAt(*frame::loadTable2("ms.json"), 4))) << c.what;
    // The fresh record replaces the missing or stale one. The fallback of -1 tells a stored win of
    // 0 from a key that is absent.
    Table saved = *frame::loadTable2("missionend.json");
    EXPECT_EQ(frame::numKey(saved, "mission"), 4) << c.what << ": the fresh record is saved";
    EXPECT_EQ(frame::numKey(saved, "epoch"), 2700) << c.what;
    EXPECT_EQ(frame::numKey(saved, "win", -1), 0) << c.what;
  }
}

// The base class builds the harness before these members exist. The server is declared before url,
// whose initialiser asks it for its address, and url is destroyed first.
class ScenarioMissionsUpload : public ::testing::Test, public MissionScreens {
public:
  ScenarioMissionsUpload() : MissionScreens(screen(1138, 640, "GB")) {}
  harness::ServerDouble server;
  harness::ScopedSetting url{"gameServerUrl", server.baseUrl()};
};

// The name and password contain spaces to show the encoding: a space becomes a plus sign and the
// hyphen stays as it is.
TEST_F(ScenarioMissionsUpload, SendsTheNewTotalsWithTheExactQuery) {
  setSettings([](Table& s) {
    s["playername"] = "Jo Ann";
    s["password"] = "p-w 1";
    s["credits"] = 7000;
    s["prestige"] = 0;
    s["crystals"] = 10;
    s["rank"] = 1;
    s["difficulty"] = "normal";
  });
  setReward(4, 11000);
  // The delay keeps the upload unanswered while the player leaves the result scene.
  server.answerAll(harness::Answer::delayed(300));
  showResult(4, result(4, true, 10, 2));
  EXPECT_EQ(gui::caption("lblEnd11"), "You have done so well that you are promoted to Lieutenant!");
  // Leaving at once drops the listener, never the upload.
  harness::tapCell(h, "MBAR1", 1);
  // Waits for both, since the request and the scene change finish independently of each other.
  ASSERT_TRUE(harness::runUntilNet(h, [&] { return server.requestCount() == 1 && h.currentScene() == "shipselect"; },
                                   "the upload and the hub"));
  auto req = server.requests().front();
  EXPECT_EQ(req.method, "GET");
  EXPECT_EQ(req.path, "/leaderboard/leaderboardinsert.php");
  // Credits are 7000 + 11000 + 1560 = 19560, and crystals are 10 + 12560 / 1000 = 22.56. Of the
  // 863 prestige, 130 is for the enemies destroyed, as in the mission one test, and 733 for the
  // mission.
  EXPECT_EQ(req.query, "country=69&name=Jo+Ann&password=p-w+1&prestige=863&credits=19560&crystals=22.56");
  EXPECT_TRUE(req.body.empty());
  EXPECT_EQ(frame::numKey(*frame::loadTable2("st2.json"), "rank"), 2);
  // The reply now arrives with its listener gone. It must neither fail nor move the player away
  // from the hub.
  harness::runUntilNet(h, [] { return eng::net::transfersInFlight() == 0; }, "the reply");
  h.step(5);
  EXPECT_EQ(h.currentScene(), "shipselect");
}

// Each of the two may be missing alone or both together. The mission is won every time, so there
// are new totals that would otherwise be sent.
TEST_F(ScenarioMissionsUpload, NothingIsSentWithoutANameAndAPassword) {
  struct Case {
    const char* name;
    const char* password;
  } cases[] = {{"Jo", ""}, {"", "secret"}, {"", ""}};
  for (auto& c : cases) {
    eng::removeScene("missionend");
    setSettings([&](Table& s) {
      s["playername"] = c.name;
      s["password"] = c.password;
    });
    showResult(1, result(1, true, 3));
    // Checked at once, for a request still under way. The wait after the loop catches one that was
    // sent and had already finished.
    EXPECT_EQ(eng::net::transfersInFlight(), 0u) << c.name << "/" << c.password;
  }
  EXPECT_FALSE(server.waitForRequests(1, 200));
}

// Screenshots of the three screens at the phone and desktop sizes, and the
// list on a tablet, where the strip must fit between the header and BACK.
struct Screen {
  int w, h;
  const char* lang;
};
// Gives names such as 960x540_en. They serve as test names, where gtest accepts only letters,
// digits and underscores, and as part of the screenshot file names.
std::string tag(const Screen& s) { return std::to_string(s.w) + "x" + std::to_string(s.h) + "_" + s.lang; }

class GoldenMissions : public ::testing::TestWithParam<Screen> {};

// One run takes the list, the briefing and the result in turn at a single size and language. The
// checks compare edges in content units, so the same ones hold at each size.
TEST_P(GoldenMissions, ListBriefingAndResultDrawInFull) {
  auto [w, hgt, lang] = GetParam();
  harness::Options o = screen(w, hgt);
  o.device.language = lang;
  MissionScreens s(o, lang);
  auto& h = s.h;
  std::string size = tag(GetParam());
  // Five completed missions open the sixth, which is on page 2 and gets tapped below.
  s.complete({1, 2, 3, 4, 5});
  s.enter("battle");
  auto view = gui::bounds("MY_SCROLLVIEW");
  auto back = gui::bounds("backBAR");
  ASSERT_TRUE(view && back);
  float W = float(h.rt().content().width), H = float(h.rt().content().height);
  EXPECT_GE(view->x, 0);
  EXPECT_LE(view->x + view->w, W);
  EXPECT_LE(view->y + view->h, back->y) << "the strip stays clear of BACK";
  EXPECT_GE(view->y, gui::bounds("lblCrystals1")->y + gui::bounds("lblCrystals1")->h);
  auto t6 = h.find("tile6")->contentBounds();
  ASSERT_TRUE(t6);
  EXPECT_NEAR(t6->w * 4, view->w, 4) << "four tiles to a page";
  auto pageNo = gui::bounds("lblPage1");
  ASSERT_TRUE(pageNo);
  EXPECT_EQ(gui::caption("lblPage1"), "2 / 19");
  EXPECT_GE(pageNo->y, view->y + view->h) << "the page indicator sits under the strip";
  EXPECT_LE(pageNo->y + pageNo->h, H);
  EXPECT_NEAR(pageNo->x + pageNo->w / 2, W / 2, 1);
  // The indicator may stand beside BACK or above it, depending on how much room the screen leaves
  // under the strip.
  EXPECT_TRUE(pageNo->x >= back->x + back->w || pageNo->y + pageNo->h <= back->y) << "clear of BACK";
  h.screenshot("missions-list-" + size + ".png");

  s.tapTile(6);
  s.settle("mission");
  h.advance(300);
  for (int i = 1; i <= 7; ++i) {
    auto b = gui::bounds("lblMission" + std::to_string(i));
    ASSERT_TRUE(b);
    EXPECT_LE(b->x + b->w, W + 2) << "line " << i;  // the visible copy sits 2 units right
    EXPECT_LE(b->y + b->h, gui::bounds("MBAR1")->y) << "line " << i;
  }
  h.screenshot("missions-briefing-" + size + ".png");

  // Mission 8 is still locked in the list. The result scene needs just the selected number and a
  // matching record, so the test can go straight to it.
  s.setReward(8, 23000);
  frame::saveTable2(MissionScreens::result(8, true, 31, 4), "missionend.json");
  frame::app().missionselect = 8;
  eng::removeScene("mission");
  s.enter("missionend");
  h.advance(300);
  EXPECT_LE(gui::bounds("BORDER2")->y + gui::bounds("BORDER2")->h, H);
  h.screenshot("missions-result-" + size + ".png");
}

// Tests are named by size and language instead of by index. The language is needed in the name
// because two of the sizes appear twice.
INSTANTIATE_TEST_SUITE_P(Sizes, GoldenMissions,
                         ::testing::Values(Screen{960, 540, "en"}, Screen{1138, 640, "en"}, Screen{1024, 768, "en"},
                                           Screen{1920, 1080, "en"}, Screen{960, 540, "ja"}, Screen{1024, 768, "ja"}),
                         [](const auto& info) { return tag(info.param); });

}  // namespace
