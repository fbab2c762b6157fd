// Start-up: the device branches of the entry step, the language and rank
// titles it sets, and the splash's hand-over to the hub.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app/app.h"
#include "engine/log.h"
#include "engine/storage.h"
#include "engine/widgets/widgets.h"
#include "engine/widgets/widgets.h"
#include "frame/app_state.h"
#include "frame/main.h"
#include "frame/splash.h"
#include "frame/translations.h"
#include "harness/harness.h"

namespace {

// Builds device descriptions, starts the game on them and checks what the entry step leaves
// behind: recorded device calls, screen values, console lines, language and rank titles. The
// helpers that choose the bar mode and the screen class are called directly with tables of cases.
// The splash tests run the harness clock until the scene changes, by tap or by timer, and count
// the hand-overs. Each start of the game has a harness of its own, and files the start depends on,
// such as saved settings or the title tune, are put in place between making the harness and
// starting.
harness::Options device(const std::string& platform, const std::string& version, int w = 1138, int h = 640,
                        const std::string& language = "en") {
  harness::Options o;
  o.device.platformName = platform;
  o.device.platformVersion = version;
  o.device.language = language;
  o.pixelWidth = w;
  o.pixelHeight = h;
  return o;
}

// A mono 16-bit PCM file of silence.
void writeSilentWav(const std::string& path, int ms) {
  // For 500 ms this gives 11025 samples and 22050 bytes of data.
  const uint32_t rate = 22050, samples = rate * uint32_t(ms) / 1000, bytes = samples * 2;
  std::ofstream out(path, std::ios::binary);
  // RIFF numbers are little-endian; the bytes are copied as they lie in memory, which relies on a
  // little-endian host.
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out << "RIFF";
  // The RIFF size counts what follows its own eight bytes: 36 bytes of header plus the data, 22086
  // for 500 ms.
  u32(36 + bytes);
  out << "WAVEfmt ";
  // The format chunk is 16 bytes in a fixed order: PCM, one channel, sample rate, bytes per
  // second, bytes per sample frame, bits per sample.
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  out << "data";
  u32(bytes);
  std::string zeros(bytes, '\0');
  out.write(zeros.data(), std::streamsize(zeros.size()));
}

// Compares whole lines, so a printed number must agree to its last digit.
bool hasLine(const std::string& line) {
  auto& l = eng::consoleLines();
  return std::find(l.begin(), l.end(), line) != l.end();
}

// Holds no harness, because the device options must be known when one is made and some tests make
// several in a loop.
class ScenarioFrameStartup : public ::testing::Test {};

// Versions have to be compared as numbers: as text, "10" would sort before "4.4" and get
// lowProfile. Versions that are not plain numbers, such as "abc", "4a" and the empty one, get the
// sticky mode.
TEST(UnitFrameStartup, AndroidBarModeByVersion) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"4.4", "immersiveSticky"}, {"4.4.2", "immersiveSticky"}, {"4.3.1", "lowProfile"}, {"2.3", "lowProfile"},
      {"10", "immersiveSticky"},  {"12.1", "immersiveSticky"},  {"abc", "immersiveSticky"}, {"", "immersiveSticky"},
      {"4a", "immersiveSticky"},
  };
  for (auto& [v, mode] : cases) EXPECT_EQ(frame::androidBarMode(v), mode) << v;
}

// The cases pin the tablet limit to the longer side: 1024 counts, in portrait too, while 1023x1000
// does not. Among tablets the shape picks the scale, 1.3 for the 4:3 sizes and 1.25 for the wider
// ones; the rest get 1.5.
TEST(UnitFrameStartup, ScreenClassAndGuiScale) {
  struct Case {
    int w, h;
    bool tablet;
    double scale;
  };
  const std::vector<Case> cases = {
      {1024, 600, true, 1.25}, {1024, 768, true, 1.3},  {960, 540, false, 1.5}, {768, 1024, true, 1.3},
      {2048, 1536, true, 1.3}, {1920, 1080, true, 1.25}, {1023, 1000, false, 1.5},
  };
  for (auto& c : cases) {
    auto sc = frame::classifyScreen(c.w, c.h);
    EXPECT_EQ(sc.isTablet, c.tablet) << c.w << "x" << c.h;
    EXPECT_EQ(sc.GUIScale, c.scale) << c.w << "x" << c.h;
  }
}

