// The settings screen from the hub: what BACK writes, the language cycle on
// the screen, the control mode and difficulty, and the ship-pack window.
#include <gtest/gtest.h>

#include "frame/translations.h"
#include "meta/settings_fixture.h"

namespace {

using frame::Table;
using metatest::SettingsFixture;

// Drives the settings screen by taps and typed text, and compares the three places where a setting
// can live: the widgets, the record in memory and the stored st2.json. Edits such as the name and
// the control mode reach the memory record before BACK, while the file follows at BACK, so the
// tests tap cell 1 of SBAR1 and settle on the hub before they read it. The ship-pack tests go one
// window further and move the clock by hand; there the flag is stored when the download ends,
// without BACK.
class ScenarioMetaSettings : public SettingsFixture {};

TEST_F(ScenarioMetaSettings, BackCutsNameAndPasswordAndAnEmptyInputKeepsTheOldValue) {
  startAs("Old Name", "oldpw");
  openSettings();
  EXPECT_EQ(gui::text("PlayerName"), "Old Name");
  // The input opens with the stored name in it, so it is emptied to make sure that only the typed
  // letters are measured against the limit.
  gui::setText("PlayerName", "");
  harness::typeInto(*h, "PlayerName", std::string(31, 'n'));
  harness::leaveInput(*h);
  gui::setText("Password", "");
  harness::typeInto(*h, "Password", std::string(21, 'p'));
  harness::leaveInput(*h);
  // Cut as it is copied, so a backup taken now names the file BACK will keep.
  EXPECT_EQ(frame::SettingsView(frame::app().mySettings).playerName(), std::string(30, 'n'));
  EXPECT_EQ(frame::SettingsView(frame::app().mySettings).password(), std::string(20, 'p'));
  tapCell("SBAR1", 1);
  settle("shipselect");
  Table s = stored("st2.json");
  EXPECT_EQ(frame::textKey(s, "playername"), std::string(30, 'n'));
  EXPECT_EQ(frame::textKey(s, "password"), std::string(20, 'p'));

  openSettings();
  gui::setText("PlayerName", "");
  // The record is changed behind the input's back, so the saved name tells where it came from:
  // "Kept" can only be the memory record's, while the 30 letters saved earlier would mean that
  // BACK had used a stale copy.
  frame::SettingsKeys(frame::app().mySettings).setPlayerName("Kept");
  tapCell("SBAR1", 1);
  settle("shipselect");
  EXPECT_EQ(frame::textKey(stored("st2.json"), "playername"), "Kept") << "an empty input keeps the record's name";
}

// A stored name or password outside the rule was shown and sent as it stood
// (one of megabytes crashed the font library). It reads as unset, never cut:
// the name is the player's identity and part of the backup's file name.
TEST_F(ScenarioMetaSettings, ANameOrPasswordOutsideTheRuleReadsAsUnset) {
  // Name and password are judged apart, so a bad one does not clear the other. The last row sits
  // exactly on both limits, 30 and 20, and must be shown whole.
  struct Case {
    std::string name, password, nameShown, passwordShown;
  };
  const Case cases[] = {
      {std::string(100000, 'a'), "pw 1", "", "pw 1"},
      {std::string(31, 'a'), "pw 1", "", "pw 1"},
      {"Jo/Ann", "pw 1", "", "pw 1"},
      {"Jo Ann", std::string(21, 'p'), "Jo Ann", ""},
      {"Jo Ann", "p&w", "Jo Ann", ""},
      {std::string(30, 'a'), std::string(20, 'p'), std::string(30, 'a'), std::string(20, 'p')},
  };
  for (const auto& c : cases) {
    // The first name has 100000 letters, so the trace keeps just the first 40.
    SCOPED_TRACE(c.name.substr(0, 40) + " / " + c.password);
    startAs(c.name, c.password);
    openSettings();
    EXPECT_EQ(gui::text("PlayerName"), c.nameShown);
    EXPECT_EQ(gui::text("Password"), c.passwordShown);
    h.reset();
  }
}

TEST_F(ScenarioMetaSettings, APressRelabelsTheScreenAndBackStoresTheLanguage) {
  startAs("", "");
  openSettings();
  EXPECT_EQ(gui::caption("lblPlayerName"), "Player Name :");
  tapWidget("cmdLanguage");
  EXPECT_EQ(frame::app().lang, "fr");
  EXPECT_EQ(gui::caption("cmdLanguage"), "Français");
  EXPECT_EQ(gui::caption("lblPlayerName"), frame::tr("Player Name")) << "bare, without \" :\"";
  // If tr had no French text and gave its key back, the line above could still hold; this one
  // demands that the caption really changed.
  EXPECT_NE(gui::caption("lblPlayerName"), "Player Name");
  EXPECT_EQ(gui::caption("diff1"), frame::tr("Easy"));
  EXPECT_EQ(gui::cell("SBAR1", 1)->caption, frame::tr("BACK"));
  // Unlike BACK on the same bar, this caption stays in English after the press.
  EXPECT_EQ(gui::cell("SBAR1", 4)->caption, "DOWNLOADS");
  EXPECT_TRUE(gui::cell("CBAR1", 2)->enabled);
  tapCell("SBAR1", 1);
  settle("shipselect");
  EXPECT_EQ(frame::textKey(stored("st2.json"), "language"), "Français");
  EXPECT_EQ(frame::app().lang, "fr");
}

TEST_F(ScenarioMetaSettings, ControlsDifficultyAndMusicAreStoredAtBackAndShownAgain) {
  bootWith([](Table& s) { s["upgradelevel"] = 12; s["difficulty"] = "insane"; s["version"] = 2; });
  toHub();
  openSettings();
  EXPECT_TRUE(gui::isOn("diff3")) << "an unknown difficulty shows Hard";
  EXPECT_EQ(gui::marker("CBAR1"), 1);
  tapCell("CBAR1", 3);
  EXPECT_EQ(gui::marker("CBAR1"), 3);
  // Cells count from 1 and stored modes from 0, so cell 3 is kept as 2. The fallback of -1 tells a
  // missing key from a stored 0.
  EXPECT_EQ(frame::checkedInt(frame::app().mySettings, "taptofire", -1), 2) << "at once, in memory";
  EXPECT_EQ(frame::checkedInt(stored("st2.json"), "taptofire", -1), 0) << "saved only at BACK";
  tapWidget("diff1");
  gui::setOn("swMusic", false);
  tapCell("SBAR1", 1);
  settle("shipselect");
  Table s = stored("st2.json");
  EXPECT_EQ(frame::checkedInt(s, "taptofire", -1), 2);
  EXPECT_EQ(frame::textKey(s, "difficulty"), "easy");
  EXPECT_EQ(frame::checkedInt(s, "music", -1), 0);
  // The second visit checks the way back from record to widgets: the stored mode 2 must put the
  // marker on cell 3 again.
  openSettings();
  EXPECT_EQ(gui::marker("CBAR1"), 3);
  EXPECT_TRUE(gui::isOn("diff1"));
  EXPECT_FALSE(gui::isOn("swMusic"));
}

class ScenarioMetaShipPack : public SettingsFixture {
protected:
  // Leaves the ship-pack window open and fully faded in. An ASSERT in a helper ends the helper
  // alone, so a test that calls this goes on to its own checks even after a failure here.
  void openWindow() {
    startAs("", "");
    openSettings();
    tapCell("SBAR1", 4);
    ASSERT_TRUE(gui::exists("WIN_MOD"));
    h->advance(600);  // the fade-in
  }
  std::string barText() { return gui::caption("DOWNLOADBAR"); }
  // A pack picture is pressed through the strip that carries it.
  void tapPack(int n) {
    auto pic = h->find("modPack" + std::to_string(n));
    ASSERT_TRUE(pic);
    auto b = pic->contentBounds();
    ASSERT_TRUE(b);
    h->tap(b->x + b->w / 2, b->y + b->h / 2);
  }
  // The connection check is pointed at this machine, and each test adds the port that decides the
  // outcome: the loopback server's for a connection, a closed one for none.
  harness::ScopedSetting host{"reachabilityHost", "127.0.0.1"};
};

TEST_F(ScenarioMetaShipPack, ABarFillsOnTheClockAndTheFifthTickSetsTheFlag) {
  harness::ScopedSetting port{"reachabilityPort", std::to_string(server.port())};
  openWindow();
  EXPECT_FALSE(gui::cell("MBAR1", 2)->enabled) << "no pack tapped yet";
  tapPack(2);
  ASSERT_TRUE(gui::cell("MBAR1", 2)->enabled);
  tapCell("MBAR1", 2);
  ASSERT_TRUE(gui::exists("DOWNLOADBAR"));
  EXPECT_FALSE(gui::cell("MBAR1", 1)->enabled);
  EXPECT_FALSE(gui::cell("MBAR1", 2)->enabled);
  // The first text is read before the clock moves, which is why the list starts at 0%.
  std::vector<std::string> texts = {barText()};
  for (int tick = 1; tick <= 4; ++tick) {
    h->advance(1500);
    texts.push_back(barText());
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"Complete: 0%", "Complete: 30%", "Complete: 60%", "Complete: 89%",
                                             "Complete: 120%"}));
  EXPECT_FALSE(gui::exists("WIN_MESSAGE")) << "not at the fourth tick";
  // The bar already reads 120% after four ticks, or 6 seconds, but the download ends only here, at
  // 7.5 seconds.
  h->advance(1500);
  EXPECT_FALSE(gui::exists("DOWNLOADBAR"));
  EXPECT_EQ(gui::caption("WIN_MESSAGE"), "Ship Pack downloaded.");
  EXPECT_EQ(frame::checkedInt(stored("st2.json"), "download", -1), 1);
  EXPECT_TRUE(gui::cell("MBAR1", 1)->enabled);
  EXPECT_FALSE(gui::cell("MBAR1", 2)->enabled) << "once a window";
  // The notice is dismissed first, so that the next tap goes to the pack and not to the message
  // box.
  tapWidget("WIN_MESSAGE:1");
  tapPack(1);
  EXPECT_FALSE(gui::cell("MBAR1", 2)->enabled) << "a pack tapped after the download offers no second one";
}

TEST_F(ScenarioMetaShipPack, WithoutAConnectionEveryPressSaysSoAndSetsNothing) {
  harness::ScopedSetting port{"reachabilityPort", std::to_string(harness::closedPort())};
  openWindow();
  tapPack(1);
  // Two presses show that a failed attempt does not use up the window's one download: the button
  // is still enabled after each.
  for (int press = 0; press < 2; ++press) {
    tapCell("MBAR1", 2);
    EXPECT_EQ(gui::caption("WIN_MESSAGE"), "Please connect to the internet to download ship packs");
    tapWidget("WIN_MESSAGE:1");
    EXPECT_FALSE(gui::exists("DOWNLOADBAR"));
    EXPECT_TRUE(gui::cell("MBAR1", 2)->enabled);
  }
  // A stored 0 is expected, not the fallback of -1, so the key must be present and unset.
  EXPECT_EQ(frame::checkedInt(stored("st2.json"), "download", -1), 0);
  tapCell("MBAR1", 1);
  EXPECT_FALSE(gui::exists("WIN_MOD"));
}

}  // namespace
