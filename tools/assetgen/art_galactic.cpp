// Galactic play: stations and yards, capital ships, wrecks, asteroids, the sun, transports,
// hostile hulls, turrets and pick-ups, docking views, portraits and the chart markers.
#include "art.h"
#include "hull.h"

namespace assetgen {

namespace {

// Halves are taken in float, so an even-sized cell has its centre on the border between two
// pixels, in step with the x + 0.5 pixel centres used by the per-pixel code below.
V2 centre(const Image& cell) { return {cell.w() / 2.f, cell.h() / 2.f}; }

// Subtracting half the width from the unsigned distance to the circle leaves a band w wide, half
// inside r and half outside. The fill box is padded by the whole w, which leaves w / 2 spare for
// the soft outer edge.
void ringStroke(Image& img, V2 c, float r, float w, RGBA col) {
  fillShape(img, [&](V2 p) { return std::fabs(sdCircle(p, c, r)) - w / 2; }, col, c.x - r - w, c.y - r - w, c.x + r + w, c.y + r + w);
}

// A lumpy rock: a noise-displaced disc, lit as a sphere, with craters; `vein` tints ore seams.
void drawRock(Image& img, V2 c, float r, uint64_t seed, RGBA base, RGBA vein, float veinK, float squash = 1.f) {
  // Shape, craters and bumps come from this one seed, so a rock can be drawn again exactly by
  // passing the same number.
  Noise nz(seed);
  Rng rng(seed);
  float rot = rng.range(0, 6.28f);
  float cr = std::cos(rot), sr = std::sin(rot);
  // Crater places and sizes are in the rock's own turned frame, in units of its radius, so they
  // scale with r.
  struct Crater {
    V2 at;
    float r;
  };
  std::vector<Crater> craters;
  // The braces make the three draws run left to right. As plain function arguments their order
  // would be unspecified, and the same seed could give other rocks under another compiler.
  for (int k = 0; k < 6; ++k) craters.push_back({{rng.range(-0.6f, 0.6f), rng.range(-0.6f, 0.6f)}, rng.range(0.08f, 0.22f)});
  // The outline noise is sampled along a circle instead of by the angle itself, so both ends of
  // the range, -pi and pi, read the same point and the outline closes without a step.
  auto radiusAt = [&](float ang) { return 1 + 0.22f * nz.fbm2(std::cos(ang) * 1.5f + 3, std::sin(ang) * 1.5f, 3); };
  // The box is 1.4 radii each way to hold the bumps of the outline, and is clipped to the image. A
  // squash well above 1 would stretch the rock past it and cut it off.
  int x0 = std::max(0, int(c.x - r * 1.4f)), x1 = std::min(img.w() - 1, int(c.x + r * 1.4f));
  int y0 = std::max(0, int(c.y - r * 1.4f)), y1 = std::min(img.h() - 1, int(c.y + r * 1.4f));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      float dx = (x + 0.5f - c.x) / r, dy = (y + 0.5f - c.y) / r;
      // Turns the pixel into the rock's frame. Dividing v by squash flattens the rock: with 0.8, a
      // point 0.8 radii out along v already counts as 1.0, the mean edge.
      float u = dx * cr + dy * sr, v = (-dx * sr + dy * cr) / squash;
      float d = std::sqrt(u * u + v * v), ang = std::atan2(v, u);
      float R = radiusAt(ang);
      // Nothing is lost by leaving here: coverage reaches zero half a pixel outside the edge, and
      // this test lets through one and a half.
      if (d > R + 1.5f / r) continue;
      // (R - d) * r is the distance to the edge in pixels, so a pixel centre right on the edge
      // gets half coverage and the change spans one pixel.
      float cov = clamp01((R - d) * r + 0.5f);
      // Height of a unit sphere above this point. Pixels just outside the edge have d > R, and the
      // max keeps the root from turning into NaN there.
      float z = std::sqrt(std::max(0.f, 1 - (d / R) * (d / R)));
      // normal from the sphere plus noise bumps
      float n = nz.fbm2(u * 3, v * 3, 5);
      // The normal uses dx and dy, not the turned u and v, so rocks are lit from the upper left
      // whatever their rotation. The swapped offsets of 7 give the two axes unrelated bumps.
      float nx = dx / R + 0.35f * nz.n2(u * 6 + 7, v * 6), ny = dy / R + 0.35f * nz.n2(u * 6, v * 6 + 7);
      float lam = clamp01((-0.62f * nx - 0.42f * ny + 0.66f * z) * 1.1f + 0.05f);
      for (const Crater& k : craters) {
        float cd = len(V2{u, v} - k.at) / k.r;
        // The floor of a crater is darkened to 0.55 and climbs back to 1 at its edge. On the side
        // of smaller u the outer part gains up to 0.3 more, which reads as a raised rim.
        if (cd < 1) lam *= 0.55f + 0.45f * smooth(0.2f, 1.f, cd) + 0.3f * smooth(0.7f, 1.f, cd) * (u - k.at.x < 0);
      }
      RGBA col = scale(base, 0.8f + 0.35f * n);
      if (veinK > 0) {
        // Noise crosses zero along thin curves, and 1 - |n| peaks on them. A noise value of 0.03
        // gives 0.97 and full vein colour, while 0.12 gives 0.88 and none.
        float seam = 1 - std::fabs(nz.n2(u * 4 + 20, v * 4 - 3));
        float k = smooth(0.88f, 0.97f, seam) * veinK;
        col = mix(col, vein, k);
        lam += k * 0.25f;  // metallic seams catch the light
      }
      // The 0.08 keeps the night side from going fully black. Alpha is forced to 1 because the
      // edge is blended by cov alone.
      RGBA lit = scale(col, 0.08f + 1.05f * lam);
      img.over(x, y, withA(lit, 1), cov);
    }
}

void bracketMarker(Image& cell, RGBA col, float inset, float len, float w) {
  float W = float(cell.w()), H = float(cell.h());
  for (int sx = 0; sx < 2; ++sx)
    for (int sy = 0; sy < 2; ++sy) {
      // Each arm runs from its corner towards the middle of the cell, so len is negated on the
      // right and bottom sides.
      V2 corner{sx ? W - inset : inset, sy ? H - inset : inset};
      V2 ax{sx ? -len : len, 0}, ay{0, sy ? -len : len};
      line(cell, corner, corner + ax, w, col);
      line(cell, corner, corner + ay, w, col);
    }
}

// A selection marker of an attitude (1 friendly, 2 neutral, 3 hostile): a
// ring just outside what it marks, corner brackets and a lamp.
void markerCell(Image& cell, int attitude) {
  const RGBA cols[3] = {hex(0x40ff80), hex(0xffc040), hex(0xff4040)};
  // Attitudes outside 1 to 3 don't fail: 0 and below show as friendly, 4 and above as hostile.
  RGBA col = cols[std::clamp(attitude, 1, 3) - 1];
  float W = float(cell.w());
  // The radius comes from the width alone, so the ring suits square cells; a cell much lower than
  // wide would cut it off at top and bottom.
  ringStroke(cell, centre(cell), W * 0.46f, 3, withA(col, 0.5f));
  bracketMarker(cell, col, 4, W * 0.2f, 5);
  glow(cell, {4, 4}, 4, col, 0.6f);
}

// ---- stations of the sector map
void shipyard(Image& cell, int f) {
  // Model coordinates are fractions of the size given to renderHull, with the middle of the cell
  // at 0, so the same numbers serve any cell size.
  HullModel m;
  RGBA steel = hex(0xa8aeb4), dark = hex(0x40464e);
  m.grime = 0.2f;
  // The half-width of the dock takes three values, 0.16, 0.18 and 0.20, so neighbouring frames
  // differ. The braces and lamps below are placed from it and follow along.
  float arm = 0.16f + 0.02f * (f % 3);
  m.parts.push_back({uPair(uBox({0.02f, arm}, {0.42f, 0.035f}, 0.01f)), steel, 0.02f, 36});
  m.parts.push_back({uBox({-0.4f, 0}, {0.05f, arm + 0.04f}, 0.01f), steel, 0.02f, 30});
  for (int k = 0; k < 6; ++k) {
    float x = -0.3f + k * 0.13f;
    // Captured by value because the shape is stored and only evaluated in renderHull, when this
    // pass's x is long gone. The lambdas in the other models built in loops need the same.
    m.parts.push_back({[=](V2 q) { return sdSegment(q, {x, -arm}, {x + 0.07f, arm}, 0.008f); }, dark, 0.006f, 0});
    // The lamps lie on the outer edges of the rails, whose half-thickness is 0.035. Facing lamps
    // get numbers two apart out of four, so they never share one.
    m.lights.push_back({{x, arm + 0.035f}, hex(0xffd060), 0.012f, k % 4});
    m.lights.push_back({{x, -arm - 0.035f}, hex(0xffd060), 0.012f, (k + 2) % 4});
  }
  m.parts.push_back({uEllipse({-0.4f, 0}, {0.07f, 0.07f}), dark, 0.03f, 0});
  Part core{uEllipse({-0.4f, 0}, {0.03f, 0.03f}), hex(0x60d0ff), 0.01f, 0};
  core.emissive = 1;
  m.parts.push_back(core);
  // The yard is rendered first so that the ship lies on top of it. Both calls use the angle 20 +
  // 11 * f; change one without the other and the ship no longer lines up with its cradle.
  renderHull(cell, m, centre(cell), cell.w() * 0.95f, 20.f + f * 11, f, false, 0x5A9D + f);
  // the hull under construction in the cradle
  drawShipInto(cell, f % 2 == 0, 4 + f % 12, centre(cell), cell.w() * 0.5f, 20.f + f * 11, 0, false);
  glow(cell, centre(cell), cell.w() * 0.06f, hex(0xfff0c0), 0.4f);
}

void pirateBase(Image& cell, int f) {
  V2 c = centre(cell);
  float R = cell.w() * 0.3f;
  // The rock has to go down first, as the struts and the core are rendered over it around the same
  // centre.
  drawRock(cell, c, R, 0x91A7 + f, hex(0x5a4a40), hex(0x8a2a1a), 0.4f);
  HullModel m;
  m.grime = 0.35f;
  RGBA rust = hex(0x6a3a2a), dark = hex(0x2a2224);
  Rng r(f);
  for (int k = 0; k < 5; ++k) {
    // 1.256 is about a fifth of a turn. The jitter of up to 0.5 is less than that step, so the
    // struts keep their order and can't cross.
    float a = k * 1.256f + r.range(0, 0.5f);
    // At the scale of 0.95 the struts run from about 0.17 to 0.45 of the cell width. The rock's
    // mean radius is 0.3, so they start buried in it and end in open space.
    V2 a0{std::cos(a) * 0.18f, std::sin(a) * 0.18f}, a1{std::cos(a) * 0.47f, std::sin(a) * 0.47f};
    m.parts.push_back({[=](V2 q) { return sdSegment(q, a0, a1, 0.018f); }, rust, 0.01f, 30});
    m.lights.push_back({a1, hex(0xff2a10), 0.02f, k % 4});
  }
  m.parts.push_back({uBox({0, 0}, {0.12f, 0.08f}, 0.02f), dark, 0.03f, 24});
  m.parts.push_back({uBox({0.05f, 0.1f}, {0.06f, 0.04f}, 0.01f), rust, 0.02f, 20});
  Part eye{uEllipse({0, 0}, {0.04f, 0.025f}), hex(0xff3010), 0.01f, 0};
  eye.emissive = 1;
  m.parts.push_back(eye);
  renderHull(cell, m, c, cell.w() * 0.95f, f * 23.f, f, false, 0x9A7E + f);
  glow(cell, c, cell.w() * 0.05f, hex(0xff3010), 0.6f);
}

void funBase(Image& cell, int f) {
  V2 c = centre(cell);
  HullModel m;
  m.grime = 0.1f;
  m.parts.push_back({uEllipse({0, 0}, {0.44f, 0.44f}), hex(0x4a3a5a), 0.06f, 0});
  // A flat ring: the band covers radii 0.30 to 0.38, between the hub at 0.2 and the disc's edge at
  // 0.44.
  m.parts.push_back({[](V2 q) { return std::fabs(len(q) - 0.34f) - 0.04f; }, hex(0xc8b890), 0.02f, 40});
  m.parts.push_back({uEllipse({0, 0}, {0.2f, 0.2f}), hex(0x9a8aa8), 0.08f, 0});
  Part dome{uEllipse({0, 0}, {0.12f, 0.12f}), hex(0x2a1a4a), 0.04f, 0, true};
  m.parts.push_back(dome);
  const RGBA neon[3] = {hex(0xff40c0), hex(0xffe040), hex(0x40ffe0)};
  // 24 lamps divide evenly by the 3 colours and the 4 lamp numbers, so both patterns meet up where
  // the circle closes.
  for (int k = 0; k < 24; ++k) {
    float a = k * kPi / 12;
    m.lights.push_back({{std::cos(a) * 0.42f, std::sin(a) * 0.42f}, neon[k % 3], 0.014f, k % 4});
  }
  for (int k = 0; k < 8; ++k) {
    float a = k * kPi / 4 + 0.2f;
    // Adding f to the index shifts the colours round the inner circle from one frame to the next.
    m.lights.push_back({{std::cos(a) * 0.26f, std::sin(a) * 0.26f}, neon[(k + f) % 3], 0.018f, -1});
  }
  renderHull(cell, m, c, cell.w() * 0.95f, f * 9.f, f, false, 0xF0B + f);
}

void jumpGate(Image& cell, int phase) {
  V2 c = centre(cell);
  float R = cell.w() * 0.36f;
  Noise nz(0x6A7E);
  cell.forEach([&](int x, int y, RGBA& px) {
    V2 p{x + 0.5f - c.x, y + 0.5f - c.y};
    float d = len(p) / R, ang = std::atan2(p.y, p.x);
    // The swirl stops at 0.92 R, just under the ring, whose inner edge is at 0.91 R, so no gap
    // shows between them.
    if (d > 0.92f) return;
    // Adding d * 4 to the angle winds the noise into a spiral, and each phase turns it by 0.8
    // radians. Sampling on a circle avoids a seam at pi.
    float swirl = nz.fbm2(std::cos(ang + d * 4 + phase * 0.8f) * 2 * d + 3, std::sin(ang + d * 4 + phase * 0.8f) * 2 * d, 4);
    // The first term fades to nothing at the rim; the second is a bright core that has all but
    // vanished by then, about 0.00002 at d = 0.92.
    float k = (0.35f + 0.65f * clamp01(0.5f + swirl)) * (1 - smooth(0.6f, 0.92f, d)) + 0.6f * std::exp(-d * d * 12);
    RGBA col = mix(hex(0x1a3aff), hex(0x90f0ff), clamp01(k));
    // The pixel is replaced, not blended, so the swirl must be painted before the ring and the
    // lamps.
    px = withA(col, clamp01(k));
  });
  Sdf ring = [&](V2 p) { return std::fabs(sdCircle(p, c, R)) - R * 0.09f; };
  fillShape(cell, ring,
            [&](V2 p, float) {
              float ang = std::atan2(p.y - c.y, p.x - c.x);
              // Each eighth of the ring starts with a dark joint 0.08 radians wide. The added pi +
              // 10 keeps fmod's argument positive and also puts the joints about 0.21 radians past
              // the lamps.
              float seg = std::fmod(ang + kPi + 10, kPi / 4) < 0.08f ? 0.6f : 1.f;
              return withA(scale(hex(0x8a94a0), bevelLight(ring, p, R * 0.06f) * seg), 1);
            },
            0, 0, float(cell.w()), float(cell.h()));
  for (int k = 0; k < 8; ++k) {
    float a = k * kPi / 4;
    // Lamp colours alternate round the ring, and the phase swaps them, so playing the phases in
    // turn makes the ring blink.
    glow(cell, {c.x + std::cos(a) * R, c.y + std::sin(a) * R}, cell.w() * 0.015f, (k + phase) % 2 ? hex(0x60c0ff) : hex(0xffffff), 0.9f);
  }
}

Image basesSheet(const AssetSpec& s) {
  // Frames count from 1 and the tests run upwards, so each range starts where the one before
  // ended: yards are 21 to 35, for example. The last three, 62 to 64, become attitudes 1 to 3.
  return makeSheet(s, [&](int f, Image& cell) {
    V2 c = centre(cell);
    float W = float(cell.w());
    if (f <= 20) {
      // stations of different owners: the same yards' designs in their own paint
      drawStation(cell, c, W * 0.46f, f % 4, f % 2 ? 1 : 2, f * 17.f);
      const RGBA paint[5] = {hex(0xffffff), hex(0x7aa0d8), hex(0xd8b070), hex(0x8ad0a0), hex(0xc890c8)};
      // Four frames for each paint: 1 to 4 take the first and 17 to 20 the last. More than 20
      // station frames would need more paints, or the index runs off the array.
      RGBA t = paint[(f - 1) / 4];
      cell.forEach([&](int, int, RGBA& px) {
        // g is the perceived brightness; sat, the spread between the strongest and weakest
        // channel, is near zero for greys.
        float g = px.r * 0.3f + px.g * 0.59f + px.b * 0.11f, sat = std::max({px.r, px.g, px.b}) - std::min({px.r, px.g, px.b});
        // The tint is scaled by the pixel's own brightness, so shading survives the repaint.
        // Keeping px.a leaves the empty surroundings empty.
        if (sat < 0.12f) px = withA(mix(px, scale(t, g * 1.1f), 0.45f), px.a);  // paint the grey plating, not the lights
      });
    }
    else if (f <= 35) shipyard(cell, f);
    else if (f <= 50) pirateBase(cell, f);
    else if (f <= 59) funBase(cell, f);
    else if (f == 60) jumpGate(cell, 0);
    else if (f == 61) drawBlackHole(cell, c, W * 0.11f, hex(0xffb040), hex(0xa03010), seedOf(s.path, f), 1.3f);
    else markerCell(cell, f - 61);
  });
}

// ---- ships
HullModel capitalModel(int v, float h) {
  // Seeding from v alone makes the model repeatable, so a wreck can ask for the same design again
  // by its number.
  Rng r(0xCA9 + v);
  bool bronze = v > 5;
  HullModel m;
  RGBA hullc = bronze ? hex(0xb08a50) : hex(0xa8b2bc), dark = bronze ? hex(0x4a3420) : hex(0x3e4650);
  m.trim = bronze ? hex(0x30e0c0) : hex(0x3080ff);
  m.engineCol = bronze ? hex(0x40f0d0) : hex(0x60b8ff);
  m.grime = 0.18f;
  float body = h * r.range(0.22f, 0.3f);
  // The length is about 1 and h is the cell's height over its width, so the cell's edges lie at h
  // / 2 either side. Tips at 0.44 h stay inside: with h = 0.5 that is 0.22 of 0.25.
  m.parts.push_back({uPair(uPoly({{0.1f, body * 0.8f}, {-0.15f, h * 0.44f}, {-0.38f, h * 0.44f}, {-0.34f, body * 0.7f}})), dark, 0.01f, 40});
  Part main{uMirrored({{0.49f, 0}, {0.4f, body * 0.6f}, {0.1f, body}, {-0.35f, body * 1.05f}, {-0.46f, body * 0.8f}, {-0.46f, 0}}), hullc, 0.02f, 50};
  main.spine = true;
  m.parts.push_back(main);
  m.stripe = h * 0.03f;
  int mods = 3 + v % 3;
  for (int k = 0; k < mods; ++k) {
    // Spreads the modules over the same 0.6 of the length whatever their number: 3 of them sit at
    // 0.25, 0.05 and -0.15.
    float x = 0.25f - k * 0.6f / mods;
    m.parts.push_back({uPair(uBox({x, body * 0.75f}, {0.05f, body * 0.3f}, 0.005f)), mix(hullc, hex(0xffffff), 0.1f), 0.008f, 70});
    m.lights.push_back({{x, body * 1.05f}, hex(0xfff0c0), 0.006f, k % 4});
  }
  m.parts.push_back({uSmooth({{0.05f, 0}, {-0.05f, body * 0.45f}, {-0.25f, body * 0.5f}, {-0.3f, 0}}, 6), mix(hullc, hex(0xffffff), 0.2f), 0.01f, 60});
  m.parts.push_back({uEllipse({-0.12f, 0}, {0.03f, body * 0.2f}), hex(0x1a3050), 0.005f, 0, true});
  // Five engines on the stern line. The outer ones are at 0.6 of body, within the stern's
  // half-height of 0.8.
  for (int k = -2; k <= 2; ++k) m.engines.push_back({-0.46f, k * body * 0.3f});
  m.engineR = h * 0.06f;
  // The lamps are on the outer edges of the dark side pieces, which lie at 0.44 h between x =
  // -0.15 and -0.38.
  m.lights.push_back({{-0.3f, h * 0.44f}, hex(0xff3030), 0.007f, 0});
  m.lights.push_back({{-0.3f, -h * 0.44f}, hex(0x30ff60), 0.007f, 2});
  return m;
}

HullModel transportModel(int v, float h) {
  Rng r(0x7A5 + v);
  HullModel m;
  m.engineCol = hex(0xffa040);
  m.grime = 0.25f;
  const RGBA liveries[6] = {hex(0xc8c0b0), hex(0xd8a040), hex(0x4a7ab0), hex(0xb04a3a), hex(0x5a9a5a), hex(0xe8e8f0)};
  RGBA hullc = liveries[v % 6], dark = hex(0x4a4a50);
  // Kind repeats every 4 and livery every 6, so a pair comes back after 12 numbers, and each kind
  // meets only three of the six liveries.
  int kind = v % 4;
  if (kind == 0) {  // container hauler
    // A narrow spine that the containers overlap: they start 0.05 h from the middle while the
    // spine reaches 0.08 h. Their step of 0.09 against a length of 0.08 leaves thin gaps.
    m.parts.push_back({uBox({-0.05f, 0}, {0.36f, h * 0.08f}, 0.005f), dark, 0.01f, 40});
    const RGBA boxes[5] = {hex(0xb04a2a), hex(0x2a6ab0), hex(0xc8a030), hex(0x3a8a4a), hex(0x8a8a90)};
    for (int k = 0; k < 7; ++k)
      for (int sgn = -1; sgn <= 1; sgn += 2)
        m.parts.push_back({uBox({-0.32f + k * 0.09f, sgn * h * 0.17f}, {0.04f, h * 0.12f}, 0.003f), boxes[r.irange(0, 4)], 0.006f, 50});
  } else if (kind == 1) {  // tanker: two long tanks
    // The corner radius of 0.12 h is almost the half-height of 0.13 h, which turns the boxes into
    // round-ended tanks.
    m.parts.push_back({uPair(uBox({-0.05f, h * 0.16f}, {0.33f, h * 0.13f}, h * 0.12f)), hullc, 0.04f, 12});
  } else if (kind == 2) {  // liner: a smooth hull with rows of windows
    m.parts.push_back({uSmooth({{0.46f, 0}, {0.3f, h * 0.2f}, {-0.1f, h * 0.3f}, {-0.4f, h * 0.24f}, {-0.44f, 0}}, 8), hullc, 0.05f, 0});
    for (int k = 0; k < 14; ++k)
      for (int sgn = -1; sgn <= 1; sgn += 2) m.lights.push_back({{0.3f - k * 0.05f, sgn * h * 0.12f}, hex(0xfff0b0), 0.005f, -1});
  } else {  // ore barge: open bins
    m.parts.push_back({uBox({-0.05f, 0}, {0.36f, h * 0.3f}, 0.01f), hullc, 0.02f, 30});
    // Bins are 0.12 long at a step of 0.15, so walls of 0.03 are left between them, and the hull
    // shows as a rim along both sides.
    for (int k = 0; k < 4; ++k) m.parts.push_back({uBox({-0.28f + k * 0.15f, 0}, {0.06f, h * 0.22f}, 0.01f), hex(0x5a4a3a), 0.03f, 0});
  }
  // From here on the parts are common to all four kinds: bow, engine block, bridge window, engines
  // and lamps, joined to whichever cargo section was added above.
  m.parts.push_back({uMirrored({{0.49f, 0}, {0.44f, h * 0.22f}, {0.34f, h * 0.28f}, {0.3f, h * 0.24f}, {0.3f, 0}}), hullc, 0.015f, 30});
  m.parts.push_back({uBox({-0.42f, 0}, {0.06f, h * 0.34f}, 0.01f), mix(hullc, dark, 0.4f), 0.015f, 30});
  m.parts.push_back({uEllipse({0.42f, 0}, {0.03f, h * 0.08f}), hex(0x1a3040), 0.005f, 0, true});
  for (int k = -1; k <= 1; ++k) m.engines.push_back({-0.48f, k * h * 0.22f});
  m.engineR = h * 0.07f;
  m.lights.push_back({{0.36f, h * 0.28f}, hex(0xff3030), 0.007f, 0});
  m.lights.push_back({{0.36f, -h * 0.28f}, hex(0x30ff60), 0.007f, 2});
  return m;
}

void wreck(Image& cell, int f) {
  V2 c = centre(cell);
  float h = float(cell.h()) / cell.w();
  // Odd frames break up a capital ship and even ones a transport.
  HullModel m = f % 2 ? capitalModel(f, h) : transportModel(f, h);
  // A dead ship: no engines burn, and its lamps keep a quarter of their brightness.
  m.engines.clear();
  for (auto& l : m.lights) l.col = scale(l.col, 0.25f);
  // a jagged break through the hull
  Rng r(0x3EC + f);
  float bx = r.range(-0.15f, 0.15f);
  // The outline goes along the left side of the crack and back along the right, about 0.06 of the
  // length apart. It runs from -0.6 to 0.6, past the hull on both sides unless the cell is taller
  // than wide.
  Poly crack{{bx - 0.03f, -0.6f}};
  for (int k = 0; k < 7; ++k) crack.push_back({bx + r.range(-0.05f, 0.05f), -0.45f + k * 0.15f});
  crack.push_back({bx + 0.04f, 0.6f});
  crack.push_back({bx + 0.09f, 0.6f});
  for (int k = 6; k >= 0; --k) crack.push_back({bx + 0.06f + r.range(-0.04f, 0.04f), -0.45f + k * 0.15f});
  UnitSdf gap = uPoly(crack);
  // One shared gap cuts each part, so the break runs on in line from plate to plate.
  for (auto& p : m.parts) p.sdf = uCut(p.sdf, gap);
  // The scale of 0.86, against 0.96 for whole capital ships, leaves room for a tilt of up to 7
  // degrees.
  renderHull(cell, m, c, cell.w() * 0.86f, r.range(-7, 7), 0, true, 0xDEAD + f);
  // scorch and drifting debris
  for (int k = 0; k < 10; ++k) {
    V2 q{c.x + r.range(-0.4f, 0.4f) * cell.w(), c.y + r.range(-0.35f, 0.35f) * cell.h()};
    float sc = r.range(3, 9);
    // The farthest corner is about 2 units from the middle, so the fill box of 3 * sc holds the
    // shard at any rotation.
    Poly shard = transform({{-1, -1}, {2, -0.3f}, {1, 1.2f}, {-1.2f, 0.6f}}, {sc, sc}, r.range(0, 360), q);
    Sdf sd = [&](V2 p) { return sdPoly(p, shard); };
    fillShape(cell, sd, [&](V2 p, float) { return scale(hex(0x5a5450), bevelLight(sd, p, 2)); }, q.x - sc * 3, q.y - sc * 3, q.x + sc * 3, q.y + sc * 3);
  }
  // The embers glow along bx + 0.03, the middle line of the crack.
  for (int k = 0; k < 4; ++k) glow(cell, {c.x + (bx + 0.03f) * cell.w() * 0.9f, c.y + r.range(-0.3f, 0.3f) * cell.h()}, 5, hex(0xff7020), 0.8f);
}

// ---- turrets and small things
void turret(Image& cell, int f) {
  V2 c = centre(cell);
  // Four styles in each class, and higher classes are larger. Frame 10 gives style 1 and class 2:
  // two barrels and a radius of 0.186 W.
  int style = (f - 1) % 4, cls = (f - 1) / 4;
  float W = float(cell.w());
  float R = W * (0.17f + 0.008f * cls);
  const RGBA tints[4] = {hex(0x8a929c), hex(0x9a8a70), hex(0x6a7a8a), hex(0x7a6a7a)};
  RGBA col = tints[style];
  // barrels point up at rotation 0
  int barrels = style == 1 ? 2 : style == 3 ? 3 : 1;
  for (int b = 0; b < barrels; ++b) {
    // Centres the row of barrels: three sit at -0.35 R, 0 and 0.35 R, two at 0.175 R either side.
    float off = (b - (barrels - 1) / 2.f) * R * 0.35f;
    float L = R * (style == 2 ? 1.55f : 1.35f);
    // The barrel starts 0.3 R above the centre, inside the dome, and ends at L + 0.3 R, where the
    // muzzle glow goes. The dome is drawn later and hides the inner end.
    Sdf bar = [&](V2 p) { return sdBox(p, {c.x + off, c.y - L / 2 - R * 0.3f}, {R * 0.09f, L / 2}, 1.5f); };
    fillShape(cell, bar, [&](V2 p, float) { return scale(hex(0x4a5058), bevelLight(bar, p, 2.5f)); }, 0, 0, W, W);
    glow(cell, {c.x + off, c.y - L - R * 0.3f}, 2.5f, hex(0xff6030), 0.7f);
  }
  Sdf dome = [&](V2 p) { return style == 2 ? sdBox(p, c, {R, R * 0.85f}, R * 0.3f) : sdCircle(p, c, R); };
  fillShape(cell, dome,
            [&](V2 p, float) {
              float L = bevelLight(dome, p, R * 0.5f);
              float ring = std::fabs(len(p - c) - R * 0.6f) < 1.2f ? 0.7f : 1.f;
              return withA(scale(col, L * ring), 1);
            },
            0, 0, W, W);
  glow(cell, c, R * 0.22f, cls % 2 ? hex(0xff4020) : hex(0x40c0ff), 0.9f);
}

void platform(Image& cell, int f) {
  V2 c = centre(cell);
  float W = float(cell.w()), R = W * (0.36f + 0.012f * (f - 33));
  Poly oct;
  // Starting an eighth of pi round gives the octagon flat sides at the top, bottom, left and
  // right.
  for (int k = 0; k < 8; ++k) oct.push_back({c.x + std::cos(k * kPi / 4 + kPi / 8) * R, c.y + std::sin(k * kPi / 4 + kPi / 8) * R});
  Sdf sd = [&](V2 p) { return sdPoly(p, oct); };
  fillShape(cell, sd,
            [&](V2 p, float d) {
              float L = bevelLight(sd, p, 5);
              RGBA col = hex(0x5a626c);
              // Distances are negative inside the shape, so d > -6 picks the outer 6 pixels for
              // the warning stripes, which run diagonally because they depend on x + y.
              if (d > -6) col = (int((p.x + p.y) / 6) & 1) ? hex(0xd8b020) : hex(0x2a2a2a);
              float grid = (int(p.x) % 12 == 0 || int(p.y) % 12 == 0) ? 0.8f : 1.f;
              return withA(scale(col, L * grid), 1);
            },
            0, 0, W, W);
  fillShape(cell, [&](V2 p) { return sdCircle(p, c, R * 0.45f); }, hex(0x30363e), 0, 0, W, W);
  for (int k = 0; k < 8; ++k) glow(cell, oct[k], 2.5f, k % 2 ? hex(0xff4030) : hex(0x40ff60), 0.8f);
}

void astronaut(Image& cell, int k) {
  V2 c = centre(cell);
  float s = cell.w() / 128.f;
  // The three frames lean by -40, 0 and 40 degrees.
  float tilt = k * 40.f - 40;
  float ca = std::cos(tilt * kPi / 180), sa = std::sin(tilt * kPi / 180);
  // Body points are given for an upright figure in a 128-pixel cell, measured from its middle; P
  // turns, scales and moves them into place.
  auto P = [&](float x, float y) { return V2{c.x + (x * ca - y * sa) * s, c.y + (x * sa + y * ca) * s}; };
  RGBA suit = hex(0xe8e4dc);
  auto limb = [&](V2 a, V2 b, float w) {
    Sdf sd = [&](V2 p) { return sdSegment(p, a, b, w); };
    fillShape(cell, sd, [&](V2 p, float) { return scale(suit, bevelLight(sd, p, w * 0.7f)); }, 0, 0, float(cell.w()), float(cell.h()));
  };
  // Painted from back to front: legs and arms first, so that the pack, the torso and then the
  // helmet cover their inner ends.
  limb(P(-6, 10), P(-12, 32), 5);
  limb(P(6, 10), P(14, 30), 5);
  limb(P(-8, -6), P(-22, 6 + k * 4.f), 4);
  limb(P(8, -6), P(20, -14 + k * 3.f), 4);
  Sdf pack = [&](V2 p) { return sdBox(p, P(0, -2), {11 * s, 12 * s}, 3 * s); };
  fillShape(cell, pack, [&](V2 p, float) { return scale(hex(0xb0aca4), bevelLight(pack, p, 3)); }, 0, 0, float(cell.w()), float(cell.h()));
  limb(P(0, -4), P(0, 8), 9);
  Sdf helm = [&](V2 p) { return sdCircle(p, P(0, -16), 9 * s); };
  fillShape(cell, helm, [&](V2 p, float) { return scale(suit, bevelLight(helm, p, 4)); }, 0, 0, float(cell.w()), float(cell.h()));
  Sdf visor = [&](V2 p) { return sdEllipse(p, P(1, -16), {6 * s, 4.5f * s}); };
  fillShape(cell, visor, [&](V2 p, float) { return mix(hex(0xc88a20), hex(0xfff0b0), smooth(2, -4, visor(p)) * 0.5f); }, 0, 0, float(cell.w()), float(cell.h()));
  glow(cell, P(10, -2), 2, hex(0xff3030), 0.9f);
}

void crystalPod(Image& cell, int k) {
  V2 c = centre(cell);
  float W = float(cell.w());
  glow(cell, c, W * 0.2f, hex(0x40a0ff), 0.6f);
  for (int i = 0; i < 5; ++i) {
    // Five crystals fan out around straight up, 0.45 radians apart; each further frame leans the
    // whole fan by another 0.1.
    float a = -kPi / 2 + (i - 2) * 0.45f + k * 0.1f;
    float L = W * (0.26f + 0.06f * ((i + k) % 3));
    V2 tip{c.x + std::cos(a) * L, c.y + std::sin(a) * L + W * 0.12f};
    V2 base{c.x + std::cos(a) * W * 0.04f, c.y + W * 0.14f};
    // A vector across the crystal's direction, as long as half its width. It builds the two long
    // sides and later tells the lit facet from the dark one.
    V2 nrm{-std::sin(a) * W * 0.05f, std::cos(a) * W * 0.05f};
    // The sides stay parallel for 80% of the length and then close to the tip.
    Poly gemP{base + nrm, base + (tip - base) * 0.8f + nrm, tip, base + (tip - base) * 0.8f - nrm, base - nrm};
    Sdf sd = [&](V2 p) { return sdPoly(p, gemP); };
    fillShape(cell, sd,
              [&](V2 p, float) {
                // The sign tells which side of the axis the pixel is on. A hard jump from 1.2 to
                // 0.75 there looks like a facet edge.
                float side = dot(p - base, nrm) > 0 ? 1.2f : 0.75f;
                return withA(scale(mix(hex(0x60c8ff), hex(0xd0f4ff), 0.3f * ((i + k) % 2)), side * bevelLight(sd, p, 3)), 0.95f);
              },
              0, 0, W, W);
  }
  glow(cell, {c.x, c.y - W * 0.05f}, W * 0.05f, hex(0xffffff), 0.4f + 0.2f * (k % 2));
}

Image turretsSheet(const AssetSpec& s) {
  return makeSheet(s, [&](int f, Image& cell) {
    V2 c = centre(cell);
    float W = float(cell.w());
    // Tested ahead of the turret range because 27 lies inside it and would otherwise be drawn as a
    // turret.
    if (f == 27) {  // the shuttle
      // Model 3 is of the ore barge kind, since 3 % 4 is 3.
      HullModel m = transportModel(3, 0.5f);
      renderHull(cell, m, c, W * 0.55f, -90, 0, false, 0x5417);
    } else if (f <= 32) turret(cell, f);
    else if (f <= 40) platform(cell, f);
    else if (f <= 43) astronaut(cell, f - 41);
    else if (f <= 48) {
      // With a vein strength of 0 the seam step is skipped, so the black vein colour passed here
      // never shows.
      if (f == 44) drawRock(cell, c, W * 0.2f, 0x44, hex(0x6a6460), hex(0), 0);
      else jumpGate(cell, f - 45);
    } else if (f <= 50) {  // cargo pods
      float rot = f == 49 ? 20.f : 50.f;
      HullModel m;
      m.grime = 0.25f;
      m.parts.push_back({uBox({0, 0}, {0.3f, 0.2f}, 0.03f), hex(0x8a7a5a), 0.05f, 10});
      m.parts.push_back({uPair(uBox({0, 0.2f}, {0.32f, 0.03f}, 0.01f)), hex(0xd8b020), 0.02f, 30});
      m.lights.push_back({{0.28f, 0.18f}, hex(0x40ff80), 0.03f, f == 49 ? 0 : 2});
      renderHull(cell, m, c, W * 0.7f, rot, 0, false, 0xCA + f);
    } else if (f <= 52) {  // mines
      float r = W * 0.14f;
      for (int k = 0; k < 8; ++k) {
        // Frame 52 is the same mine with its spikes turned a little and a lamp twice as strong as
        // in frame 51.
        float a = k * kPi / 4 + (f == 52 ? 0.2f : 0);
        V2 tip{c.x + std::cos(a) * r * 2.2f, c.y + std::sin(a) * r * 2.2f};
        // Spikes are drawn from the centre outwards and the body goes on top, so only the part
        // from 1.25 r to 2.2 r shows.
        Sdf sp = [&](V2 p) { return sdSegment(p, c, tip, r * 0.18f); };
        fillShape(cell, sp, [&](V2 p, float) { return scale(hex(0x8890a0), bevelLight(sp, p, r * 0.15f)); }, 0, 0, W, W);
        glow(cell, tip, r * 0.12f, hex(0xff3020), 0.5f);
      }
      Sdf body = [&](V2 p) { return sdCircle(p, c, r * 1.25f); };
      fillShape(cell, body, [&](V2 p, float) { return scale(hex(0x4a505c), bevelLight(body, p, r)); }, 0, 0, W, W);
      glow(cell, c, r * 0.45f, hex(0xff2010), f == 52 ? 1.2f : 0.6f);
    } else if (f == 54 || f == 53 || f == 55) {  // beacon buoy
      HullModel m;
      m.parts.push_back({uEllipse({0, 0}, {0.16f, 0.16f}), hex(0xb8b8c0), 0.06f, 0});
      for (int k = 0; k < 3; ++k) {
        float a = k * 2 * kPi / 3;
        V2 tip{std::cos(a) * 0.4f, std::sin(a) * 0.4f};
        m.parts.push_back({[=](V2 q) { return sdSegment(q, {0, 0}, tip, 0.02f); }, hex(0x6a7078), 0.01f, 0});
        m.lights.push_back({tip, hex(0xffd040), 0.03f, k});
      }
      // The three buoy frames share one seed and differ only in the frame number passed here and
      // in the stronger middle lamp of 54.
      renderHull(cell, m, c, W * 0.8f, 0, f - 53, false, 0xBEAC);
      glow(cell, c, W * 0.08f, hex(0x40ff60), f == 54 ? 1.2f : 0.6f);
    } else if (f == 56 || f == 61) {
      // 61 has to be caught here, or it would fall through to the reticles at the end.
      drawRock(cell, c, W * 0.16f, 0x56 + f, hex(0x6a6460), hex(0), 0);
    } else if (f <= 60) crystalPod(cell, f - 57);
    else {  // reticles
      RGBA col = f == 62 ? hex(0x40ff80) : f == 63 ? hex(0xffc040) : hex(0xff4040);
      ringStroke(cell, c, W * 0.4f, 2.5f, withA(col, 0.7f));
      for (int k = 0; k < 4; ++k) {
        V2 d{std::cos(k * kPi / 2), std::sin(k * kPi / 2)};
        line(cell, c + d * (W * 0.3f), c + d * (W * 0.47f), 4, col);
      }
      glow(cell, c, 3, col, 0.8f);
    }
  });
}

// ---- hostile hulls of the galaxy: eight factions, eight sizes each
Image enemySheet(const AssetSpec& s) {
  return makeSheet(s, [&](int f, Image& cell) {
    // Eight frames to a faction: frame 10 is faction 2, sub 1. The size grows with sub from 0.58
    // to 0.93 of the cell width.
    int faction = (f - 1) / 8 + 1, sub = (f - 1) % 8;
    float size = cell.w() * (0.58f + 0.05f * sub);
    drawEnemyInto(cell, faction, sub % 3, centre(cell), size, sub % 4, false);
  });
}

// ---- docking views
Image skyFrame(int f, uint64_t seed) {
  Image img = starfield(256, 192, seed, 2.2f, f % 3 == 0, hex(0x3a2a8a), hex(0x1a5a8a));
  Rng r(seed);
  int type = (f * 3) % 7;
  if (f < 64) {
    // A planet's row names the sky of its own map frame: the window shows the
    // world docked at, near, with most of its face in view.
    bool rings = mapPlanetHasRings(f);
    // A ringed planet is drawn at about half the radius to leave room for its rings. A plain one
    // reaches below the bottom edge at 192: even the smallest and highest, 138 + 88, ends at 226.
    float R = rings ? r.range(44, 52) : r.range(88, 104);
    drawMapPlanet(img, {r.range(108, 148), rings ? r.range(104, 116) : r.range(138, 150)}, R, f);
  } else {
    float R = r.range(150, 260);
    // The centre lies 0.55 to 0.8 radii below the picture, so just the top of the disc rises into
    // view: 40 to 90 pixels for a radius of 200.
    drawPlanetInto(img, {r.range(60, 196), 192 + R * r.range(0.55f, 0.8f)}, R, type, seed ^ 0x5C, false);
  }
  // Adding 3 modulo 7 always gives the small planet another type than the one worked out above.
  if (f % 4 == 1) drawPlanetInto(img, {r.range(18, 60), r.range(16, 44)}, r.range(8, 14), (type + 3) % 7, seed ^ 0x11, false);
  if (f % 5 == 2) glow(img, {r.range(20, 236), r.range(10, 50)}, 5, hex(0xfff0c0), 1.2f);
  return img;
}

Image baseViewFrame(int f, uint64_t seed) {
  Image img = starfield(256, 192, seed, 2.f, f % 2 == 0, hex(0x5a2a3a), hex(0x2a3a7a));
  Rng r(seed);
  if (f % 3 == 0) drawPlanetInto(img, {r.range(0, 256), 230}, 120, (f * 5) % 7, seed ^ 3, false);
  int kind = r.irange(0, 4);
  V2 c{r.range(100, 156), r.range(80, 112)};
  if (kind == 0) drawStation(img, c, 120, f % 4, 1, f * 13.f);
  else if (kind == 1) drawStation(img, c, 110, f % 4, 2, f * 7.f);
  else if (kind == 2) {
    // These painters fill and centre on a whole cell, so they work in a cell of their own, which
    // is then drawn scaled up around c. Drawing straight into img would ignore c.
    Image cell(192, 192);
    shipyard(cell, f);
    img.draw(cell, c.x - 110, c.y - 110, 220, 220);
  } else {
    Image cell(192, 192);
    if (kind == 3) funBase(cell, f);
    else pirateBase(cell, f);
    img.draw(cell, c.x - 105, c.y - 105, 210, 210);
  }
  return img;
}

}  // namespace