TEST_F(ScenarioFrameStartup, EntryStepDeviceCallsInOrder) {
  struct Case {
    harness::Options opt;
    std::vector<std::string> calls;
  };
  // Same platform as the first case, but in the simulator the fullscreen call must drop out while
  // the other two stay.
  auto sim = device("Win", "10");
  sim.device.environment = "simulator";
  const std::vector<Case> cases = {
      {device("Win", "10"), {"fullscreen", "hideStatusBar", "idleTimer:off"}},
      {sim, {"hideStatusBar", "idleTimer:off"}},
      {device("Android", "4.4"), {"hideStatusBar", "systemBars:immersiveSticky", "idleTimer:off"}},
      {device("Android", "4.3.1"), {"hideStatusBar", "systemBars:lowProfile", "idleTimer:off"}},
      {device("Android", "10"), {"hideStatusBar", "systemBars:immersiveSticky", "idleTimer:off"}},
      {device("Android", "abc"), {"hideStatusBar", "systemBars:immersiveSticky", "idleTimer:off"}},
      {device("iPhone OS", "17.2"), {"hideStatusBar", "idleTimer:off"}},
  };
  for (auto& c : cases) {
    harness::Harness h(c.opt);
    app::startGame();
    // The whole list is compared, so an extra, missing or reordered call fails.
    EXPECT_EQ(h.deviceCalls(), c.calls) << c.opt.device.platformName << " " << c.opt.device.platformVersion;
  }
}

TEST_F(ScenarioFrameStartup, LayoutValuesAndConsole) {
  harness::Harness h(device("Android", "10", 1024, 600));
  app::startGame();
  auto& a = frame::app();
  EXPECT_TRUE(a.isTablet);
  EXPECT_EQ(a.GUIScale, 1.25);
  EXPECT_EQ(a.GUIHeight, "100%");
  EXPECT_EQ(a.screenWidth, h.rt().content().width);
  EXPECT_EQ(a.screenHeight, h.rt().content().height);
  EXPECT_EQ(a.xCoord50, a.screenWidth / 2.0);
  EXPECT_EQ(a.yCoord50, a.screenHeight / 2.0);
  EXPECT_EQ(a.languages.size(), 10u);
  EXPECT_FALSE(a.theme.empty());
  // 1024 / 600 printed with 14 significant digits, hence the rounded 7 at the end.
  EXPECT_TRUE(hasLine("DR: 1.7066666666667")) << h.dump();
  h.rt().emitAppEvent("suspend");
  h.rt().emitAppEvent("resume");
  EXPECT_TRUE(hasLine("suspend"));
  EXPECT_TRUE(hasLine("resume"));
}

TEST_F(ScenarioFrameStartup, WidgetKitTakesTheGuiScale) {
  harness::Harness h(device("Linux", "", 1024, 768));
  app::startGame();
  EXPECT_FLOAT_EQ(gui::GUIScale(), 1.3f);
}

TEST_F(ScenarioFrameStartup, RankTitlesFollowTheDeviceLanguageAtStart) {
  struct Case {
    std::string language, rank1;
  };
  // The device language is matched as it stands: "fr" finds its titles, while "fr-FR" is not cut
  // down to "fr" and gets the English ones.
  const std::vector<Case> cases = {{"fr", "Enseigne"}, {"en-US", "Ensign"}, {"fr-FR", "Ensign"}, {"de", "Fähnrich"}};
  for (auto& c : cases) {
    harness::Harness h(device("Linux", "", 1138, 640, c.language));
    app::startGame();
    EXPECT_EQ(frame::app().lang, c.language);
    ASSERT_EQ(frame::app().ranks.size(), 16u);
    EXPECT_EQ(frame::rankTitle(1), c.rank1) << c.language;
  }
}

TEST_F(ScenarioFrameStartup, RanksAboveElevenRepeatTheEleventhInEveryLanguage) {
  harness::Harness h;
  frame::loadTranslations();
  for (auto& code : frame::languageCodes()) {
    frame::app().lang = code;
    frame::setRankTitles();
    for (int r = 12; r <= 16; ++r) EXPECT_EQ(frame::rankTitle(r), frame::rankTitle(11)) << code << " rank " << r;
    // Shows that the repeating starts at eleven and that the ranks do not simply all share one
    // title.
    EXPECT_NE(frame::rankTitle(10), frame::rankTitle(11)) << code;
  }
}

