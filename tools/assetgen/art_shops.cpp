// Backdrops of the shop, shipyard, settings, leaderboard and store, the galactic windows'
// pictures, the console gauges, the upgrade levels, the spinner and the leaderboard's flags.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>

#include "art.h"
#include "countries.h"

namespace assetgen {

namespace {

// Absolute path, so what the flag sheet shows depends on the icon set installed on the machine
// that runs the tool. loadFlag appends a country code and ".png" to it, and flagSheet probes it
// before drawing.
const char* kFlagDir = "/usr/share/iso-flags-png-320x240";

// Taking the absolute distance to the circle and subtracting half the width turns a disc into a
// band centred on radius r. With r 14 and w 2 it covers radii 13 to 15, while the bounding box
// reaches 16 and so leaves room for a soft edge.
void ringStroke(Image& img, V2 c, float r, float w, RGBA col) {
  fillShape(img, [&](V2 p) { return std::fabs(sdCircle(p, c, r)) - w / 2; }, col, c.x - r - w, c.y - r - w, c.x + r + w, c.y + r + w);
}

// A hangar hall in perspective: plated walls, a floor with guide lines, a bay window on space.
Image hangar(int w, int h, uint64_t seed, RGBA tint, bool withShip, float bayTop = 0.13f, float bayBottom = 0.53f) {
  float W = float(w), H = float(h);
  Image img = metalPlate(w, h, seed, tint, 180);
  // Mixing a constant into the seed gives the sky a seed different from the plate's, yet one
  // argument still fixes the whole picture. The sky has the same size as the hall because the
  // window copies it pixel for pixel.
  Image space = starfield(w, h, seed ^ 0x57A2, 1.4f, true, hex(0x2a3a8a), hex(0x6a2a6a));
  // Centre and half height both come from the two fractions: the defaults 0.13 and 0.53 give a
  // centre at 0.33 H and a half height of 0.2 H. The window spans 72% of the width.
  Sdf bay = [&](V2 p) {
    return sdBox(p, {W / 2, H * (bayTop + bayBottom) / 2}, {W * 0.36f, H * (bayBottom - bayTop) / 2}, 30);
  };
  img.forEach([&](int x, int y, RGBA& px) {
    V2 p{x + 0.5f, y + 0.5f};
    float d = bay(p);
    // Negative distance is inside the window and shows space; the next 26 pixels outward become a
    // bevelled frame, and the rest keeps the wall plating.
    if (d < 0) px = space.at(x, y);
    else if (d < 26) px = withA(scale(hex(0x4a525c), bevelLight(bay, p, 12, {0.6f, 0.75f})), 1);
    // floor: darker, with lines converging on the bay
    if (p.y > H * 0.62f) {
      // Runs from 0 at the floor's far edge to nearly 1 at the bottom of the picture, and drives
      // the floor's brightness, the line spacing and the line width.
      float t = (p.y - H * 0.62f) / (H * 0.38f);
      px = scale(px, 0.55f + 0.2f * t);
      float u = (p.x - W / 2) / (0.2f + t);
      // The absolute value mirrors the lines about the middle. The width limit is in u as well, so
      // a line grows from about 0.6 pixels at the far edge to 8.4 at the bottom.
      if (std::fmod(std::fabs(u) + 1000, W * 0.18f) < 3 + 4 * t) px = mix(px, hex(0xd8b020), 0.7f);
    }
  });
  // Seven lamps, evenly spaced from 0.08 W to 0.92 W. Each pass blends over the last one, so
  // overlapping cones add up.
  for (int k = 0; k < 7; ++k) {
    V2 l{W * (0.08f + k * 0.14f), H * 0.06f};
    glow(img, l, 14, hex(0xfff0d0), 0.9f);
    img.forEach([&](int x, int y, RGBA& px) {  // light cones
      float dy = y - l.y;
      if (dy < 0 || dy > H * 0.6f) return;
      float spread = 20 + dy * 0.35f;
      // Three factors: a sideways falloff across a cone that widens with depth, a fade to nothing
      // at 0.6 H below the lamp, and a ceiling of 8% so the hall behind stays visible.
      float k2 = (1 - smooth(0.f, spread, std::fabs(x - l.x))) * (1 - dy / (H * 0.6f)) * 0.08f;
      px = mix(px, hex(0xfff0d0), k2);
    });
  }
  if (withShip) drawShipInto(img, true, 14, {W * 0.5f, H * 0.7f}, H * 0.42f, -90, 0, false);
  vignette(img, 0.55f);
  return img;
}

// Segmented LED gauge, lit from above.
Image gauge(const AssetSpec& s, RGBA a, RGBA b) {
  Image img(s.width, s.height);
  float W = float(s.width), H = float(s.height);
  // About one segment per 20 pixels but at least 8: a width of 200 gives 10, a width of 100 gives
  // 8 instead of 5.
  int seg = std::max(8, int(W / 20));
  drawPanelFrame(img, 0, 0, W, H, rgb(0.04f, 0.05f, 0.07f, 0.85f), hex(0x3a4654), H * 0.3f);
  for (int k = 0; k < seg; ++k) {
    // The segments share the width inside a 3 pixel margin, and trimming 1.2 from both sides
    // leaves a gap of 2.4 between neighbours.
    float x0 = 3 + k * (W - 6) / seg + 1.2f, x1 = 3 + (k + 1) * (W - 6) / seg - 1.2f;
    // Dividing by seg and not seg - 1 means the last segment stops short of b: with 8 segments it
    // is 7/8 of the way there.
    RGBA col = mix(a, b, float(k) / seg);
    Sdf sd = [&](V2 p) { return sdBox(p, {(x0 + x1) / 2, H / 2}, {(x1 - x0) / 2, H / 2 - 3}, 2); };
    fillShape(img, sd, [&](V2 p, float) { return withA(mix(col, hex(0xffffff), smooth(0.5f, 0.1f, p.y / H) * 0.45f), 1); }, x0, 0, x1, H);
  }
  return img;
}

// The flag of one country scaled into a cell, with a dark border so pale flags stand out.
void flagCell(Image& cell, const Image* flag) {
  float W = float(cell.w());
  // The flag keeps a one pixel margin left and right and a 4:3 shape. It is centred using the
  // width alone, so the cell must be square. A 64 pixel cell gives 62 by 47, starting at y 8.5.
  float fw = W - 2, fh = std::round(fw * 0.75f);
  float x0 = 1, y0 = (W - fh) / 2;
  if (flag) cell.draw(*flag, x0, y0, fw, fh);
  else {  // neutral: a plain grey pennant with a faint globe
    fillShape(cell, [&](V2 p) { return sdBox(p, {W / 2, W / 2}, {fw / 2, fh / 2}, 0); }, hex(0x7a808a), 0, 0, W, W);
    fillShape(cell, [&](V2 p) { return std::fabs(sdCircle(p, {W / 2, W / 2}, fh * 0.32f)) - 0.8f; }, hex(0xc8ccd2), 0, 0, W, W);
    line(cell, {W / 2 - fh * 0.32f, W / 2}, {W / 2 + fh * 0.32f, W / 2}, 1.2f, hex(0xc8ccd2));
  }
  for (int y = int(y0); y < int(y0 + fh); ++y)
    for (int x = int(x0); x < int(x0 + fw); ++x) {
      // Testing all four sides in one condition darkens a corner pixel once, not twice. The blend
      // leaves 40% of the flag's own colour in the border.
      bool edge = x == int(x0) || y == int(y0) || x == int(x0 + fw) - 1 || y == int(y0 + fh) - 1;
      if (edge) cell.at(x, y) = mix(cell.at(x, y), hex(0x101418), 0.6f);
    }
}

// Returns an empty image when the file can't be loaded or converted; flagSheet recognises that by
// its zero width and draws the neutral flag.
Image loadFlag(const std::string& code) {
  std::string path = std::string(kFlagDir) + "/" + code + ".png";
  SDL_Surface* raw = IMG_Load(path.c_str());
  if (!raw) return {};
  // RGBA32 fixes the byte order in memory as red, green, blue, alpha on any platform, which the
  // copy below relies on whatever format the PNG had.
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  // Freed before the result is checked, so neither way out leaks the first surface.
  SDL_FreeSurface(raw);
  if (!s) return {};
  Image out(s->w, s->h);
  for (int y = 0; y < s->h; ++y) {
    // Rows are found by pitch because SDL may pad them beyond four bytes per pixel.
    const uint8_t* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < s->w; ++x)
      out.at(x, y) = {row[x * 4] / 255.f, row[x * 4 + 1] / 255.f, row[x * 4 + 2] / 255.f, row[x * 4 + 3] / 255.f};
  }
  SDL_FreeSurface(s);
  return out;
}

Image flagSheet(const AssetSpec& s) {
  // A probe for the whole set: if this flag won't load, one message is printed and an empty image
  // returned, instead of a sheet filled with neutral flags.
  SDL_Surface* probe = IMG_Load((std::string(kFlagDir) + "/us.png").c_str());
  if (!probe) {
    std::fprintf(stderr, "assetgen: no country flags in %s (scripts/deps installs iso-flags-png-320x240)\n", kFlagDir);
    return {};
  }
  SDL_FreeSurface(probe);
  return makeSheet(s, [&](int f, Image& cell) {
    // Frame 1 gives 0, which is the neutral flag; frame 2 gives 1 and takes kCountryCodes[0].
    // Frames past the end of the list are neutral too.
    int c = f - 1;  // country number
    Image flag;
    if (c >= 1 && c <= int(kCountryCodes.size())) flag = loadFlag(kCountryCodes[c - 1]);
    // A single country whose file is missing falls back to the neutral flag without stopping the
    // sheet.
    flagCell(cell, flag.w() ? &flag : nullptr);
  });
}

// A globe of the world's continents for the leaderboard's buttons; `quarter` zooms on one part.
Image globe(const AssetSpec& s, bool quarter) {
  Image img(s.width, s.height);
  float W = float(s.width), H = float(s.height);
  drawPanelFrame(img, 2, 2, W - 2, H - 2, rgb(0.06f, 0.1f, 0.18f, 0.95f), hex(0x5a8ac8), 24);
  V2 c{W / 2, H / 2};
  float R = quarter ? H * 0.95f : H * 0.4f;
  // The centre drops below the bottom edge, and with a radius of 0.95 H the globe's top reaches
  // 0.1 H, so the picture shows part of the upper half enlarged.
  if (quarter) c = {W * 0.62f, H * 1.05f};
  Noise nz(0x6E0);
  for (int y = 6; y < s.height - 6; ++y)
    for (int x = 6; x < s.width - 6; ++x) {
      // Offsets are in units of the radius, so the globe is a unit sphere and d2 above 1 lies
      // outside it.
      float dx = (x + 0.5f - c.x) / R, dy = (y + 0.5f - c.y) / R, d2 = dx * dx + dy * dy;
      if (d2 > 1) continue;
      // Depth of the sphere's surface towards the viewer. With dx and dy it forms the surface
      // normal, used for longitude, latitude and lighting.
      float z = std::sqrt(1 - d2);
      float lon = std::atan2(dx, z), lat = std::asin(std::clamp(dy, -1.f, 1.f));
      float land = nz.fbm2(lon * 1.6f + 3, lat * 2.2f, 5);
      // Noise above 0.12 is land, turning from green to sand between 0.3 and 0.6. Sea gets lighter
      // towards the middle of the disc, where z nears 1.
      RGBA col = land > 0.12f ? mix(hex(0x3a8a4a), hex(0xb8a060), smooth(0.3f, 0.6f, land)) : mix(hex(0x0a2a6a), hex(0x1a5aa8), z);
      // Grid lines every 0.5236 radians, which is 30 degrees. Adding 10 shifts them: at longitude
      // 0 the remainder is about 0.05, above the 0.012 line width, so no line runs down the
      // centre.
      if (std::fmod(std::fabs(lon) + 10, 0.5236f) < 0.012f || std::fmod(std::fabs(lat) + 10, 0.5236f) < 0.012f) col = mix(col, hex(0xd0f0ff), 0.5f);
      // Dot product of the surface normal with a light from the upper left and front. The 0.25
      // added on the next line keeps the far side from going black.
      float lam = clamp01(-0.5f * dx - 0.4f * dy + 0.75f * z);
      // The last argument is coverage from the distance to the rim in pixels: half at the rim and
      // full half a pixel inside, which smooths the outline.
      img.over(x, y, withA(scale(col, 0.25f + 0.9f * lam), 1), clamp01((1 - std::sqrt(d2)) * R + 0.5f));
    }
  if (quarter) {  // a pin on one country
    V2 pin{W * 0.42f, H * 0.42f};
    glow(img, pin, 10, hex(0xff4040), 0.6f);
    fillShape(img, [&](V2 p) { return sdCircle(p, {pin.x, pin.y - 10}, 9); }, hex(0xff4a3a), 0, 0, W, H);
    line(img, {pin.x, pin.y - 4}, pin, 3, hex(0xd8d8d8));
  }
  glow(img, {W * 0.3f, H * 0.3f}, H * 0.1f, hex(0xd0f0ff), 0.2f);
  return img;
}

// A ship pack's picture: three hulls of one fleet over a nebula, a frame and the pack number.
Image shipPack(const AssetSpec& s, int pack) {
  float W = float(s.width), H = float(s.height);
  // Any pack other than 1 gets the second colours, the other fleet and the title PACK 2.
  Image img = starfield(s.width, s.height, 0xD100 + pack, 2.f, true, pack == 1 ? hex(0x2a4aa8) : hex(0x1a8a7a),
                        pack == 1 ? hex(0x5a2a8a) : hex(0x8a5a2a));
  bool terran = pack == 1;
  drawShipInto(img, terran, 12, {W * 0.25f, H * 0.6f}, W * 0.36f, -90, 1, false);
  drawShipInto(img, terran, 15, {W * 0.75f, H * 0.6f}, W * 0.36f, -90, 2, false);
  // The large middle ship comes last so that it overlaps the two smaller ones.
  drawShipInto(img, terran, 19, {W * 0.5f, H * 0.3f}, W * 0.5f, -90, 0, false);
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) {
      // Distance from the pixel's centre to the nearest edge, so the frame is 10 pixels wide on
      // every side and shades from light outside to dark inside.
      float e = std::min({x, y, s.width - 1 - x, s.height - 1 - y}) + 0.5f;
      if (e < 10) img.at(x, y) = withA(mix(hex(0xb8c8d8), hex(0x2a3442), e / 10), 1);
    }
  drawPanelFrame(img, W * 0.12f, H * 0.82f, W * 0.88f, H * 0.94f, rgb(0.05f, 0.08f, 0.14f, 0.9f), hex(0x4a8ad8), 14);
  titleText(img, pack == 1 ? "PACK 1" : "PACK 2", int(H * 0.055f), W / 2, H * 0.88f, hex(0xffffff), hex(0x8ab0d8), hex(0x3a8aff));
  return img;
}

}  // namespace

