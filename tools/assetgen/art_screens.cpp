// Full-screen backdrops, the bridge overlay, mission tiles, HUD controls and crew portraits.
#include <array>

#include "art.h"
#include "splash_layout.h"

namespace assetgen {

// Builds a rounded box from two corners, lights it with a bevel and mixes the outer 2.5 pixels 80%
// towards edge. The border takes its alpha from fill, whatever alpha edge carries. Corners may lie
// outside the image, which bridge uses to push a border out of view.
void drawPanelFrame(Image& img, float x0, float y0, float x1, float y1, RGBA fill, RGBA edge, float radius) {
  V2 c{(x0 + x1) / 2, (y0 + y1) / 2}, h{(x1 - x0) / 2, (y1 - y0) / 2};
  Sdf sd = [&](V2 p) { return sdBox(p, c, h, radius); };
  fillShape(img, sd,
            [&](V2 p, float d) {
              // The bevel follows the corner radius but is at least 2 pixels wide: radius 8 gives
              // 4.8, while radius 2 would give 1.2 and is raised to 2.
              float L = bevelLight(sd, p, std::max(2.f, radius * 0.6f));
              RGBA col = scale(fill, L);
              if (d > -2.5f) col = mix(col, edge, 0.8f);
              return withA(col, fill.a);
            },
            x0, y0, x1, y1);
}

// Brushed plate with seams and rivets.
Image metalPlate(int w, int h, uint64_t seed, RGBA base, float plate) {
  Image img(w, h);
  Noise nz(seed);
  img.forEach([&](int x, int y, RGBA& px) {
    // x is sampled far more slowly than y, so the noise stretches into long horizontal streaks.
    float brush = nz.n2(x * 0.004f, y * 0.6f) * 0.5f + nz.n2(x * 0.02f, y * 0.9f) * 0.3f;
    float grime = nz.fbm2(x * 0.006f, y * 0.006f, 4);
    // cx and cy number the plate, fx and fy are the offset within it. With plate = 160, x = 400
    // lies in plate 2 at fx = 80.
    int cx = int(x / plate), cy = int(y / (plate * 0.62f));
    float fx = x - cx * plate, fy = y - cy * plate * 0.62f;
    // The first 3 pixels of a plate form the dark gap and the next 2 a bright lip, which makes the
    // plate look raised.
    float seam = (fx < 3 || fy < 3) ? 0.45f : (fx < 5 || fy < 5) ? 1.25f : 1.f;
    // The noise is read at the plate's number and not at the pixel, so the tone is constant within
    // one plate.
    float tone = 1 + 0.08f * nz.n2(cx * 3.1f, cy * 1.7f);
    RGBA col = scale(base, (0.85f + 0.12f * brush + 0.1f * grime) * seam * tone);
    // fmod repeats the rivet four times per plate, centred in each quarter, in a row 12 pixels
    // below the plate's top. At plate = 160 they sit at fx = 20, 60, 100 and 140.
    float rx = std::fmod(fx, plate / 4) - plate / 8, ry = fy - 12;
    if (ry * ry + rx * rx < 9 && fx > 8) col = scale(base, 1.35f);
    // The same circle moved down a pixel darkens the lower part of the rivet and a sliver below
    // it. It scales col, so it has to follow the line that brightens the rivet.
    if ((ry - 1) * (ry - 1) + rx * rx < 9 && fx > 8 && ry > 1) col = scale(col, 0.7f);
    px = withA(col, 1);
  });
  return img;
}

void vignette(Image& img, float k) {
  float cx = img.w() / 2.f, cy = img.h() / 2.f;
  img.forEach([&](int x, int y, RGBA& px) {
    // Each axis is divided by its own half size, so the darkening follows the image's proportions:
    // the middle of a side lies at 1 and a corner at about 1.41.
    float dx = (x - cx) / cx, dy = (y - cy) / cy;
    float v = 1 - k * smooth(0.4f, 1.5f, std::sqrt(dx * dx + dy * dy));
    px = scale(px, v);
  });
}

void titleText(Image& img, const std::string& text, int pt, float cx, float cy, RGBA top, RGBA bottom, RGBA glowCol) {
  Image m = textMask(text, pt, true);
  float x0 = cx - m.w() / 2.f, y0 = cy - m.h() / 2.f;
  // The 40-pixel margin gives the blur room to spread; without it the halo would be cut off at the
  // letters' box. The loop below subtracts the same 40 to keep halo and letters aligned, and runs
  // first so the halo lies behind them.
  Image g(m.w() + 80, m.h() + 80);
  g.draw(m, 40, 40, float(m.w()), float(m.h()));
  g.blur(14);
  for (int y = 0; y < g.h(); ++y)
    for (int x = 0; x < g.w(); ++x) img.add(int(x0) - 40 + x, int(y0) - 40 + y, glowCol, g.at(x, y).a * 0.9f);
  for (int y = 0; y < m.h(); ++y)
    for (int x = 0; x < m.w(); ++x) {
      float a = m.at(x, y).a;
      if (a <= 0) continue;
      float t = float(y) / m.h();
      RGBA col = mix(top, bottom, smooth(0.3f, 0.75f, t));
      if (std::fabs(t - 0.52f) < 0.02f) col = scale(col, 1.3f);
      // outline from the mask's neighbourhood
      bool edge = false;
      // Checks the right, left, lower and upper neighbour and stops at the first hit. A pixel is
      // on the outline when it is more than half covered and a neighbour is less than half covered
      // or outside the mask, so letters touching the mask's border are closed there too.
      for (int k = 0; k < 4 && !edge; ++k) {
        int ex = x + (k == 0) - (k == 1), ey = y + (k == 2) - (k == 3);
        if (ex < 0 || ey < 0 || ex >= m.w() || ey >= m.h() || m.at(ex, ey).a < 0.5f) edge = a > 0.5f;
      }
      if (edge) col = mix(col, hex(0x0a1a30), 0.6f);
      img.over(int(x0) + x, int(y0) + y, col, a);
    }
}

// Glossy round-cornered control with a symbol on top.
static Image hudButton(int size, RGBA base, RGBA rim, const std::function<void(Image&, V2, float)>& symbol) {
  Image img(size, size);
  float s = float(size);
  // The body takes 90% of the side, leaving a 5% margin. The other measures are fractions of s as
  // well, so a button keeps its look at any size.
  Sdf sd = [&](V2 p) { return sdBox(p, {s / 2, s / 2}, {s * 0.45f, s * 0.45f}, s * 0.16f); };
  fillShape(img, sd,
            [&](V2 p, float d) {
              float L = bevelLight(sd, p, s * 0.08f);
              // Turns the height into 0 at the body's top edge and 1 at its bottom edge, undoing
              // the 5% margin.
              float t = (p.y - s * 0.05f) / (s * 0.9f);
              RGBA col = scale(mix(scale(base, 1.25f), scale(base, 0.6f), t), L);
              if (d > -s * 0.03f) col = mix(col, rim, 0.85f);
              // The reversed limits make the gloss fall from full at t = 0.1 to none at t = 0.45.
              // The comparison counts as 0 or 1 and keeps the shine off the rim.
              float gloss = smooth(0.45f, 0.1f, t) * 0.25f * (d < -s * 0.05f);
              col = mix(col, hex(0xffffff), gloss);
              return withA(col, 0.95f);
            },
            0, 0, s, s);
  // Called last, so the symbol lies above the gloss, and before hudButton returns, which is what
  // lets callers pass lambdas that capture their locals by reference.
  symbol(img, {s / 2, s / 2}, s);
  return img;
}

// A closed outline uses the remainder to join the last point back to the first; an open one stops
// a step earlier. Four points give four lines or three. An empty list draws nothing, and the
// remainder by zero is not reached.
static void strokePoly(Image& img, const Poly& p, float w, RGBA c, bool closed) {
  for (size_t i = 0; i + (closed ? 0 : 1) < p.size(); ++i) line(img, p[i], p[(i + 1) % p.size()], w, c);
}

// The scene is derived from n alone, so the open and locked versions of a mission match until the
// final step. The size is fixed here and does not come from a spec.
static Image missionTile(int n, bool open) {
  const int W = 200, H = 323;
  const RGBA tints[6][2] = {{hex(0x4a2a8a), hex(0x2a6ad8)}, {hex(0xb8402a), hex(0x5a1a4a)}, {hex(0x1a8a8a), hex(0x2a3aa0)},
                            {hex(0xd08a2a), hex(0x7a2a2a)}, {hex(0x3aa04a), hex(0x1a4a8a)}, {hex(0xa02a6a), hex(0x3a2aa8)}};
  const RGBA* t = tints[n % 6];
  Image img = starfield(W, H, 0x7117 + n, 2.f, true, t[0], t[1]);
  Rng r(n);
  drawPlanetInto(img, {r.range(50, 150), r.range(180, 240)}, r.range(28, 48), n % 7, 0x9A0 + n, n % 4 == 1);
  // the sector's threat: an enemy silhouette of the mission's faction
  drawEnemyInto(img, (n - 1) % 7 + 1, (n / 7) % 4, {150, 110}, 70, 0, false);
  // frame and labels
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      float e = std::min({x, y, W - 1 - x, H - 1 - y}) + 0.5f;
      if (e < 6) img.at(x, y) = withA(mix(hex(0x8aa0b8), hex(0x2a3442), e / 6), 1);
    }
  drawPanelFrame(img, 10, 10, 190, 58, rgb(0.05f, 0.08f, 0.14f, 0.85f), hex(0x4a8ad8), 8);
  drawText(img, "MISSION", 18, 100, 34, hex(0xc8dcf0));
  drawPanelFrame(img, 50, 262, 150, 312, rgb(0.05f, 0.08f, 0.14f, 0.85f), hex(0x4a8ad8), 10);
  drawText(img, std::to_string(n), 36, 100, 287, hex(0xffffff), true, rgb(0, 0, 0, 0.8f));
  if (!open) {
    // Runs after the frame and labels so that the whole tile turns grey and dim; the padlock comes
    // later and keeps its colours. The weights 0.3, 0.59 and 0.11 are the usual ones for perceived
    // brightness.
    img.forEach([](int, int, RGBA& px) {
      float g = px.r * 0.3f + px.g * 0.59f + px.b * 0.11f;
      px = withA(scale(mix(px, rgb(g, g, g), 0.85f), 0.45f), 1);
    });
    // padlock
    V2 c{100, 160};
    Sdf shackle = [&](V2 p) { return std::fabs(sdCircle(p, {c.x, c.y - 14}, 20)) - 5; };
    // Returning 1 below c.y - 4 marks those points as outside, which cuts the ring down to an
    // arch. The body, whose top is at y = 150, then covers the cut at 156.
    fillShape(img, [&](V2 p) { return p.y > c.y - 4 ? 1.f : shackle(p); }, hex(0xa8b0b8), c.x - 30, c.y - 45, c.x + 30, c.y);
    Sdf body = [&](V2 p) { return sdBox(p, {c.x, c.y + 14}, {30, 24}, 5); };
    fillShape(img, body, [&](V2 p, float) { return scale(hex(0xc8a040), bevelLight(body, p, 5)); }, c.x - 32, c.y - 12, c.x + 32, c.y + 40);
    fillShape(img, [&](V2 p) { return std::min(sdCircle(p, {c.x, c.y + 10}, 6), sdBox(p, {c.x, c.y + 20}, {2.5f, 8}, 1)); },
              hex(0x3a2a10), c.x - 8, c.y, c.x + 8, c.y + 30);
  }
  return img;
}

