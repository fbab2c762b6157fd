// Quadrant tracking, tap-to-move and warp, and the contents of the two
// chart grids. Quadrant (c, r) covers map x (c - 1) x 2048 to c x 2048 and
// y likewise; the chart is indexed chart[c - 1][r - 1].
#include <algorithm>
#include <array>
#include <cmath>

#include "engine/format.h"
#include "engine/runtime.h"
#include "engine/tilemap/tilemap.h"
#include "engine/widgets/widgets.h"
#include "frame/translations.h"
#include "sector/flight/controls.h"
#include "sector/play/frameloop.h"
#include "sector/services/common.h"
#include "sector/startup.h"
#include "sector/state.h"
#include "sector/windows/bridge.h"
#include "sector/windows/notices.h"
#include "sector/world/quadrants.h"
#include "sector/world/setup.h"

namespace sector {

// Position 5000 lies between 4096 and 6144, so it is in quadrant 3. Positions off the map count as
// the nearest edge quadrant, which keeps the result minus 1 a valid index into the 8 by 8 grids.
int quadrantOf(double position) { return std::clamp(eng::mapCellOf(float(position)), 1, 8); }

// Marks the quadrant and its neighbours, up to nine cells. The range test drops those off the map:
// at (1, 1) only four are marked. Cells charted earlier stay charted.
void chartAround(std::array<std::array<int, 8>, 8>& chart, int qx, int qy) {
  for (int c = qx - 1; c <= qx + 1; ++c)
    for (int r = qy - 1; r <= qy + 1; ++r)
      if (c >= 1 && c <= 8 && r >= 1 && r <= 8) chart[size_t(c - 1)][size_t(r - 1)] = 1;
}

// The rating is cut to a whole number: 2.9 counts as 2 and takes 1750 ms. Ratings below 1 count as
// 1, and from 14 up the glide takes 10 ms.
double warpGlideTime(double rating) {
  static const double TIMES[13] = {2000, 1750, 1500, 1250, 1000, 750, 500, 400, 300, 200, 100, 50, 25};
  int i = std::max(1, int(rating));
  return i <= 13 ? TIMES[i - 1] : 10;
}

// Tested from the worst damage down, so the first match is the right band: damage 2.5 costs 0.43.
double warpEpochCost(double engineDamage) {
  if (engineDamage >= 3) return 0.54;
  if (engineDamage >= 2) return 0.43;
  if (engineDamage >= 1) return 0.32;
  return 0.21;
}

// farX and farY are the high edges of the target quadrant. For quadrant 3 that is 6144, so draws
// fall between 5120 and 6144, the far half of the quadrant on each axis.
frame::Point warpArrival(int farX, int farY, const std::vector<eng::Vec2>& sprites, eng::Random& rnd) {
  auto blocked = [&](double x, double y) {
    for (auto& sp : sprites) {
      // A sprite blocks a place only when both axes are close: with one at (5500, 5500), the draw
      // (5600, 5600) is refused, while (5700, 5600) is clear of it.
      bool bx = (sp.x - 150 < x && x < sp.x + 150) || x < 100 || x > 16184;
      bool by = (sp.y - 150 < y && y < sp.y + 150) || y < 100 || y > 16184;
      if (bx && by) return true;
    }
    return false;
  };
  for (int draw = 0; draw < MAX_WARP_DRAWS; ++draw) {
    frame::Point p{double(rnd.range(farX - 1024, farX)), double(rnd.range(farY - 1024, farY))};
    if (!blocked(p.x, p.y)) return p;
  }
  // A crowded quadrant: its centre, rather than drawing for ever.
  return {double(farX - 1024), double(farY - 1024)};
}

// Counts afresh from the sprites on the map at each call, so the result is a snapshot. Without an
// open map the counts come back as ChartCounts starts them.
ChartCounts chartCounts() {
  ChartCounts k;
  SectorRes& r = session();
  if (!r.tileMap || !r.tileMap->isOpen()) return k;
  for (auto& o : r.tileMap->listMapSprites()) {
    auto p = o->position();
    if (!p) continue;
    size_t c = size_t(quadrantOf(p->x) - 1), q = size_t(quadrantOf(p->y) - 1);
    Kind kind = pictureKind(*o);
    // The boss counts among the enemies. Suns, holes, mines, cargo and torpedoes are left out of
    // the chart.
    if (isEnemyKind(kind))
      k.enemies[c][q] += 1;
    else if (kind == Kind::Starbase)
      k.starbases[c][q] += 1;
    else if (kind == Kind::Planet)
      k.planets[c][q] += 1;
    else if (kind == Kind::Player)
      k.shipX = int(c) + 1, k.shipY = int(q) + 1;
  }
  return k;
}

namespace {
using namespace services;

const eng::Color RED{1, 0, 0, 0.5f}, GREEN{0, 1, 0, 0.5f}, WHITE{1, 1, 1, 1};

// Grid names are built from single digits (0 for a header's missing axis).
std::string digits(int c, int r) { return {char('0' + c), char('0' + r)}; }
// The leading c keeps the names of the big chart apart from those of the bridge grid, which uses
// the bare digits: "c35" here, "35" there.
std::string cellName(int c, int r) { return 'c' + digits(c, r); }

// A quadrant with a starbase shows its figures even when it was never charted.
bool revealed(const ChartCounts& k, int c, int r) {
  return sectorState().chart[size_t(c - 1)][size_t(r - 1)] == 1 || k.starbases[size_t(c - 1)][size_t(r - 1)] > 0;
}

// The order is enemies, starbases, planets: "2 1 3" means two enemies, one starbase and three
// planets.
std::string cellText(const ChartCounts& k, int c, int r) {
  if (!revealed(k, c, r)) return "  :  :  ";
  size_t i = size_t(c - 1), j = size_t(r - 1);
  return std::to_string(k.enemies[i][j]) + " " + std::to_string(k.starbases[i][j]) + " " +
         std::to_string(k.planets[i][j]);
}

// The order of the tests matters: a base with enemies must be caught before the plain base.
// revealed() is not asked, so while thebehemoth is set, an uncharted quadrant with enemies turns
// red although its figures stay hidden.
std::optional<eng::Color> fillOf(const ChartCounts& k, int c, int r) {
  size_t i = size_t(c - 1), j = size_t(r - 1);
  bool enemies = k.enemies[i][j] > 0, base = k.starbases[i][j] > 0;
  if (enemies && base) return RED;
  if (base) return GREEN;
  if (sectorState().thebehemoth && enemies) return RED;
  return std::nullopt;
}

// Each step is a tenth of the window, so column 3 starts at 30%. Row and column 0 hold the
// headings.
gui::LabelOptions chartLabel(int c, int r, const std::string& text) {
  gui::LabelOptions o;
  o.x = gui::Len::percent(float(c * 10));
  o.y = gui::Len::percent(float(r * 10));
  o.width = "10%";
  o.height = "6%";
  o.scale = 1.f;
  o.fontSize = 20;
  o.align = "center";
  o.caption = text;
  return o;
}

// A cell's frame: its fill and an outline; no frame when it has neither.
void frameCell(int c, int r, std::optional<eng::Color> outline) {
  // The fill was stored by buildChart, so moving the marker needs no new count of the map.
  auto fill = session().chart.cellFill[size_t(c - 1)][size_t(r - 1)];
  if (!fill && !outline) {
    // The kit keeps a frame once given; an empty one draws nothing.
    if (gui::border(cellName(c, r))) gui::setBorder(cellName(c, r), gui::Border{"normal", 3, 2, {}, {}});
    return;
  }
  gui::setBorder(cellName(c, r),
                 gui::Border{"normal", 3, 2, fill.value_or(eng::Color{0, 0, 0, 0}), outline.value_or(eng::Color{0, 0, 0, 0})});
}

// A press on a cell goes to an invisible plate over it: the kit's labels take no touches.
void pressPlate(int c, int r) {
  // The plate takes its place and size from the cell's label, so the label has to exist first;
  // otherwise no plate is made.
  eng::Group* g = gui::contentGroup("WIN_CHART");
  auto pos = gui::position(cellName(c, r));
  auto b = gui::bounds(cellName(c, r));
  if (!g || !pos || !b) return;
  auto plate = eng::newRect(g, pos->x, pos->y, b->w, b->h);
  plate->anchorX = plate->anchorY = 0;
  plate->isVisible = false;
  // Needed beside isVisible = false, so that the plate still receives touches while hidden.
  plate->isHitTestable = true;
  plate->name = cellName(c, r) + "_press";
  plate->addTouchListener([c, r](const eng::TouchEvent& e) {
    if (e.phase != eng::TouchPhase::Began || !res()) return true;
    setDestination(c, r);
    playNamed("shieldsound");
    return true;
  });
}

// Declared early because engageWarp hands it to the glide as the arrival step.
void finishWarp();
}  // namespace

// Choosing a target only marks it and stores it for engageWarp. It is ignored while a guarded
// notice is up.
void setDestination(int c, int r) {
  auto& s = sectorState();
  if (s.smessage) return;
  if (auto pp = playerPos()) s.qx = quadrantOf(pp->x), s.qy = quadrantOf(pp->y);
  // All 64 frames go back to their plain fill first, which removes the previous marker.
  for (int i = 1; i <= 8; ++i)
    for (int j = 1; j <= 8; ++j) frameCell(i, j, std::nullopt);
  frameCell(c, r, CHART_MARKER);
  gui::setEnabled("CMD_WARP", !(c == s.qx && r == s.qy));
  // These are quadrant numbers from 1 to 8 here; engageWarp turns them into map units.
  s.warpx = c, s.warpy = r;
  // Drawn last, so the ship's own cell keeps its white outline even when it is the one pressed;
  // the warp button is disabled in that case.
  frameCell(s.qx, s.qy, WHITE);
}

void buildChart() {
  auto& s = sectorState();
  playNamed("chartsound");
  ChartCounts k = chartCounts();
  for (int i = 1; i <= 8; ++i) {
    gui::newLabel(cellName(i, 0), "WIN_CHART", chartLabel(i, 0, std::to_string(i)));
    gui::newLabel(cellName(0, i), "WIN_CHART", chartLabel(0, i, std::to_string(i)));
  }
  for (int c = 1; c <= 8; ++c) {
    for (int r = 1; r <= 8; ++r) {
      gui::LabelOptions o = chartLabel(c, r, cellText(k, c, r));
      bool enemies = k.enemies[size_t(c - 1)][size_t(r - 1)] > 0;
      o.color = revealed(k, c, r) && enemies ? eng::Color{1, 0.5f, 0, 1} : eng::Color{1, 1, 1, 1};
      auto fill = fillOf(k, c, r);
      // Kept for frameCell, which redraws the frames each time a target is chosen.
      session().chart.cellFill[size_t(c - 1)][size_t(r - 1)] = fill;
      bool ship = c == k.shipX && r == k.shipY;
      if (fill || ship)
        o.border = gui::Border{"normal", 3, 2, fill.value_or(eng::Color{0, 0, 0, 0}),
                               ship ? WHITE : eng::Color{0, 0, 0, 0}};
      gui::newLabel(cellName(c, r), "WIN_CHART", o);
      // Comes after the label, whose bounds it reads.
      pressPlate(c, r);
    }
  }
  (void)s;
}

void buildChart2() {
  ChartCounts k = chartCounts();
  // Laid out wider and taller than a grid of text size 6 on steps of 3 % and
  // 2 %, which is about 7 pixels high on screen and cannot be read; the grid
  // still sits in the bridge's viewport, clear of its picture and buttons.
  const double X0 = 20, DX = 6.5, Y0 = 7, DY = 4;
  auto label = [&](const std::string& name, double x, double y, const std::string& text, eng::Color colour) {
    gui::LabelOptions o;
    o.x = gui::Len::percent(float(x));
    o.y = gui::Len::percent(float(y));
    o.width = gui::Len::percent(float(DX));
    o.height = gui::Len::percent(float(DY));
    o.fontSize = 12;
    o.opacity = 0.85f;
    o.align = "center";
    o.caption = text;
    o.color = colour;
    gui::newLabel(name, "WIN_COMMANDS", o);
  };
  const eng::Color green{0, 1, 0, 1}, red{1, 0, 0, 1}, white{1, 1, 1, 1};
  for (int i = 1; i <= 8; ++i) {
    label(digits(i, 0), X0 + DX * i, Y0, std::to_string(i), green);
    label(digits(0, i), X0, Y0 + DY * i, std::to_string(i), green);
  }
  bool boss = sectorState().thebehemoth;
  for (int c = 1; c <= 8; ++c) {
    for (int r = 1; r <= 8; ++r) {
      bool enemies = k.enemies[size_t(c - 1)][size_t(r - 1)] > 0, base = k.starbases[size_t(c - 1)][size_t(r - 1)] > 0;
      // The same order of tests as in fillOf, applied to the text colour, with white for the rest.
      eng::Color colour = enemies && base ? red : base ? green : boss && enemies ? red : white;
      // The last cell, (8, 8), starts at 72% across and 39% down, and so ends at 78.5% and 43%.
      label(digits(c, r), X0 + DX * c, Y0 + DY * r, cellText(k, c, r), colour);
    }
  }
}

// Refuses without a player, while docked or when energy is short. Otherwise it pays the cost,
// takes the ship out of physics and starts a chain of transitions; the warp is over only when
// finishWarp runs.
void engageWarp() {
  auto& s = sectorState();
  SectorRes& r = session();
  if (!s.player) return;
  if (s.docked) {
    showMessage(rankName() + "!! " + frame::tr("Engaging the Warp Drive while docked would destroy the starbase") +
                "!!");
    return;
  }
  s.starcollision = false;
  s.docked = false;
  for (int* ch : {&s.sbsound, &s.orbitsound}) {
    if (*ch) eng::stopSound(*ch);
    *ch = 0;
  }
  clearTapfirstLater(500);
  // More than 400 is required though only 350 is spent: 401 leaves 51, while exactly 400 is
  // refused.
  if (s.energy <= 400) {
    updateStatus(frame::tr("NOT ENOUGH ENERGY TO ENGAGE WARP DRIVE") + " " + rankName() + "!");
    return;
  }
  // finishWarp turns the joystick back on under the same two modes, so the conditions must stay
  // alike.
  if (r.mode == 0 || r.mode == 1) r.joystickListening = false;
  s.docked = s.orbiting = false;
  s.warpdrive = true;
  r.tileMap->followWithView(s.player);
  // The same cost moves the epoch forward and shortens the time left.
  double cost = warpEpochCost(s.damage[0]);
  s.epoch += cost;
  s.timeleft -= cost;
  // From quadrant number to the quadrant's far edge: 3 becomes 6144, as warpArrival expects.
  // setDestination must store fresh quadrant numbers before another warp.
  s.warpx *= 2048;
  s.warpy *= 2048;
  updateStatus(frame::tr("ENGAGING WARP DRIVE") + " " + rankName() + "!");
  std::vector<eng::Vec2> others;
  for (auto& o : r.tileMap->listMapSprites())
    if (auto p = o->position()) others.push_back(*p);
  frame::Point to = warpArrival(s.warpx, s.warpy, others, eng::rt().random());
  playNamed("warpsound");
  s.energy -= 350;
  gui::destroy("WIN_CHART");
  if (gui::exists("WIN_COMMANDS")) closeWindowCommand();
  // Without a body the ship meets no collisions on its way; finishWarp gives it a new one.
  r.world->removeBody(*s.player);
  updateStatus(frame::tr("WARP DRIVE ENGAGED") + " " + rankName() + "!");
  double glide = warpGlideTime(s.playerWarp);

  // Turn, stretch, shrink, then the glide; the helper, when armed, mirrors it.
  auto sequence = [glide](const eng::DisplayPtr& ship, frame::Point target, std::function<void()> arrived) {
    SectorRes* rr = res();
    auto pos = ship->position();
    if (!rr || !pos) return;
    double bearing = frame::getImageRotation(pos->x, pos->y, target.x, target.y);
    // When no difference can be given, 0 is used and the ship keeps its heading.
    double diff = frame::smallestAngleDiff(double(ship->rotation), bearing).value_or(0);
    eng::TransitionParams turn;
    turn.rotation = float(ship->rotation - diff);
    turn.time = 1200;
    // The steps hold the ship weakly and lock it again each time. If the ship or the play is gone,
    // the chain stops there and arrived is never called.
    std::weak_ptr<eng::DisplayObject> w = ship;
    turn.onComplete = [w, target, glide, arrived](eng::DisplayObject&) {
      auto sp = w.lock();
      if (!sp || !res()) return;
      sectorState().showchart = false;
      eng::TransitionParams stretch;
      stretch.xScale = 3;
      stretch.yScale = 0.78f;
      stretch.time = 1000;
      stretch.onComplete = [w, target, glide, arrived](eng::DisplayObject&) {
        auto sp2 = w.lock();
        if (!sp2 || !res()) return;
        eng::TransitionParams shrink;
        shrink.xScale = shrink.yScale = 0.78f;
        shrink.time = 250;
        shrink.onComplete = [w, target, glide, arrived](eng::DisplayObject&) {
          auto sp3 = w.lock();
          if (!sp3 || !res()) return;
          // The earlier steps take 1200 + 1000 + 250 = 2450 ms, so at warp rating 1, with its
          // glide of 2000 ms, arrival comes after about 4450 ms.
          res()->tileMap->glideTo(sp3, float(target.x), float(target.y), glide, eng::easing::inOutSine, arrived);
        };
        eng::transitionTo(sp2, shrink, eng::Owners(res()->session));
      };
      eng::transitionTo(sp, stretch, eng::Owners(res()->session));
    };
    eng::transitionTo(ship, turn, eng::Owners(rr->session));
  };
  sequence(s.player, to, finishWarp);
  // Any running glide of the helper is stopped first, so that two movements do not compete. It
  // aims 96 units short of the player on both axes, and its arrival only clears the caption;
  // finishWarp belongs to the player's chain.
  if (s.helpership && s.helper && s.helperTorpedoes > 0) {
    r.tileMap->stopGlide(s.helper);
    sequence(s.helper, {to.x - 96, to.y - 96}, [] { gui::setCaption("cmd", ""); });
  }
}

namespace {
void finishWarp() {
  auto& s = sectorState();
  SectorRes& r = session();
  if (!s.player) return;
  r.tileMap->followWithView(s.player);
  if (r.mode == 0 || r.mode == 1) r.joystickListening = true;
  r.world->addBody(s.player, {eng::physics::BodyType::Dynamic, {eng::physics::FixtureDef::boundingBox(5, 5, 0)}});
  // Must drop before setquadrant, which charts nothing while it is set.
  s.warpdrive = false;
  setquadrant();
  updateRadar();
  gui::setCaption("cmd", "");
}
}  // namespace

// oldx and oldy hold the last quadrant seen, so charting happens on a change of quadrant and not
// at each call. While play is paused or the player is off the map, nothing is updated.
void setquadrant() {
  auto& s = sectorState();
  SectorRes& r = session();
  if (s.pausemap || !r.tileMap || r.tileMap->listMapSprites("player").empty() || !s.player) return;
  auto p = s.player->position();
  if (!p) return;
  s.qx = quadrantOf(p->x), s.qy = quadrantOf(p->y);
  if (s.qx != s.oldx || s.qy != s.oldy) {
    // During a warp the quadrants passed are noted, not charted.
    if (!s.warpdrive) chartAround(s.chart, s.qx, s.qy);
    s.oldx = s.qx, s.oldy = s.qy;
  }
}

}  // namespace sector
