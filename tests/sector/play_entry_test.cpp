// Sector play entered over damaged game files: a map or tile set the loader
// refuses sends the player back to the hub with a notice, the process alive
// and the player's files as they were.
#include <filesystem>

#include "engine/log.h"
#include "engine/storage.h"
#include "frame/file.h"
#include "frame/player_records.h"
#include "frame/play_entry.h"
#include "harness/widget_harness.h"
#include "sector/sector_fixture.h"

namespace {

namespace fs = std::filesystem;
using frame::Table;

class ScenarioSectorEntry : public sectortest::SectorFixture {
protected:
  // A resource folder holding the game's own assets but for the files given,
  // which come from the test data folder (the first becomes "stars.tmx").
  void damageResources(const std::vector<std::string>& files) {
    res = fs::path(h->documents()).parent_path() / ("resources-" + std::to_string(++made));
    fs::remove_all(res);
    fs::create_directories(res);
    fs::path assets = fs::path(QUORVANE_BINARY_DIR) / "assets";
    for (auto& e : fs::directory_iterator(assets))
      if (e.path().filename() != "stars.tmx") fs::create_directory_symlink(e.path(), res / e.path().filename());
    fs::path data = fs::path(QUORVANE_TESTDATA_DIR) / "play_entry";
    for (size_t i = 0; i < files.size(); ++i)
      fs::copy_file(data / files[i], res / (i == 0 ? std::string("stars.tmx") : files[i]));
    eng::setStorageFolders(h->documents(), res.string());
  }
  // The player's records and the mission's saved game, decoded.
  std::map<std::string, std::optional<Table>> progress() {
    std::map<std::string, std::optional<Table>> out;
    for (const char* f : {frame::files::SETTINGS, frame::files::FLEET, frame::files::MISSIONS, frame::files::CARGO,
                          frame::files::GALACTIC_FLEET, frame::files::UPGRADES})
      out[f] = frame::loadTable2(f);
    // The hub counts its every load.
    if (auto& st = out[frame::files::SETTINGS]; st && st->is_object()) st->erase("timesrun");
    out["saved"] = frame::loadTable2(frame::files::sectorSavedGame(1));
    return out;
  }
  void TearDown() override {
    SectorFixture::TearDown();
    std::error_code ec;
    for (int i = 1; i <= made; ++i) fs::remove_all(res.parent_path() / ("resources-" + std::to_string(i)), ec);
  }
  fs::path res;
  int made = 0;
};

}  // namespace

TEST_F(ScenarioSectorEntry, AMapOrTileSetTheLoaderRefusesGoesBackToTheHubWithANotice) {
  struct Case {
    const char* what;
    std::vector<std::string> files;
    const char* logged;  // a part of the loader's own message in the log
  } cases[] = {
      {"a map too wide", {"map-too-wide.tmx"}, "attribute \"width\" is out of range"},
      {"a tile set that is not there", {"map-tileset-missing.tmx"}, "cannot open tile set"},
      {"a damaged tile set", {"map-tileset-damaged.tmx", "background-damaged.tsx"}, "\"tilewidth\" is out of range"},
      {"a map cut short", {"map-cut-short.tmx"}, "XML error"},
  };
  // A saved game of the mission, which the failed entry must leave alone.
  Table saved = Table::object();
  saved["ship"] = 1;
  saved["sprites"] = Table::array();
  ASSERT_TRUE(frame::saveTable2(saved, frame::files::sectorSavedGame(1)));
  for (auto& c : cases) {
    damageResources(c.files);
    auto before = progress();
    enter(1);
    h->runUntil([] { return eng::rt().scenes().currentName() == "shipselect" && !eng::rt().scenes().changing(); },
                2000, std::string("back at the hub after ") + c.what);
    EXPECT_FALSE(eng::rt().scenes().isLoaded("startup")) << c.what;
    EXPECT_FALSE(sector::res()) << c.what << ": the session is gone";
    EXPECT_FALSE(frame::leavingPlay("startup")) << c.what;
    ASSERT_TRUE(gui::exists("WIN_MESSAGE")) << c.what;
    EXPECT_EQ(gui::caption("WIN_MESSAGE"), "The game could not be started: one of its files is damaged.") << c.what;
    bool logged = false;
    for (auto& line : eng::consoleLines()) logged |= line.find(c.logged) != std::string::npos;
    EXPECT_TRUE(logged) << c.what << ": the log names the loader's reason";
    h->advance(3000);
    EXPECT_EQ(h->currentScene(), "shipselect") << c.what << ": play never starts behind the notice";
    EXPECT_EQ(progress(), before) << c.what << ": nothing saved";
    harness::tapWidget(*h, "WIN_MESSAGE:1");
    h->step();
    EXPECT_FALSE(gui::exists("WIN_MESSAGE")) << c.what;
  }
  // With the game's own files again the same mission starts, and its saved
  // game is offered as before.
  eng::setStorageFolders(h->documents(), (fs::path(QUORVANE_BINARY_DIR) / "assets").string());
  enter(1);
  h->runUntil([] { return sector::res() != nullptr && gui::exists("WIN_RESPONSE2"); }, 3000, "the continue question");
}
