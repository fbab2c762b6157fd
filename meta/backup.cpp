#include "meta/backup.h"

#include <filesystem>
#include <memory>

#include "engine/config.h"
#include "engine/net/http.h"
#include "engine/runtime.h"
#include "engine/storage.h"
#include "engine/widgets/widgets.h"
#include "frame/app_state.h"
#include "frame/player_records.h"
#include "frame/records.h"
#include "frame/saving.h"
#include "frame/translations.h"
#include "meta/upgrade_catalogue.h"
#include "meta/settings.h"
#include "meta/settings_rules.h"

namespace meta {

namespace {

bool ok2xx(int status) { return status >= 200 && status <= 299; }

// Replies are heard by the app, so the local copy is always cleaned up, but
// they act only on the very settings screen that sent them.
struct ScreenToken {
  std::weak_ptr<eng::Lifetime> life;
  SettingsScene* live() const {
    auto l = life.lock();
    return l && l->alive() ? settingsScene() : nullptr;
  }
};
ScreenToken currentScreen() {
  SettingsScene* s = settingsScene();
  return {s ? std::weak_ptr<eng::Lifetime>(s->lifetime()) : std::weak_ptr<eng::Lifetime>()};
}

// The catalogue as the shop last saved it: the shop saves at every change,
// so the stored copy is the held one, and a backup taken before the shop is
// opened in this run still carries the levels bought in earlier runs.
std::optional<frame::Table> storedCatalogue() {
  auto t = frame::loadTable2(frame::files::UPGRADES);
  if (t && t->is_array()) return t;
  return std::nullopt;
}

// The backup's file name for the held name and password, or "" once the
// screen has told the player what is missing or which rule is broken.
std::string heldFileName(SettingsScene& scene, const std::string& whenMissing) {
  // The stored texts, not the checked ones, so a broken rule is named rather
  // than taken for a missing name.
  std::string name = frame::textKey(frame::app().mySettings, "playername");
  std::string password = frame::textKey(frame::app().mySettings, "password");
  switch (credentialFault(name, password)) {
    case CredentialFault::none: return backupFileName(name, password);
    case CredentialFault::missing: scene.notice(whenMissing); break;
    case CredentialFault::name:
      scene.notice(frame::tr("A player name may hold only the letters A to Z, the digits 0 to 9, spaces and hyphens."));
      break;
    case CredentialFault::password:
      scene.notice(frame::tr("A password may hold only the letters A to Z, the digits 0 to 9, spaces and hyphens."));
      break;
  }
  return "";
}

void askRestore(ScreenToken screen, PlayerBackup b) {
  gui::ConfirmOptions o;
  o.width = "65%";
  o.scale = 1;
  o.fadeIn = 500;
  o.titleIcon = 14;
  o.title = frame::tr("RESTORE");
  o.text = frame::tr("Warning! Restore will overwrite your current progress, Continue") + "?";
  o.buttons = {{frame::tr("Yes"), 15}, {frame::tr("No"), 16}};
  auto held = std::make_shared<PlayerBackup>(std::move(b));
  o.onButton = [screen, held](int button) {
    if (button == 1 && screen.live()) restorePlayerData(*held);
  };
  gui::newConfirmBox("WIN_RESTORE", o);
}

}  // namespace

std::string restoreDownloadFile(int n) { return "backup-download-" + std::to_string(n) + ".tmp"; }

void removeStaleBackupCopies() {
  std::error_code ec;
  for (const std::string& n : eng::listDocuments())
    if (n == BACKUP_UPLOAD_FILE || n.rfind("backup-download-", 0) == 0)
      std::filesystem::remove(eng::documentPath(n), ec);
}

void backupPlayer() {
  SettingsScene* scene = settingsScene();
  if (!scene) return;
  std::string fileName = heldFileName(*scene, frame::tr("To backup data, enter a name and a password in Settings."));
  if (fileName.empty()) return;
  auto& a = frame::app();
  frame::Table b = makeBackup(a.mySettings, a.myShips, a.myMissions, storedCatalogue());
  if (!frame::saveTable2(b, BACKUP_UPLOAD_FILE)) return;
  auto bytes = eng::readFile(eng::documentPath(BACKUP_UPLOAD_FILE));
  frame::deleteSave(BACKUP_UPLOAD_FILE);
  if (!bytes) return;

  ScreenToken screen = currentScreen();
  eng::net::RequestOptions opt;
  opt.progress = true;
  eng::net::post(
      backupUploadUrl(eng::setting("gameServerUrl")), backupUploadBody(*bytes, fileName),
      [screen](const eng::net::HttpEvent& e) {
        if (!e.isError && e.phase != "ended") return;
        SettingsScene* s = screen.live();
        if (!s) return;
        // An error page means the server kept nothing.
        bool stored = !e.isError && ok2xx(e.status);
        s->notice(stored ? frame::tr("Backup Complete.") : frame::tr("Not Connected!"));
      },
      opt, eng::Owners(eng::rt().appOwner()));
}

void restorePlayer() {
  SettingsScene* scene = settingsScene();
  if (!scene) return;
  std::string fileName =
      heldFileName(*scene, frame::tr("To restore your data, enter the name and password used to save your data."));
  if (fileName.empty()) return;
  // Each press downloads into a file of its own, so two replies never share one.
  auto& slot = eng::rt().service("meta.restoreDownloads");
  if (!slot) slot = std::make_shared<int>(0);
  std::string local = restoreDownloadFile(++*std::static_pointer_cast<int>(slot));
  ScreenToken screen = currentScreen();
  eng::net::RequestOptions opt;
  opt.progress = true;
  eng::net::download(
      restoreUrl(eng::setting("gameServerUrl"), fileName), local,
      [screen, local](const eng::net::HttpEvent& e) {
        if (!e.isError && e.phase != "ended") return;
        std::optional<PlayerBackup> b;
        bool found = false;
        if (!e.isError && ok2xx(e.status)) {
          if (auto t = frame::loadTable2(local)) b = checkBackup(*t);
          found = b.has_value();
        }
        std::error_code ec;
        std::filesystem::remove(eng::documentPath(local), ec);
        SettingsScene* s = screen.live();
        if (!s) return;
        if (found) askRestore(screen, std::move(*b));
        else if (!e.isError && (e.status == 404 || ok2xx(e.status))) s->notice(frame::tr("No Backup found!"));
        else s->notice(frame::tr("Not Connected!"));
      },
      opt, eng::Owners(eng::rt().appOwner()));
}

void restorePlayerData(const PlayerBackup& b) {
  auto& a = frame::app();
  bool belowSeven = frame::checkedInt(b.settings, "upgradelevel", 0) < 7;
  RestoredRecords r = migrateBackup(b);
  // Every record or none: a restore half written would mix two players' progress.
  std::vector<frame::RecordChange> changes = {{frame::Record::settings, std::move(r.settings)},
                                              {frame::Record::fleet, std::move(r.ships)}};
  if (r.upgrades) changes.push_back({frame::files::UPGRADES, std::move(*r.upgrades)});
  if (r.missions) changes.push_back({frame::Record::missions, std::move(*r.missions)});
  bool saved = frame::saveAllOrNothing(changes);
  if (saved && belowSeven) a.shipselect = 1;
  if (SettingsScene* s = settingsScene()) {
    if (saved) s->showRecord();
    s->notice(saved ? frame::tr("Data files restored!")
                    : frame::tr("The restore could not be saved. Nothing was changed."));
  }
}

}  // namespace meta
