/*
 * Puts up the notices, message strip and reports of sector play through the widget kit, where
 * fixed names stand for the open windows. Both kinds of notice go through openNotice and share two
 * flags: smessage makes showMessage refuse a second box, and guardedNotice tells showGUIMessage
 * that the box it replaces still owed the clearing of smessage. The continue question leads either
 * to restoring a saved game or to setting up a new one. The box answers first compare the session
 * held since opening with the current one. closeSectorWindows ends it all by destroying the
 * windows and resetting the flags by hand.
 */
#include "sector/windows/notices.h"

#include <algorithm>
#include <memory>

#include "engine/format.h"
#include "engine/runtime.h"
#include "engine/widgets/widgets.h"
#include "frame/app_state.h"
#include "frame/file.h"
#include "frame/play_entry.h"
#include "frame/player_records.h"
#include "frame/rating.h"
#include "frame/records.h"
#include "frame/translations.h"
#include "sector/play/frameloop.h"
#include "sector/save/savedgame.h"
#include "sector/startup.h"
#include "sector/state.h"
#include "sector/world/setup.h"

namespace sector {

namespace {

// The play session a window was opened in; its answers act only while that
// session lives.
std::weak_ptr<eng::Lifetime> sessionNow() {
  // With no play loaded the result is an empty pointer, which stillPlaying can never lock, so such
  // an answer does nothing.
  SectorRes* r = res();
  return r ? std::weak_ptr<eng::Lifetime>(r->session) : std::weak_ptr<eng::Lifetime>();
}

// Three things must hold: the session object still exists, it is alive, and it is the one now in
// use. The last keeps an answer from a left game out of a newly started one.
bool stillPlaying(const std::weak_ptr<eng::Lifetime>& w) {
  auto l = w.lock();
  return l && l->alive() && res() && res()->session == l;
}

// Records in guardedNotice whether this box's answer must clear smessage, so that a later
// showGUIMessage can take over that duty.
void openNotice(const std::string& text, bool clearsSmessage, double tapDelay) {
  auto& s = sectorState();
  s.guardedNotice = clearsSmessage;
  gui::ConfirmOptions o;
  o.width = "65%";
  o.titleIcon = 14;
  o.title = frame::tr("Notification");
  o.text = text;
  o.buttons = {{"OK", 15}};
  auto session = sessionNow();
  o.onButton = [session, clearsSmessage, tapDelay](int) {
    if (!stillPlaying(session)) return;
    auto& st = sectorState();
    if (clearsSmessage) st.smessage = false;
    st.guardedNotice = false;
    // tapfirst outlives the answer by tapDelay ms: 600 for showMessage, 500 for showGUIMessage.
    after(tapDelay, [] { sectorState().tapfirst = false; });
  };
  gui::newConfirmBox("WIN_MESSAGE", o);
}

// closeSectorWindows walks this list and nothing else, so a sector window whose name is missing
// here would stay up when play is left.
const char* const SECTOR_WINDOWS[] = {"WIN_MESSAGE",         "IMG_HEAD",     "WIN_CHAR",  "WIN_RESPONSE2",
                                      "WIN_STARBASE_ATTACK", "WIN_COMMANDS", "WIN_CHART",   "WIN_REPAIR",
                                      "WIN_HELP",            "WIN_SENDMESSAGE"};

}  // namespace

// A refused text is dropped, not queued. tapfirst is set even then, and the answer to the box
// already showing clears it later.
bool showMessage(const std::string& text) {
  auto& s = sectorState();
  s.tapfirst = true;
  if (s.smessage) return false;
  s.smessage = true;
  playNamed("commsbeep");
  openNotice(text, true, 600);
  return true;
}

bool showGUIMessage(const std::string& text) {
  auto& s = sectorState();
  s.tapfirst = true;
  playNamed("commsbeep");
  // Replacing a guarded notice: its answer will never come, so this one
  // takes over clearing `smessage`.
  bool inherits = s.smessage && s.guardedNotice && gui::exists("WIN_MESSAGE");
  // Example: guarded box A shows and B replaces it. inherits is true, so B is opened as guarded
  // too, and a third box C would inherit in the same way. With no notice showing, inherits is
  // false and smessage stays untouched.
  openNotice(text, inherits, 500);
  return true;
}

void showCharacterWindow(int head, const std::string& text, double time) {
  SectorRes& r = session();
  playNamed("incoming_trans");
  updateStatus("Incoming Message.");
  gui::WindowOptions w;
  w.x = "4%";
  w.y = "15%";
  w.width = "70%";
  w.height = "17%";
  w.titleBar = false;
  w.closeButton = false;
  w.modal = false;
  w.draggable = false;
  w.margin = 0;
  w.shadow = false;
  w.opacity = 0.8f;
  w.onPress = [](const gui::Event&) { closeCharacterWindow(); };
  gui::newWindow("WIN_CHAR", r.MapGroup, w);
  if (head == 0) head = int(eng::rt().random().range(1, 2));
  // The sheet below is cut into 64 frames, so any other number falls back to the first head.
  if (head < 1 || head > 64) head = 1;
  // Sizes in units grow with GUIScale while the panel is a share of the
  // screen: the boxes are kept inside it, the portrait square.
  eng::Vec2 panel = gui::shareInUnits(0.70f, 0.17f);
  // The smallest limit wins. A panel of 400 by 100 units gives min(95, 68, 80) = 68; one of 600 by
  // 120 gives min(95, 102, 96) = 95. The 0.17 keeps the portrait left of the text box, which
  // starts at 19%.
  float side = std::min({95.f, 0.17f * panel.x, 0.8f * panel.y});
  gui::ImageOptions img;
  img.x = "2%";
  img.y = "14%";
  img.width = side;
  img.height = side;
  img.sheet = eng::newImageSheet("sprites/heads.jpg", 128, 128, 64);
  img.frame = head;
  img.onPress = [](const gui::Event&) { closeCharacterWindow(); };
  gui::newImage("IMG_HEAD", "WIN_CHAR", img);
  gui::TextBoxOptions t;
  t.x = "19%";
  t.y = "8%";
  t.width = "80%";
  t.height = std::min(100.f, 0.86f * panel.y);
  t.text = text;
  t.fontSize = 20;
  t.color = eng::Color{1, 1, 1, 0.75f};
  t.align = "left";
  t.border = gui::Border{"normal", 4, 1, {0, 0, 0, 0.25f}, {0.4f, 0.6f, 0.8f, 0.5f}};
  gui::newTextBox("TXT_MESSAGE", "WIN_CHAR", t);
  // Each strip takes a new serial, so an older strip's timer cannot close a newer one. If strip 1
  // opens at 0 ms and strip 2 at 3000 ms, the timer at 5000 ms still holds serial 1 and does
  // nothing; strip 2 closes at 8000 ms.
  uint64_t serial = ++session().messageStrip.serial;
  after(time > 0 ? time : 5000, [serial] {
    if (serial == session().messageStrip.serial) closeCharacterWindow();
  });
}

// A press does not cancel the strip's timer, so this may run twice for the same strip.
void closeCharacterWindow() {
  gui::destroy("IMG_HEAD");
  gui::destroy("WIN_CHAR");
}

// Play stays paused until the question is answered; both answers lift the pause before they load
// or set up anything.
void showNewResponse(const std::string& fileName) {
  auto& s = sectorState();
  s.pausemap = true;
  showSavedHeader(fileName);
  gui::ConfirmOptions o;
  o.width = "65%";
  o.titleIcon = 14;
  o.fadeIn = 500;
  o.title = frame::tr("Message");
  o.text = frame::tr("Continue Saved Mission") + "?";
  o.buttons = {{frame::tr("Yes"), 15}, {frame::tr("No"), 16}};
  auto session = sessionNow();
  o.onButton = [session, fileName](int button) {
    if (!stillPlaying(session)) return;
    sectorState().pausemap = false;
    // Restoring reads the saved game again: a loader's error ends the entry.
    frame::guardPlayEntry("startup", [&] {
      // Buttons count from 1 in the order of o.buttons, so 1 is Yes.
      if (button == 1) continueSavedGame(fileName);
      else startNewGame();
    });
  };
  gui::newConfirmBox("WIN_RESPONSE2", o);
}

void continueSavedGame(const std::string& fileName) {
  loadGame(fileName);
  gui::setCaption("cmd", frame::tr("WELCOME ABOARD") + " " + rankName() + "!");
  auto& a = frame::app();
  if (a.backgroundMusicChannel) eng::stopSound(a.backgroundMusicChannel);
  // Ship settings come before startgame in one callback, so play begins with them in place.
  after(300, [] {
    // A continued mission keeps its saved energy, shields, torpedoes and battle time.
    loadShipSettings(true);
    startgame();
  });
}

void startNewGame() { setupgame(); }

void showWindowStarbaseUnderAttack() {
  auto& s = sectorState();
  s.pausemap = true;
  s.tapfirst = true;
  gui::WindowOptions w;
  w.x = "center";
  w.y = "center";
  w.width = "100%";
  w.height = gui::Len(frame::app().GUIHeight);
  w.fadeIn = 500;
  w.caption = frame::tr("Incoming Message from Star Command");
  w.shadow = true;
  w.closeButton = false;
  w.draggable = false;
  w.modal = true;
  gui::newWindow("WIN_STARBASE_ATTACK", {}, w);

  std::string where = frame::tr("UNKNOWN LOCATION") + "!";
  // The slot counts from 1: slot 3 reads starbases[2]. Zero, a slot past the end, an empty entry
  // or a base without a position all leave the text at UNKNOWN LOCATION.
  int slot = s.starbasesUnderAttack;
  if (slot >= 1 && size_t(slot) <= s.starbases.size() && s.starbases[size_t(slot - 1)]) {
    if (auto p = s.starbases[size_t(slot - 1)]->pos())
      where = "(" + std::to_string(eng::mapCellOf(p->x)) + "," + std::to_string(eng::mapCellOf(p->y)) + ")";
  }
  const std::string lines[4] = {
      frame::tr("EPOCH") + ": " + eng::formatNumber(s.epoch) + ". " + frame::tr("CURRENT LOCATION") + ": " +
          sectorName() + " SECTOR. ",
      frame::tr("A STARBASE IS UNDER ATTACK IN THE IN THE FOLLOWING QUADRANT") + ":",
      where,
      frame::tr("SAVE THAT STARBASE") + " " + rankName() + "!!!",
  };
  gui::BorderOptions bo;
  bo.group = "sbattack";
  gui::newBorder("BORDER1", "WIN_STARBASE_ATTACK", bo);
  const char* ys[4] = {"15%", "30%", "45%", "60%"};
  for (int i = 0; i < 4; ++i) {
    gui::LabelOptions l;
    l.x = "0%";
    l.y = ys[i];
    l.width = "100%";
    l.align = "center";
    l.caption = lines[i];
    if (i == 0) l.borderGroup = "sbattack";
    gui::newLabel("lblAttack" + std::to_string(i + 1), "WIN_STARBASE_ATTACK", l);
  }
  // The border was made before the label that joins its group, so it is fitted again once the
  // labels exist.
  gui::refitBorder("BORDER1");
  gui::ButtonOptions b;
  b.caption = "OK!";
  b.x = "30%";
  b.y = "75%";
  b.width = "40%";
  b.height = "20%";
  b.onRelease = [](const gui::Event&) { closeWindowStarbaseUnderAttack(); };
  gui::newButton("CMD_CLOSE_STARBASE_ATTACK", "WIN_STARBASE_ATTACK", b);
  playNamed("commsbeep");
}

// The two timers run apart: play resumes after 100 ms, while tapfirst holds until 500 ms.
void closeWindowStarbaseUnderAttack() {
  after(500, [] { sectorState().tapfirst = false; });
  gui::destroy("WIN_STARBASE_ATTACK");
  after(100, [] { sectorState().pausemap = false; });
}

// The result is always true, whether or not the rating question was asked.
bool rateThis() {
  if (!frame::countStartAndAskRating(3, "storeReviewUrl")) frame::records().save(frame::Record::settings);
  return true;
}

void closeSectorWindows() {
  for (const char* w : SECTOR_WINDOWS) gui::destroy(w);
  auto& s = sectorState();
  // The boxes go without an answer, so nobody else would clear these flags; a leftover smessage
  // would make showMessage refuse the next notice.
  s.smessage = false;
  s.guardedNotice = false;
  s.showchart = s.showcommands = false;
}

}  // namespace sector
