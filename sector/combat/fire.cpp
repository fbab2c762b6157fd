// The fire button's shot: lances strike at once along a ray of the weapon's
// range; torpedoes fly to the end of the range and the hit rules resolve
// them when they touch something. Positions are map units.
#include "sector/combat/fire.h"

#include <cmath>

#include "engine/format.h"
#include "engine/runtime.h"
#include "engine/widgets/widgets.h"
#include "frame/app_state.h"
#include "frame/geometry.h"
#include "frame/player_records.h"
#include "frame/records.h"
#include "frame/translations.h"
#include "frame/weapons.h"
#include "sector/combat/explosions.h"
#include "sector/combat/hits.h"
#include "sector/combat/kills.h"
#include "sector/play/frameloop.h"
#include "sector/startup.h"
#include "sector/state.h"
#include "sector/world/setup.h"

namespace sector {

namespace {

// The ray filter in shoot_ray uses this list, so a kind missing here lets the beam pass through. A
// kind added here also needs its own branch in fireLances, or it is treated as an enemy.
bool lanceTarget(Kind k) { return isEnemyKind(k) || k == Kind::Sun || k == Kind::Mine || k == Kind::Starbase; }

void beam(double x1, double y1, double x2, double y2, bool green) {
  SectorRes& r = session();
  eng::Group* g = r.tileMap->layerGroup(4);
  auto a = eng::newLine(g, float(x1), float(y1), float(x2), float(y2));
  auto b = eng::newLine(g, float(x1), float(y1), float(x2 + 4), float(y2 + 4));
  for (auto& l : {a, b}) {
    l->strokeWidth = 3;
    if (green) l->setStrokeColor(0, 0.75f, 0, 0.8f);
    else l->setStrokeColor(0, 0, 0.75f, 0.8f);
    l->toFront();
  }
  // The two lines run from one point to ends 4 units apart and last 50 ms; the captured pointers
  // keep them alive until the timer removes them.
  after(50, [a, b] {
    a->removeSelf();
    b->removeSelf();
  });
}

void lanceHitEnemy(const ObjPtr& e, double ex, double ey) {
  auto& s = sectorState();
  int morelances = frame::checkedInt(frame::app().mySettings, "morelances", 0);
  e->strength -= lanceShotDamage(currentShip(), morelances);
  tinyexplosion(ex, ey);
  bool known = false;
  // One row per enemy: a hit on an enemy not yet in contact makes it one, and further hits add
  // nothing.
  for (auto& c : s.contacts) known = known || c.enemy == e->index;
  if (!known) {
    auto p = *e->pos();
    s.contacts.push_back({e->index, p.x, p.y});
  }
  // The added 0.01 keeps the bar's scale above zero when strength is exactly 0. With 300 of 600
  // left the scale is 0.51.
  if (e->healthBar1) e->healthBar1->xScale = float(e->strength / e->originalstrength + 0.01);
  tinyexplosion(ex, ey);
  // The alpha test limits this to a wraith that is still hidden. Once the fade has passed 0.1,
  // further hits neither restart it nor repeat the sound.
  if (e->kind == Kind::Wraith && e->strength / e->originalstrength < 0.7 && e->sprite->alpha <= 0.1f) {
    eng::TransitionParams p;
    p.alpha = 1;
    p.time = 5000;
    eng::transitionTo(e->sprite, p, eng::Owners(session().session));
    playNamed("corsairdecloak");
  }
  // Comes last, as the steps above still read the enemy's position, bar and sprite.
  if (e->strength <= 0) killEnemy(e->index, KillKind::Lance);
}

void fireLances(SectorState& s, eng::Vec2 ship, double vx, double vy) {
  // A fixed threshold, separate from the shot's cost, which depends on difficulty and ship. Both
  // refusals return before the counter and the energy change, so a refused shot costs nothing.
  if (s.energy < 500) {
    gui::setCaption("cmd", frame::tr("Not enough energy to charge lance banks") + "!");
    return;
  }
  if (s.damage[2] > 2) {
    gui::setCaption("cmd", frame::tr("Lance Banks Damaged") + " " + rankName() + "! ");
    return;
  }
  s.lancesfired += 1;
  playNamed("lanceSound");
  auto diff = frame::SettingsView(frame::app().mySettings).difficulty();
  s.energy -= frame::lanceShotCost(diff, currentShip());
  double endX = ship.x + vx, endY = ship.y + vy;
  RayResult hit = shoot_ray(ship.x, ship.y, endX, endY);
  if (hit.x != 0 && hit.object && hit.object->position()) {
    // The beam is drawn to the object's own position, not to the point where the ray met its hull.
    // On a miss it keeps the full range.
    auto op = *hit.object->position();
    endX = op.x;
    endY = op.y;
    Kind id = pictureKind(*hit.object);
    ObjPtr o = objectOf(hit.object.get());
    // A mine goes at the first hit, whatever its strength. A starbase loses 700 a hit, so one with
    // 2100 falls at the third; a star loses 50.
    if (o && id == Kind::Mine) {
      tinyexplosion(endX, endY);
      if (o->sprite) session().tileMap->removeFromMap(o->sprite, true);
    } else if (o && id == Kind::Starbase) {
      tinyexplosion(endX, endY);
      updateStatus(frame::tr("Warning") + " " + rankName() + " " + frame::tr("you are firing on a Starbase") + "!!!");
      o->strength -= 700;
      if (o->strength <= 0) explodeStarbase(o->index);
      else if (o->healthBar1) o->healthBar1->xScale = float(o->strength / o->originalstrength);
    } else if (o && id == Kind::Sun) {
      if (o->supernova) return;  // a collapsed star takes no more fire and draws no beam
      o->strength -= 50;
      if (o->strength <= 0) {
        collapseStar(o->index);
      }
    } else if (o && o->alive()) {
      lanceHitEnemy(o, endX, endY);
    }
  }
  double rot = s.player->rotation * M_PI / 180;
  // The beam starts 35 units from the ship's centre along the hull's heading, while its end
  // follows the aim. At a rotation of 90 the start is 35 units further along y.
  beam(ship.x + 35 * std::cos(rot), ship.y + 35 * std::sin(rot), endX, endY, currentShip() == 9);
}

void fireTorpedo(SectorState& s, SectorRes& r, eng::Vec2 ship, double vx, double vy) {
  // With none left, the press fires nothing: it swaps the buttons and selects lances, and the next
  // press fires them.
  if (s.torpedoes <= 0) {
    updateStatus(frame::tr("We're all out of Torpedoes switching to Lances") + "!");
    if (r.button5) r.button5->isVisible = false;
    if (r.button6) {
      r.button6->isVisible = true;
      r.button6->toFront();
    }
    s.weapons = 2;
    return;
  }
  s.torpedoes -= 1;
  gui::setCaption("lblTorps", eng::formatNumber(s.torpedoes));
  s.torpedoesfired += 1;
  auto t = eng::newSprite(nullptr, r.torpSheet, r.torpSequence);
  t->setSequence("shoot");
  t->setFrame(currentShip() > 8 ? 4 : 1);
  // Taken before the row is pushed, so it equals the row's place from 1. Tag and row are both in
  // place before the body is added, so a touch can be traced back to its row.
  int slot = int(s.torpedotable.size()) + 1;
  tagPicture(t, Kind::Torpedo, ListId::Torpedoes, slot);
  s.torpedotable.push_back({t, Kind::Torpedo, 0, 0});
  double rot = s.player->rotation * M_PI / 180;
  r.tileMap->placeOnMap(t, layer1(), float(ship.x + 30 * std::cos(rot)), float(ship.y + 30 * std::sin(rot)), 48, 48,
                        eng::PlaceOptions{.name = "torpedo"});
  using eng::physics::FixtureDef;
  r.world->addBody(t, {eng::physics::BodyType::Dynamic, {FixtureDef::circle(16, 1, 1, 0, true)}});
  eng::TransitionParams spin;
  spin.rotation = 4000;
  spin.time = 300;
  eng::transitionTo(t, spin, eng::Owners(r.session));
  // A torpedo that touches nothing is spent when the glide ends after 700 ms; the lambda holds the
  // sprite until then.
  r.tileMap->glideTo(t, float(ship.x + vx), float(ship.y + vy), 700, eng::easing::inSine, [t] { spendTorpedo(t); });
  // When no channel is free the torpedo flies silently. The sound is cut to the 700 ms of the
  // flight.
  if (eng::rt().audio().findFreeChannel() != 0) {
    eng::PlayOptions o;
    o.duration = 700;
    playNamed("torpedosound", std::move(o));
  }
}

}  // namespace

// Ship 3 with 10 extra lances does 150 + 30 + 90 = 270 a hit.
double lanceShotDamage(int ship, int morelances) { return 150 + 3.0 * morelances + 30.0 * ship; }

RayResult shoot_ray(double x1, double y1, double x2, double y2) {
  RayResult out;
  SectorRes& r = session();
  if (!r.world) return out;
  auto& s = sectorState();
  const eng::DisplayObject* self = s.player.get();
  // Hulls only: never a sensor ring, a torpedo, a black hole, a pod or the ship itself.
  auto filter = [self](const eng::DisplayObject& o, int element) {
    return &o != self && element == 1 && lanceTarget(pictureKind(o));
  };
  auto hits = r.world->rayCastAll(float(x1), float(y1), float(x2), float(y2), filter);
  if (hits.empty()) return out;
  // One object per shot: the last entry of the hit list is returned, and other targets on the line
  // are untouched.
  const auto& far = hits.back();
  out.x = far.x;
  out.y = far.y;
  out.object = far.object;
  return out;
}

void shootNow() {
  auto& s = sectorState();
  SectorRes& r = session();
  if (s.docked || !s.player || !s.player->position()) return;
  double aim = s.player->rotation;
  // While aiming, the direction is that of the fire button's offset from its base; otherwise the
  // shot follows the ship's heading.
  if (s.fireAiming && r.fireButton && r.fireButtonBase)
    aim = frame::angleOf({r.fireButton->x - r.fireButtonBase->x, r.fireButton->y - r.fireButtonBase->y});
  double a = aim * M_PI / 180;
  // The aim becomes an offset from the ship with the length of the range: at 0 degrees and a range
  // of 600 it is (600, 0). Both weapons add it to the ship's position.
  double vx = std::cos(a) * s.playerRange, vy = std::sin(a) * s.playerRange;
  auto ship = *s.player->position();
  // Any value of weapons other than 2 fires a torpedo.
  if (s.weapons == 2) fireLances(s, ship, vx, vy);
  else fireTorpedo(s, r, ship, vx, vy);
}

}  // namespace sector
