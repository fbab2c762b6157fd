// Backup and restore from the settings screen against the loopback server:
// the round trip onto an empty documents folder, and each failure losing
// nothing and leaving no copy of the backup behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "engine/log.h"
#include "engine/net/http.h"
#include "engine/storage.h"
#include "frame/migrations.h"
#include "frame/player_records.h"
#include "frame/translations.h"
#include "meta/backup.h"
#include "meta/settings_rules.h"
#include "meta/settings_fixture.h"
#include "meta/upgrade_catalogue.h"

namespace {

using frame::Table;
using harness::Answer;
using metatest::SettingsFixture;

// Compared with the path of the upload request and also used as the key for making the server
// double fail or delay that one address. The lookup and the app's request have to agree to the
// letter.
const char* UPLOAD = "/leaderboard/backupupload.php";
// Where the backup of player "Jo Ann" with password "pw 1" is fetched: name, tilde, password, then
// .json. The spaces travel as %20 while the tilde stays bare, so the server holds the same file
// under the plain name "Jo Ann~pw 1.json".
const char* BACKUP_PATH = "/playerbackups/Jo%20Ann~pw%201.json";

// Drives backup and restore by tapping the settings bar, so each test passes through the screen's
// own checks and notices. The server double outlives h.reset(), which lets one test play two
// devices against the same stored backup.
class ScenarioMetaBackup : public SettingsFixture {
protected:
  void tapBackup() { tapCell("SBAR1", 2); }
  void tapRestore() { tapCell("SBAR1", 3); }
  // What the player's records hold on disk.
  std::vector<Table> records() {
    return {stored("st2.json"), stored("sh.json"), stored("ms.json"), stored("ug.json")};
  }
  // Searches for the literal "pw 1", so it says something only in a test that signed in with that
  // password. A hit prints the whole console line.
  void expectNoPasswordInTheConsole() {
    for (auto& line : eng::consoleLines()) EXPECT_EQ(line.find("pw 1"), std::string::npos) << line;
  }
};

// Plays two devices in turn. The first uploads changed records; after h.reset() the second starts
// from defaults, so a changed value found there can only have come through the backup.
TEST_F(ScenarioMetaBackup, ABackupComesBackOnAnEmptyDeviceMigratedAndWithTheScreenShowingIt) {
  startAs("Jo Ann", "pw 1");
  // Progress worth keeping: credits, a ship renamed, a mission done, a level bought.
  auto& a = frame::app();
  a.mySettings["credits"] = 123456;
  a.mySettings["difficulty"] = "hard";
  // Raw table indexes start at 0, while rowAt further down counts from 1. Row [0] here is
  // therefore the ship read back as row 1 of sh.json, and the mission in the next line follows the
  // same pattern.
  a.myShips[0][1] = "Marigold";
  a.myMissions[0][3] = "yes";
  Table catalogue = meta::loadCatalogue();
  // The catalogue is loaded, changed and saved through its own functions, as it is not among the
  // tables held by the app. Two levels bought in its first row come back at the end as
  // catalogueRow(ug, 1, 1) with bought equal to 2.
  frame::setField(catalogue[0], meta::upgrade::BOUGHT, 2);
  ASSERT_TRUE(meta::saveCatalogue(catalogue));
  openSettings();
  tapBackup();
  EXPECT_EQ(noticeText(), "Backup Complete.");
  EXPECT_EQ(server.backupNames(), std::vector<std::string>{"Jo Ann~pw 1.json"});
  auto up = server.requests().back();
  EXPECT_EQ(up.method, "POST");
  EXPECT_EQ(up.path, UPLOAD);
  EXPECT_EQ(up.header("Content-Type"), "application/x-www-form-urlencoded");
  // The form has to begin with the file's contents and end with its name, so the body is checked
  // at both ends and the long encoded middle is left alone.
  EXPECT_EQ(up.body.rfind("image_file=", 0), 0u);
  const std::string tail = "&image_filename=Jo%20Ann~pw%201.json";
  EXPECT_EQ(up.body.substr(up.body.size() - tail.size()), tail);
  EXPECT_TRUE(strayFiles().empty()) << "no local copy named after the password stays";

  // Another device: an empty documents folder, then the same name and password.
  h.reset();
  startAs("Jo Ann", "pw 1");
  openSettings();
  tapRestore();
  // The question appears only once the download has arrived and been accepted, so the test waits
  // on the network before it looks at requests or stray files.
  ASSERT_TRUE(netUntil([] { return gui::exists("WIN_RESTORE"); }, "the restore question"));
  EXPECT_EQ(server.requests().back().path, BACKUP_PATH);
  EXPECT_TRUE(strayFiles().empty()) << "the download is read and removed before the question";
  tapWidget("WIN_RESTORE:1");
  EXPECT_EQ(gui::caption("WIN_MESSAGE"), "Data files restored!");
  EXPECT_EQ(gui::caption("lblCredits5"), "123456") << "the header shows the restored figures";
  EXPECT_TRUE(gui::isOn("diff3")) << "the screen shows the restored values";
  tapWidget("WIN_MESSAGE:1");
  // Leaving by BACK saves the settings. If the screen still held the values from before the
  // restore, this step would write them over the restored record, which is why the files are read
  // only afterwards.
  tapCell("SBAR1", 1);
  settle("shipselect");
  Table s = stored("st2.json");
  EXPECT_EQ(frame::numKey(s, "credits"), 123456);
  EXPECT_EQ(frame::textKey(s, "difficulty"), "hard") << "BACK wrote the restored values back unchanged";
  EXPECT_EQ(frame::shipName(frame::rowAt(stored("sh.json"), 1)), "Marigold");
  EXPECT_TRUE(frame::missionCompleted(frame::rowAt(stored("ms.json"), 1)));
  Table ug = stored("ug.json");
  ASSERT_EQ(ug.size(), size_t(meta::CATALOGUE_ROWS));
  EXPECT_EQ(meta::upgradeState(*meta::catalogueRow(ug, 1, 1)).bought, 2);
  expectNoPasswordInTheConsole();
}

// Runs each fault against a player with ordinary records and compares the four files before and
// after the tap. A failed transfer or error page gives "Not Connected!", while a reply that
// arrives but holds no usable backup gives "No Backup found!".
TEST_F(ScenarioMetaBackup, EachFailureShowsItsNoticeAndChangesNoRecord) {
  struct Case {
    const char* what;
    bool restore;
    // Puts the server into the failing state of this row. The "no backup" row does nothing here,
    // because a new server already has no file to give.
    std::function<void(harness::ServerDouble&)> fault;
    const char* notice;
  } cases[] = {
      {"backup, server down", false, [](auto& s) { s.refuseConnections(); }, "Not Connected!"},
      {"backup, error page", false, [](auto& s) { s.answer(UPLOAD, Answer::serverError()); }, "Not Connected!"},
      {"restore, server down", true, [](auto& s) { s.refuseConnections(); }, "Not Connected!"},
      {"restore, error page", true, [](auto& s) { s.answer(BACKUP_PATH, Answer::serverError()); }, "Not Connected!"},
      {"restore, no backup", true, [](auto&) {}, "No Backup found!"},
      {"restore, not a backup", true, [](auto& s) { s.answer(BACKUP_PATH, Answer::notJson()); }, "No Backup found!"},
      {"restore, another version", true,
       [](auto& s) {
         Table b = meta::makeBackup(frame::freshSettings(), Table::array(), Table::array(), std::nullopt);
         // Overwrites the version makeBackup wrote, so the file is well-formed JSON with the
         // expected tables and is turned down for its version alone.
         b["version"] = 2;
         ASSERT_TRUE(frame::saveTable2(b, "v2.json"));
         // The backup takes a detour through a file, so the server gets exactly the bytes
         // saveTable2 writes. The helper file is deleted straight after, before the check that no
         // stray files remain.
         s.putBackup("Jo Ann~pw 1.json", *eng::readFile(eng::documentPath("v2.json")));
         frame::deleteSave("v2.json");
       },
       "No Backup found!"},
  };
  for (auto& c : cases) {
    // A new server for each row, so a refusal or canned answer set for one row cannot carry over
    // into the next.
    harness::ServerDouble local;
    // Declared after the server and therefore destroyed before it, so the setting does not outlast
    // the server whose address it holds.
    harness::ScopedSetting to{"gameServerUrl", local.baseUrl()};
    startAs("Jo Ann", "pw 1");
    c.fault(local);
    openSettings();
    // Taken once the screen is open, so anything written while starting or opening is already in
    // it and a difference can only come from the tap.
    auto before = records();
    c.restore ? tapRestore() : tapBackup();
    EXPECT_EQ(noticeText(), c.notice) << c.what;
    EXPECT_FALSE(gui::exists("WIN_RESTORE")) << c.what << ": nothing to ask about";
    EXPECT_EQ(records(), before) << c.what;
    EXPECT_TRUE(strayFiles().empty()) << c.what;
    expectNoPasswordInTheConsole();
    h.reset();
  }
}

// An empty password stops both actions before any transfer, each with its own wording. The first
// notice has to be closed before the second tap, or its caption could be mistaken for the
// restore's answer.
TEST_F(ScenarioMetaBackup, WithoutANameOrPasswordNothingIsSent) {
  startAs("Jo Ann", "");
  openSettings();
  tapBackup();
  EXPECT_EQ(gui::caption("WIN_MESSAGE"), "To backup data, enter a name and a password in Settings.");
  tapWidget("WIN_MESSAGE:1");
  tapRestore();
  EXPECT_EQ(gui::caption("WIN_MESSAGE"),
            "To restore your data, enter the name and password used to save your data.");
  // Gives a request that was queued and not yet sent the time to go out, so that a count of zero
  // means something.
  h->advance(200);
  EXPECT_EQ(server.requestCount(), 0u);
}

// A name or password the server's file names cannot carry is refused with
// the rule it breaks, by backup and restore alike, and nothing goes out; one
// only longer than its limit is cut, as the settings screen cuts it.
TEST_F(ScenarioMetaBackup, ANameOrPasswordBreakingTheRuleIsNamedAndNothingIsSent) {
  const std::string nameRule = "A player name may hold only the letters A to Z, the digits 0 to 9, spaces and hyphens.";
  const std::string passwordRule = "A password may hold only the letters A to Z, the digits 0 to 9, spaces and hyphens.";
  struct Case {
    std::string name, password, notice;
  } cases[] = {
      {"../up", "pw 1", nameRule},          {"Jo%20Ann", "pw 1", nameRule},  {"Jo&x=1", "pw 1", nameRule},
      {"Jo Ann", "../pw", passwordRule},    {"Jo Ann", "p%41", passwordRule}, {"Jo Ann", "a&b", passwordRule},
      {"J\xc3\xb6rg", "pw 1", nameRule},    {"Jo/Ann", "p&w", nameRule},
  };
  for (auto& c : cases) {
    startAs(c.name, c.password);
    openSettings();
    tapBackup();
    EXPECT_EQ(noticeText(), c.notice) << c.name << " / " << c.password;
    tapWidget("WIN_MESSAGE:1");
    tapRestore();
    EXPECT_EQ(noticeText(), c.notice) << c.name << " / " << c.password << ", restore";
    h->advance(200);
    // The server is shared by the whole loop, so zero here also covers the rows already run.
    EXPECT_EQ(server.requestCount(), 0u) << c.name << " / " << c.password;
    h.reset();
  }
  // Too long is outside the rule too: the name is the player's identity, so
  // it is never cut into another's.
  startAs(std::string(meta::NAME_LIMIT + 5, 'a'), "pw 1");
  openSettings();
  tapBackup();
  EXPECT_EQ(noticeText(), nameRule);
  EXPECT_EQ(server.requestCount(), 0u);
}

// A backup of a 13-row fleet: the restore grows it once, to 20 rows, and
// the hub loads after it leave it as it is.
TEST_F(ScenarioMetaBackup, AShortFleetIsGrownOnceAndTheHubLoadsAfterTheRestoreAddNothing) {
  startAs("Jo Ann", "pw 1");
  auto& a = frame::app();
  Table fleet = Table::array();
  // Fleet rows are numbered from 1, so the loop builds rows 1 to FLEET_OLDEST, the short fleet,
  // with no row for the ships beyond it.
  for (int k = 1; k <= frame::FLEET_OLDEST; ++k) fleet.push_back(frame::defaultFleetRow(k));
  ASSERT_TRUE(frame::saveTable2(meta::makeBackup(a.mySettings, fleet, a.myMissions, std::nullopt), "b.json"));
  server.putBackup("Jo Ann~pw 1.json", *eng::readFile(eng::documentPath("b.json")));
  frame::deleteSave("b.json");
  openSettings();
  tapRestore();
  ASSERT_TRUE(netUntil([] { return gui::exists("WIN_RESTORE"); }, "the restore question"));
  tapWidget("WIN_RESTORE:1");
  EXPECT_EQ(gui::caption("WIN_MESSAGE"), "Data files restored!");
  // The file as it stands right after the restore is the yardstick for the hub loads below.
  // Comparing whole tables also catches a row changed in place, which a row count would miss.
  Table restored = stored("sh.json");
  EXPECT_EQ(restored.size(), size_t(frame::FLEET_COUNT));
  tapWidget("WIN_MESSAGE:1");
  // Two visits, because a fleet grown again on each load might look right after the first. The
  // settings screen is reopened at the end of each round so that BACK can lead to the hub once
  // more.
  for (int visit = 1; visit <= 2; ++visit) {
    tapCell("SBAR1", 1);
    settle("shipselect");
    EXPECT_EQ(stored("sh.json"), restored) << "hub load " << visit;
    EXPECT_EQ(a.myShips, restored) << "hub load " << visit;
    openSettings();
  }
}

// A restore writes four records; one of them refusing its write must leave
// all four files as they were, byte for byte (a catalogue the device never
// had is not left behind either), and the held records and ship choice too.
TEST_F(ScenarioMetaBackup, ARestoreThatCannotSaveOneRecordChangesNone) {
  for (const char* blocked : {"st2.json", "sh.json", "ug.json", "ms.json"}) {
    SCOPED_TRACE(blocked);
    startAs("Jo Ann", "pw 1");
    auto& a = frame::app();
    // A backup that differs from the device in every record, from below level 7 (which resets the ship choice).
    Table settings = a.mySettings;
    settings["credits"] = 98765;
    settings["upgradelevel"] = 6;
    Table fleet = a.myShips, missions = a.myMissions;
    fleet[0][1] = "Marigold";
    missions[0][3] = "yes";
    Table catalogue = meta::defaultCatalogue();
    frame::setField(catalogue[0], meta::upgrade::BOUGHT, 3);
    ASSERT_TRUE(frame::saveTable2(meta::makeBackup(settings, fleet, missions, catalogue), "b.json"));
    server.putBackup("Jo Ann~pw 1.json", *eng::readFile(eng::documentPath("b.json")));
    frame::deleteSave("b.json");
    // The device starts without a catalogue although the backup carries one. Its entry in files is
    // then an empty optional, and the comparison at the end demands that the file is still absent.
    frame::deleteSave("ug.json");
    // A choice the restore would reset, set to 3 so that a reset done before the failed save would
    // show.
    a.shipselect = 3;
    openSettings();
    std::string creditsShown = gui::caption("lblCredits5");
    tapRestore();
    ASSERT_TRUE(netUntil([] { return gui::exists("WIN_RESTORE"); }, "the restore question"));

    // Recorded with the question already open, so the download and its clean-up are over and only
    // the confirmed restore lies between this and the later comparison.
    std::map<std::string, std::optional<std::string>> files;
    for (const char* f : {"st2.json", "sh.json", "ug.json", "ms.json"}) files[f] = eng::readFile(eng::documentPath(f));
    Table heldSettings = a.mySettings, heldShips = a.myShips, heldMissions = a.myMissions;
    // Saves reach their final name by a rename, so refusing the rename onto one file name makes
    // just that save fail. The other renames are really carried out, which lets the remaining
    // records be replaced before the failure and puts their recovery to the test.
    h->rt().storage().renameFile = [blocked](const std::string& from, const std::string& to) {
      return std::filesystem::path(to).filename() != blocked && std::rename(from.c_str(), to.c_str()) == 0;
    };
    tapWidget("WIN_RESTORE:1");
    EXPECT_EQ(gui::caption("WIN_MESSAGE"), "The restore could not be saved. Nothing was changed.");
    for (auto& [f, bytes] : files) EXPECT_EQ(eng::readFile(eng::documentPath(f)), bytes) << f;
    EXPECT_EQ(a.mySettings, heldSettings);
    EXPECT_EQ(a.myShips, heldShips);
    EXPECT_EQ(a.myMissions, heldMissions);
    EXPECT_EQ(a.shipselect, 3);
    EXPECT_EQ(gui::caption("lblCredits5"), creditsShown);
    h.reset();
  }
}

// The renames are all refused here, as which record fails does not matter for the wording.
TEST_F(ScenarioMetaBackup, TheRestoreFailureIsToldInThePlayersLanguage) {
  startAs("Jo Ann", "pw 1");
  ASSERT_TRUE(frame::saveTable2(meta::makeBackup(frame::app().mySettings, frame::app().myShips,
                                                 frame::app().myMissions, std::nullopt),
                                "b.json"));
  server.putBackup("Jo Ann~pw 1.json", *eng::readFile(eng::documentPath("b.json")));
  frame::deleteSave("b.json");
  openSettings();
  tapRestore();
  ASSERT_TRUE(netUntil([] { return gui::exists("WIN_RESTORE"); }, "the restore question"));
  // Switched while the question is already on screen, so the notice has to look up its language
  // when it is shown and not when the screen was opened.
  frame::app().lang = "ja";
  h->rt().storage().renameFile = [](const std::string&, const std::string&) { return false; };
  tapWidget("WIN_RESTORE:1");
  EXPECT_EQ(gui::caption("WIN_MESSAGE"), "復元を保存できませんでした。何も変更されていません。");
}

// The player leaves while the upload is unanswered. The late reply must neither open a notice over
// the hub nor change the scene.
TEST_F(ScenarioMetaBackup, AReplyAfterTheScreenHasGoneChangesNothing) {
  startAs("Jo Ann", "pw 1");
  server.delayReplies(UPLOAD, 300);
  openSettings();
  tapBackup();
  // The server has the request but holds back its answer, so the transfer is certain to be under
  // way when BACK is tapped.
  ASSERT_TRUE(netUntil([&] { return server.requestCount() == 1; }, "the upload"));
  tapCell("SBAR1", 1);
  settle("shipselect");
  h->advance(1000);
  // Drains the transfer before the checks, and the short advance after it lets anything the reply
  // set off reach the screen. Without both, the test could pass simply by looking too early.
  harness::runUntilNet(*h, [] { return eng::net::transfersInFlight() == 0; }, "the late reply");
  h->advance(200);
  EXPECT_FALSE(gui::exists("WIN_MESSAGE"));
  EXPECT_EQ(h->currentScene(), "shipselect");
}

}  // namespace

namespace {

// Plants one upload copy and one numbered download copy by hand, in place of a run cut short.
// Opening the screen alone has to clear them, with no tap on backup or restore.
TEST_F(ScenarioMetaBackup, CopiesLeftByARunThatEndedMidTransferGoWhenTheScreenOpens) {
  startAs("Jo Ann", "pw 1");
  for (const char* n : {"backup-upload.tmp", "backup-download-3.tmp"})
    ASSERT_TRUE(frame::saveTable2(Table::object(), n));
  openSettings();
  EXPECT_TRUE(strayFiles().empty());
}

}  // namespace