// Crew and alien faces for the incoming-message panel.
static Image heads(const AssetSpec& s) {
  return makeSheet(s, [](int f, Image& cell) {
    // Each face has its own generator seeded by its number, and features take values from it in
    // turn. Adding, removing or reordering a draw changes the later features of the face.
    Rng r(0x4EAD + f);
    float W = float(cell.w());
    bool alien = f > 24;
    RGBA bgA = alien ? hex(0x3a1a2a) : hex(0x14243a), bgB = alien ? hex(0x120a10) : hex(0x060a12);
    // Heights are measured in W as well, so the cells are expected to be square.
    cell.forEach([&](int, int y, RGBA& px) { px = withA(mix(bgA, bgB, y / W), 1); });
    for (int y = 0; y < cell.h(); y += 3)
      for (int x = 0; x < cell.w(); ++x) cell.at(x, y) = scale(cell.at(x, y), 0.9f);
    const uint32_t human[] = {0xf0c8a8, 0xd8a47c, 0xb07850, 0x8a5a3a, 0x5a3a26, 0xe8b898};
    const uint32_t xeno[] = {0x6a9a5a, 0x5a7ab0, 0x9a6ab0, 0xb0a05a, 0x5ab0a0, 0xb06a5a, 0x8a8a9a};
    // The index limits have to match the tables, seven alien and six human colours, so adding a
    // colour above means raising its limit here.
    RGBA skin = alien ? hex(xeno[r.irange(0, 6)]) : hex(human[r.irange(0, 5)]);
    RGBA uniform = f <= 2 ? hex(0x2a4a8a) : alien ? hex(0x3a3a3a) : hex(r.chance(0.5f) ? 0x8a2a2a : 0x2a6a4a);
    V2 c{W / 2, W * 0.48f};
    float hw = W * r.range(0.2f, 0.25f), hh = W * r.range(0.27f, 0.31f);
    // shoulders
    Sdf sh = [&](V2 p) { return sdEllipse(p, {c.x, W * 1.05f}, {W * 0.48f, W * 0.3f}); };
    fillShape(cell, sh, [&](V2 p, float) { return scale(uniform, bevelLight(sh, p, 10)); }, 0, 0, W, W);
    // The comparison in the shader counts as 0 or 1, so the neck's right half is slightly lighter,
    // 0.85 against 0.75. The head is painted later and hides its top.
    fillShape(cell, [&](V2 p) { return sdBox(p, {c.x, W * 0.8f}, {W * 0.09f, W * 0.12f}, 4); },
              [&](V2 p, float) { return scale(skin, 0.75f + 0.1f * (p.x > c.x)); }, 0, 0, W, W);
    line(cell, {c.x - W * 0.3f, W * 0.86f}, {c.x + W * 0.3f, W * 0.86f}, 3, hex(0xd8b040));
    // head
    Sdf head = [&](V2 p) {
      float d = sdEllipse(p, c, {hw, hh});
      // Aliens whose number divides by 3, such as 27, get a second, wider ellipse joined on by min
      // for a bulging skull.
      if (alien && f % 3 == 0) d = std::min(d, sdEllipse(p, {c.x, c.y - hh * 0.6f}, {hw * 1.15f, hh * 0.55f}));
      return d;
    };
    Noise nz(f);
    fillShape(cell, head,
              [&](V2 p, float) {
                float L = bevelLight(head, p, hw * 0.8f);
                // Rescales the light so that 0.35 becomes 0.55 and 1.2 becomes 1.1, which lifts
                // the shadows on the face.
                RGBA col = scale(skin, 0.55f + 0.55f * (L - 0.35f) / 0.85f);
                if (alien) col = scale(col, 0.9f + 0.15f * nz.fbm2(p.x * 0.15f, p.y * 0.15f, 3));
                return withA(col, 1);
              },
              0, 0, W, W);
    // hair, helmet or crest
    if (!alien) {
      RGBA hair = hex(std::array<uint32_t, 5>{0x2a1a10, 0x5a3a1a, 0xc8a050, 0x1a1a1a, 0x8a8a8a}[r.irange(0, 4)]);
      float top = r.range(0.45f, 0.7f);
      // Takes an ellipse slightly larger than the head, and max with the height test keeps only
      // the part above the hairline. A larger top puts that line higher on the head.
      fillShape(cell, [&](V2 p) { return std::max(sdEllipse(p, {c.x, c.y - hh * 0.1f}, {hw * 1.08f, hh * 1.04f}), p.y - (c.y - hh * top)); },
                [&](V2 p, float) { return scale(hair, 0.8f + 0.4f * nz.n2(p.x * 0.5f, p.y * 0.05f)); }, 0, 0, W, W);
    } else if (f % 3 == 1) {
      // k takes the values -1 and 1, which mirrors the antennae about the face's centre; the loop
      // over the eyes works the same way.
      for (int k = -1; k <= 1; k += 2) {
        line(cell, {c.x + k * hw * 0.4f, c.y - hh * 0.8f}, {c.x + k * hw * 0.9f, c.y - hh * 1.4f}, 3, scale(skin, 0.7f));
        glow(cell, {c.x + k * hw * 0.9f, c.y - hh * 1.4f}, 3, hex(0xffe080), 1);
      }
    } else {
      for (int k = 0; k < 4; ++k) line(cell, {c.x - hw * 0.5f, c.y - hh * (0.2f + 0.15f * k)}, {c.x + hw * 0.5f, c.y - hh * (0.2f + 0.15f * k)}, 2, scale(skin, 0.65f));
    }
    // eyes, mouth
    float ey = c.y - hh * 0.05f, ex = hw * 0.42f;
    RGBA eye = alien ? hex(std::array<uint32_t, 4>{0xffd020, 0xff3030, 0x30ff90, 0x80d0ff}[f % 4]) : hex(0xffffff);
    for (int k = -1; k <= 1; k += 2) {
      fillShape(cell, [&](V2 p) { return sdEllipse(p, {c.x + k * ex, ey}, {hw * (alien ? 0.26f : 0.2f), hh * (alien ? 0.12f : 0.08f)}); }, eye, 0, 0, W, W);
      if (!alien) fillShape(cell, [&](V2 p) { return sdCircle(p, {c.x + k * ex, ey}, hh * 0.06f); }, hex(0x2a4a6a), 0, 0, W, W);
      else glow(cell, {c.x + k * ex, ey}, 2.5f, eye, 0.6f);
      line(cell, {c.x + k * ex - hw * 0.22f, ey - hh * 0.16f}, {c.x + k * ex + hw * 0.22f, ey - hh * 0.18f}, 2, scale(skin, 0.5f));
    }
    line(cell, {c.x, ey + hh * 0.05f}, {c.x - hw * 0.05f, ey + hh * 0.32f}, 2, scale(skin, 0.7f));
    line(cell, {c.x - hw * 0.3f, c.y + hh * 0.55f}, {c.x + hw * 0.3f, c.y + hh * 0.55f}, 2.2f, scale(skin, 0.45f));
    // headset for the bridge crew
    if (!alien && f % 2 == 0) {
      line(cell, {c.x + hw * 1.0f, c.y}, {c.x + hw * 0.4f, c.y + hh * 0.5f}, 2, hex(0x202020));
      fillShape(cell, [&](V2 p) { return sdCircle(p, {c.x + hw, c.y}, 5); }, hex(0x303438), 0, 0, W, W);
    }
    // panel frame
    for (int y = 0; y < cell.h(); ++y)
      for (int x = 0; x < cell.w(); ++x) {
        int e = std::min({x, y, cell.w() - 1 - x, cell.h() - 1 - y});
        if (e < 3) cell.at(x, y) = withA(mix(hex(0x6a8aa8), hex(0x1a2230), e / 3.f), 1);
      }
  });
}

