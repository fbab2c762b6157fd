// Repairs paid in epochs and the helper ship paid in crystals.
#include "sector/services/repair.h"

#include <algorithm>

#include "engine/runtime.h"
#include "engine/widgets/widgets.h"
#include "frame/translations.h"
#include "sector/play/frameloop.h"
#include "sector/services/common.h"
#include "sector/services/hud.h"
#include "sector/startup.h"
#include "sector/state.h"
#include "sector/windows/notices.h"
#include "sector/world/setup.h"

namespace sector {

namespace {
using namespace services;

// The point beside the ship where the helper keeps station.
constexpr double HELPER_OFFSET = 96;
}  // namespace

// The first bound that m does not exceed decides, so the tests must stay in ascending order:
// mission 6 passes the first two and gets 40, and 33 or more gets 70. There is no lower check, so
// zero or a negative number gets 25.
int helperTorpedoLoad(int m) {
  if (m <= 2) return 25;
  if (m <= 5) return 30;
  if (m <= 11) return 40;
  if (m <= 19) return 45;
  if (m == 20) return 48;  // between the 45 of missions 12-19 and the 50 of 21-26
  if (m <= 26) return 50;
  if (m <= 32) return 60;
  return 70;
}

int helpCallPrice(int m) { return 15 + m; }

// Before mission 10 only the number of calls counts. From mission 10 on, five calls are possible,
// but with one raider left even the first is refused.
bool helpCallAnswered(int m, int callsMade, int raidersleft) {
  if (m < 10) return callsMade < 3;
  return callsMade < 5 && raidersleft > 1;
}

double repairPrice(const std::array<double, 10>& damage) {
  return 0.15 * (damage[0] + damage[1] + damage[2] + damage[3] + damage[4]);
}

void callforHelp() {
  auto& s = sectorState();
  SectorRes& r = session();
  // No helper before play has started: there is no ship to keep station by.
  if (s.helpership || !playStarted() || !s.player || !s.player->position()) return;
  int m = currentMission();
  if (crystals() < helpCallPrice(m)) {
    showMessage(frame::tr("Not enough quantium to call for help") + "!!!");
    return;
  }
  // The price is tested before the answer, and neither refusal takes crystals or raises the count.
  if (!helpCallAnswered(m, s.callsforhelp, s.raidersleft)) {
    showMessage(frame::tr("You call but no one answers") + "!");
    s.pausemap = false;
    return;
  }
  s.callsforhelp += 1;
  setCrystals(crystals() - helpCallPrice(m));
  updateStatus(frame::tr("Did someone call for help") + "?");
  s.helpership = true;

  std::vector<eng::SpriteSequence> seqs(2);
  // Frames 57 to 60 and 61 to 64 are those that makeSheets works out for ship 8 (8 * 8 - 7 and 8 *
  // 8 - 3) on the same fleet sheet.
  seqs[0].name = "helper", seqs[0].start = 57, seqs[0].count = 4, seqs[0].time = 2500;
  seqs[1].name = "shipdamage", seqs[1].start = 61, seqs[1].count = 4, seqs[1].time = 2500;
  auto h = eng::newSprite(nullptr, r.fleetSheet, seqs);
  h->setSequence("helper");
  h->play();
  tagPicture(h, Kind::Helper);
  s.helperTorpedoes = helperTorpedoLoad(m);
  r.tileMap->placeOnMap(h, layer1(), 100, 100, 128, 128,
                         eng::PlaceOptions{.name = "helper", .keepPhysicsOffscreen = true});
  s.helper = h;
  playNamed("quickwarp");
  // The target is read once, so the glide does not follow a player who moves during its 500 ms.
  auto pp = *s.player->position();
  std::weak_ptr<eng::Sprite> w = h;
  r.tileMap->glideTo(h, float(pp.x - HELPER_OFFSET), float(pp.y - HELPER_OFFSET), 500, eng::easing::linear, [w] {
    auto sp = w.lock();
    auto& st = sectorState();
    // garbageCollection may have dropped this helper while it was gliding, and another may have
    // taken its place, so only the sprite still held in s.helper is turned.
    if (!sp || !res() || st.helper != sp) return;
    if (st.player) sp->rotation = st.player->rotation;
    updateStatus(frame::tr("Time to kick some ass") + " " + rankName() + "!!!");
  });
  // The first shot is due at 400 ms, before the 500 ms glide ends. The handle is kept so that
  // stopListeners can cancel the timer.
  s.helperTimer = eng::performWithDelay(400, [](const eng::TimerEvent&) { helperfire(); }, 0,
                                        eng::Owners(r.session));
}

void repairDamage(const std::string& question) {
  auto& s = sectorState();
  SectorRes& r = session();
  s.pausemap = true;
  s.tapfirst = true;
  gui::ConfirmOptions o;
  o.width = "65%";
  o.titleIcon = 14;
  o.fadeIn = 500;
  o.title = frame::tr("A Decision");
  o.text = question;
  o.buttons = {{frame::tr("Yes"), 15}, {frame::tr("No"), 16}};
  std::weak_ptr<eng::Lifetime> session = r.session;
  o.onButton = [session](int button) {
    auto l = session.lock();
    // The box can outlast the scene that opened it, so an answer counts only while that same
    // session is alive and current.
    if (!l || !l->alive() || !res() || res()->session != l) return;
    clearTapfirstLater(600);
    // Either answer lets the map run again after 400 ms, but only button 1, Yes, repairs.
    after(400, [button] {
      sectorState().pausemap = false;
      if (button == 1) letsRepairDamge();
    });
  };
  gui::newConfirmBox("WIN_REPAIR", o);
}

void letsRepairDamge() {
  auto& s = sectorState();
  // The price has to be taken before the slots are cleared. The time left stops at zero while the
  // epoch moves by the full price: with 2 left and a price of 4.5, the time becomes 0 and the
  // epoch still gains 4.5.
  double price = repairPrice(s.damage);
  if (price <= 0) return;
  s.timeleft = std::max(0.0, s.timeleft - price);
  s.epoch += price;
  for (int i = 0; i < 5; ++i) s.damage[size_t(i)] = 0;
}

}  // namespace sector
