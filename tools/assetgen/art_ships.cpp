// Player fleets, hostile factions, the boss and the freighter.
#include "art.h"
#include "hull.h"

namespace assetgen {

// Terran yards build long, angular naval hulls in pale steel with blue trim and blue drives.
// Each class has its own plan, so a captain knows a hull by its outline alone.
enum class Wing { swept, delta, forward, straight, booms, none };
enum class Nose { needle, hammer, fork };
// One row describes one hull class. terranModel reads the row for class i at index i - 1 and turns
// each field into parts, so changing a row redraws that class and leaves the others alone.
struct TerranPlan {
  Wing wing;
  Nose nose;
  int pods;  // nacelle pairs
  bool canards, fins;
};
// Hulls one after another never share a wing plan, and no two share a whole plan.
static const TerranPlan kTerranPlans[20] = {
    {Wing::swept, Nose::needle, 1, false, false},   {Wing::delta, Nose::needle, 0, false, true},
    {Wing::forward, Nose::hammer, 1, true, false},  {Wing::straight, Nose::fork, 1, false, true},
    {Wing::none, Nose::needle, 2, false, true},     {Wing::booms, Nose::hammer, 0, true, true},
    {Wing::swept, Nose::fork, 2, true, false},      {Wing::delta, Nose::hammer, 1, false, false},
    {Wing::forward, Nose::needle, 2, false, true},  {Wing::booms, Nose::fork, 1, false, false},
    {Wing::straight, Nose::needle, 2, true, false}, {Wing::none, Nose::hammer, 2, true, false},
    {Wing::delta, Nose::fork, 2, true, true},       {Wing::swept, Nose::hammer, 3, false, true},
    {Wing::forward, Nose::fork, 3, true, true},     {Wing::straight, Nose::hammer, 3, false, false},
    {Wing::booms, Nose::needle, 2, true, true},     {Wing::none, Nose::fork, 3, false, true},
    {Wing::delta, Nose::needle, 3, true, false},    {Wing::straight, Nose::needle, 3, true, true},
};

// Builds the hull in the order wings, nacelles, canards and fins, main hull, superstructure,
// turrets. Later parts cover earlier ones, so the hull hides the wing roots. The random draws tint
// only the steel and trim; the shape comes from the plan and from i, which must lie in 1 to 20 to
// stay inside the table.
static HullModel terranModel(int i) {
  const TerranPlan& P = kTerranPlans[i - 1];
  Rng r(0x7E44A0 + i);
  float t = (i - 1) / 19.f;
  HullModel m;
  RGBA steel = mix(hex(0xb9c2cc), hex(0x8e9aa8), r.uni());
  RGBA dark = hex(0x4c5663);
  m.trim = mix(hex(0x2f6fe0), hex(0x20a0ff), r.uni());
  m.engineCol = hex(0x58b8ff);
  // Heavier classes are broader and carry finer plating, which reads as size once every
  // hull is scaled to its cell.
  float bw = (0.06f + 0.06f * t) * (P.wing == Wing::none ? 1.55f : 1.f);
  // The wing's half span grows from 0.25 for class 1 to 0.39 for class 20, in the same units as
  // every x and y here, with the bow near +0.48 and the stern near -0.44.
  float span = 0.25f + 0.14f * t;
  float panel = 18 + 16 * t;
  // Three nacelle pairs share the same span, so each is a fifth narrower to leave daylight between
  // them.
  float nl = 0.09f + 0.04f * t, nw = (0.024f + 0.008f * t) * (P.pods > 2 ? 0.8f : 1.f);  // nacelle half length, width

  // The wing's trailing edge x at root and tip: nacelles hang under it, so the wing's plan stays in view.
  float rootTrail = -0.1f, tipTrail = -0.1f;
  V2 tip{-0.3f, span};  // the outermost point, where the running lights sit
  // Every winged case sets rootTrail, tipTrail and tip together. The nacelle loop and the running
  // lights read them afterwards, so a new wing form must set all three or its nacelles and lights
  // fall on the defaults.
  switch (P.wing) {
    case Wing::swept:
      m.parts.push_back({uPair(uPoly({{0.06f, bw * 0.8f}, {-0.2f, span}, {-0.3f, span}, {-0.28f, bw * 0.7f}})), dark, 0.03f, panel});
      rootTrail = -0.28f, tipTrail = -0.3f, tip = {-0.3f, span};
      break;
    case Wing::delta:
      m.parts.push_back({uPair(uPoly({{0.28f, bw * 0.6f}, {-0.36f, span}, {-0.42f, span * 0.93f}, {-0.4f, bw * 0.5f}})), dark, 0.03f, panel});
      // The delta's tip is a slanted edge from (-0.36, span) to (-0.42, 0.93 span), so the light
      // sits near its middle rather than on a corner.
      rootTrail = -0.4f, tipTrail = -0.42f, tip = {-0.4f, span * 0.95f};
      break;
    case Wing::forward:
      m.parts.push_back({uPair(uPoly({{-0.12f, bw * 0.8f}, {0.1f, span}, {0.02f, span}, {-0.34f, bw * 0.7f}})), dark, 0.03f, panel});
      rootTrail = -0.34f, tipTrail = 0.02f, tip = {0.06f, span};
      break;
    case Wing::straight:
      m.parts.push_back({uPair(uPoly({{0.04f, bw * 0.8f}, {0.02f, span}, {-0.12f, span}, {-0.14f, bw * 0.7f}})), dark, 0.03f, panel});
      rootTrail = tipTrail = -0.13f, tip = {-0.05f, span};
      break;
    case Wing::booms: {
      // The boom's centre line runs at 80 percent of the span. It is kept in by because span
      // itself is cut down at the end of this case.
      float by = span * 0.8f, bh = 0.026f + 0.01f * t;
      m.parts.push_back({uPair(uPoly({{0.02f, bw * 0.7f}, {0.0f, by}, {-0.12f, by}, {-0.14f, bw * 0.7f}})), dark, 0.03f, panel});
      // A crossbar near the stern ties both booms together. It is centred on the keel and reaches
      // by to each side, so it needs no mirrored copy.
      m.parts.push_back({uBox({-0.39f, 0}, {0.025f, by}, 0.01f), dark, 0.02f, panel});
      // Centre -0.12 and half length 0.31 put the boom from -0.43 to 0.19. Its engine at -0.44 and
      // the running light at 0.19 depend on those ends and must move with them.
      m.parts.push_back({uPair(uBox({-0.12f, by}, {0.31f, bh}, 0.02f)), steel, 0.03f, panel + 6});
      m.engines.push_back({-0.44f, by});
      m.engines.push_back({-0.44f, -by});
      rootTrail = tipTrail = -0.13f, tip = {0.19f, by};
      span = by * 0.8f;  // further nacelles hang between body and boom
      break;
    }
    case Wing::none:
      break;
  }
  // nacelles: on the wing's chord, or on pylons off a wingless hull's flanks
  for (int k = 0; k < P.pods; ++k) {
    // Fraction of the way from the hull's side to the wing tip. One pair sits at 0.72, two at 0.45
    // and 0.85, three at 0.32, 0.60 and 0.88, so none reaches the tip itself.
    float f = P.pods == 1 ? 0.72f : P.pods == 2 ? 0.45f + 0.4f * k : 0.32f + 0.28f * k;
    float ny, nx;
    if (P.wing == Wing::none) {
      // nw is a half width, so a pitch of two nw plus 0.035 leaves a gap of 0.035 between
      // neighbouring nacelles, whatever the class.
      ny = bw + 0.07f + k * (nw * 2 + 0.035f);
      nx = 0.02f - k * 0.09f;
      // The pylon is centred between the hull's side and the nacelle's middle, and the extra 0.01
      // buries both ends so no seam shows.
      m.parts.push_back({uPair(uBox({nx - nl * 0.3f, (bw + ny) / 2}, {0.03f, (ny - bw) / 2 + 0.01f}, 0.005f)), dark, 0.01f, 0});
      // Each pair overwrites tip, so after the loop the running lights sit on the outermost
      // nacelle. A wingless plan needs at least one pair for its lights to rest on metal.
      tip = {nx - nl * 0.6f, ny};
    } else {
      ny = bw + (span - bw) * f;
      // The trailing edge is interpolated at the same fraction, then the nacelle is pushed forward
      // by about a third of its half length so it overlaps the wing. For class 1, ny is 0.06 +
      // 0.19 * 0.72 = 0.197 and nx is -0.28 - 0.014 + 0.0315 = -0.263.
      nx = rootTrail + (tipTrail - rootTrail) * f + nl * 0.35f;
    }
    // Keeps the whole nacelle between -0.45 and 0.4. Class 8 needs it: its delta trails so far aft
    // that nx comes to -0.378, and the limit pulls it forward to -0.345.
    nx = std::clamp(nx, -0.45f + nl, 0.4f - nl);
    m.parts.push_back({uPair(uBox({nx, ny}, {nl, nw}, 0.03f)), steel, 0.03f, panel + 8});
    // The nacelle shape is paired across the keel by uPair, but engines are plain points, so each
    // side is listed by hand, 0.01 behind the nacelle's stern.
    m.engines.push_back({nx - nl - 0.01f, ny});
    m.engines.push_back({nx - nl - 0.01f, -ny});
  }
  if (P.canards) {
    // A hammer bow widens from x = 0.31 forward. Moving the canards aft makes their leading edge
    // start at 0.23 instead of 0.30, which keeps them clear of the head.
    float cx = P.nose == Nose::hammer ? 0.2f : 0.27f;
    m.parts.push_back({uPair(uPoly({{cx + 0.03f, bw * 0.5f}, {cx - 0.1f, bw + 0.09f}, {cx - 0.16f, bw + 0.08f}, {cx - 0.13f, bw * 0.5f}})), dark, 0.02f, panel});
  }
  if (P.fins)
    m.parts.push_back({uPair(uPoly({{-0.28f, bw * 0.8f}, {-0.43f, bw + 0.12f}, {-0.47f, bw + 0.11f}, {-0.42f, bw * 0.6f}})), dark, 0.02f, panel});

  // main hull, its bow one of three forms
  Poly bow;
  // Foremost x on the centre line that still has hull under it, used later to place the white bow
  // light. The hammer and fork forms lower it to suit their outlines.
  float noseX = 0.47f;
  // Each form lists half an outline, from the centre line at the bow out to (0.05, bw). All three
  // must end at that point, because the shared stern continues from there.
  switch (P.nose) {
    case Nose::needle: bow = {{0.48f, 0}, {0.26f, bw * 0.5f}, {0.05f, bw}}; break;
    case Nose::hammer:
      bow = {{0.44f, 0}, {0.44f, bw * 1.25f}, {0.38f, bw * 1.45f}, {0.31f, bw * 0.8f}, {0.05f, bw}};
      noseX = 0.42f;
      break;
    case Nose::fork:
      // The fork's centre line starts back at 0.22 while its prongs reach 0.47. The bow light
      // therefore moves to 0.17, on solid hull instead of in the gap.
      bow = {{0.22f, 0}, {0.3f, bw * 0.35f}, {0.47f, bw * 0.42f}, {0.45f, bw * 0.95f}, {0.24f, bw * 1.05f}, {0.05f, bw}};
      noseX = 0.2f;
      break;
  }
  // The stern half continues the same outline and ends on the centre line at y = 0, so uMirrored
  // can close it with its reflection.
  for (V2 p : Poly{{-0.25f, bw * 1.05f}, {-0.4f, bw * 0.8f}, {-0.44f, bw * 0.45f}, {-0.44f, 0}}) bow.push_back(p);
  Part main{uMirrored(bow), steel, 0.05f, panel};
  main.spine = true;
  m.parts.push_back(main);
  m.stripe = 0.012f + 0.006f * t;
  // dorsal superstructure and bridge
  m.parts.push_back({uSmooth({{0.12f, 0}, {0.02f, bw * 0.5f}, {-0.2f, bw * 0.55f}, {-0.3f, 0}}, 6), mix(steel, hex(0xffffff), 0.2f), 0.04f, panel + 12});
  m.parts.push_back({uEllipse({0.1f, 0}, {0.06f, 0.028f}), hex(0x1a3a66), 0.02f, 0, true});
  // turrets on the heavier classes
  const float turretX[] = {-0.06f, 0.24f, -0.2f};
  // Classes 1 to 8 carry no turret, 9 to 12 one, 13 to 16 two and 17 to 20 three. The test against
  // 3 keeps k inside turretX.
  for (int k = 0; k < (i >= 9 ? 1 + (i - 9) / 4 : 0) && k < 3; ++k) {
    float x = turretX[k];
    // On a fork bow the second turret at 0.24 would stand in the notch, which opens at 0.22, so it
    // moves to the stern deck.
    if (P.nose == Nose::fork && x > 0.2f) x = -0.34f;
    // The barrel goes in before the round housing so that the housing covers its root.
    m.parts.push_back({uBox({x + 0.035f, 0}, {0.03f, 0.006f}, 0.002f), dark, 0.004f, 0});
    m.parts.push_back({uEllipse({x, 0}, {0.026f, 0.026f}), mix(steel, dark, 0.4f), 0.015f, 0});
  }
  m.engines.push_back({-0.44f, 0});
  // Broad sterns get two more engines beside the centre one. Winged hulls pass 0.1 from class 14
  // on; the wingless ones are widened by 1.55 and all pass it.
  if (bw > 0.1f) {
    m.engines.push_back({-0.44f, bw * 0.5f});
    m.engines.push_back({-0.44f, -bw * 0.5f});
  }
  m.engineR = 0.032f + 0.01f * t;
  // The tip holds the +y side only, so the second light negates y: red on one wing, green on the
  // other.
  m.lights.push_back({tip, hex(0xff3030), 0.02f, 0});
  m.lights.push_back({{tip.x, -tip.y}, hex(0x30ff60), 0.02f, 2});
  m.lights.push_back({{noseX - 0.03f, 0}, hex(0xffffff), 0.012f, 1});
  return m;
}

// Auroran shipwrights grow curved crescent hulls in bronze with teal light in their seams;
// each class has its own arrangement of crescents, fins and pods.
enum class Arc { crescent, trailing, twin, ring, split, tandem, disc };  // twin: two crescents back to back
struct AuroranPlan {
  Arc arc;
  bool fins;
  int pods;  // pod pairs
};
// Within a form, classes differ in at least two of fins and pod pairs, so none
// is a near copy of another.
static const AuroranPlan kAuroranPlans[20] = {
    {Arc::crescent, false, 0}, {Arc::trailing, false, 0}, {Arc::ring, false, 0},   {Arc::split, false, 0},
    {Arc::tandem, false, 0},   {Arc::twin, false, 0},     {Arc::disc, false, 0},   {Arc::trailing, true, 1},
    {Arc::ring, true, 1},      {Arc::split, true, 1},     {Arc::tandem, true, 1},  {Arc::crescent, true, 1},
    {Arc::twin, true, 1},      {Arc::disc, true, 1},      {Arc::split, false, 2},   {Arc::ring, false, 2},
    {Arc::twin, false, 2},     {Arc::crescent, false, 2}, {Arc::disc, false, 2},   {Arc::trailing, false, 2},
};

// Blades go in first, then fins, pods, keel and cores on top, while pod struts are slipped in
// beneath everything. Blade positions are noted in seams on the way and turned into lights at the
// end. i must lie in 1 to 20, as it indexes the plan table.
static HullModel auroranModel(int i) {
  const AuroranPlan& P = kAuroranPlans[i - 1];
  Rng r(0xA0A0 + i);
  float t = (i - 1) / 19.f;
  HullModel m;
  RGBA bronze = mix(hex(0xc0954a), hex(0xa87a3c), r.uni());
  RGBA deep = hex(0x5a3e22);
  // Halving the draw keeps the colour at most midway towards blue, so every class still reads as
  // teal.
  RGBA teal = mix(hex(0x30f0d0), hex(0x50c0ff), r.uni() * 0.5f);
  m.engineCol = teal;
  m.trim = teal;
  float R = 0.28f + 0.08f * t;
  // Half width of the keel. Struts for the blades and pods start from this value, so they meet the
  // keel at every class size.
  float bodyW = 0.075f + 0.03f * t;
  // A crescent: a dark rim under a bronze blade, opening forward (dir 1) or aft (dir -1).
  struct Seam {  // where a blade's seam lights run
    float cx, R;
    int dir;
    // Sideways offset of the blade's centre: 0 for blades centred on the keel, and the stand-off
    // distance for the split form.
    float dy = 0;
  };
  std::vector<Seam> seams;
  // Cuts a shifted ellipse out of a larger one; the horns point the way of the shift. With rad
  // 0.28 and dir 1 the shift is 0.182, so on the centre line the blade runs from cx - 0.238 to cx
  // - 0.07. The bronze ellipse is smaller than the dark one, which leaves the rim showing.
  auto crescent = [&](float cx, float rad, int dir) {
    float off = rad * 0.65f * dir;
    m.parts.push_back({uCut(uEllipse({cx, 0}, {rad * 0.85f, rad}), uEllipse({cx + off, 0}, {rad * 0.9f, rad * 0.88f})), deep, 0.06f, 0});
    m.parts.push_back({uCut(uEllipse({cx + 0.02f * dir, 0}, {rad * 0.78f, rad * 0.92f}), uEllipse({cx + 0.02f * dir + off, 0}, {rad * 0.92f, rad * 0.92f})), bronze, 0.07f, 0});
    seams.push_back({cx, rad, dir});
  };
  switch (P.arc) {
    case Arc::crescent: crescent(-0.08f, R, 1); break;
    case Arc::trailing: crescent(0.02f, R, -1); break;
    case Arc::disc: {
      V2 c{-0.08f, 0};
      m.parts.push_back({uEllipse(c, {R * 0.72f, R * 0.92f}), deep, 0.06f, 0});
      m.parts.push_back({uEllipse(c, {R * 0.64f, R * 0.84f}), bronze, 0.1f, 0});
      // Two nested ellipses differing by 0.04 R leave a thin closed band, which lies within the
      // bronze plate and glows. The disc adds nothing to seams, so this band stands in for blade
      // lights.
      Part seam{uCut(uEllipse(c, {R * 0.5f, R * 0.68f}), uEllipse(c, {R * 0.46f, R * 0.64f})), teal, 0.005f, 0};
      seam.emissive = 0.6f;
      m.parts.push_back(seam);
      break;
    }
    case Arc::twin:  // back to back, horns fore and aft
      crescent(-0.26f, R * 0.7f, -1);
      crescent(0.16f, R * 0.7f, 1);
      break;
    case Arc::tandem:
      crescent(-0.22f, R * 0.72f, 1);
      crescent(0.14f, R * 0.56f, 1);
      break;
    case Arc::ring: {
      V2 c{-0.06f, 0};
      m.parts.push_back({uCut(uEllipse(c, {R * 0.8f, R}), uEllipse(c, {R * 0.58f, R * 0.76f})), deep, 0.06f, 0});
      m.parts.push_back({uCut(uEllipse(c, {R * 0.74f, R * 0.93f}), uEllipse(c, {R * 0.63f, R * 0.81f})), bronze, 0.05f, 0});
      // Four lights on the diagonals. The factors 0.69 and 0.87 lie midway across the bronze band,
      // which spans about 0.63 to 0.74 along x and 0.81 to 0.93 along y.
      for (int k = 0; k < 4; ++k) {
        float a = kPi / 4 + k * kPi / 2;
        m.lights.push_back({{c.x + std::cos(a) * R * 0.69f, std::sin(a) * R * 0.87f}, teal, 0.016f, k % 2 ? 2 : -1});
      }
      break;
    }
    case Arc::split: {
      // the crescent split in two small blades standing off the keel on struts
      float cx = -0.12f, b = R * 0.5f, d = b + 0.035f;
      // Taking the absolute value of y folds both sides onto one, so a single formula draws both
      // blades. The larger of one distance and the negated other subtracts the second ellipse.
      // Everything is captured by value because these functions are stored in the model and run
      // after this block's locals are gone.
      auto blade = [=](V2 q, float k) {
        V2 s{q.x, std::fabs(q.y) - d};
        return std::max(sdEllipse(s, {cx, 0}, {b * k * 0.85f, b * k}), -sdEllipse(s, {cx + b * 0.6f, 0}, {b * 0.9f, b * 0.88f}));
      };
      m.parts.push_back({[=](V2 q) { return blade(q, 1.f); }, deep, 0.05f, 0});
      m.parts.push_back({[=](V2 q) { return blade(q, 0.92f); }, bronze, 0.06f, 0});
      m.parts.push_back({uPair(uBox({cx - b * 0.7f, (bodyW + d) * 0.5f}, {0.022f, (d - bodyW) * 0.5f + 0.02f}, 0.01f)), deep, 0.01f, 0});
      seams.push_back({cx, b, 1, d});
      break;
    }
  }
  // tail fins sweep back and out from the keel's stern, behind the blades
  if (P.fins)
    m.parts.push_back({uPair(uSmooth({{-0.22f, 0.05f}, {-0.38f, 0.18f + 0.05f * t}, {-0.48f, 0.26f + 0.05f * t}, {-0.45f, 0.12f}, {-0.36f, 0.03f}}, 5)), deep, 0.03f, 0});
  // pods: first pair outboard of the blades, the next on outriggers by the prow
  for (int k = 0; k < P.pods; ++k) {
    // The first pair sits just outside the blades. R peaks at 0.36, giving 0.395, so the cap of
    // 0.4 would matter only if the hulls were made larger.
    V2 at = k == 0 ? V2{-0.12f, std::min(0.4f, R + 0.035f)} : V2{0.2f, bodyW + 0.11f};
    V2 rad = k == 0 ? V2{0.11f, 0.03f} : V2{0.1f, 0.03f};
    // outriggers, under the blades, carry the pods wherever no blade reaches them
    float strutX = k == 0 ? at.x + 0.02f : 0.16f;
    // Inserted at the front of the list because the blades are already in it; appending would draw
    // the strut across them. The outer end stops at the pod's centre, where the pod covers it.
    m.parts.insert(m.parts.begin(), {uPair(uBox({strutX, (bodyW + at.y) / 2}, {0.02f, (at.y - bodyW) / 2}, 0.005f)), deep, 0.01f, 0});
    m.parts.push_back({uPair(uEllipse(at, rad)), bronze, 0.04f, 0});
    Part glowSeam{uPair(uEllipse({at.x + rad.x * 0.35f, at.y}, {rad.x * 0.25f, rad.y * 0.35f})), teal, 0.01f, 0};
    glowSeam.emissive = 0.7f;
    m.parts.push_back(glowSeam);
    m.engines.push_back({at.x - rad.x, at.y});
    m.engines.push_back({at.x - rad.x, -at.y});
  }
  // keel
  float bl = 0.26f + 0.1f * t;
  // The keel's prow moves from 0.36 for class 1 to 0.46 for class 20, while the stern stays at
  // -0.36, where the main engine is placed.
  m.parts.push_back({uSmooth({{0.1f + bl, 0}, {0.2f, bodyW * 0.7f}, {-0.05f, bodyW}, {-0.3f, bodyW * 0.7f}, {-0.36f, 0}}, 8), bronze, 0.06f, 0});
  // One entry for each core the loop can ask for: classes 1 to 7 light one, 8 to 14 two, 15 to 20
  // three. The loop has no other limit, so raising the class count or the rate needs more entries
  // here.
  const float coreX[] = {-0.05f, -0.2f, 0.1f};
  // heavier classes carry more lit cores along the keel
  for (int k = 0; k < 1 + (i - 1) / 7; ++k) {
    Part core{uEllipse({coreX[k], 0}, {0.05f - 0.008f * k, 0.04f - 0.006f * k}), teal, 0.03f, 0};
    core.emissive = 0.85f;
    m.parts.push_back(core);
  }
  m.parts.push_back({uEllipse({0.1f + bl * 0.6f, 0}, {0.05f, 0.022f}), hex(0x103a3a), 0.02f, 0, true});
  m.engines.push_back({-0.36f, 0});
  m.engineR = 0.036f + 0.01f * t;
  m.grime = 0.1f;
  // seam lights along each blade's back
  for (const Seam& s : seams)
    for (int k = 0; k < 3; ++k) {
      // The angles 1.95, 2.4 and 2.85 have negative cosines, so the lights fall on the side away
      // from the opening, and dir flips them for blades facing aft. With cx -0.08 and R 0.28 the
      // first lands at (-0.161, 0.234).
      float a = 1.95f + k * 0.45f;
      V2 p{s.cx + s.dir * std::cos(a) * s.R * 0.78f, s.dy + std::sin(a) * s.R * 0.9f};
      m.lights.push_back({p, teal, 0.014f, k % 2 ? 2 : -1});
      m.lights.push_back({{p.x, -p.y}, teal, 0.014f, k % 2 ? 2 : -1});
    }
  return m;
}

// Rebuilds the model on every call, with index counted from 1. The last number given to renderHull
// depends on ship and fleet but not on frame or damage, so it stays the same across a ship's
// cells. The extra 1000 keeps the two fleets' numbers apart.
void drawShipInto(Image& img, bool terran, int index, V2 c, float size, float rotDeg, int frame, bool damaged) {
  HullModel m = terran ? terranModel(index) : auroranModel(index);
  renderHull(img, m, c, size, rotDeg, frame, damaged, 0x5100 + index * 7 + (terran ? 0 : 1000));
}

// ---- hostile factions: seven shape languages, each recognisable by colour and silhouette, all
// with hot red-orange weapon glows and forward-pointing spines.
struct Faction {
  RGBA hull, dark, glow;
};
static const Faction kFactions[8] = {
    {hex(0x8a2a22), hex(0x341010), hex(0xff4020)},  // crimson raiders
    {hex(0x4d6b2e), hex(0x1e2a12), hex(0xc0ff30)},  // insectoid swarm
    {hex(0x5d3a8f), hex(0x24143a), hex(0xe070ff)},  // crystal shards
    {hex(0x55585f), hex(0x222428), hex(0xff8a20)},  // iron dominion
    {hex(0x8a6a34), hex(0x3a2a12), hex(0xffc830)},  // desert clans
    {hex(0x246070), hex(0x0e2830), hex(0x40fff0)},  // abyssal
    {hex(0x2c2c34), hex(0x0e0e12), hex(0xff2060)},  // void corsairs
    {hex(0x6e5a4e), hex(0x241a16), hex(0x90b0ff)},  // scrapyard pirates
};

// f counts from 1 to 8 and picks both the palette and the silhouette, while kind varies one
// silhouette within a faction. Each case must fill in the engines itself; the hardpoint lights and
// engine size are added after the switch for all of them.
static HullModel enemyModel(int f, int kind) {
  Rng r(0xE0E0 + f * 10 + kind);
  const Faction& F = kFactions[f - 1];
  HullModel m;
  m.engineCol = F.glow;
  m.grime = 0.2f;
  // Gives 0.8, 0.92, 1.04 and 1.16 for kinds 0 to 3. It mostly multiplies sideways coordinates, so
  // higher kinds grow broader at the same length: the raider's wing tip goes from 0.272 to 0.394.
  float k = 0.8f + 0.12f * kind;
  // Adds a glowing part and a light at the same spot. It has to be called after the hull parts, or
  // they would cover the eye.
  auto eye = [&](V2 at, float rr) {
    Part p{uEllipse(at, {rr * 1.4f, rr}), F.glow, 0.01f, 0};
    p.emissive = 1;
    m.parts.push_back(p);
    m.lights.push_back({at, F.glow, rr * 1.6f, -1});
  };
  switch (f) {
    case 1: {  // arrowhead with forward prongs
      m.parts.push_back({uPair(uPoly({{0.45f, 0.16f * k}, {-0.1f, 0.34f * k}, {-0.34f, 0.3f * k}, {-0.05f, 0.08f}})), F.dark, 0.03f, 16});
      m.parts.push_back({uMirrored({{0.42f, 0}, {0.05f, 0.12f}, {-0.2f, 0.2f * k}, {-0.4f, 0.1f}, {-0.4f, 0}}), F.hull, 0.05f, 16});
      eye({0.12f, 0}, 0.03f);
      m.engines = {{-0.4f, 0.06f}, {-0.4f, -0.06f}};
      break;
    }
    case 2: {  // mandibles and a round abdomen
      m.parts.push_back({uPair(uSmooth({{0.46f, 0.1f}, {0.3f, 0.2f * k}, {0.05f, 0.22f * k}, {0.02f, 0.1f}}, 6)), F.dark, 0.03f, 0});
      m.parts.push_back({uEllipse({-0.15f, 0}, {0.26f * k, 0.2f * k}), F.hull, 0.1f, 12});
      m.parts.push_back({uEllipse({0.12f, 0}, {0.12f, 0.1f}), F.hull, 0.06f, 0});
      m.parts.push_back({uPair(uPoly({{-0.05f, 0.15f}, {-0.15f, 0.42f * k}, {-0.25f, 0.4f * k}, {-0.2f, 0.12f}})), F.dark, 0.02f, 0});
      eye({0.17f, 0.04f}, 0.022f);
      eye({0.17f, -0.04f}, 0.022f);
      m.engines = {{-0.4f, 0}};
      break;
    }
    case 3: {  // crystal shards
      m.parts.push_back({uPair(uPoly({{0.25f, 0.05f}, {-0.05f, 0.38f * k}, {-0.2f, 0.3f * k}, {-0.05f, 0.05f}})), F.dark, 0.04f, 0});
      Part gem{uMirrored({{0.46f, 0}, {0.0f, 0.16f * k}, {-0.36f, 0}}), F.hull, 0.09f, 0};
      m.parts.push_back(gem);
      Part c2{uMirrored({{0.2f, 0}, {0.0f, 0.06f}, {-0.12f, 0}}), F.glow, 0.03f, 0};
      c2.emissive = 0.9f;
      m.parts.push_back(c2);
      m.lights.push_back({{0.04f, 0}, F.glow, 0.06f, -1});
      m.engines = {{-0.34f, 0}};
      break;
    }
    case 4: {  // blocky wedge with armour plates
      m.parts.push_back({uPair(uBox({-0.1f, 0.22f * k}, {0.22f, 0.07f * k}, 0.01f)), F.dark, 0.02f, 22});
      m.parts.push_back({uMirrored({{0.44f, 0}, {0.3f, 0.1f}, {-0.1f, 0.16f * k}, {-0.38f, 0.16f * k}, {-0.38f, 0}}), F.hull, 0.03f, 22});
      m.parts.push_back({uBox({-0.05f, 0}, {0.14f, 0.06f}, 0.01f), F.dark, 0.02f, 30});
      eye({0.28f, 0}, 0.02f);
      m.engines = {{-0.38f, 0.09f}, {-0.38f, -0.09f}, {-0.32f, 0.22f * k}, {-0.32f, -0.22f * k}};
      break;
    }
    case 5: {  // ring hull with pods
      m.parts.push_back({uCut(uEllipse({-0.05f, 0}, {0.3f * k, 0.34f * k}), uEllipse({-0.05f, 0}, {0.18f * k, 0.22f * k})), F.hull, 0.06f, 14});
      m.parts.push_back({uMirrored({{0.44f, 0}, {0.2f, 0.07f}, {-0.2f, 0.07f}, {-0.3f, 0}}), F.dark, 0.04f, 18});
      m.parts.push_back({uPair(uEllipse({-0.05f, 0.3f * k}, {0.1f, 0.05f})), F.dark, 0.03f, 0});
      eye({0.3f, 0}, 0.025f);
      m.engines = {{-0.15f, 0.3f * k}, {-0.15f, -0.3f * k}};
      break;
    }
    case 6: {  // trident with trailing tendrils
      m.parts.push_back({uPair(uSmooth({{-0.1f, 0.08f}, {-0.3f, 0.2f * k}, {-0.46f, 0.34f * k}, {-0.35f, 0.12f}}, 6)), F.dark, 0.02f, 0});
      m.parts.push_back({uPair(uPoly({{0.46f, 0.22f * k}, {0.1f, 0.26f * k}, {0.0f, 0.12f}, {0.3f, 0.17f * k}})), F.hull, 0.03f, 0});
      m.parts.push_back({uSmooth({{0.44f, 0}, {0.2f, 0.06f}, {-0.1f, 0.14f}, {-0.3f, 0.05f}, {-0.34f, 0}}, 8), F.hull, 0.07f, 10});
      eye({0.16f, 0}, 0.03f);
      m.engines = {{-0.32f, 0}};
      break;
    }
    case 8: {  // pirate scrap: a rammed-together hull with strapped-on pods and a ram
      m.parts.push_back({uPair(uBox({-0.12f, 0.2f * k}, {0.16f, 0.06f * k}, 0.02f)), hex(0x8a4a22), 0.02f, 14});
      m.parts.push_back({uBox({-0.02f, 0}, {0.3f, 0.11f}, 0.02f), F.hull, 0.03f, 12});
      m.parts.push_back({uMirrored({{0.46f, 0}, {0.3f, 0.05f}, {0.28f, 0}}), hex(0x9aa0a8), 0.02f, 0});
      m.parts.push_back({uBox({0.12f, 0.04f}, {0.07f, 0.04f}, 0.01f), F.dark, 0.02f, 20});
      eye({0.2f, -0.03f}, 0.02f);
      // The third engine has no twin on the other side, which keeps this hull lopsided.
      m.engines = {{-0.32f, 0.05f}, {-0.32f, -0.05f}, {-0.28f, 0.2f * k}};
      break;
    }
    // Faction 7 has no label of its own and lands here, using its own palette row chosen before
    // the switch.
    default: {  // bat-winged stealth hull
      m.parts.push_back({uMirrored({{0.4f, 0}, {0.2f, 0.1f}, {0.0f, 0.42f * k}, {-0.14f, 0.3f * k}, {-0.24f, 0.36f * k},
                                    {-0.3f, 0.16f}, {-0.4f, 0.1f}, {-0.34f, 0}}),
                         F.hull, 0.03f, 26});
      m.parts.push_back({uMirrored({{0.3f, 0}, {0.05f, 0.07f}, {-0.25f, 0.05f}, {-0.25f, 0}}), F.dark, 0.03f, 0});
      eye({0.2f, 0.03f}, 0.016f);
      eye({0.2f, -0.03f}, 0.016f);
      m.engines = {{-0.36f, 0.06f}, {-0.36f, -0.06f}};
    }
  }
  // weapon hardpoints glow hot on every hostile hull
  float wy = 0.12f + 0.04f * kind + r.range(0, 0.03f);
  // Both lights share one randomly nudged wy, so the hardpoints stay symmetrical. They spread from
  // 0.12 to 0.15 for kind 0 up to 0.24 to 0.27 for kind 3.
  m.lights.push_back({{0.18f, wy}, hex(0xff5020), 0.018f, 0});
  m.lights.push_back({{0.18f, -wy}, hex(0xff5020), 0.018f, 2});
  m.engineR = 0.035f + 0.005f * kind;
  return m;
}

// Kind 3 is treated twice: renderHull gets 0.88 instead of 1 as its last argument, and the
// finished pixels are then tinted in place.
void drawEnemyInto(Image& img, int faction, int kind, V2 c, float size, int frame, bool damaged) {
  HullModel m = enemyModel(faction, kind);
  bool wraith = kind == 3;
  renderHull(img, m, c, size, 0, frame, damaged, 0xEE00 + faction * 13 + kind, wraith ? 0.88f : 1.f);
  if (wraith) {
    // Cloak shimmer: a faint refractive rim so the ship reads as phasing in and out.
    Noise nz(0xC10A + faction);
    img.forEach([&](int x, int y, RGBA& px) {
      // Touches only painted pixels within size of the ship's centre, so empty background gains no
      // colour.
      if (std::fabs(x + 0.5f - c.x) > size || std::fabs(y + 0.5f - c.y) > size || px.a <= 0.02f) return;
      float n = nz.fbm2(x * 0.08f, y * 0.08f, 3);
      float k = smooth(0.1f, 0.5f, n);
      // The tint takes on the pixel's own alpha, so the outline does not change, and it replaces
      // at most 35 percent of the colour.
      px = mix(px, withA(hex(0x9fd8ff), px.a), 0.35f * k);
    });
  }
}

// The boss: a dreadnought built from the faction's colours at capital scale, bristling with
// turrets and running lights; sixteen variants.
void drawBossInto(Image& img, int variant, V2 c, float size) {
  Rng r(0xB055 + variant);
  // Cycles through the first seven palettes, so variants 8 and 15 return to the colours of variant
  // 1. Variants count from 1; a 0 would index before the table.
  const Faction& F = kFactions[(variant - 1) % 7];
  HullModel m;
  m.engineCol = F.glow;
  m.grime = 0.22f;
  // The one random measure of the boss: half the hull's width at its widest. Wings, turrets,
  // engines and lights are all placed relative to it, so they follow whichever width is drawn.
  float w = r.range(0.16f, 0.22f);
  m.parts.push_back({uPair(uPoly({{0.2f, w}, {-0.1f, w + 0.2f}, {-0.42f, w + 0.22f}, {-0.36f, w - 0.05f}})), F.dark, 0.02f, 34});
  if (variant % 2)
    m.parts.push_back({uPair(uPoly({{0.4f, 0.08f}, {0.3f, w + 0.06f}, {0.1f, w + 0.08f}, {0.15f, 0.08f}})), F.dark, 0.02f, 34});
  m.parts.push_back({uMirrored({{0.49f, 0}, {0.35f, 0.07f}, {0.1f, w * 0.9f}, {-0.3f, w}, {-0.45f, w * 0.7f}, {-0.45f, 0}}), F.hull, 0.03f, 40});
  m.parts.push_back({uMirrored({{0.3f, 0}, {0.1f, 0.06f}, {-0.3f, 0.08f}, {-0.38f, 0}}), mix(F.hull, hex(0xffffff), 0.12f), 0.03f, 48});
  m.parts.push_back({uBox({-0.16f, 0}, {0.07f, 0.035f}, 0.01f), F.dark, 0.01f, 0});
  Part core{uEllipse({0.02f, 0}, {0.05f, 0.03f}), F.glow, 0.01f, 0};
  core.emissive = 1;
  m.parts.push_back(core);
  // Four to seven pairs, by the remainder of the variant. They are spread over 0.6 of length from
  // x = 0.3 aft: four pairs stand at 0.3, 0.15, 0 and -0.15, alternating between an inner and an
  // outer row.
  int turrets = 4 + variant % 4;
  for (int k = 0; k < turrets; ++k) {
    float x = 0.3f - k * 0.6f / turrets;
    float y = w * 0.55f * (k % 2 ? 1 : 0.7f);
    m.parts.push_back({uPair(uEllipse({x, y}, {0.028f, 0.028f})), F.dark, 0.015f, 0});
    m.lights.push_back({{x + 0.02f, y}, hex(0xff5020), 0.008f, k % 4});
    m.lights.push_back({{x + 0.02f, -y}, hex(0xff5020), 0.008f, (k + 2) % 4});
  }
  // Counting from -2 to 2 centres the five engines. The outer ones reach 0.6 w, inside the stern's
  // half width of 0.7 w.
  for (int k = 0; k < 5; ++k) m.engines.push_back({-0.45f, (k - 2) * w * 0.3f});
  m.engineR = 0.03f;
  for (int k = 0; k < 8; ++k) m.lights.push_back({{0.4f - k * 0.1f, w * 0.95f - k * 0.002f}, F.glow, 0.007f, k % 4});
  renderHull(img, m, c, size, 0, variant, false, 0xB0B0 + variant);
}

// True when a drawing comes near its cell's edge, where play would show it cut.
static bool nearEdge(const Image& img) {
  for (int y = 0; y < img.h(); ++y)
    for (int x = 0; x < img.w(); ++x) {
      // The border is two pixels deep, and alpha up to 0.4 is tolerated there, so a faint glow or
      // soft edge near the rim does not count as the hull touching it.
      bool ring = x < 2 || y < 2 || x >= img.w() - 2 || y >= img.h() - 2;
      if (ring && img.at(x, y).a > 0.4f) return true;
    }
  return false;
}

// Hulls fill their cells, so the scale play gives a ship reads on screen; the
// larger classes still look larger, unless their span would leave the cell.
static float fittedShipSize(bool terran, int ship, int w, int h) {
  float t = (ship - 1) / 19.f;
  float size = w * (0.88f + 0.06f * t);
  // Starts at 88 to 94 percent of the cell width and shrinks by 4 percent after each failed try.
  // If all eight fail, the result is about 0.72 of the starting size.
  for (int tries = 0; tries < 8; ++tries, size *= 0.96f) {
    bool fits = true;
    // Both states must fit at the same size, since the sheet uses one size for a ship's intact and
    // damaged cells and a difference would make it jump when hit.
    for (bool damaged : {false, true}) {
      // A blank image for each trial, because drawing adds to what is there and an earlier, larger
      // attempt would still mark the border.
      Image trial(w, h);
      drawShipInto(trial, terran, ship, {w / 2.f, h / 2.f}, size, 0, 0, damaged);
      if (nearEdge(trial)) fits = false;
    }
    if (fits) break;
  }
  return size;
}

// Sizes are worked out once per ship before any cell is painted, since every fit costs at least
// two full drawings and eight cells share it. Entry 0 is a filler so ships can be indexed from 1.
static Image fleetSheet(const AssetSpec& s, bool terran) {
  std::vector<float> sizes(21, 0);
  for (int ship = 1; ship <= 20; ++ship) sizes[size_t(ship)] = fittedShipSize(terran, ship, s.frameW, s.frameH);
  return makeSheet(s, [&](int frame, Image& cell) {
    // Eight cells per ship: four intact frames, then the same four damaged. Frame 14 gives ship 2
    // and sub 5, which is its frame 1 damaged. Frames past 160 would index beyond sizes.
    int ship = (frame - 1) / 8 + 1, sub = (frame - 1) % 8;
    drawShipInto(cell, terran, ship, {cell.w() / 2.f, cell.h() / 2.f}, sizes[size_t(ship)], 0, sub % 4, sub >= 4);
  });
}

static Image cargoPod(int frame, Image& cell) {
  // A tumbling salvage container with hazard stripes and a beacon.
  V2 c{cell.w() / 2.f, cell.h() / 2.f};
  float s = cell.w() * 0.22f;
  // Frame 57 is the pod with its beacon bright; the other frame turns it further and dims the
  // beacon.
  float rot = frame == 57 ? 20.f : 35.f;
  float ca = std::cos(rot * kPi / 180), sa = std::sin(rot * kPi / 180);
  Sdf box = [&](V2 p) {
    V2 d = p - c;
    // Turns the pixel back into the container's own axes, so an upright box can be measured. The
    // colouring below repeats the same turn, and both must agree or the stripes would slide off
    // the box.
    V2 q{d.x * ca + d.y * sa, -d.x * sa + d.y * ca};
    return sdBox(q + c, c, {s * 1.3f, s}, s * 0.15f);
  };
  fillShape(cell, box,
            [&](V2 p, float) {
              V2 d = p - c;
              V2 q{d.x * ca + d.y * sa, -d.x * sa + d.y * ca};
              float L = bevelLight(box, p, s * 0.25f);
              RGBA col = hex(0x8a7a5a);
              // Stripes cover just the ends, from 0.95 s to the half length of 1.3 s. The sum of
              // both axes makes them diagonal, and rounding down before taking the parity keeps
              // the bands equally wide across zero, where plain truncation would give one double
              // band.
              if (std::fabs(q.x) > s * 0.95f) col = (int(std::floor((q.x + q.y) / (s * 0.25f))) & 1) ? hex(0xe8c020) : hex(0x202020);
              if (std::fabs(q.y) < s * 0.08f) col = hex(0x505860);
              return withA(scale(col, L), 1);
            },
            0, 0, float(cell.w()), float(cell.h()));
  glow(cell, c, s * 0.3f, frame == 57 ? hex(0x40ff80) : hex(0x20a050), frame == 57 ? 1.f : 0.5f);
  return cell;
}

// Spikes run from the centre out to 2.2 r and are drawn first, so the body at 1.25 r covers their
// roots and the eye's glow comes last on top. Frame 60 is turned by 0.2 radians with a dimmer eye,
// which gives the two frames their pulse.
static void mine(int frame, Image& cell) {
  // A spiked proximity mine with a pulsing red sensor eye.
  V2 c{cell.w() / 2.f, cell.h() / 2.f};
  float r = cell.w() * 0.16f;
  for (int k = 0; k < 8; ++k) {
    float a = k * kPi / 4 + (frame == 60 ? 0.2f : 0);
    V2 tip{c.x + std::cos(a) * r * 2.2f, c.y + std::sin(a) * r * 2.2f};
    Sdf sp = [&](V2 p) { return sdSegment(p, c, tip, r * 0.18f); };
    fillShape(cell, sp, [&](V2 p, float) { return scale(hex(0x8890a0), bevelLight(sp, p, r * 0.15f)); }, 0, 0,
              float(cell.w()), float(cell.h()));
    glow(cell, tip, r * 0.12f, hex(0xff3020), 0.5f);
  }
  Sdf body = [&](V2 p) { return sdCircle(p, c, r * 1.25f); };
  fillShape(cell, body, [&](V2 p, float) { return scale(hex(0x4a505c), bevelLight(body, p, r)); }, 0, 0, float(cell.w()),
            float(cell.h()));
  glow(cell, c, r * 0.45f, hex(0xff2010), frame == 59 ? 1.2f : 0.6f);
}

// Registers one painter under each sheet's path. None captures anything, so they can be run later,
// in any order.
void addShipPainters(Painters& p) {
  p["sprites/ships1.png"] = [](const AssetSpec& s) { return fleetSheet(s, true); };
  p["sprites/ships2.png"] = [](const AssetSpec& s) { return fleetSheet(s, false); };
  p["sprites/other.png"] = [](const AssetSpec& s) {
    return makeSheet(s, [](int frame, Image& cell) {
      V2 c{cell.w() / 2.f, cell.h() / 2.f};
      // Frames 1 to 56 hold seven factions with eight cells each: four kinds, each intact and then
      // damaged. Frame 16 gives faction 2, sub 7, so kind 3 damaged.
      if (frame <= 56) {
        int f = (frame - 1) / 8 + 1, sub = (frame - 1) % 8, kind = sub / 2;
        float size = cell.w() * (kind == 0 ? 0.86f : kind == 1 ? 0.9f : kind == 2 ? 0.94f : 0.9f);
        // These ships have no animation cells, so kind also serves as the frame number.
        drawEnemyInto(cell, f, kind, c, size, kind, sub % 2 == 1);
      } else if (frame <= 58) {
        cargoPod(frame, cell);
      } else if (frame <= 60) {
        mine(frame, cell);
      } else {
        // spare cells: debris fragments
        Rng r(frame);
        // Positions from 30 to 98 and the fill area of 128 are in pixels and assume a 128 pixel
        // cell, unlike the other drawings here, which scale with the cell.
        for (int k = 0; k < 6; ++k) {
          V2 q{r.range(30, 98), r.range(30, 98)};
          Poly shard = transform({{0, 0}, {14, 3}, {9, 10}}, {r.range(0.6f, 1.4f), r.range(0.6f, 1.4f)}, r.range(0, 360), q);
          Sdf sd = [&](V2 pp) { return sdPoly(pp, shard); };
          fillShape(cell, sd, [&](V2 pp, float) { return scale(hex(0x6a6e78), bevelLight(sd, pp, 3)); }, 0, 0, 128, 128);
        }
      }
    });
  };
  p["sprites/cargoship.png"] = [](const AssetSpec& s) {
    // Lengths are measured in picture widths, so sideways values are multiplied by h to fit a
    // picture of any proportion: h * 0.4 comes to about 39 percent of the picture's height.
    Image img(s.width, s.height);
    HullModel m;
    m.engineCol = hex(0xffa040);
    m.grime = 0.25f;
    float h = float(s.height) / s.width;  // unit height of the picture
    RGBA hullc = hex(0x9a9488), dark = hex(0x4a4a50);
    m.parts.push_back({uBox({-0.02f, 0}, {0.4f, h * 0.12f}, 0.005f), dark, 0.01f, 40});
    const RGBA boxes[] = {hex(0xb04a2a), hex(0x2a6ab0), hex(0xc8a030), hex(0x3a8a4a), hex(0x8a8a90)};
    Rng r(77);
    // Nine rows from x = -0.32 to 0.28. Each box is 0.068 long on a pitch of 0.075, which leaves a
    // thin gap, and the last ends at 0.314, just short of the bow block at 0.32.
    for (int k = 0; k < 9; ++k) {
      float x = -0.32f + k * 0.075f;
      // Every row draws twice from the generator, this side first and the other below. Adding a
      // draw or changing the order recolours all the containers after it.
      RGBA bc = boxes[r.irange(0, 4)];
      m.parts.push_back({uBox({x, h * 0.2f}, {0.034f, h * 0.16f}, 0.003f), bc, 0.006f, 60});
      m.parts.push_back({uBox({x, -h * 0.2f}, {0.034f, h * 0.16f}, 0.003f), boxes[r.irange(0, 4)], 0.006f, 60});
    }
    m.parts.push_back({uMirrored({{0.49f, 0}, {0.44f, h * 0.28f}, {0.36f, h * 0.34f}, {0.32f, h * 0.3f}, {0.32f, 0}}), hullc, 0.015f, 30});
    m.parts.push_back({uBox({-0.43f, 0}, {0.06f, h * 0.4f}, 0.01f), hullc, 0.015f, 30});
    m.parts.push_back({uEllipse({0.42f, 0}, {0.03f, h * 0.1f}), hex(0x1a3040), 0.005f, 0, true});
    for (int k = -1; k <= 1; ++k) m.engines.push_back({-0.49f, k * h * 0.25f});
    m.engineR = h * 0.09f;
    m.lights.push_back({{0.36f, h * 0.34f}, hex(0xff3030), 0.006f, 0});
    m.lights.push_back({{0.36f, -h * 0.34f}, hex(0x30ff60), 0.006f, 2});
    m.lights.push_back({{-0.43f, h * 0.4f}, hex(0xffffff), 0.005f, -1});
    // The hull spans -0.49 to 0.49, so at 98 percent of the width it leaves about 2 percent of the
    // picture free at each end.
    renderHull(img, m, {s.width * 0.5f, s.height * 0.5f}, float(s.width) * 0.98f, 0, 0, false, 0xCA60);
    return img;
  };
}

}  // namespace assetgen