// The door for other sources: markerCell itself is in the unnamed namespace and can't be linked
// from outside.
void selectionMarker(Image& cell, int attitude) { markerCell(cell, attitude); }

// Each painter is stored under the path of the picture it makes and runs after this function has
// returned. Whatever it needs from here must be captured by value, as n and reticle are.
void addGalacticPainters(Painters& p) {
  p["sprites/bases.png"] = basesSheet;
  p["sprites/capitalships.png"] = [](const AssetSpec& s) {
    return makeSheet(s, [&](int f, Image& cell) {
      float h = float(cell.h()) / cell.w();
      renderHull(cell, capitalModel(f, h), centre(cell), cell.w() * 0.96f, 0, f % 4, false, 0xCA90 + f);
    });
  };
  p["sprites/civilianlarge.png"] = [](const AssetSpec& s) {
    return makeSheet(s, [&](int f, Image& cell) {
      float h = float(cell.h()) / cell.w();
      // The factor of 0.8 makes transports slimmer than their cells would allow.
      renderHull(cell, transportModel(f, h * 0.8f), centre(cell), cell.w() * 0.94f, 0, f % 4, false, 0x7AA + f);
    });
  };
  p["sprites/wrecks.png"] = [](const AssetSpec& s) { return makeSheet(s, [&](int f, Image& cell) { wreck(cell, f); }); };
  p["sprites/asteroids.png"] = [](const AssetSpec& s) {
    return makeSheet(s, [&](int f, Image& cell) {
      V2 c = centre(cell);
      float W = float(cell.w());
      // ore 1-8 carry their metal's colour in the seams; mined ore 49-56 is a small bright nugget
      const RGBA metals[8] = {hex(0xd8d8e0), hex(0xffc040), hex(0xd87a40), hex(0x60c0ff), hex(0x80ff90), hex(0xc060ff), hex(0xff5040), hex(0xf0f0a0)};
      if (f <= 8) drawRock(cell, c, W * 0.36f, seedOf(s.path, f), hex(0x6a5e54), metals[f - 1], 1.f);
      else if (f >= 49 && f <= 56) {
        // The same metal order as frames 1 to 8, shifted by 49. The rock itself is mixed halfway
        // towards the metal, so the nugget stands out from unmined ore.
        drawRock(cell, c, W * 0.22f, seedOf(s.path, f), mix(hex(0x7a7068), metals[f - 49], 0.5f), metals[f - 49], 1.f, 0.8f);
        glow(cell, c, W * 0.08f, metals[f - 49], 0.35f);
      } else if (f <= 61) {
        const RGBA rocks[4] = {hex(0x6a6460), hex(0x7a6a58), hex(0x5a5a62), hex(0x846c5c)};
        // Radius, colour and flatness repeat every 6, 4 and 5 frames, so a combination comes back
        // only after 60.
        drawRock(cell, c, W * (0.3f + 0.012f * (f % 6)), seedOf(s.path, f), rocks[f % 4], hex(0), 0, 0.8f + 0.04f * (f % 5));
      } else if (f == 64) {  // mining reticle
        ringStroke(cell, c, W * 0.42f, 2, withA(hex(0x40ffc0), 0.9f));
        ringStroke(cell, c, W * 0.3f, 1.2f, withA(hex(0x40ffc0), 0.6f));
        for (int k = 0; k < 4; ++k) {
          V2 d{std::cos(k * kPi / 2 + kPi / 4), std::sin(k * kPi / 2 + kPi / 4)};
          line(cell, c + d * (W * 0.22f), c + d * (W * 0.48f), 2, hex(0x40ffc0));
        }
      } else drawRock(cell, c, W * 0.25f, seedOf(s.path, f), hex(0x5a5450), hex(0), 0);
    });
  };
  p["sprites/suns.png"] = [](const AssetSpec& s) {
    Image img(s.width, s.height);
    drawSun(img, centre(img), s.width * 0.26f, hex(0xfff8d0), hex(0xffa030), hex(0xff7a20), seedOf(s.path), 1.3f);
    return img;
  };
  p["sprites/enemy.png"] = enemySheet;
  p["sprites/turrets.png"] = turretsSheet;
  p["sprites/skys.jpg"] = [](const AssetSpec& s) {
    // skyFrame paints at a fixed 256 by 192 and the result goes in at the corner, so the sheet's
    // cells have to be that size. The docking views below rely on the same.
    return makeSheet(s, [&](int f, Image& cell) { cell.copyFrom(skyFrame(f, seedOf(s.path, f)), 0, 0); });
  };
  p["sprites/bases.jpg"] = [](const AssetSpec& s) {
    return makeSheet(s, [&](int f, Image& cell) { cell.copyFrom(baseViewFrame(f, seedOf(s.path, f)), 0, 0); });
  };
  for (int n = 1; n <= 29; ++n)
    p["sprites/ship" + std::to_string(n) + ".png"] = [n](const AssetSpec& s) {
      bool terran = n <= 20;
      // Sheets 21 to 29 take hulls 11 to 19 of the other family.
      int hull = terran ? n : n - 10;
      // Frames 1 to 4 run through the steps 0 to 3, and later frames repeat them with the last
      // flag set.
      return makeSheet(s, [&](int f, Image& cell) {
        // wings and crescents reach almost half the hull's length either side: fit the height
        drawShipInto(cell, terran, hull, centre(cell), cell.h() * 1.05f, 0, (f - 1) % 4, f > 4);
      });
    };

  // ---- markers
  p["images/enemyshield.png"] = [](const AssetSpec& s) {
    Image img(s.width, s.height);
    V2 c = centre(img);
    float R = s.width * 0.47f;
    img.forEach([&](int x, int y, RGBA& px) {
      float d = len(V2{x + 0.5f, y + 0.5f} - c) / R;
      if (d > 1.02f) return;
      float z = std::sqrt(std::max(0.f, 1 - d * d));
      // Strength rises steeply towards the rim: z is 1 in the middle and gives 0, d = 0.5 gives
      // about 0.002, and the edge gives 1. The middle stays almost clear.
      float fres = std::pow(1 - z, 3.f);
      float ang = std::atan2(y - c.y, x - c.x);
      // A whole number of bands, 12, keeps the pattern unbroken where the angle jumps from pi to
      // -pi; d * 20 twists it into a spiral.
      float bands = 0.5f + 0.5f * std::sin(ang * 12 + d * 20);
      float a = (0.06f + 0.8f * fres + 0.08f * bands * fres) * clamp01((1 - d) * R + 0.5f);
      px = rgb(1.f, 0.45f, 0.2f, a);
    });
    return img;
  };
  auto reticle = [](const AssetSpec& s, RGBA col, bool cross) {
    Image img(s.width, s.height);
    V2 c = centre(img);
    float W = float(s.width);
    ringStroke(img, c, W * 0.44f, 3, withA(col, 0.55f));
    for (int k = 0; k < 4; ++k) {
      // Each arc stops 0.35 radians short of the axes at both ends, leaving openings of 0.7 for
      // the four spokes.
      float a0 = k * kPi / 2 + 0.35f, a1 = a0 + kPi / 2 - 0.7f;
      for (int j = 0; j < 16; ++j) {
        // The arc is made of 16 short straight strokes, each starting where the last one ended.
        float t0 = a0 + (a1 - a0) * j / 16, t1 = a0 + (a1 - a0) * (j + 1) / 16;
        line(img, c + V2{std::cos(t0), std::sin(t0)} * (W * 0.4f), c + V2{std::cos(t1), std::sin(t1)} * (W * 0.4f), 6, col);
      }
      V2 d{std::cos(k * kPi / 2), std::sin(k * kPi / 2)};
      line(img, c + d * (W * (cross ? 0.12f : 0.34f)), c + d * (W * 0.48f), cross ? 4.f : 6.f, col);
    }
    if (cross) glow(img, c, 4, col, 1);
    return img;
  };
  // The navigation reticle: a ring and one plain pointer. The scene turns it
  // by the target's bearing plus 45 degrees, so the pointer is drawn 45
  // degrees short of the picture's right: towards its top-right corner.
  p["images/recticle.png"] = [](const AssetSpec& s) {
    Image img(s.width, s.height);
    V2 c = centre(img);
    float W = float(s.width);
    RGBA col = hex(0x50ff90);
    ringStroke(img, c, W * 0.40f, 3, withA(col, 0.6f));
    // Image y grows downwards, so the angle of -45 degrees points up and to the right. n is at
    // right angles to it.
    V2 d{std::cos(-kPi / 4), std::sin(-kPi / 4)}, n{-d.y, d.x};
    // A dart: the point nearly touches the inscribed circle at 0.495 W, and the third corner, at
    // 0.37 W, notches the back.
    Poly tip{c + d * (W * 0.495f), c + d * (W * 0.33f) + n * (W * 0.09f), c + d * (W * 0.37f),
             c + d * (W * 0.33f) - n * (W * 0.09f)};
    Sdf sd = [&](V2 q) { return sdPoly(q, tip); };
    // The outermost 2 pixels inside the edge become a dark outline, which keeps the pointer
    // readable on bright backgrounds.
    fillShape(img, sd, [&](V2, float e) { return e > -2.f ? hex(0x0a3a1a) : col; }, 0, 0, W, W);
    return img;
  };
  p["images/redRecticle.png"] = [reticle](const AssetSpec& s) { return reticle(s, hex(0xff3a2a), true); };
  p["images/maptarget.png"] = [](const AssetSpec& s) {
    Image img(s.width, s.height);
    V2 c = centre(img);
    float W = float(s.width);
    ringStroke(img, c, W * 0.36f, 3, hex(0xffd040));
    for (int k = 0; k < 4; ++k) {
      V2 d{std::cos(k * kPi / 2), std::sin(k * kPi / 2)};
      line(img, c + d * (W * 0.18f), c + d * (W * 0.49f), 3, hex(0xffd040));
    }
    glow(img, c, 3, hex(0xffffff), 1);
    return img;
  };
  p["images/playermap.png"] = [](const AssetSpec& s) {
    Image img(s.width, s.height);
    float W = float(s.width);
    // points right, the ship's heading at rotation 0
    Poly arrow{{W * 0.92f, W * 0.5f}, {W * 0.12f, W * 0.14f}, {W * 0.3f, W * 0.5f}, {W * 0.12f, W * 0.86f}};
    Sdf sd = [&](V2 p) { return sdPoly(p, arrow); };
    glow(img, {W * 0.5f, W * 0.5f}, W * 0.2f, hex(0x40ff90), 0.5f);
    fillShape(img, sd, [&](V2 p, float d) { return d > -2.5f ? hex(0x0a3a1a) : scale(hex(0x60ffa0), bevelLight(sd, p, 4)); }, 0, 0, W, W);
    return img;
  };
  p["images/grid.png"] = [](const AssetSpec& s) {
    Image img(s.width, s.height);
    float W = float(s.width), H = float(s.height);
    for (int k = 0; k <= 8; ++k) {
      float x = k * W / 8, y = k * H / 8;
      // Half of a border line falls outside the picture. At 4 pixels wide it shows 2, the same as
      // the inner lines.
      float w = (k == 0 || k == 8) ? 4.f : 2.f;
      line(img, {x, 0}, {x, H}, w, withA(hex(0x50c0ff), 0.45f));
      line(img, {0, y}, {W, y}, w, withA(hex(0x50c0ff), 0.45f));
      for (int j = 0; j < 8; ++j) {  // ticks halfway between the lines
        line(img, {x - 6, (j + 0.5f) * H / 8}, {x + 6, (j + 0.5f) * H / 8}, 1.5f, withA(hex(0x90e0ff), 0.5f));
        line(img, {(j + 0.5f) * W / 8, y - 6}, {(j + 0.5f) * W / 8, y + 6}, 1.5f, withA(hex(0x90e0ff), 0.5f));
      }
    }
    return img;
  };
  p["images/galacticmap.jpg"] = [](const AssetSpec& s) {
    Image img = starfield(s.width, s.height, 0x6A1A, 1.6f, true, hex(0x1a1a4a), hex(0x3a1a3a));
    Noise nz(0x6A1B);
    V2 g{s.width * 0.5f, s.height * 0.5f};
    // Distances below are written for a picture 500 pixels wide and scaled by S; noise coordinates
    // are divided by it, so the pattern stays the same at other sizes.
    float S = s.width / 500.f;
    img.forEach([&](int x, int y, RGBA& px) {
      // Stretching y by 1.25 makes the galaxy look flattened, as a disc seen at a slant.
      float dx = x - g.x, dy = (y - g.y) * 1.25f;
      float rr = std::sqrt(dx * dx + dy * dy) / (420 * S), ang = std::atan2(dy, dx);
      // ang * 2 gives two arms and the logarithm of the radius winds them into a spiral. The 0.05
      // keeps the logarithm finite at the very centre.
      float arm = 0.5f + 0.5f * std::sin(ang * 2 - std::log(rr + 0.05f) * 4.5f);
      float dust = smooth(0.2f, 0.7f, nz.fbm2(x * 0.012f / S, y * 0.012f / S, 5));
      // Brightness falls off outwards, is shaped by the arms and clouded by noise, and loses up to
      // half where dust lies on an arm. The last term adds the round core, which ignores arms and
      // dust.
      float k = std::exp(-rr * 2.6f) * (0.25f + 0.75f * arm * arm) * 1.3f * (0.8f + 0.3f * nz.fbm2(x * 0.02f / S, y * 0.02f / S, 4)) * (1 - 0.5f * dust * arm) +
                std::exp(-rr * rr * 30) * 0.9f;
      RGBA c = mix(hex(0x5a7aff), hex(0xffd8a8), std::exp(-rr * 2.5f));
      // The galaxy is added to the stars as light, so each channel is capped at 1.
      px = withA({std::min(1.f, px.r + c.r * k), std::min(1.f, px.g + c.g * k), std::min(1.f, px.b + c.b * k)}, 1);
    });
    // faint navigation grid for the sector labels to sit on
    img.forEach([&](int x, int y, RGBA& px) {
      // The step comes from the width on both axes, so the squares are even and there are ten
      // across: 50 pixels at a width of 500. A width under 10 would make the step 0 and the modulo
      // invalid.
      if (x % int(50 * S) < 1 || y % int(50 * S) < 1) px = mix(px, hex(0x3a6aa0), 0.35f);
    });
    // Comes last so that the grid darkens towards the edges along with the sky.
    vignette(img, 0.4f);
    return img;
  };
}

}  // namespace assetgen