static Image bridge(const AssetSpec& s) {
  // Bridge overlay: consoles below and pillars at the sides, the viewport left clear so the
  // sector backdrop and the orbited planet show through.
  Image img(s.width, s.height);
  float W = float(s.width), H = float(s.height);
  Image metal = metalPlate(s.width, s.height, 0xB21D, hex(0x4a525c), 160);
  // The viewport spans 10% to 90% of the width and 6% to 66% of the height. Both passes over the
  // image use this one function to tell metal from glass.
  Sdf view = [&](V2 p) { return sdBox(p, {W / 2, H * 0.36f}, {W * 0.4f, H * 0.3f}, 60); };
  img.forEach([&](int x, int y, RGBA& px) {
    V2 p{x + 0.5f, y + 0.5f};
    float d = view(p);
    if (d < -1) return;
    RGBA m = metal.at(x, y);
    float L = bevelLight(view, p, 14, {0.6f, 0.75f});
    // Bevel light applies within 24 pixels of the opening, so the rim looks rounded and the rest
    // of the wall stays flat.
    float shade = d < 24 ? L : 1.f;
    float depth = 0.65f + 0.35f * smooth(H, H * 0.5f, p.y);
    px = withA(scale(m, shade * depth), clamp01(d + 1));
  });
  // glass tint and reflection over the viewport
  img.forEach([&](int x, int y, RGBA& px) {
    V2 p{x + 0.5f, y + 0.5f};
    if (view(p) >= 0) return;
    // Measures the sideways distance to a line that leans right as it rises and fades out 6% of
    // the width from it. Alpha goes from 0.04 to 0.16 on the line, so the scene behind stays
    // visible.
    float refl = smooth(0.06f, 0.f, std::fabs((p.x - W * 0.2f) - (H * 0.7f - p.y) * 0.6f) / W) * 0.12f;
    px = rgb(0.6f, 0.8f, 1.f, 0.04f + refl);
  });
  // console desk with a recessed strip where the windows set their orders,
  // and a row of lamps above it
  drawPanelFrame(img, W * 0.08f, H * 0.74f, W * 0.92f, H * 1.02f, hex(0x2a3038), hex(0x6a7a8a), 24);
  drawPanelFrame(img, W * 0.11f, H * 0.765f, W * 0.89f, H * 0.955f, hex(0x0e141c), hex(0x3a6a9a), 10);
  for (int j = 0; j < 12; ++j)
    glow(img, {W * (0.125f + j * 0.0682f), H * 0.752f}, 3.5f,
         hex(std::array<uint32_t, 4>{0xff4040, 0x40ff60, 0xffd040, 0x40a0ff}[j % 4]), 0.8f);
  // side pillars
  for (int sd = 0; sd < 2; ++sd) {
    // Each pillar is a tenth of the width, meeting the viewport's sides, and its top border lies
    // out of view at y = -20.
    float x0 = sd ? W * 0.9f : 0, x1 = sd ? W : W * 0.1f;
    drawPanelFrame(img, x0, -20, x1, H * 0.8f, hex(0x3a4048), hex(0x7a8a9a), 12);
    for (int j = 0; j < 6; ++j) glow(img, {(x0 + x1) / 2, H * (0.1f + j * 0.11f)}, 5, hex(0xffb040), 0.7f);
  }
  return img;
}

