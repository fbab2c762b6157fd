/*
 * Advances galactic play by one frame, from window layout to map step. galacticFrame runs
 * everything in a fixed order: the upkeep steps and projectiles first, then flight, which settles
 * the ship's heading and velocity, then overlays, which moves the ship and its attached sprites by
 * that velocity. Console bars, captions, the aiming ray and the radar are refreshed by halfRate on
 * every second unpaused frame. The helpers share the session, and those after flight rely on its
 * true result, which means the ship exists and has a position.
 */
#include "galactic/play/frame_loop.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/runtime.h"
#include "engine/widgets/widgets.h"
#include "frame/app_state.h"
#include "frame/geometry.h"
#include "galactic/combat/contacts.h"
#include "galactic/combat/fire.h"
#include "galactic/flight/radar.h"
#include "galactic/world/rules.h"
#include "galactic/session.h"
#include "galactic/services/status.h"
#include "galactic/world/upkeep.h"

namespace galactic {

namespace {

constexpr double DEG = 3.14159265358979323846 / 180;

// A console without this bar is passed over.
void bar(const char* name, double v, double max, double full) {
  if (gui::exists(name)) gui::setWidth(name, float(barWidth(v, max, full)));
}

// 65 with no enemy engaged, 66 with one, 67 with more; encounters and
// docking treat 65 as "no threat".
int threatIcon(const GalacticSession& s) {
  int threats = 0;
  for (auto& c : s.sector.contacts)
    if (c.slot > 0 && c.kind == Kind::enemy) ++threats;
  return threats == 0 ? 65 : threats == 1 ? 66 : 67;
}

// One screen-filling window shows at a time: the flight display and the
// windows beneath it step back, since they would otherwise show half cut
// around its frame (a title bar or a label above its own). No window that
// large lives inside the flight display.
void backdropUnderWindows(GalacticSession& s) {
  if (!s.sector.GuiGroup) return;
  const auto& c = eng::rt().content();
  // top starts at the list's size, which stands for "none". The loop keeps the last match, so with
  // several large windows the uppermost one decides.
  auto wins = gui::windows();
  size_t top = wins.size();
  for (size_t i = 0; i < wins.size(); ++i)
    if (auto b = gui::bounds(wins[i]); b && b->w >= 0.75f * c.width && b->h >= 0.75f * c.height) top = i;
  bool covered = top < wins.size();
  s.sector.GuiGroup->isVisible = !covered;
  if (s.sector.radarGroup) s.sector.radarGroup->isVisible = !covered;
  holdPanels(covered);
  // With windows A, B, C and B large, A is hidden and remembered while B and C stay. Once B
  // closes, nothing is beneath any more and A is shown again. Windows still covered are not shown
  // in between.
  auto& back = s.windows.steppedBack;
  std::vector<std::string> beneath(wins.begin(), wins.begin() + std::ptrdiff_t(covered ? top : 0));
  for (const auto& w : back)
    if (std::find(beneath.begin(), beneath.end(), w) == beneath.end()) gui::setVisible(w, true);
  for (const auto& w : beneath) gui::setVisible(w, false);
  back = std::move(beneath);
}

// The shields cell shows what a tap on it would do: lowered shields, or
// raised ones that a hit has emptied, show the lowered look; once raised
// shields hold points again (recharge, repair, a new ship) the raised look
// returns, so a tap "to raise" them never lowers them instead.
void shieldCell(const GalacticSession& s) {
  // Raised shields at 0 points give 177, at 5 points 178. The cell is written only when the icon
  // changes, and its other fields are carried over.
  int icon = s.ship.shieldStatus == 2 && s.ship.shields > 0 ? 178 : 177;
  auto c = gui::cell("RBAR", 1);
  if (!c || c->icon == icon) return;
  c->icon = icon;
  gui::setCell("RBAR", 1, *c);
}

void halfRate(GalacticSession& s) {
  // The start time is kept in the app state, not the session. Once more than 140 seconds have
  // passed, the ray is enabled and the start dropped, so the next half-rate step sets a new one.
  if (!frame::app().galacticDeathRayStart) frame::app().galacticDeathRayStart = s.play.eventTime;
  if (eng::rt().systemTimeSeconds() - *frame::app().galacticDeathRayStart > 140) {
    frame::app().galacticDeathRayStart.reset();
    gui::setCell("RBAR", 5, {181, "Special", true});
    s.play.deathRayEnabled = true;
  }
  // A focus on a ship that is gone is no focus.
  GalacticObject* focus = at(s.sector.enemy, s.sector.enemywithfocus);
  if ((!focus || focus->isdead) && s.mission.missionID == 0) setNewEnemyFocus();
  trainingClockStep();
  liberationStep();
  hullCriticalStep();
  bar("energybar", s.ship.energy, s.ship.maxenergy, 180);
  // At status 1 the bar is drawn empty whatever points the shields hold; the points themselves are
  // untouched.
  bar("shieldbar", s.ship.shieldStatus == 1 ? 0 : s.ship.shields, s.ship.maxshields, 180);
  shieldCell(s);
  bar("hullbar", s.ship.shiphull, s.ship.maxhull, 180);
  bar("turbobar", s.ship.shipturbo, s.ship.maxturbo, 100);
  if (s.ship.player && s.ship.player->position()) {
    // A caption left by a contact wins; the sector name and map cell fill in while planetName is
    // empty.
    std::string line = s.sector.planetName;
    if (line.empty() && s.content) {
      std::string name;
      if (auto* r = s.content->sectorName(currentSector())) name = r->name;
      line = name + " Sector  (" + std::to_string(eng::mapCellOf(s.ship.player->x)) + "," +
             std::to_string(eng::mapCellOf(s.ship.player->y)) + ")";
    }
    gui::setCaption("sd", line);
  }
  gui::setIcon("lblStatus", threatIcon(s));
  if (s.ship.player && s.ship.player->position() && s.ship.redRecticle) {
    // Casts a ray along the ship's heading, 100 short of its range: a range of 900 looks 800
    // ahead. An enemy as first hit brightens the reticle and a free line dims it; another object
    // in the way leaves the alpha as it was.
    double h = s.ship.player->rotation * DEG, r = s.ship.playerRange - 100;
    auto hit = shoot_ray(s.ship.player->x, s.ship.player->y, s.ship.player->x + float(r * std::cos(h)),
                         s.ship.player->y + float(r * std::sin(h)));
    if (!hit.object) s.ship.redRecticle->alpha = 0.7f;
    else if (kindOf(hit.object.get()) == Kind::enemy) s.ship.redRecticle->alpha = 1;
  }
  // Set again on each half-rate step, so a spin changed by a collision comes back.
  if (s.sector.world)
    for (auto& o : s.sector.starbases)
      if (o && o->sprite && o->alive()) {
        if (o->type == Kind::wormhole) s.sector.world->setAngularVelocity(*o->sprite, 30);
        else if (o->type == Kind::beacon || o->type == Kind::missionCargo) s.sector.world->setAngularVelocity(*o->sprite, 10);
      }
  updateRadar();
}

// Each gain stops just short of the maximum: with maxenergy 500, 498.5 still gains and 499 does
// not. Nothing is clamped afterwards, so a large rate can pass the maximum; barWidth caps what is
// drawn.
void recharge(GalacticSession& s) {
  if (s.ship.energy < s.ship.maxenergy - 1) s.ship.energy += s.ship.rechargeRate;
  // A warning still sounding holds the shields where the hit left them.
  if (s.ship.shields < s.ship.maxshields - 2 && !s.play.shieldwarning) s.ship.shields += s.ship.rechargeRate;
  // Turbo refills at a twentieth of the recharge rate, and only while it is neither in use nor
  // locked out.
  if (s.ship.shipturbo < s.ship.maxturbo - 1 && !s.ship.useTurbo && !s.ship.turboTimeOut) s.ship.shipturbo += 0.05 * s.ship.rechargeRate;
}

// False when the frame ends here (the ship has no position).
bool flight(GalacticSession& s) {
  // While following, the ship is pointed at a spot 300 ahead of the target along the target's
  // heading. Within 10 on both axes the heading is left alone, as the angle to so near a point
  // would swing wildly. The early return skips steering, turbo and thrust.
  if (GalacticObject* f = s.play.followTarget > 0 ? at(s.sector.starbases, s.play.followTarget) : nullptr; f && f->alive()) {
    s.ship.angularVelocity = 0;
    if (!s.ship.player || !s.ship.player->position()) return false;
    double r = f->sprite->rotation * DEG;
    double fx = f->pos()->x + 300 * std::cos(r), fy = f->pos()->y + 300 * std::sin(r);
    if (std::abs(s.ship.player->x - fx) > 10 || std::abs(s.ship.player->y - fy) > 10)
      s.ship.player->rotation = float(frame::angleBetweenPoints(s.ship.player->x, s.ship.player->y, fx, fy));
    return true;
  }
  if (!s.ship.player || !s.ship.player->position()) return false;
  // A positive angular velocity lowers the rotation, and fmod keeps the sign: 2 minus 5 becomes
  // -3, not 357.
  if (s.ship.angularVelocity != 0) {
    s.ship.player->rotation = float(std::fmod(s.ship.player->rotation - s.ship.angularVelocity, 360.0));
    if (s.ship.playershield) s.ship.playershield->rotation = s.ship.player->rotation;
  }
  // Offsets summing to 15 or less are ignored, so a resting control does not turn the ship. The
  // turn per frame is limited to shipTurnRate but never to less than 1: at a rate of 3, a
  // difference of 40 turns by 3.
  if (s.play.mode == 2 && s.ship.acceleration > 0 && std::abs(s.ship.px) + std::abs(s.ship.py) > 15) {
    double want = frame::angleBetweenPoints(0, 0, s.ship.px, s.ship.py);
    double diff = frame::smallestAngleDiff(s.ship.player->rotation, want).value_or(0);
    double turn = std::clamp(diff, -std::max(1.0, s.ship.shipTurnRate), std::max(1.0, s.ship.shipTurnRate));
    s.ship.player->rotation = float(s.ship.player->rotation - turn);
  }
  // An armed turbo counts frames only while its charge is within 2 of full. When the count passes
  // 200 it engages if energy is above 400; either way it is disarmed.
  if (s.ship.turbotime && s.ship.shipturbo > s.ship.maxturbo - 2) {
    if (++s.ship.turbotimer > 200) {
      if (s.ship.energy > 400) {
        s.ship.useTurbo = true;
        updateStatus("Max Impulse Engaged!");
        // One cruise sound at a time: an arming while it still plays adds none.
        auto& cruise = s.sector.sounds["supercruisesound"];
        if (!cruise || eng::rt().audio().soundOn(s.play.super) != cruise) s.play.super = playNamed("supercruisesound");
        s.ship.playerMaxSpeed = s.ship.turboMaxSpeed;
      } else {
        s.ship.playerMaxSpeed = s.ship.shipMaxSpeed;
        s.ship.useTurbo = false;
      }
      s.ship.turbotime = false;
    }
  }
  double h = s.ship.player->rotation * DEG;
  s.ship.playerVelX += s.ship.acceleration * std::cos(h);
  s.ship.playerVelY += s.ship.acceleration * std::sin(h);
  // Speed is the sum of both components, not the length of the vector. At 30 and 30 it is 60; with
  // a maximum of 45 both are scaled by 0.75 to 22.5, which keeps the direction.
  s.ship.playerSpeed = std::abs(s.ship.playerVelX) + std::abs(s.ship.playerVelY);
  gui::setCaption("lblVel", speedText(s.ship.playerSpeed));
  if (s.ship.playerSpeed > s.ship.playerMaxSpeed && s.ship.playerSpeed > 0) {
    double k = s.ship.playerMaxSpeed / s.ship.playerSpeed;
    s.ship.playerVelX *= k;
    s.ship.playerVelY *= k;
  }
  if (s.ship.acceleration > 0) {
    if (s.ship.useTurbo) s.ship.shipturbo -= 0.1 * s.ship.rechargeRate;
    if (s.ship.shipturbo <= 0) {
      s.ship.shipturbo = 0;
      s.ship.useTurbo = false;
      s.ship.turboTimeOut = true;
      // The session is looked up again when the timer fires, because it may have ended within the
      // four seconds.
      after(4000, [] {
        if (hasSession()) session().ship.turboTimeOut = false;
      });
      s.ship.playerMaxSpeed = s.ship.shipMaxSpeed;
    }
  }
  return true;
}

// Attached sprites glide by the same velocity as the ship. Without thrust they are first put back
// on its position, before the ship moves, so small differences do not add up.
void overlays(GalacticSession& s) {
  auto& map = *s.sector.tileMap;
  if (s.ship.acceleration == 0)
    for (auto& d : {s.ship.playershield, s.ship.recticle, s.ship.redRecticle})
      if (d) d->x = s.ship.player->x, d->y = s.ship.player->y;
  map.glideBy(s.ship.player, float(s.ship.playerVelX), float(s.ship.playerVelY));
  for (auto& d : {s.ship.playershield, s.ship.recticle, s.ship.redRecticle})
    if (d && d->position()) map.glideBy(d, float(s.ship.playerVelX), float(s.ship.playerVelY));
}

void reticles(GalacticSession& s) {
  if (s.play.theygotme) return;
  if (s.ship.recticle) {
    GalacticObject* nav = s.play.navPoint > 0 && s.play.navPoint < 99 ? at(s.sector.starbases, s.play.navPoint) : nullptr;
    s.ship.recticle->isVisible = nav && nav->alive();
    if (s.ship.recticle->isVisible)
      s.ship.recticle->rotation = float(frame::angleBetweenPoints(s.ship.player->x, s.ship.player->y, nav->pos()->x, nav->pos()->y) + 45);
  }
  if (!s.ship.redRecticle) return;
  GalacticObject* f = at(s.sector.enemy, s.sector.enemywithfocus);
  // The focus is dropped at playerRange + 400: a range of 900 loses a ship at 1300. Sector 40
  // shows no red reticle.
  if (f && f->alive() && currentSector() != 40) {
    auto p = *f->pos();
    if (distanceBetween(s.ship.player->x, s.ship.player->y, p.x, p.y) < s.ship.playerRange + 400) {
      s.ship.redRecticle->isVisible = true;
      s.ship.redRecticle->rotation = float(frame::angleBetweenPoints(s.ship.player->x, s.ship.player->y, p.x, p.y) + 45);
    } else {
      s.sector.enemywithfocus = 0;
    }
  } else {
    s.ship.redRecticle->isVisible = false;
  }
}

}  // namespace

// The extra 1 keeps an empty bar from having zero width: 50 of 200 on a full width of 180 gives
// 46. A maximum of zero or less gives 1 and never reaches the division.
double barWidth(double v, double max, double full) {
  double f = max > 0 ? std::clamp(v, 0.0, max) / max : 0;
  return f * full + 1;
}

// Rounds down before multiplying, so 12.7 reads "120 kps".
std::string speedText(double speed) { return std::to_string(int(std::floor(speed)) * 10) + " kps"; }

void galacticFrame() {
  auto& s = session();
  // Comes before the pause test, so windows opened over a paused map still make the display step
  // back.
  backdropUnderWindows(s);
  if (s.play.pausemap) {
    s.play.eventTime = eng::rt().systemTimeSeconds();
    return;
  }
  if (session().windows.parityOdd) {
    session().windows.parityOdd = false;
    halfRate(s);
  } else {
    session().windows.parityOdd = true;
  }
  miningStep();
  // Has to come before encountersStep, whose threat figure is counted from the contacts.
  contactsStep();
  recharge(s);
  encountersStep(threatIcon(s));
  pirateLaunchStep();
  trafficStep();
  travellingPiratesStep();
  if (s.sector.tileMap && s.sector.tileMap->isOpen()) stepProjectiles();
  // The map is tested anew after stepProjectiles instead of relying on the test before it;
  // overlays uses the map and the ship without checks of its own.
  if (!s.sector.tileMap || !s.sector.tileMap->isOpen() || !flight(s)) return;
  overlays(s);
  if (gui::exists("WIN_CHART"))
    if (auto b = eng::rt().stage().findByName("playblip"))
      b->x = s.ship.player->x / 130 - 2, b->y = s.ship.player->y / 110, b->rotation = s.ship.player->rotation;
  escortStep();
  reticles(s);
  // Coasting slows the ship only after this frame's move, so the lower velocity first shows in the
  // next one.
  if (s.ship.acceleration == 0) {
    s.ship.playerVelX *= s.ship.shipDecceleration;
    s.ship.playerVelY *= s.ship.shipDecceleration;
  }
  s.sector.tileMap->stepMap();
}

}  // namespace galactic