// Stores one painter per output path; nothing is drawn here. The painters capture nothing, take
// their size from the spec and use fixed seeds, so a picture's content depends on its spec and the
// constants below.
void addShopPainters(Painters& p) {
  // The sales floor's bay starts lower, leaving the ship's description room under the price line.
  p["images/sdback.jpg"] = [](const AssetSpec& s) {
    // These fractions put the window's centre at 0.3775 H. The lower end must stay above 0.62 H,
    // where the floor starts and would paint over the window.
    return hangar(s.width, s.height, 0x5DBA, hex(0x4a525c), false, 0.22f, 0.535f);
  };
  p["images/hangarempty.jpg"] = [](const AssetSpec& s) { return hangar(s.width, s.height, 0x4AE7, hex(0x3e464e), false); };
  p["images/carrier.jpg"] = [](const AssetSpec& s) {
    // the carrier's repair deck: docking clamps either side of a hazard-striped pad
    Image img = hangar(s.width, s.height, 0xCA22, hex(0x4a4e56), false);
    float W = float(s.width), H = float(s.height);
    img.forEach([&](int x, int y, RGBA& px) {
      // Scaled so that 1 is the pad's edge in both directions; the larger of the two then traces a
      // rectangle.
      float dx = std::fabs(x - W / 2) / (W * 0.3f), dy = std::fabs(y - H * 0.8f) / (H * 0.12f);
      float e = std::max(dx, dy);
      // Only the outer tenth is painted, leaving the floor visible inside. The parity of x + y in
      // steps of 18 gives diagonal stripes.
      if (e < 1 && e > 0.9f) px = (int((x + y) / 18) & 1) ? withA(hex(0xd8b020), 1) : withA(hex(0x202020), 1);
    });
    for (int sd = 0; sd < 2; ++sd) {
      float x = sd ? W * 0.78f : W * 0.22f;
      drawPanelFrame(img, x - 40, H * 0.6f, x + 40, H * 0.95f, hex(0x5a6068), hex(0x9aa4ae), 10);
      // The arm's offset changes sign with the side, so both clamps reach towards the pad.
      line(img, {x, H * 0.66f}, {x + (sd ? -90.f : 90.f), H * 0.7f}, 18, hex(0xc89a20));
      glow(img, {x, H * 0.63f}, 6, hex(0xff4030), 1);
    }
    return img;
  };
  p["images/repair.jpg"] = [](const AssetSpec& s) {
    Image img = hangar(s.width, s.height, 0x2E9A, hex(0x50565e), false);
    float W = float(s.width), H = float(s.height);
    // robot arms and welding sparks in the bay
    for (int sd = 0; sd < 2; ++sd) {
      V2 base{sd ? W * 0.86f : W * 0.14f, H * 0.95f}, elbow{sd ? W * 0.74f : W * 0.26f, H * 0.6f}, tip{sd ? W * 0.6f : W * 0.4f, H * 0.66f};
      line(img, base, elbow, 26, hex(0xc89a20));
      line(img, elbow, tip, 18, hex(0xd8aa30));
      glow(img, tip, 12, hex(0xb0e0ff), 1.2f);
      // The seed depends on the side, so the two bursts of sparks differ from each other but
      // repeat on every run.
      Rng r(sd + 5);
      for (int k = 0; k < 14; ++k) {
        float a = r.range(0, 2 * kPi), L = r.range(10, 50);
        line(img, tip, tip + V2{std::cos(a), std::sin(a)} * L, 1.5f, withA(hex(0xfff0a0), 0.8f));
      }
    }
    return img;
  };
  p["images/settings.jpg"] = [](const AssetSpec& s) {
    Image img = starfield(s.width, s.height, 0x5E77, 1.f, true, hex(0x1a3a6a), hex(0x2a1a4a));
    // a faint hexagonal tech pattern over the nebula
    img.forEach([&](int x, int y, RGBA& px) {
      float hx = x / 46.f, hy = y / 40.f;
      float row = std::floor(hy);
      // Position within a cell 46 wide and 40 high, from -0.5 to 0.5, with odd rows shifted by
      // half a cell. At x 69 an even row gives 0, a cell's middle, while an odd row gives -0.5, a
      // seam.
      float fx = hx + (int(row) & 1) * 0.5f - std::floor(hx + (int(row) & 1) * 0.5f) - 0.5f, fy = hy - row - 0.5f;
      float edge = smooth(0.42f, 0.48f, std::max(std::fabs(fx), std::fabs(fy) * 1.1f));
      px = mix(px, hex(0x3a7ab8), edge * 0.25f);
    });
    // Drawn after the pattern so that the lines aren't laid over the planet.
    drawPlanetInto(img, {s.width * 0.85f, s.height * 0.8f}, s.height * 0.35f, 3, 0x5E78, true);
    vignette(img, 0.5f);
    return img;
  };
  p["images/rankbg.jpg"] = [](const AssetSpec& s) {
    Image img = starfield(s.width, s.height, 0x9A7B, 1.4f, true, hex(0x8a6a2a), hex(0x2a2a7a));
    V2 c{s.width / 2.f, s.height * 0.18f};
    img.forEach([&](int x, int y, RGBA& px) {  // a victory glow rising behind the table
      float ang = std::atan2(y - c.y, x - c.x);
      // Eighteen rays, narrowed by the eighth power. The multiplier must stay a whole number, or a
      // seam would show where atan2 jumps from pi to -pi.
      float ray = std::pow(0.5f + 0.5f * std::sin(ang * 18), 8.f) * 0.18f;
      float d = len(V2{float(x), float(y)} - c) / s.width;
      // Distance is in picture widths. The core fades twice as fast as the rays: at 0.2 widths it
      // has dropped from 0.3 to 0.11, level with a ray's peak there.
      float k = ray * std::exp(-d * 2.5f) + 0.3f * std::exp(-d * 5);
      px = withA({std::min(1.f, px.r + k), std::min(1.f, px.g + k * 0.8f), std::min(1.f, px.b + k * 0.4f)}, 1);
    });
    vignette(img, 0.55f);
    return img;
  };
  p["images/buyback.jpg"] = [](const AssetSpec& s) {
    Image img = starfield(s.width, s.height, 0xB0B, 1.2f, true, hex(0x1a4a8a), hex(0x5a1a7a));
    float W = float(s.width), H = float(s.height);
    Rng r(0xB0C);
    for (int k = 0; k < 9; ++k) {  // a drift of crystals
      // Braces fix the order of the two random draws, x before y, so the layout is the same with
      // every compiler.
      V2 c{r.range(W * 0.05f, W * 0.95f), r.range(H * 0.6f, H * 0.95f)};
      // Y grows downwards, so -pi/2 points up; each crystal leans up to half a radian either way.
      float L = r.range(60, 160), a = -kPi / 2 + r.range(-0.5f, 0.5f);
      // The normal is perpendicular to the axis and 0.18 L long, which makes it the crystal's half
      // width.
      V2 tip = c + V2{std::cos(a), std::sin(a)} * L, nrm{-std::sin(a) * L * 0.18f, std::cos(a) * L * 0.18f};
      // Five corners in order round the outline: one base corner, its shoulder at 80% of the
      // length, the tip, then the other shoulder and base corner.
      Poly gemP{c + nrm, c + (tip - c) * 0.8f + nrm, tip, c + (tip - c) * 0.8f - nrm, c - nrm};
      Sdf sd = [&](V2 p) { return sdPoly(p, gemP); };
      glow(img, c + (tip - c) * 0.5f, L * 0.3f, hex(0x40a0ff), 0.3f);
      // The sign of the dot product tells which side of the axis a pixel is on; one side is
      // brightened and the other darkened, so two facets seem to meet along the middle.
      fillShape(img, sd,
                [&](V2 p, float) { return withA(scale(hex(0x70c8ff), (dot(p - c, nrm) > 0 ? 1.2f : 0.7f) * bevelLight(sd, p, 6)), 0.9f); },
                std::min(c.x, tip.x) - L, std::min(c.y, tip.y) - L, std::max(c.x, tip.x) + L, std::max(c.y, tip.y) + L);
    }
    vignette(img, 0.5f);
    return img;
  };
  p["images/stats.jpg"] = [](const AssetSpec& s) {
    Image img = metalPlate(s.width, s.height, 0x57A7, hex(0x2e343c), 220);
    float W = float(s.width), H = float(s.height);
    drawPanelFrame(img, W * 0.04f, H * 0.05f, W * 0.96f, H * 0.95f, rgb(0.03f, 0.06f, 0.1f, 0.9f), hex(0x3a6a9a), 20);
    img.forEach([&](int x, int y, RGBA& px) {
      if (x > W * 0.05f && x < W * 0.95f && y > H * 0.06f && y < H * 0.94f && (y % 4 == 0)) px = scale(px, 0.85f);
    });
    // the ship as a hologram on its pad: a blue, scan-lined projection fading towards the top
    Image holo(s.width, s.height);
    drawShipInto(holo, true, 16, {W * 0.8f, H * 0.46f}, H * 0.5f, -60, 0, false);
    holo.forEach([&](int, int y, RGBA& px) {
      float g = px.r * 0.3f + px.g * 0.59f + px.b * 0.11f;
      // Brightness survives as a shade of blue. Every third row is fainter, and opacity rises from
      // 40% near the top to full at 0.7 H; multiplying the old alpha keeps the empty area around
      // the ship empty.
      px = rgb(0.25f + 0.3f * g, 0.7f + 0.3f * g, 1.f, px.a * (y % 3 ? 0.55f : 0.25f) * (0.4f + 0.6f * smooth(H * 0.15f, H * 0.7f, float(y))));
    });
    img.draw(holo, 0, 0, W, H, 0, 1, true);
    fillShape(img, [&](V2 p) { return sdEllipse(p, {W * 0.8f, H * 0.8f}, {W * 0.12f, H * 0.03f}); }, withA(hex(0x40c0ff), 0.5f), 0, 0, W, H);
    glow(img, {W * 0.8f, H * 0.8f}, H * 0.05f, hex(0x40c0ff), 0.5f);
    vignette(img, 0.5f);
    return img;
  };
  p["images/jobs.jpg"] = [](const AssetSpec& s) {
    Image img = starfield(s.width, s.height, 0x70B5, 1.6f, true, hex(0x1a4a4a), hex(0x2a2a6a));
    float W = float(s.width), H = float(s.height);
    Rng r(0x70B6);
    std::vector<V2> stops;
    for (int k = 0; k < 9; ++k) stops.push_back({r.range(W * 0.08f, W * 0.92f), r.range(H * 0.1f, H * 0.9f)});
    // Starts at 1 because each leg joins a stop to the one before it. Legs are drawn before the
    // markers, so the markers sit on top.
    for (size_t k = 1; k < stops.size(); ++k) line(img, stops[k - 1], stops[k], 2, withA(hex(0x60ffb0), 0.4f));
    for (V2 q : stops) {
      glow(img, q, 6, hex(0x60ffb0), 1);
      ringStroke(img, q, 14, 2, withA(hex(0x60ffb0), 0.6f));
    }
    vignette(img, 0.5f);
    return img;
  };
  p["images/help.jpg"] = [](const AssetSpec& s) {
    Image img = starfield(s.width, s.height, 0x4E1F, 0.8f, true, hex(0x102a4a), hex(0x1a1a3a));
    float W = float(s.width), H = float(s.height);
    img.forEach([](int x, int y, RGBA& px) {
      if (x % 40 == 0 || y % 40 == 0) px = mix(px, hex(0x2a5a8a), 0.3f);
    });
    titleText(img, "GALACTIC FLIGHT", 56, W / 2, H * 0.09f, hex(0xf4f8ff), hex(0x6a8ab0), hex(0x3a8aff));
    // x and y are the box's top left corner as fractions of the picture.
    struct Tip {
      float x, y;
      const char* head;
      const char* body;
    };
    const Tip tips[6] = {{0.06f, 0.2f, "STEER", "Drag the joystick to turn and thrust."},
                         {0.54f, 0.2f, "FIRE", "Press fire, or tap an enemy to shoot it."},
                         {0.06f, 0.44f, "RADAR", "Tap the radar to open the sector chart."},
                         {0.54f, 0.44f, "DOCK", "Fly into a planet or base to trade and repair."},
                         {0.06f, 0.68f, "MINE", "Touch an asteroid to mine its ore."},
                         {0.54f, 0.68f, "WARP", "Pick a sector on the map to jump there."}};
    for (const Tip& t : tips) {
      // Boxes are 0.4 W by 0.2 H, so columns at 0.06 and 0.54 leave a gap of 0.08 W and rows 0.24
      // apart leave 0.04 H. The text sizes below are fixed while the boxes scale, so a smaller
      // picture leaves less room for the words.
      float x0 = W * t.x, y0 = H * t.y, x1 = x0 + W * 0.4f, y1 = y0 + H * 0.2f;
      drawPanelFrame(img, x0, y0, x1, y1, rgb(0.04f, 0.08f, 0.14f, 0.88f), hex(0x4a8ad8), 14);
      drawText(img, t.head, 30, x0 + 24, y0 + H * 0.055f, hex(0xffd060), true, rgb(0, 0, 0, 0.8f), 0.f);
      drawText(img, t.body, 20, x0 + 24, y0 + H * 0.13f, hex(0xd8e8f8), false, rgb(0, 0, 0, 0.8f), 0.f);
    }
    vignette(img, 0.5f);
    return img;
  };
  p["images/d1.jpg"] = [](const AssetSpec& s) { return shipPack(s, 1); };
  p["images/d2.jpg"] = [](const AssetSpec& s) { return shipPack(s, 2); };
  p["images/spinner.png"] = [](const AssetSpec& s) {
    Image img(s.width, s.height);
    V2 c{s.width / 2.f, s.height / 2.f};
    float R = s.width * 0.38f;
    for (int k = 0; k < 12; ++k) {  // dots fading round the circle, so turning reads as motion
      float a = k * kPi / 6;
      // Dividing by 11 gives the last of the twelve dots exactly 1. Radius grows from 0.035 to
      // 0.075 of the width and opacity from 0.25 to 1; the largest dot reaches 0.455 from the
      // centre, inside a square picture.
      float t = k / 11.f;
      V2 q{c.x + std::cos(a) * R, c.y + std::sin(a) * R};
      fillShape(img, [&](V2 p) { return sdCircle(p, q, s.width * (0.035f + 0.04f * t)); }, withA(mix(hex(0x2a6ad8), hex(0xd0f0ff), t), 0.25f + 0.75f * t), 0, 0,
                float(s.width), float(s.height));
    }
    return img;
  };
  p["images/world.png"] = [](const AssetSpec& s) { return globe(s, false); };
  p["images/worldquarter.png"] = [](const AssetSpec& s) { return globe(s, true); };
  p["images/statusturbo.png"] = [](const AssetSpec& s) { return gauge(s, hex(0xff6a10), hex(0xfff040)); };
  p["images/statusled.png"] = [](const AssetSpec& s) { return gauge(s, hex(0xd8b020), hex(0xfff890)); };
  p["images/statusshield.png"] = [](const AssetSpec& s) { return gauge(s, hex(0x1a6aff), hex(0x40f0ff)); };
  p["images/statushull.png"] = [](const AssetSpec& s) { return gauge(s, hex(0x20a040), hex(0x90ff60)); };
  p["images/upgradelevels.png"] = [](const AssetSpec& s) {
    return makeSheet(s, [](int f, Image& cell) {
      // rows of six: levels 0 to 5 in green, then amber and blue sets
      int level = (f - 1) % 6, set = (f - 1) / 6;
      const RGBA on[3] = {hex(0x40ff70), hex(0xffc030), hex(0x40b0ff)};
      float W = float(cell.w()), H = float(cell.h());
      drawPanelFrame(cell, 1, 1, W - 1, H - 1, rgb(0.04f, 0.05f, 0.07f, 0.9f), hex(0x4a5a6a), 8);
      for (int k = 0; k < 5; ++k) {
        float x0 = 8 + k * (W - 16) / 5 + 2, x1 = 8 + (k + 1) * (W - 16) / 5 - 2;
        // Level 0 lights nothing and level 5 lights all five segments.
        bool lit = k < level;
        RGBA col = lit ? on[set] : hex(0x2a323a);
        Sdf sd = [&](V2 p) { return sdBox(p, {(x0 + x1) / 2, H / 2}, {(x1 - x0) / 2, H / 2 - 9}, 3); };
        fillShape(cell, sd, [&](V2 p, float) { return withA(mix(col, hex(0xffffff), smooth(0.5f, 0.15f, p.y / H) * (lit ? 0.4f : 0.1f)), 1); }, x0, 0, x1, H);
        if (lit) glow(cell, {(x0 + x1) / 2, H / 2}, 6, on[set], 0.25f);
      }
    });
  };
  // flagSheet already takes a spec and returns an image, so it is stored directly without a
  // lambda.
  p["sprites/flags.png"] = flagSheet;
}

}  // namespace assetgen