// Paints into a clear square canvas of the given side, then draws what was
// painted, cropped to its visible pixels, as large as fits in the area (a
// fraction of img) and centred there: the area bounds the drawing exactly,
// whatever the painter's plumes and glows add.
static void fitInto(Image& img, const splash::Area& area, int side, const std::function<void(Image&)>& paint) {
  Image canvas(side, side);
  paint(canvas);
  // The box starts inverted, so x1 stays -1 when no pixel passes the threshold; the return below
  // then avoids a crop without size and the divisions by it.
  int x0 = side, y0 = side, x1 = -1, y1 = -1;
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x)
      if (canvas.at(x, y).a > 0.02f) {
        x0 = std::min(x0, x), y0 = std::min(y0, y);
        x1 = std::max(x1, x), y1 = std::max(y1, y);
      }
  if (x1 < 0) return;
  Image crop(x1 - x0 + 1, y1 - y0 + 1);
  for (int y = 0; y < crop.h(); ++y)
    for (int x = 0; x < crop.w(); ++x) crop.at(x, y) = canvas.at(x0 + x, y0 + y);
  float aw = (area.x1 - area.x0) * img.w(), ah = (area.y1 - area.y0) * img.h();
  // The smaller ratio fits both sides and keeps the proportions. A crop of 400 by 200 in an area
  // of 300 by 300 gets k = 0.75, becomes 300 by 150 and is centred with 75 pixels above it.
  float k = std::min(aw / crop.w(), ah / crop.h());
  float w = crop.w() * k, h = crop.h() * k;
  img.draw(crop, area.x0 * img.w() + (aw - w) / 2, area.y0 * img.h() + (ah - h) / 2, w, h);
}