TEST_F(ScenarioFrameStartup, SettingsLanguageGivesItsTitlesOnTheFirstHubVisit) {
  harness::Harness h(device("Linux", "", 1138, 640, "en-US"));
  frame::Table st = {{"language", "Deutsch"}, {"upgradelevel", 12}};
  // The record must be written after the harness exists, whose documents folder it goes to, and
  // before the start. The device language alone would give English titles, so the German one can
  // only come from this record.
  ASSERT_TRUE(frame::saveTable2(st, "st2.json"));
  app::startGame();
  // Nothing taps here, so the wait has to outlast the splash's own 14 seconds.
  h.runUntil([&] { return h.currentScene() == "shipselect"; }, 15000, "the hub");
  EXPECT_EQ(frame::app().lang, "de");
  EXPECT_EQ(frame::rankTitle(1), "Fähnrich");
}

TEST_F(ScenarioFrameStartup, SplashPlaysTheTitleMusicOnAFreeChannel) {
  harness::Harness h;
  // A resource folder of our own with a short title tune, since the
  // generated sounds may not be built in this tree.
  std::string res = harness::outputDir() + "/res-splash";
  std::filesystem::create_directories(res + "/sounds");
  // The start reads the translations from the resource folder as well, so they are copied before
  // the switch below, while resourcePath still points at the usual folder.
  std::filesystem::copy_file(eng::resourcePath("translations.json"), res + "/translations.json",
                             std::filesystem::copy_options::overwrite_existing);
  // The name has to be the one the splash plays; the content is WAV, so the format must be
  // recognised from the data and not from the extension.
  writeSilentWav(res + "/sounds/splash.mp3", 500);
  eng::setStorageFolders(h.documents(), res);
  app::startGame();
  h.runUntil([&] { return h.currentScene() == "splash" && !h.rt().scenes().changing(); }, 1000, "the splash");
  EXPECT_TRUE(h.find("splashback"));
  EXPECT_TRUE(h.find("splashfront"));
  ASSERT_FALSE(h.sounds().empty());
  const eng::PlayRecord& p = h.sounds().back();
  EXPECT_EQ(p.path, "sounds/splash.mp3");
  EXPECT_EQ(p.loops, 0);
  EXPECT_FALSE(eng::isReservedChannel(p.channel));
  EXPECT_EQ(frame::app().backgroundMusicChannel, p.channel);
}

TEST_F(ScenarioFrameStartup, TapOnTheSplashGoesToTheHubOnce) {
  harness::Harness h;
  app::startGame();
  h.runUntil([&] { return h.currentScene() == "splash" && !h.rt().scenes().changing(); }, 1000, "the splash");
  auto* splash = dynamic_cast<frame::SplashScene*>(h.rt().scenes().find("splash"));
  ASSERT_TRUE(splash);
  // The handle is kept from before the tap, because the hand-over resets the splash's own to 0 and
  // the original timer could no longer be asked about.
  eng::TimerHandle t = splash->timer1();
  ASSERT_TRUE(h.rt().timers().pending(t));
  h.tap(100, 100);
  // This second tap comes before the wait for the hub and must not start another hand-over.
  h.tap(200, 200);
  h.runUntil([&] { return h.currentScene() == "shipselect"; }, 1000, "the hub");
  EXPECT_EQ(splash->handovers(), 1);
  EXPECT_FALSE(h.rt().timers().pending(t));
  EXPECT_EQ(splash->timer1(), 0u);
  // Runs past the moment the timer would have fired, to show that it was really cancelled.
  h.advance(frame::SPLASH_MS + 1000);
  EXPECT_EQ(splash->handovers(), 1);
  EXPECT_EQ(frame::app().mySettings["timesrun"], 1) << "one hub load";
}

TEST_F(ScenarioFrameStartup, TimerGoesToTheHubAfter14Seconds) {
  harness::Harness h;
  app::startGame();
  double start = h.rt().nowMs();
  // Stops 200 ms short of the limit, where the splash must still stand; the wait below covers the
  // rest and the scene change.
  h.advance(frame::SPLASH_MS - 200);
  EXPECT_EQ(h.currentScene(), "splash");
  h.runUntil([&] { return h.currentScene() == "shipselect"; }, 1000, "the hub");
  EXPECT_GE(h.rt().nowMs() - start, frame::SPLASH_MS);
  auto* splash = dynamic_cast<frame::SplashScene*>(h.rt().scenes().find("splash"));
  ASSERT_TRUE(splash);
  EXPECT_EQ(splash->handovers(), 1);
  // The hub's load step created every record.
  for (const char* n : {"ms.json", "sh.json", "shg.json", "st2.json", "cg.json"})
    EXPECT_TRUE(std::filesystem::exists(eng::documentPath(n))) << n;
  EXPECT_TRUE(gui::exists("BAR1"));
}

}  // namespace
