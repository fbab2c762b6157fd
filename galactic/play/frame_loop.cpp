#include "galactic/play/frame_loop.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/runtime.h"
#include "engine/widgets/widgets.h"
#include "frame/geometry.h"
#include "galactic/combat/fire.h"
#include "galactic/flight/radar.h"
#include "galactic/world/rules.h"
#include "galactic/session.h"
#include "galactic/services/status.h"
#include "galactic/world/upkeep.h"

namespace galactic {

namespace {

constexpr double DEG = 3.14159265358979323846 / 180;
// Working values of this module, kept per runtime (see Runtime::perRuntime).
struct FileState {
  bool parityOdd = true;
  std::optional<int64_t> deathRayStart;
};
FileState& fileState() { return eng::rt().perRuntime<FileState>("galactic.frame_loop"); }
// Held across visits within one run of the app, so the cell can come back
// on a later visit.

void bar(const char* name, double v, double max, double full) {
  if (gui::exists(name)) gui::setWidth(name, float(barWidth(v, max, full)));
}

// 65 with no enemy engaged, 66 with one, 67 with more; encounters and
// docking treat 65 as "no threat".
int threatIcon(const GalacticSession& s) {
  int threats = 0;
  for (auto& c : s.contacts)
    if (c.slot > 0 && c.kind == "enemy") ++threats;
  return threats == 0 ? 65 : threats == 1 ? 66 : 67;
}

void halfRate(GalacticSession& s) {
  if (!fileState().deathRayStart) fileState().deathRayStart = s.eventTime;
  if (eng::rt().systemTimeSeconds() - *fileState().deathRayStart > 140) {
    fileState().deathRayStart.reset();
    gui::setCell("RBAR", 5, {181, "Special", true});
    s.deathRayEnabled = true;
  }
  if (!at(s.enemy, s.enemywithfocus) && s.missionID == 0) setNewEnemyFocus();
  trainingClockStep();
  liberationStep();
  hullCriticalStep();
  bar("energybar", s.energy, s.maxenergy, 180);
  bar("shieldbar", s.shieldStatus == 1 ? 0 : s.shields, s.maxshields, 180);
  bar("hullbar", s.shiphull, s.maxhull, 180);
  bar("turbobar", s.shipturbo, s.maxturbo, 100);
  if (s.player && s.player->position()) {
    std::string line = s.planetName;
    if (line.empty() && s.content) {
      std::string name;
      if (auto* r = s.content->sectorName(currentSector())) name = r->name;
      line = name + " Sector  (" + std::to_string(eng::mapCellOf(s.player->x)) + "," +
             std::to_string(eng::mapCellOf(s.player->y)) + ")";
    }
    gui::setCaption("sd", line);
  }
  gui::setIcon("lblStatus", threatIcon(s));
  if (s.player && s.player->position() && s.redRecticle) {
    double h = s.player->rotation * DEG, r = s.playerRange - 100;
    auto hit = shoot_ray(s.player->x, s.player->y, s.player->x + float(r * std::cos(h)),
                         s.player->y + float(r * std::sin(h)));
    if (!hit.object) s.redRecticle->alpha = 0.7f;
    else if (kindOf(hit.object.get()) == "enemy") s.redRecticle->alpha = 1;
  }
  if (s.world)
    for (auto& o : s.starbases)
      if (o && o->sprite && o->alive()) {
        if (o->type == "wormhole") s.world->setAngularVelocity(*o->sprite, 30);
        else if (o->type == "beacon" || o->type == "missionCargo") s.world->setAngularVelocity(*o->sprite, 10);
      }
  updateRadar();
}

void recharge(GalacticSession& s) {
  if (s.energy < s.maxenergy - 1) s.energy += s.rechargeRate;
  // A warning still sounding holds the shields where the hit left them.
  if (s.shields < s.maxshields - 2 && !s.shieldwarning) s.shields += s.rechargeRate;
  if (s.shipturbo < s.maxturbo - 1 && !s.useTurbo && !s.turboTimeOut) s.shipturbo += 0.05 * s.rechargeRate;
}

// False when the frame ends here (the ship has no position).
bool flight(GalacticSession& s) {
  if (GalacticObject* f = s.followTarget > 0 ? at(s.starbases, s.followTarget) : nullptr; f && f->alive()) {
    s.angularVelocity = 0;
    if (!s.player || !s.player->position()) return false;
    double r = f->sprite->rotation * DEG;
    double fx = f->pos()->x + 300 * std::cos(r), fy = f->pos()->y + 300 * std::sin(r);
    if (std::abs(s.player->x - fx) > 10 || std::abs(s.player->y - fy) > 10)
      s.player->rotation = float(frame::angleBetweenPoints(s.player->x, s.player->y, fx, fy));
    return true;
  }
  if (!s.player || !s.player->position()) return false;
  if (s.angularVelocity != 0) {
    s.player->rotation = float(std::fmod(s.player->rotation - s.angularVelocity, 360.0));
    if (s.playershield) s.playershield->rotation = s.player->rotation;
  }
  if (s.mode == 2 && s.acceleration > 0 && std::abs(s.px) + std::abs(s.py) > 15) {
    double want = frame::angleBetweenPoints(0, 0, s.px, s.py);
    double diff = frame::smallestAngleDiff(s.player->rotation, want).value_or(0);
    double turn = std::clamp(diff, -std::max(1.0, s.shipTurnRate), std::max(1.0, s.shipTurnRate));
    s.player->rotation = float(s.player->rotation - turn);
  }
  if (s.turbotime && s.shipturbo > s.maxturbo - 2) {
    if (++s.turbotimer > 200) {
      if (s.energy > 400) {
        s.useTurbo = true;
        updateStatus("Max Impulse Engaged!");
        playNamed("supercruisesound");
        s.playerMaxSpeed = s.turboMaxSpeed;
      } else {
        s.playerMaxSpeed = s.shipMaxSpeed;
        s.useTurbo = false;
      }
      s.turbotime = false;
    }
  }
  double h = s.player->rotation * DEG;
  s.playerVelX += s.acceleration * std::cos(h);
  s.playerVelY += s.acceleration * std::sin(h);
  s.playerSpeed = std::abs(s.playerVelX) + std::abs(s.playerVelY);
  gui::setCaption("lblVel", speedText(s.playerSpeed));
  if (s.playerSpeed > s.playerMaxSpeed && s.playerSpeed > 0) {
    double k = s.playerMaxSpeed / s.playerSpeed;
    s.playerVelX *= k;
    s.playerVelY *= k;
  }
  if (s.acceleration > 0) {
    if (s.useTurbo) s.shipturbo -= 0.1 * s.rechargeRate;
    if (s.shipturbo <= 0) {
      s.shipturbo = 0;
      s.useTurbo = false;
      s.turboTimeOut = true;
      after(4000, [] {
        if (hasSession()) session().turboTimeOut = false;
      });
      s.playerMaxSpeed = s.shipMaxSpeed;
    }
  }
  return true;
}

void overlays(GalacticSession& s) {
  auto& map = *s.tileMap;
  if (s.acceleration == 0)
    for (auto& d : {s.playershield, s.recticle, s.redRecticle})
      if (d) d->x = s.player->x, d->y = s.player->y;
  map.glideBy(s.player, float(s.playerVelX), float(s.playerVelY));
  for (auto& d : {s.playershield, s.recticle, s.redRecticle})
    if (d && d->position()) map.glideBy(d, float(s.playerVelX), float(s.playerVelY));
}

void reticles(GalacticSession& s) {
  if (s.theygotme) return;
  if (s.recticle) {
    GalacticObject* nav = s.navPoint > 0 && s.navPoint < 99 ? at(s.starbases, s.navPoint) : nullptr;
    s.recticle->isVisible = nav && nav->alive();
    if (s.recticle->isVisible)
      s.recticle->rotation = float(frame::angleBetweenPoints(s.player->x, s.player->y, nav->pos()->x, nav->pos()->y) + 45);
  }
  if (!s.redRecticle) return;
  GalacticObject* f = at(s.enemy, s.enemywithfocus);
  if (f && f->alive() && currentSector() != 40) {
    auto p = *f->pos();
    if (distanceBetween(s.player->x, s.player->y, p.x, p.y) < s.playerRange + 400) {
      s.redRecticle->isVisible = true;
      s.redRecticle->rotation = float(frame::angleBetweenPoints(s.player->x, s.player->y, p.x, p.y) + 45);
    } else {
      s.enemywithfocus = 0;
    }
  } else {
    s.redRecticle->isVisible = false;
  }
}

}  // namespace

double barWidth(double v, double max, double full) {
  double f = max > 0 ? std::clamp(v, 0.0, max) / max : 0;
  return f * full + 1;
}

std::string speedText(double speed) { return std::to_string(int(std::floor(speed)) * 10) + " kps"; }

void resetFrameParity() { fileState().parityOdd = true; }

void galacticFrame() {
  auto& s = session();
  if (s.pausemap) {
    s.eventTime = eng::rt().systemTimeSeconds();
    return;
  }
  if (fileState().parityOdd) {
    fileState().parityOdd = false;
    halfRate(s);
  } else {
    fileState().parityOdd = true;
  }
  miningStep();
  contactsStep();
  recharge(s);
  encountersStep(threatIcon(s));
  pirateLaunchStep();
  trafficStep();
  travellingPiratesStep();
  if (s.tileMap && s.tileMap->isOpen()) stepProjectiles();
  if (!s.tileMap || !s.tileMap->isOpen() || !flight(s)) return;
  overlays(s);
  if (gui::exists("WIN_CHART"))
    if (auto b = eng::rt().stage().findByName("playblip"))
      b->x = s.player->x / 130 - 2, b->y = s.player->y / 110, b->rotation = s.player->rotation;
  escortStep();
  reticles(s);
  if (s.acceleration == 0) {
    s.playerVelX *= s.shipDecceleration;
    s.playerVelY *= s.shipDecceleration;
  }
  s.tileMap->stepMap();
}

}  // namespace galactic