// Stores one function per image path and paints nothing itself. The stored functions can outlive
// this call, so they must copy what they need from this scope.
void addScreenPainters(Painters& p) {
  p["images/splashback.jpg"] = [](const AssetSpec& s) {
    Image img = starfield(s.width, s.height, 0x5B1A, 1.6f, true, hex(0x3a2a9a), hex(0xc04a6a));
    // The centre lies below the picture at 1.25 H with a radius of 0.62 H, so only a cap rises, to
    // about 0.63 H, as a horizon.
    drawPlanetInto(img, {s.width * 0.78f, s.height * 1.25f}, s.height * 0.62f, 1, 0xEA27, false);
    glow(img, {s.width * 0.55f, s.height * 0.72f}, 60, hex(0xffe0b0), 0.9f);
    fitInto(img, splash::HERO_SHIP, 640, [](Image& c) { drawShipInto(c, true, 19, {320, 320}, 300, -25, 0, false); });
    fitInto(img, splash::RAIDER, 320, [](Image& c) { drawEnemyInto(c, 1, 2, {160, 160}, 140, 0, false); });
    return img;
  };
  p["images/splashfront.png"] = [](const AssetSpec& s) {
    Image img(s.width, s.height);
    // Areas hold fractions of the image, and this gives their centre in pixels. Positions
    // therefore follow the spec, while the text sizes below are fixed numbers.
    auto mid = [&](const splash::Area& a) { return V2{(a.x0 + a.x1) / 2 * s.width, (a.y0 + a.y1) / 2 * s.height}; };
    V2 t = mid(splash::TITLE), r = mid(splash::RULE), st = mid(splash::SUBTITLE), pr = mid(splash::PROMPT);
    titleText(img, "QUORVANE", 170, t.x, t.y, hex(0xf4f8ff), hex(0x6a8ab0), hex(0x3a8aff));
    line(img, {s.width * 0.25f, r.y}, {s.width * 0.75f, r.y}, 3, withA(hex(0x80c0ff), 0.9f));
    drawText(img, "SECTOR  COMMAND", 40, st.x, st.y, hex(0xd0e4ff), true, rgb(0, 0, 0, 0.8f));
    drawText(img, "TAP TO BEGIN", 30, pr.x, pr.y, withA(hex(0xffffff), 0.85f), true, rgb(0, 0, 0, 0.8f));
    return img;
  };
  p["images/drydock.jpg"] = [](const AssetSpec& s) {
    float W = float(s.width), H = float(s.height);
    Image img = starfield(s.width, s.height, 0xD0C4, 1.2f, true, hex(0x1a3a6a), hex(0x4a2a6a));
    drawPlanetInto(img, {W * 0.2f, H * 0.95f}, H * 0.45f, 5, 0xD0C5, false);
    // gantry: girders with cross bracing, floodlights and a docking cradle
    // box-section beams: flat lit faces, dark flanges, rivet rows
    auto girder = [&](V2 a, V2 b, float w) {
      w *= 1.6f;
      Sdf sd = [&](V2 p) { return sdSegment(p, a, b, w) + 0 * w; };
      // Unit direction of the beam. The lower limit of 1 avoids a division by zero when both ends
      // coincide.
      V2 dir = (b - a) * (1 / std::max(1.f, len(b - a)));
      fillShape(img, sd,
                [&](V2 p, float d) {
                  float L = bevelLight(sd, p, w * 0.35f);
                  float along = dot(p - a, dir);
                  // The outer quarter of w is the dark flange and the inside the lighter face. The
                  // next line adds a mark 3 pixels long every 24 along the beam, in a strip just
                  // inside the flange.
                  RGBA col = d > -w * 0.25f ? hex(0x3a3e44) : hex(0x6a7078);
                  if (d < -w * 0.25f && std::fmod(along, 24.f) < 3 && d > -w * 0.45f) col = hex(0x9aa0a8);
                  return withA(scale(col, L), 1);
                },
                std::min(a.x, b.x) - w, std::min(a.y, b.y) - w, std::max(a.x, b.x) + w, std::max(a.y, b.y) + w);
    };
    for (int sd = 0; sd < 2; ++sd) {
      float x = sd ? W * 0.9f : W * 0.1f, x2 = sd ? W * 0.97f : W * 0.03f;
      girder({x, -10}, {x, H + 10}, 16);
      girder({x2, -10}, {x2, H + 10}, 12);
      // Each brace starts at k sevenths of the height on the inner post and ends half a step lower
      // on the outer one, giving parallel diagonals.
      for (int k = 0; k < 8; ++k) girder({x, k * H / 7}, {x2, (k + 0.5f) * H / 7}, 5);
      for (int k = 0; k < 5; ++k) {
        V2 l{x + (sd ? -22.f : 22.f), H * (0.12f + k * 0.2f)};
        glow(img, l, 10, hex(0xfff0c0), 1.0f);
        glow(img, l, 40, hex(0xffc060), 0.25f);
      }
    }
    girder({-10, H * 0.08f}, {W + 10, H * 0.08f}, 18);
    for (int k = 0; k < 14; ++k) girder({k * W / 13, H * 0.08f}, {(k + 0.5f) * W / 13, H * 0.02f}, 4);
    girder({W * 0.1f, H * 0.86f}, {W * 0.9f, H * 0.86f}, 14);
    for (int k = 0; k < 6; ++k) girder({W * (0.25f + k * 0.1f), H * 0.86f}, {W * (0.3f + k * 0.1f), H * 0.78f}, 6);
    for (int k = 0; k < 20; ++k) glow(img, {W * (0.1f + k * 0.042f), H * 0.86f}, 3, k % 2 ? hex(0xff4030) : hex(0x40c0ff), 0.9f);
    // Comes last so that the edges darken over the beams and lamps too.
    vignette(img, 0.5f);
    return img;
  };
  p["images/hangarfloor.jpg"] = [](const AssetSpec& s) {
    Image img = metalPlate(s.width, s.height, 0x4A46, hex(0x3e444c), 128);
    float W = float(s.width), H = float(s.height);
    for (int y = 0; y < s.height; ++y)
      for (int x = 0; x < s.width; ++x) {
        // x + y is constant along a diagonal, so dividing by 24 numbers slanted bands and the
        // lowest bit picks every second one. A sum of 50 gives 2 and is painted; 30 gives 1 and
        // shows metal.
        bool stripe = (y > H * 0.9f) && ((int((x + y) / 24) & 1) == 0);
        if (stripe) img.at(x, y) = withA(scale(hex(0xd8b020), 0.8f), 1);
      }
    line(img, {W * 0.5f, 0}, {W * 0.5f, H * 0.88f}, 6, withA(hex(0xd8d8d0), 0.6f));
    for (int k = 0; k < 6; ++k) glow(img, {W * (0.1f + k * 0.16f), H * 0.05f}, 30, hex(0xfff0d0), 0.4f);
    vignette(img, 0.6f);
    return img;
  };
  p["images/bghelp.jpg"] = [](const AssetSpec& s) {
    Image img = starfield(s.width, s.height, 0x4E19, 0.8f, true, hex(0x102a4a), hex(0x1a1a3a));
    img.forEach([](int x, int y, RGBA& px) {
      if (x % 40 == 0 || y % 40 == 0) px = mix(px, hex(0x2a5a8a), 0.35f);
    });
    vignette(img, 0.6f);
    return img;
  };
  p["images/sb2.jpg"] = [](const AssetSpec& s) {
    Image img = starfield(s.width, s.height, 0x5B2, 2.f, true, hex(0xa03a2a), hex(0x3a2a8a));
    drawPlanetInto(img, {380, 390}, 120, 0, 0x5B3, false);
    drawEnemyInto(img, 1, 1, {380, 130}, 120, 0, false);
    drawShipInto(img, true, 12, {140, 260}, 170, -30, 0, false);
    // The beam and its impact glow are placed by hand between ship and enemy, so moving either
    // means moving these ends.
    line(img, {200, 225}, {350, 140}, 4, withA(hex(0xff6040), 0.9f));
    glow(img, {352, 138}, 12, hex(0xffc080), 1);
    drawText(img, "SECTOR MISSIONS", 34, 250, 460, hex(0xffffff), true, rgb(0, 0, 0, 0.9f));
    return img;
  };
  p["images/gc2.jpg"] = [](const AssetSpec& s) {
    Image img = starfield(s.width, s.height, 0x6C2, 1.5f, false, hex(0), hex(0));
    Noise nz(3);
    V2 g{250, 220};
    img.forEach([&](int x, int y, RGBA& px) {
      // Stretching dy by 1.6 flattens the galaxy into an ellipse, as if seen at a slant. rr is
      // then 1 at 190 pixels to either side.
      float dx = x - g.x, dy = (y - g.y) * 1.6f;
      float rr = std::sqrt(dx * dx + dy * dy) / 190, ang = std::atan2(dy, dx);
      // Mixing the logarithm of the radius into the angle winds the wave into a spiral, and the
      // factor 2 makes two arms. The 0.05 keeps the logarithm finite at the centre.
      float arm = 0.5f + 0.5f * std::sin(ang * 2 - std::log(rr + 0.05f) * 4.5f);
      float k = std::exp(-rr * 2.5f) * (0.35f + 0.65f * arm * arm) * (0.8f + 0.3f * nz.fbm2(x * 0.03f, y * 0.03f, 4)) +
                std::exp(-rr * rr * 40) * 0.9f;
      RGBA c = mix(hex(0x6a8aff), hex(0xffd0a0), std::exp(-rr * 3));
      // Light is added to the stars already there, and each channel is capped at 1 because the sum
      // can exceed it.
      px = withA({std::min(1.f, px.r + c.r * k), std::min(1.f, px.g + c.g * k), std::min(1.f, px.b + c.b * k)}, 1);
    });
    Rng r(9);
    V2 prev{60, 380};
    for (int k = 0; k < 7; ++k) {
      // Each hop moves right by 40 to 70, so the route does not double back, while its height is
      // drawn afresh.
      V2 nx{prev.x + r.range(40, 70), r.range(120, 380)};
      line(img, prev, nx, 2, withA(hex(0x60ff90), 0.7f));
      glow(img, nx, 4, hex(0x60ff90), 1);
      prev = nx;
    }
    drawText(img, "GALACTIC SIMULATION", 32, 250, 460, hex(0xffffff), true, rgb(0, 0, 0, 0.9f));
    return img;
  };
  p["images/metal.jpg"] = [](const AssetSpec& s) {
    Image img = metalPlate(s.width, s.height, 0x3E7A, hex(0x525a64), 200);
    vignette(img, 0.55f);
    return img;
  };
  p["images/metalalert.jpg"] = [](const AssetSpec& s) {
    Image img = metalPlate(s.width, s.height, 0x3E7B, hex(0x5a4a4a), 200);
    float W = float(s.width), H = float(s.height);
    img.forEach([&](int x, int y, RGBA& px) {
      float band = (y < H * 0.07f || y > H * 0.93f) && ((int((x + y) / 40) & 1) == 0);
      if (band) px = withA(hex(0xc82020), 1);
      // A bell curve over the height: the tint is 0.35 * 0.5 = 17.5% at the middle row and about
      // 6.4% at the top and bottom.
      float red = 0.35f * std::exp(-std::pow((y - H * 0.5f) / (H * 0.5f), 2.f));
      px = mix(px, hex(0xff2010), red * 0.5f);
    });
    glow(img, {W * 0.08f, H * 0.15f}, 50, hex(0xff2010), 0.7f);
    glow(img, {W * 0.92f, H * 0.15f}, 50, hex(0xff2010), 0.7f);
    vignette(img, 0.6f);
    return img;
  };
  p["images/bgcomplete.jpg"] = [](const AssetSpec& s) {
    Image img = starfield(s.width, s.height, 0xC0, 1.2f, true, hex(0xd8a03a), hex(0x3a6ad8));
    V2 c{s.width / 2.f, s.height * 0.42f};
    img.forEach([&](int x, int y, RGBA& px) {
      float ang = std::atan2(y - c.y, x - c.x);
      // Fourteen rays, narrowed by the sixth power. A whole number of waves leaves no seam where
      // atan2 jumps.
      float ray = std::pow(0.5f + 0.5f * std::sin(ang * 14), 6.f) * 0.25f;
      float d = len(V2{float(x), float(y)} - c) / s.width;
      float k = ray * std::exp(-d * 2) + 0.4f * std::exp(-d * 6);
      px = withA({std::min(1.f, px.r + k), std::min(1.f, px.g + k * 0.85f), std::min(1.f, px.b + k * 0.5f)}, 1);
    });
    return img;
  };
  p["images/bgfail.jpg"] = [](const AssetSpec& s) {
    Image img = starfield(s.width, s.height, 0xFA1, 1.f, true, hex(0x8a1a10), hex(0x2a0a1a));
    Rng r(4);
    for (int k = 0; k < 40; ++k) {
      V2 q{r.range(0, float(s.width)), r.range(0, float(s.height))};
      float sc = r.range(3, 14);
      Poly shard = transform({{-1, -1}, {2, -0.3f}, {1, 1.2f}, {-1.2f, 0.6f}}, {sc, sc}, r.range(0, 360), q);
      Sdf sd = [&](V2 p) { return sdPoly(p, shard); };
      // The farthest corner lies about 2 units from the shard's origin, so bounds of 3 * sc hold
      // it at any rotation.
      fillShape(img, sd, [&](V2 p, float) { return scale(hex(0x4a4440), bevelLight(sd, p, 3)); }, q.x - sc * 3, q.y - sc * 3, q.x + sc * 3, q.y + sc * 3);
      if (k % 4 == 0) glow(img, q, sc * 0.5f, hex(0xff6020), 0.7f);
    }
    vignette(img, 0.7f);
    return img;
  };
  p["images/b2.png"] = bridge;
  p["sprites/heads.jpg"] = heads;
  for (int n = 1; n <= 76; ++n) {
    // n is captured by value because the loop variable is gone once the stored function runs. The
    // name ending in c holds the open tile, the other the locked one.
    p["images/m" + std::to_string(n) + "c.jpg"] = [n](const AssetSpec&) { return missionTile(n, true); };
    p["images/m" + std::to_string(n) + ".jpg"] = [n](const AssetSpec&) { return missionTile(n, false); };
  }

  // ---- HUD
  p["images/firebuttonback.png"] = [](const AssetSpec& s) {
    Image img(s.width, s.height);
    // W serves both axes, so the image is expected to be square; the knobs and the radar rely on
    // the same.
    float W = float(s.width);
    V2 c{W / 2, W / 2};
    fillShape(img, [&](V2 p) { return sdCircle(p, c, W * 0.48f); },
              [&](V2 p, float) { return rgb(0.1f, 0.14f, 0.2f, 0.55f + 0.3f * len(p - c) / W); }, 0, 0, W, W);
    Sdf ring = [&](V2 p) { return std::fabs(sdCircle(p, c, W * 0.44f)) - W * 0.035f; };
    fillShape(img, ring, [&](V2 p, float) { return scale(hex(0x8a9aac), bevelLight(ring, p, W * 0.03f)); }, 0, 0, W, W);
    for (int k = 0; k < 4; ++k) {
      float a = k * kPi / 2;
      V2 dir{std::cos(a), std::sin(a)};
      // Turning dir by 90 degrees sets the two base corners 0.05 W to each side, so one formula
      // yields four outward-pointing triangles.
      V2 tip = c + dir * (W * 0.36f), b1 = c + dir * (W * 0.3f) + V2{-dir.y, dir.x} * (W * 0.05f), b2 = c + dir * (W * 0.3f) - V2{-dir.y, dir.x} * (W * 0.05f);
      Poly tri{tip, b1, b2};
      fillShape(img, [&](V2 p) { return sdPoly(p, tri); }, withA(hex(0xc8dcf0), 0.9f), 0, 0, W, W);
    }
    return img;
  };
  auto knob = [](const AssetSpec& s, RGBA base, bool crosshair) {
    Image img(s.width, s.height);
    float W = float(s.width);
    V2 c{W / 2, W / 2};
    Sdf sd = [&](V2 p) { return sdCircle(p, c, W * 0.46f); };
    fillShape(img, sd,
              [&](V2 p, float) {
                float L = bevelLight(sd, p, W * 0.2f);
                V2 d = p - c;
                // A bell-shaped highlight centred up and to the left of the middle, mixing in at
                // most half white.
                float gloss = std::exp(-std::pow(len(d - V2{-W * 0.12f, -W * 0.16f}) / (W * 0.18f), 2.f)) * 0.5f;
                return withA(mix(scale(base, L), hex(0xffffff), gloss), 1);
              },
              0, 0, W, W);
    Sdf ring = [&](V2 p) { return std::fabs(sdCircle(p, c, W * 0.34f)) - W * 0.02f; };
    fillShape(img, ring, withA(scale(base, 0.55f), 0.9f), 0, 0, W, W);
    if (crosshair) {
      line(img, {c.x - W * 0.22f, c.y}, {c.x + W * 0.22f, c.y}, W * 0.035f, withA(hex(0xffffff), 0.9f));
      line(img, {c.x, c.y - W * 0.22f}, {c.x, c.y + W * 0.22f}, W * 0.035f, withA(hex(0xffffff), 0.9f));
      fillShape(img, [&](V2 p) { return std::fabs(sdCircle(p, c, W * 0.14f)) - W * 0.016f; }, withA(hex(0xffffff), 0.9f), 0, 0, W, W);
    }
    return img;
  };
  // knob is copied into the closure because the original is a local of this function; bar is
  // handled the same way.
  p["images/fire.png"] = [knob](const AssetSpec& s) { return knob(s, hex(0xd02a20), true); };
  p["images/button@2x.png"] = [knob](const AssetSpec& s) { return knob(s, hex(0x5a7a9a), false); };
  p["images/radar.png"] = [](const AssetSpec& s) {
    Image img(s.width, s.height);
    float W = float(s.width);
    V2 c{W / 2, W / 2};
    img.forEach([&](int x, int y, RGBA& px) {
      V2 d = V2{x + 0.5f, y + 0.5f} - c;
      float r = len(d) / (W * 0.48f);
      if (r > 1.01f) return;
      float ang = std::atan2(d.y, d.x);
      // ang is at least -pi, so adding 2.25 pi keeps the argument positive and puts the jump at
      // -45 degrees, up and to the right. sweep grows clockwise from 0 there to nearly 1, and the
      // fifth power leaves a bright edge with a fading trail.
      float sweep = std::fmod(ang + kPi * 2.25f, 2 * kPi) / (2 * kPi);
      float a = 0.08f + 0.3f * std::pow(sweep, 5.f);
      // Multiplying 1 - r by the radius turns it back into pixels, so the rim fades over about one
      // pixel.
      px = rgb(0.2f, 1.f, 0.45f, a * clamp01((1 - r) * W * 0.48f + 0.5f));
    });
    for (float rr : {0.96f, 0.66f, 0.33f})
      fillShape(img, [&](V2 p) { return std::fabs(sdCircle(p, c, W * 0.48f * rr)) - (rr > 0.9f ? 2.5f : 1.2f); }, withA(hex(0x50ff80), 0.8f), 0, 0, W, W);
    line(img, {c.x - W * 0.46f, c.y}, {c.x + W * 0.46f, c.y}, 1.5f, withA(hex(0x50ff80), 0.5f));
    line(img, {c.x, c.y - W * 0.46f}, {c.x, c.y + W * 0.46f}, 1.5f, withA(hex(0x50ff80), 0.5f));
    for (int k = 0; k < 36; ++k) {
      float a = k * kPi / 18;
      V2 dir{std::cos(a), std::sin(a)};
      line(img, c + dir * (W * 0.44f), c + dir * (W * 0.48f), k % 3 ? 1.2f : 2.5f, withA(hex(0x80ffa0), 0.8f));
    }
    return img;
  };
  auto bar = [](const AssetSpec& s, RGBA a, RGBA b) {
    Image img(s.width, s.height);
    float W = float(s.width), H = float(s.height);
    // Segments are about 20 pixels wide, so a width of 200 gives ten. Under 20 there are none, and
    // the loop that divides by seg does not run.
    int seg = int(W / 20);
    for (int k = 0; k < seg; ++k) {
      float x0 = k * W / seg + 1.5f, x1 = (k + 1) * W / seg - 1.5f;
      // k / seg stays below 1, so the last segment stops short of b; with ten segments it is 90%
      // of the way.
      RGBA col = mix(a, b, float(k) / seg);
      Sdf sd = [&](V2 p) { return sdBox(p, {(x0 + x1) / 2, H / 2}, {(x1 - x0) / 2, H / 2 - 1}, 3); };
      fillShape(img, sd,
                [&](V2 p, float) {
                  float t = p.y / H;
                  return withA(mix(col, hex(0xffffff), smooth(0.5f, 0.1f, t) * 0.45f), 1);
                },
                x0, 0, x1, H);
    }
    return img;
  };
  p["images/statusledE.png"] = [bar](const AssetSpec& s) { return bar(s, hex(0xff8a10), hex(0xfff040)); };
  p["images/statusled2.png"] = [bar](const AssetSpec& s) { return bar(s, hex(0x1a6aff), hex(0x40f0ff)); };
  p["images/energy.png"] = [](const AssetSpec& s) {
    Image img(s.width, s.height);
    // The bolt is written on a 50-unit grid and scaled by k, so it follows the image width. The
    // shield crest further down is built the same way.
    float k = s.width / 50.f;
    Poly bolt = transform({{28, 3}, {10, 28}, {23, 28}, {18, 47}, {40, 19}, {27, 19}, {33, 3}}, {k, k}, 0, {0, 0});
    Sdf sd = [&](V2 p) { return sdPoly(p, bolt); };
    glow(img, {25 * k, 25 * k}, 12 * k, hex(0xffa020), 0.5f);
    fillShape(img, sd, [&](V2 p, float d) { return d > -1.5f ? hex(0x8a4a00) : mix(hex(0xfff6a0), hex(0xffb020), p.y / (50 * k)); }, 0, 0, 50 * k, 50 * k);
    return img;
  };
  p["images/shield.png"] = [](const AssetSpec& s) {
    Image img(s.width, s.height);
    float k = s.width / 50.f;
    Poly crest = transform({{25, 3}, {44, 10}, {42, 28}, {25, 47}, {8, 28}, {6, 10}}, {k, k}, 0, {0, 0});
    Sdf sd = [&](V2 p) { return sdPoly(p, crest); };
    glow(img, {25 * k, 25 * k}, 12 * k, hex(0x40a0ff), 0.5f);
    fillShape(img, sd, [&](V2 p, float d) { return d > -1.8f ? hex(0x0a2a6a) : scale(mix(hex(0x80e0ff), hex(0x2a6aff), p.y / (50 * k)), bevelLight(sd, p, 6)); }, 0, 0, 50 * k, 50 * k);
    return img;
  };

  // Shared by the button painters, which capture by value because they outlive these locals.
  RGBA btnBase = hex(0x2a3a52), btnRim = hex(0x8ab0d8);
  RGBA sym = hex(0xe8f2ff);
  p["images/buttonMenu.png"] = [=](const AssetSpec& s) {
    return hudButton(s.width, btnBase, btnRim, [&](Image& img, V2 c, float S) {
      for (int k = -1; k <= 1; ++k) line(img, {c.x - S * 0.22f, c.y + k * S * 0.14f}, {c.x + S * 0.22f, c.y + k * S * 0.14f}, S * 0.07f, sym);
    });
  };
  p["images/buttonhelp.png"] = [=](const AssetSpec& s) {
    return hudButton(s.width, hex(0x5a3a1a), hex(0xffc060), [&](Image& img, V2 c, float S) {
      // distress beacon: a mast with radiating waves
      line(img, {c.x, c.y - S * 0.05f}, {c.x, c.y + S * 0.26f}, S * 0.06f, sym);
      glow(img, {c.x, c.y - S * 0.08f}, S * 0.05f, hex(0xff5030), 1.2f);
      for (int k = 1; k <= 2; ++k)
        for (int sd = -1; sd <= 1; sd += 2) {
          float r = S * 0.11f * k;
          // The wave is built from chords 0.05 radian apart, over roughly -40 to 40 degrees, each
          // starting where the last one ended. sd mirrors it to the other side of the mast.
          for (float a = -0.7f; a < 0.7f; a += 0.05f)
            line(img, {c.x + sd * std::cos(a) * r, c.y - S * 0.08f + std::sin(a) * r}, {c.x + sd * std::cos(a + 0.05f) * r, c.y - S * 0.08f + std::sin(a + 0.05f) * r}, S * 0.035f, sym);
        }
    });
  };
  p["images/buttondeathray.png"] = [=](const AssetSpec& s) {
    return hudButton(s.width, hex(0x3a1a5a), hex(0xd080ff), [&](Image& img, V2 c, float S) {
      for (int k = 0; k < 8; ++k) {
        float a = k * kPi / 4;
        line(img, c + V2{std::cos(a), std::sin(a)} * (S * 0.1f), c + V2{std::cos(a), std::sin(a)} * (S * 0.28f), S * 0.04f, withA(hex(0xf0c0ff), 1));
      }
      glow(img, c, S * 0.08f, hex(0xc060ff), 1.2f);
      glow(img, c, S * 0.04f, hex(0xffffff), 1.2f);
    });
  };
  // One drawing serves both states: on changes the colours and swaps the centre dot for a glow, so
  // the two images line up when exchanged.
  auto computer = [=](const AssetSpec& s, bool on) {
    return hudButton(s.width, on ? hex(0x1a4a2a) : btnBase, on ? hex(0x60ff90) : btnRim, [&](Image& img, V2 c, float S) {
      RGBA col = on ? hex(0x80ffa0) : hex(0x9aaabb);
      fillShape(img, [&](V2 p) { return std::fabs(sdCircle(p, c, S * 0.22f)) - S * 0.025f; }, col, 0, 0, S, S);
      for (int k = 0; k < 4; ++k) {
        float a = k * kPi / 2;
        V2 d{std::cos(a), std::sin(a)};
        line(img, c + d * (S * 0.12f), c + d * (S * 0.32f), S * 0.04f, col);
      }
      if (on) glow(img, c, S * 0.06f, hex(0x60ff90), 1.2f);
      else fillShape(img, [&](V2 p) { return sdCircle(p, c, S * 0.04f); }, col, 0, 0, S, S);
    });
  };
  p["images/buttonComputer.png"] = [=](const AssetSpec& s) { return computer(s, false); };
  p["images/buttonComputerOn.png"] = [=](const AssetSpec& s) { return computer(s, true); };
  p["images/buttonammo.png"] = [=](const AssetSpec& s) {
    return hudButton(s.width, hex(0x5a2a1a), hex(0xff9060), [&](Image& img, V2 c, float S) {
      glow(img, c, S * 0.14f, hex(0xff5020), 1.0f);
      glow(img, c, S * 0.06f, hex(0xffffff), 1.2f);
      for (int k = 0; k < 4; ++k) {
        float a = k * kPi / 2 + kPi / 4;
        line(img, c, c + V2{std::cos(a), std::sin(a)} * (S * 0.26f), S * 0.03f, withA(hex(0xffc080), 0.9f));
      }
      strokePoly(img, {}, 1, sym, false);
    });
  };
  p["images/buttonlaser.png"] = [=](const AssetSpec& s) {
    return hudButton(s.width, hex(0x1a3a5a), hex(0x60d0ff), [&](Image& img, V2 c, float S) {
      // The same line is drawn twice, wide and translucent first, then thin and white on top, for
      // a bright beam with a halo.
      line(img, {c.x - S * 0.28f, c.y + S * 0.18f}, {c.x + S * 0.28f, c.y - S * 0.18f}, S * 0.1f, withA(hex(0x40a0ff), 0.6f));
      line(img, {c.x - S * 0.28f, c.y + S * 0.18f}, {c.x + S * 0.28f, c.y - S * 0.18f}, S * 0.035f, hex(0xffffff));
      glow(img, {c.x + S * 0.28f, c.y - S * 0.18f}, S * 0.05f, hex(0x80e0ff), 1.2f);
    });
  };
}

}  // namespace assetgen
