// The widget theme's icon sheet. Icons are drawn once at 128 px and box-filtered down to the
// 32 px and 64 px sheets, so both stay crisp and match exactly.
#include <array>

#include "art.h"

namespace assetgen {

namespace {
// Side of the canvas these functions draw on. addIconPainters gives drawIcon a 128 by 128 Image
// and then shrinks the result to the cell, so a new symbol has to be laid out within 0 to 128
// whatever the sheet's cell size.
constexpr float S = 128;
const V2 C{64, 64};

void disc(Image& g, V2 c, float r, RGBA col) { fillShape(g, [&](V2 p) { return sdCircle(p, c, r); }, col, c.x - r, c.y - r, c.x + r, c.y + r); }
// The absolute distance folds inside and outside together, so subtracting w / 2 leaves a band
// centred on r. With r = 40 and w = 8 it covers radii 36 to 44.
void ring(Image& g, V2 c, float r, float w, RGBA col) {
  fillShape(g, [&](V2 p) { return std::fabs(sdCircle(p, c, r)) - w / 2; }, col, c.x - r - w, c.y - r - w, c.x + r + w, c.y + r + w);
}
// Takes the whole canvas as bounds, so callers may place the outline anywhere from 0 to S without
// working out its extent.
void poly(Image& g, const Poly& p, RGBA col) { fillShape(g, [&](V2 q) { return sdPoly(q, p); }, col, 0, 0, S, S); }
// Shades a shape known only by its distance function: the 3 units inside the edge become a flat
// outline at 45% brightness and the rest is multiplied by bevelLight. Small shapes should pass a
// bevel tied to their size, as star does with r * 0.3.
void lit(Image& g, const Sdf& sd, RGBA col, float bevel = 10) {
  fillShape(g, sd, [&](V2 p, float d) { return withA(d > -3 ? scale(col, 0.45f) : scale(col, bevelLight(sd, p, bevel)), col.a); }, 0, 0, S, S);
}
// Joins consecutive points with segments, then puts a disc of diameter w on each point to round
// the ends and fill the notch at each bend. Writing the test as i + 1 < size keeps an empty list
// from wrapping the unsigned size below zero.
void stroke(Image& g, std::initializer_list<V2> pts, float w, RGBA col) {
  std::vector<V2> v(pts);
  for (size_t i = 0; i + 1 < v.size(); ++i) line(g, v[i], v[i + 1], w, col);
  for (V2 p : v) disc(g, p, w / 2, col);
}
// Round badge behind symbols so icons read on any widget colour.
void badge(Image& g, RGBA col) {
  Sdf sd = [](V2 p) { return sdCircle(p, C, 58); };
  fillShape(g, sd, [&](V2 p, float d) {
    // p.y / S grows from top to bottom, so the disc fades from 1.3 times the colour to 0.7 times
    // it before the bevel is applied.
    RGBA c = scale(mix(scale(col, 1.3f), scale(col, 0.7f), p.y / S), bevelLight(sd, p, 14));
    if (d > -6) c = mix(c, hex(0x101820), 0.55f);
    return withA(c, 1);
  }, 0, 0, S, S);
}
void star(Image& g, V2 c, float r, RGBA col) {
  Poly p;
  for (int k = 0; k < 10; ++k) {
    // Ten vertices step round by 36 degrees, even ones at r and odd ones at 0.42 r. Starting at
    // -90 degrees puts the first point straight up, because y grows downwards.
    float a = -kPi / 2 + k * kPi / 5, rr = k % 2 ? r * 0.42f : r;
    p.push_back({c.x + std::cos(a) * rr, c.y + std::sin(a) * rr});
  }
  Sdf sd = [&](V2 q) { return sdPoly(q, p); };
  lit(g, sd, col, r * 0.3f);
}
// Multiplying each horizontal offset by dir mirrors the outline about x = 64. With 1 the tip is at
// 104 and the tail at 26; with -1 they are at 24 and 102.
void arrow(Image& g, float dir, RGBA col) {  // dir 1 = right, -1 = left
  Poly p{{64 + dir * 40, 64}, {64 + dir * 2, 26}, {64 + dir * 2, 48}, {64 - dir * 38, 48}, {64 - dir * 38, 80}, {64 + dir * 2, 80}, {64 + dir * 2, 102}};
  Sdf sd = [&](V2 q) { return sdPoly(q, p); };
  lit(g, sd, col, 8);
}
// At up = 1 the middle point lies 14 above y and the ends 14 below, so it points upwards; at -1 it
// points downwards. y stays the vertical middle either way.
void chevron(Image& g, float y, float up, RGBA col) { stroke(g, {{34, y + up * 14}, {64, y - up * 14}, {94, y + up * 14}}, 12, col); }
// The outer radius varies with the angle: sin(a * 8) gives eight teeth and smooth squares the wave
// off into flat tips and roots. With r = 48 the tips reach 48 and the roots 39.36. A whole number
// of teeth lets the pattern meet itself where atan2 jumps from pi to -pi.
void gear(Image& g, V2 c, float r, RGBA col) {
  Sdf sd = [&](V2 p) {
    V2 d = p - c;
    float a = std::atan2(d.y, d.x);
    float teeth = r * (0.82f + 0.18f * smooth(-0.3f, 0.3f, std::sin(a * 8)));
    // max with the negated inner distance cuts a hole of radius 0.35 r: near the centre the second
    // term is positive, so the point counts as outside.
    return std::max(len(d) - teeth, -(len(d) - r * 0.35f));
  };
  lit(g, sd, col, 8);
}
// Facets are laid over the full outline from back to front. They repeat the outline's corner
// formulas, so moving a corner means changing each polygon that uses it.
void gem(Image& g, V2 c, float r, RGBA col) {
  Poly p{{c.x - r, c.y - r * 0.3f}, {c.x - r * 0.5f, c.y - r * 0.8f}, {c.x + r * 0.5f, c.y - r * 0.8f}, {c.x + r, c.y - r * 0.3f}, {c.x, c.y + r}};
  poly(g, p, col);
  poly(g, {{c.x - r, c.y - r * 0.3f}, {c.x + r, c.y - r * 0.3f}, {c.x, c.y + r}}, scale(col, 0.75f));
  poly(g, {{c.x - r * 0.5f, c.y - r * 0.8f}, {c.x, c.y - r * 0.3f}, {c.x - r, c.y - r * 0.3f}}, mix(col, hex(0xffffff), 0.5f));
  glow(g, {c.x - r * 0.3f, c.y - r * 0.45f}, r * 0.12f, hex(0xffffff), 0.9f);
}
// Body, inner ring and sign are layered in that order. The text size is cut to a whole number, so
// r = 52 gives int(57.2) = 57.
void coin(Image& g, V2 c, float r) {
  Sdf sd = [&](V2 p) { return sdCircle(p, c, r); };
  lit(g, sd, hex(0xf0c040), r * 0.35f);
  ring(g, c, r * 0.72f, 4, hex(0xa07010));
  drawText(g, "$", int(r * 1.1f), c.x, c.y, hex(0x7a5008));
}
void shieldShape(Image& g, RGBA col, float glowK) {
  Poly p{{64, 12}, {106, 26}, {102, 66}, {64, 116}, {26, 66}, {22, 26}};
  // Painted before the body so that it shows around the silhouette; afterwards it would wash over
  // the lit face.
  if (glowK > 0) glow(g, C, 40, col, glowK);
  Sdf sd = [&](V2 q) { return sdPoly(q, p); };
  lit(g, sd, col, 14);
}
void torpedo(Image& g, RGBA col) {
  glow(g, C, 26, col, 1.0f);
  for (int k = 0; k < 4; ++k) {
    float a = k * kPi / 2 + kPi / 4;
    line(g, C, C + V2{std::cos(a), std::sin(a)} * 50, 5, withA(mix(col, hex(0xffffff), 0.5f), 0.8f));
  }
  glow(g, C, 10, hex(0xffffff), 1.3f);
}
void ship(Image& g, RGBA col) {
  // The outline mirrors itself about y = 64 with the nose at x = 112, facing right. Edit points in
  // pairs, such as {60, 48} and {60, 80}, to keep it even.
  poly(g, {{112, 64}, {60, 48}, {30, 22}, {22, 22}, {34, 56}, {16, 60}, {16, 68}, {34, 72}, {22, 106}, {30, 106}, {60, 80}}, col);
  glow(g, {18, 64}, 8, hex(0x60c0ff), 1);
}
void cloud(Image& g, RGBA col) {
  Sdf sd = [](V2 p) {
    // min joins the four shapes into one silhouette, so lit shades a single outline without seams
    // between the puffs.
    return std::min({sdCircle(p, {46, 66}, 22), sdCircle(p, {70, 54}, 28), sdCircle(p, {92, 70}, 18), sdBox(p, {68, 78}, {40, 12}, 10)});
  };
  lit(g, sd, col, 10);
}
void ingot(Image& g, RGBA col) {
  Poly top{{30, 52}, {98, 52}, {112, 84}, {16, 84}};
  Sdf sd = [&](V2 q) { return sdPoly(q, top); };
  lit(g, sd, col, 14);
  poly(g, {{36, 56}, {92, 56}, {96, 64}, {32, 64}}, mix(col, hex(0xffffff), 0.45f));
}
void crate(Image& g, RGBA col) {
  Sdf sd = [](V2 p) { return sdBox(p, C, {40, 36}, 4); };
  lit(g, sd, col, 8);
  stroke(g, {{28, 32}, {100, 96}}, 6, scale(col, 0.6f));
  stroke(g, {{100, 32}, {28, 96}}, 6, scale(col, 0.6f));
}
void flask(Image& g, RGBA col) {
  poly(g, {{54, 20}, {74, 20}, {74, 50}, {102, 104}, {26, 104}, {54, 50}}, withA(hex(0xd0e0f0), 0.9f));
  poly(g, {{40, 76}, {88, 76}, {100, 100}, {28, 100}}, col);
  glow(g, {64, 88}, 10, col, 0.6f);
}
void canister(Image& g, RGBA col) {
  Sdf sd = [](V2 p) { return sdBox(p, {64, 70}, {30, 40}, 10); };
  lit(g, sd, col, 10);
  fillShape(g, [](V2 p) { return sdBox(p, {64, 24}, {10, 8}, 2); }, hex(0x505860), 0, 0, S, S);
  stroke(g, {{40, 60}, {88, 60}}, 5, scale(col, 0.6f));
}
void droplet(Image& g, RGBA col) {
  Sdf sd = [](V2 p) { return std::min(sdCircle(p, {64, 78}, 30), sdPoly(p, {{64, 14}, {90, 66}, {38, 66}})); };
  lit(g, sd, col, 12);
}
void chip(Image& g, RGBA col) {
  for (int k = 0; k < 4; ++k) {
    // y serves as the row of a horizontal bar and the column of a vertical one: 38, 55, 72 and 89.
    // The body drawn afterwards covers the bars from 32 to 96, leaving their ends visible as pins.
    float y = 38 + k * 17.f;
    stroke(g, {{20, y}, {108, y}}, 5, hex(0xc0c8d0));
    stroke(g, {{y, 20}, {y, 108}}, 5, hex(0xc0c8d0));
  }
  Sdf sd = [](V2 p) { return sdBox(p, C, {32, 32}, 4); };
  lit(g, sd, col, 6);
}
void atom(Image& g, RGBA col) {
  for (int k = 0; k < 3; ++k) {
    float a = k * kPi / 3;
    fillShape(g, [&](V2 p) {
      V2 d = p - C;
      // Turning the point by -a instead of the ellipse lets one axis-aligned distance function
      // serve the three orbits, 60 degrees apart. The absolute value minus 3 then keeps a band
      // about 6 units wide.
      V2 q{d.x * std::cos(a) + d.y * std::sin(a), -d.x * std::sin(a) + d.y * std::cos(a)};
      return std::fabs(sdEllipse(q, {0, 0}, {48, 16})) - 3;
    }, col, 0, 0, S, S);
  }
  glow(g, C, 10, col, 1.2f);
}
void person(Image& g, RGBA col) {
  disc(g, {64, 40}, 18, col);
  // The ellipse alone would reach y = 142; the lower bound of 116 ends it early and gives the
  // shoulders a flat base.
  fillShape(g, [](V2 p) { return sdEllipse(p, {64, 104}, {38, 38}); }, col, 0, 0, S, 116);
}
void rock(Image& g, RGBA col) {
  Poly p{{30, 80}, {36, 46}, {60, 30}, {92, 40}, {104, 72}, {84, 100}, {46, 100}};
  Sdf sd = [&](V2 q) { return sdPoly(q, p); };
  lit(g, sd, col, 16);
}
void trefoil(Image& g, RGBA col) {
  disc(g, C, 52, hex(0xf0d020));
  for (int k = 0; k < 3; ++k) {
    float a = -kPi / 2 + k * 2 * kPi / 3;
    fillShape(g, [&](V2 p) {
      V2 d = p - C;
      float ang = std::atan2(d.y, d.x) - a;
      // Folds the difference back into -pi to pi, so the angle to the blade's axis is measured the
      // short way round.
      ang = std::atan2(std::sin(ang), std::cos(ang));
      // max intersects three limits: within 0.5 radian of the axis, nearer than 44 and farther
      // than 14. Multiplying the angle by the radius makes it an arc length, comparable with the
      // radial distances; at radius 40 a blade reaches 20 units to each side.
      return std::max({std::fabs(ang) * len(d) - len(d) * 0.5f, len(d) - 44, 14 - len(d)});
    }, col, 0, 0, S, S);
  }
  disc(g, C, 9, col);
}
void disk(Image& g, RGBA col) {
  Sdf sd = [](V2 p) { return sdCircle(p, C, 48); };
  lit(g, sd, col, 10);
  ring(g, C, 30, 2, withA(hex(0xffffff), 0.5f));
  disc(g, C, 10, hex(0x202020));
}
void bottle(Image& g, RGBA col) {
  Sdf sd = [](V2 p) { return std::min(sdBox(p, {64, 80}, {22, 32}, 8), sdBox(p, {64, 34}, {8, 18}, 3)); };
  lit(g, sd, col, 8);
  fillShape(g, [](V2 p) { return sdBox(p, {64, 80}, {22, 10}, 2); }, hex(0xf0e8d0), 0, 0, S, S);
}
void leaf(Image& g, RGBA col) {
  Sdf sd = [](V2 p) { return std::max(sdCircle(p, {44, 84}, 60), sdCircle(p, {84, 44}, 60)); };
  lit(g, sd, col, 10);
  stroke(g, {{30, 98}, {96, 32}}, 4, scale(col, 0.55f));
}
void pill(Image& g, RGBA col) {
  fillShape(g, [](V2 p) { return sdSegment(p, {36, 92}, {92, 36}, 20); }, col, 0, 0, S, S);
  fillShape(g, [](V2 p) { return std::max(sdSegment(p, {36, 92}, {92, 36}, 20), p.x + p.y - 128); }, hex(0xf0f0f0), 0, 0, S, S);
}
void orb(Image& g, RGBA col) {
  glow(g, C, 30, col, 1);
  Sdf sd = [](V2 p) { return sdCircle(p, C, 30); };
  lit(g, sd, col, 20);
  glow(g, {54, 52}, 8, hex(0xffffff), 1);
}

// k must lie between 1 and 38, since it indexes the table without a check; drawIcon supplies n -
// 128 for icons 129 to 166. The tinted tile goes down first and the switch paints the symbol over
// it.
void commodity(Image& g, int k) {
  // Metals are ingots; every other good has its own symbol on a tinted tile.
  struct Good { int sym; uint32_t col; };
  // sym picks a case of the switch and col the tint. Some goods share a symbol and differ by
  // colour alone, as the three with sym 8 do. Icon 129 gives k = 1 and entry 0, a crate in
  // 0xb08a50.
  static const std::array<Good, 38> goods = {{
      {1, 0xb08a50}, {2, 0x40a0ff}, {3, 0xe03030}, {0, 0x7a8088}, {0, 0xa8b4c0}, {4, 0x8a9098}, {0, 0xe0e4ec}, {5, 0xc080c0},
      {6, 0x30a060}, {0, 0xd07840}, {7, 0xe04020}, {8, 0xff60c0}, {9, 0x707880}, {10, 0xc06020}, {11, 0x8a3040}, {0, 0xf0c040},
      {0, 0xd8dce8}, {12, 0x90a0b0}, {13, 0x40c0c0}, {14, 0x60c040}, {15, 0xd0a040}, {6, 0x4060c0}, {10, 0x40e080}, {14, 0x80d040},
      {15, 0xff8060}, {16, 0x9a7a5a}, {8, 0x60e0ff}, {17, 0xc040ff}, {18, 0x40ff90}, {0, 0x80a0ff}, {13, 0xd0b090}, {8, 0xff3050},
      {4, 0x606870}, {0, 0xa0a8a0}, {19, 0x303030}, {20, 0x3080ff}, {21, 0xe0b080}, {17, 0xffd070},
  }};
  const Good& gd = goods[k - 1];
  RGBA col = hex(gd.col);
  fillShape(g, [](V2 p) { return sdBox(p, C, {60, 60}, 16); }, withA(scale(col, 0.3f), 0.9f), 0, 0, S, S);
  switch (gd.sym) {
    case 0: ingot(g, col); break;
    case 1: crate(g, col); break;
    case 2: droplet(g, col); break;
    case 3: {
      Sdf sd = [](V2 p) { return sdBox(p, C, {44, 34}, 6); };
      lit(g, sd, hex(0xf0f0f0));
      poly(g, {{58, 40}, {70, 40}, {70, 58}, {88, 58}, {88, 70}, {70, 70}, {70, 88}, {58, 88}, {58, 70}, {40, 70}, {40, 58}, {58, 58}}, col);
      break;
    }
    case 4: gear(g, C, 48, col); break;
    case 5: {
      Sdf sd = [](V2 p) { return std::min(sdCircle(p, {44, 64}, 26), sdBox(p, {76, 64}, {32, 26}, 2)); };
      lit(g, sd, col);
      ring(g, {44, 64}, 14, 3, scale(col, 0.6f));
      break;
    }
    case 6: chip(g, col); break;
    case 7: canister(g, col); break;
    case 8: gem(g, C, 44, col); break;
    case 9: stroke(g, {{24, 72}, {100, 56}}, 14, col), stroke(g, {{40, 72}, {34, 98}}, 12, col); break;
    case 10: flask(g, col); break;
    case 11: bottle(g, col); break;
    case 12: {
      Sdf sd = [](V2 p) { return sdBox(p, {64, 60}, {34, 28}, 10); };
      lit(g, sd, col);
      disc(g, {50, 58}, 7, hex(0xff3030)), disc(g, {78, 58}, 7, hex(0xff3030));
      stroke(g, {{64, 32}, {64, 18}}, 4, col);
      break;
    }
    // Rows of three: i % 3 is the column, i / 3 the row, and odd rows shift by half the 30-unit
    // spacing so the discs nest. For i = 4 that gives x = 34 + 30 + 15 = 79 and y = 70.
    case 13: for (int i = 0; i < 7; ++i) disc(g, {34.f + (i % 3) * 30 + (i / 3 % 2) * 15, 44.f + (i / 3) * 26}, 12, col); break;
    case 14: leaf(g, col); break;
    case 15: pill(g, col); break;
    case 16: rock(g, col); break;
    case 17: orb(g, col); break;
    case 18: atom(g, col); break;
    case 19: trefoil(g, col); break;
    case 20: disk(g, col); break;
    default: person(g, col);
  }
}

// Rank badges: bronze, silver, gold then platinum plates carrying more and grander insignia.
void rankBadge(Image& g, int rank) {
  static const uint32_t plate[] = {0x8a5a30, 0x8a5a30, 0x8a5a30, 0x9aa4b0, 0x9aa4b0, 0x9aa4b0, 0xd0a030,
                                   0xd0a030, 0xd0a030, 0x2a3a8a, 0x2a3a8a, 0x2a3a8a, 0x8a1a2a};
  // rank must lie between 1 and 13, the length of the table; drawIcon passes n - 240. The plate
  // colour changes every three ranks, and rank 13 has one to itself.
  RGBA pc = hex(plate[rank - 1]);
  Poly sh{{64, 6}, {116, 20}, {112, 70}, {64, 122}, {16, 70}, {12, 20}};
  // Strength grows from 0.5 at rank 10 to 0.95 at rank 13.
  if (rank >= 10) glow(g, C, 50, hex(0xffd060), 0.5f + 0.15f * (rank - 10));
  Sdf sd = [&](V2 q) { return sdPoly(q, sh); };
  lit(g, sd, pc, 14);
  RGBA ins = rank <= 3 ? hex(0xe0e6ee) : rank <= 6 ? hex(0xf0c040) : hex(0xfff0b0);
  // Position within the group of three: rank 4 gives 1 and rank 9 gives 3.
  int n = (rank - 1) % 3 + 1;
  if (rank <= 6) {
    // The term (n - 1) * 10 keeps the stack centred on y = 60: one chevron sits at 60, two at 50
    // and 70, three at 40, 60 and 80.
    for (int k = 0; k < n; ++k) chevron(g, 52 + k * 20.f - (n - 1) * 10.f + 8, -1, ins);
  } else {
    if (rank >= 10) {  // laurel
      for (int sdd = -1; sdd <= 1; sdd += 2)
        for (int k = 0; k < 5; ++k) {
          // Angles start at pi / 2, straight down, and climb away from it on either side by 0.5 to
          // 1.78 radians, which leaves a gap at the foot of the wreath and an open top.
          float a = kPi / 2 + sdd * (0.5f + k * 0.32f);
          V2 q = C + V2{std::cos(a), std::sin(a) * 0.9f} * 40;
          fillShape(g, [&](V2 p) { return sdEllipse(p, q, {7, 4}); }, hex(0xf0d060), 0, 0, S, S);
        }
    }
    // For rank 13, n is 1 again, so its four stars have to be set separately.
    int stars = rank == 13 ? 4 : n;
    float r = stars >= 3 ? 15 : 20;
    for (int k = 0; k < stars; ++k) {
      // Subtracting half of stars - 1 centres the row on x = 64. Three stars of radius 15 land at
      // 35.5, 64 and 92.5. The next line lifts the inner stars by 8, which arches rows of three or
      // four.
      float x = 64 + (k - (stars - 1) / 2.f) * r * 1.9f;
      float y = 56 + (stars == 3 && k == 1 ? -8 : 0) + (stars == 4 && (k == 1 || k == 2) ? -8 : 0);
      star(g, {x, y}, r, ins);
    }
  }
}

// filled is the number of green cells, 0 to 10 for icons 49 to 59. Ten cells 9 wide at a step of
// 11 span x = 10 to 118.
void levelBar(Image& g, int filled) {
  for (int k = 0; k < 10; ++k) {
    float x = 10 + k * 11.f;
    fillShape(g, [&](V2 p) { return sdBox(p, {x + 4.5f, 64}, {4.5f, 24}, 2); }, k < filled ? hex(0x40e070) : hex(0x30383f), 0, 0, S, S);
  }
}

// Draws icon n; returns false for unused numbers, which stay transparent.
bool drawIcon(Image& g, int n) {
  const RGBA white = hex(0xf4f8ff), green = hex(0x30c060), red = hex(0xe03a30), blue = hex(0x3a80e0), gold = hex(0xf0c040);
  // The painters return void, so the comma operator runs one and then yields true. Each range is
  // shifted to the numbering its painter expects before the switch handles single icons.
  if (n >= 129 && n <= 166) return commodity(g, n - 128), true;
  if (n >= 241 && n <= 253) return rankBadge(g, n - 240), true;
  if (n >= 49 && n <= 59) return levelBar(g, n - 49), true;
  // Within a case the calls are layered in order, so the background has to come first and the
  // white symbol after it.
  switch (n) {
    case 1: ship(g, hex(0xc0ccd8)); return true;
    case 3: badge(g, hex(0x607080)); stroke(g, {{40, 88}, {80, 48}}, 12, white); ring(g, {84, 44}, 14, 8, white); return true;
    case 4: canister(g, hex(0x40c080)); return true;
    case 5: star(g, C, 48, gold); return true;
    case 6: torpedo(g, hex(0xff6030)); return true;
    case 14: badge(g, blue); disc(g, {64, 36}, 8, white); fillShape(g, [](V2 p) { return sdBox(p, {64, 76}, {7, 26}, 3); }, white, 0, 0, S, S); return true;
    case 15: badge(g, green); stroke(g, {{36, 66}, {56, 86}, {94, 44}}, 14, white); return true;
    case 16: badge(g, red); stroke(g, {{42, 42}, {86, 86}}, 14, white); stroke(g, {{86, 42}, {42, 86}}, 14, white); return true;
    case 17: badge(g, hex(0x4a5a6a)); chevron(g, 64, -1, white); return true;
    case 18: badge(g, hex(0x4a5a6a)); chevron(g, 64, 1, white); return true;
    case 47: badge(g, green); stroke(g, {{64, 36}, {64, 92}}, 14, white); stroke(g, {{36, 64}, {92, 64}}, 14, white); return true;
    case 48:  // point-defence turret
      disc(g, {64, 76}, 34, hex(0x5a6470));
      stroke(g, {{64, 70}, {104, 30}}, 10, hex(0x9aa4b0));
      stroke(g, {{58, 64}, {90, 22}}, 8, hex(0x9aa4b0));
      glow(g, {104, 30}, 6, hex(0xff6030), 1);
      return true;
    case 62: badge(g, hex(0x4a6a8a)); arrow(g, -1, white); return true;
    case 63: cloud(g, hex(0x70a8e0)); stroke(g, {{64, 50}, {64, 96}}, 9, white); stroke(g, {{48, 80}, {64, 96}, {80, 80}}, 9, white); return true;
    case 64: cloud(g, hex(0x70a8e0)); stroke(g, {{64, 96}, {64, 50}}, 9, white); stroke(g, {{48, 66}, {64, 50}, {80, 66}}, 9, white); return true;
    case 65: shieldShape(g, green, 0); stroke(g, {{44, 60}, {58, 76}, {84, 44}}, 10, white); return true;
    case 66: poly(g, {{64, 14}, {118, 108}, {10, 108}}, gold); fillShape(g, [](V2 p) { return sdBox(p, {64, 62}, {6, 22}, 3); }, hex(0x202020), 0, 0, S, S); disc(g, {64, 94}, 7, hex(0x202020)); return true;
    case 67: glow(g, C, 40, red, 0.7f); poly(g, {{64, 14}, {118, 108}, {10, 108}}, red); fillShape(g, [](V2 p) { return sdBox(p, {52, 62}, {5, 20}, 3); }, white, 0, 0, S, S); fillShape(g, [](V2 p) { return sdBox(p, {76, 62}, {5, 20}, 3); }, white, 0, 0, S, S); disc(g, {52, 94}, 6, white); disc(g, {76, 94}, 6, white); return true;
    case 71: badge(g, hex(0x3a7a5a)); stroke(g, {{64, 26}, {64, 76}}, 12, white); stroke(g, {{42, 56}, {64, 78}, {86, 56}}, 12, white); stroke(g, {{32, 96}, {96, 96}}, 10, white); return true;
    case 72: gear(g, {54, 70}, 40, hex(0x9aa8b8)); poly(g, {{96, 14}, {120, 44}, {104, 44}, {104, 70}, {88, 70}, {88, 44}, {72, 44}}, green); return true;
    case 75:  // podium with a star
      fillShape(g, [](V2 p) { return std::min({sdBox(p, {64, 88}, {18, 32}, 2), sdBox(p, {30, 100}, {16, 20}, 2), sdBox(p, {98, 104}, {16, 16}, 2)}); }, hex(0x8a9aac), 0, 0, S, S);
      star(g, {64, 32}, 24, gold);
      return true;
    case 76: gear(g, C, 56, hex(0xa8b4c0)); return true;
    case 77: badge(g, hex(0x6a4aa0)); drawText(g, "?", 80, 64, 62, white); return true;
    case 79:  // crossed blades: battle
      stroke(g, {{26, 26}, {98, 98}}, 10, hex(0xd8e0e8)); stroke(g, {{102, 26}, {30, 98}}, 10, hex(0xd8e0e8));
      stroke(g, {{82, 102}, {102, 82}}, 10, gold); stroke(g, {{26, 82}, {46, 102}}, 10, gold);
      return true;
    case 80: arrow(g, 1, green); return true;
    case 81: arrow(g, -1, green); return true;
    case 82: star(g, C, 54, gold); return true;
    case 83: coin(g, C, 52); return true;
    case 84: gem(g, C, 50, hex(0x50d0ff)); return true;
    case 85: torpedo(g, hex(0xff6030)); return true;
    case 87: ship(g, hex(0xb0bcc8)); stroke(g, {{20, 118}, {20, 10}, {90, 10}}, 6, gold); stroke(g, {{80, 10}, {80, 26}}, 3, gold); return true;
    case 88: stroke(g, {{10, 30}, {28, 30}, {40, 86}, {100, 86}, {110, 44}, {32, 44}}, 8, white); disc(g, {46, 104}, 9, white); disc(g, {94, 104}, 9, white); return true;
    case 89: gem(g, {56, 70}, 44, hex(0x50d0ff)); disc(g, {98, 30}, 22, green); stroke(g, {{98, 18}, {98, 42}}, 6, white); stroke(g, {{86, 30}, {110, 30}}, 6, white); return true;
    case 90: {
      Sdf sd = [](V2 p) { return sdBox(p, {64, 76}, {40, 38}, 6); };
      lit(g, sd, hex(0xd06a30));
      ring(g, {64, 38}, 18, 7, hex(0xd06a30));
      star(g, {64, 78}, 18, gold);
      return true;
    }
    case 97: shieldShape(g, blue, 0); return true;
    case 98: shieldShape(g, hex(0x50c8ff), 1.2f); return true;
    case 99: shieldShape(g, hex(0x6a3030), 0); stroke(g, {{60, 14}, {72, 50}, {54, 74}, {70, 118}}, 6, red); return true;
    case 100: badge(g, green); drawText(g, "BUY", 38, 64, 64, white); return true;
    case 101: badge(g, hex(0xc07020)); drawText(g, "SELL", 32, 64, 64, white); return true;
    case 102: poly(g, {{14, 30}, {50, 18}, {78, 30}, {114, 18}, {114, 98}, {78, 110}, {50, 98}, {14, 110}}, hex(0x3a7ab0));
      stroke(g, {{50, 18}, {50, 98}}, 5, white); stroke(g, {{78, 30}, {78, 110}}, 5, white);
      stroke(g, {{24, 80}, {44, 60}, {66, 74}, {100, 44}}, 6, gold); return true;
    case 104: poly(g, {{20, 40}, {108, 40}, {108, 108}, {20, 108}}, hex(0xa0783c)); stroke(g, {{20, 40}, {108, 108}}, 7, hex(0x6a4a20));
      stroke(g, {{108, 40}, {20, 108}}, 7, hex(0x6a4a20)); poly(g, {{14, 26}, {114, 26}, {114, 42}, {14, 42}}, hex(0xc0904c)); return true;
    case 107: stroke(g, {{64, 60}, {64, 116}}, 10, white); disc(g, {64, 52}, 10, white);
      ring(g, {64, 52}, 26, 6, withA(blue, 0.9f)); ring(g, {64, 52}, 44, 6, withA(blue, 0.9f)); return true;
    case 110: disc(g, C, 50, blue); disc(g, {64, 36}, 9, white); stroke(g, {{64, 56}, {64, 96}}, 14, white); return true;
    case 103: badge(g, hex(0x7a6a5a)); stroke(g, {{36, 92}, {80, 48}}, 14, white); ring(g, {86, 42}, 16, 9, white); return true;
    case 108: shieldShape(g, blue, 0); stroke(g, {{64, 40}, {64, 88}}, 12, white); stroke(g, {{40, 64}, {88, 64}}, 12, white); return true;
    case 112: stroke(g, {{24, 36}, {104, 36}}, 12, white); stroke(g, {{24, 64}, {104, 64}}, 12, white);
      stroke(g, {{24, 92}, {104, 92}}, 12, white); return true;
    case 115: glow(g, C, 30, gold, 1); ring(g, C, 40, 8, gold); disc(g, C, 18, gold); return true;
    case 116: glow(g, C, 24, green, 0.7f); disc(g, C, 26, green); ring(g, C, 38, 5, withA(green, 0.7f)); return true;
    case 117: disc(g, C, 26, hex(0x60666c)); ring(g, C, 38, 5, withA(hex(0x60666c), 0.7f)); return true;
    case 119: {  // direction pads
      for (int k = 0; k < 4; ++k) {
        float a = k * kPi / 2;
        // t is d turned by 90 degrees, so one formula draws each pad. For k = 0 the tip is at
        // (120, 64) and the base runs from (94, 84) to (94, 44).
        V2 d{std::cos(a), std::sin(a)}, t{-d.y, d.x};
        poly(g, {C + d * 56, C + d * 30 + t * 20, C + d * 30 - t * 20}, white);
      }
      disc(g, C, 18, hex(0x8a9aac));
      return true;
    }
    case 120: ring(g, C, 40, 8, red); stroke(g, {{64, 10}, {64, 40}}, 6, red); stroke(g, {{64, 88}, {64, 118}}, 6, red); stroke(g, {{10, 64}, {40, 64}}, 6, red); stroke(g, {{88, 64}, {118, 64}}, 6, red); disc(g, C, 8, white); return true;
    case 121: ring(g, {50, 78}, 28, 6, red); disc(g, {50, 78}, 6, white); stroke(g, {{72, 56}, {110, 18}}, 8, green); stroke(g, {{88, 18}, {110, 18}, {110, 40}}, 8, green); return true;
    case 125:  // trade: a crate with a coin on it
      poly(g, {{18, 50}, {92, 50}, {92, 110}, {18, 110}}, hex(0xa0783c));
      stroke(g, {{18, 50}, {92, 110}}, 6, hex(0x6a4a20));
      stroke(g, {{92, 50}, {18, 110}}, 6, hex(0x6a4a20));
      disc(g, {90, 40}, 26, gold);
      ring(g, {90, 40}, 20, 4, hex(0xb08820));
      return true;
    case 126:  // diplomacy: two hands met in one grip
      stroke(g, {{10, 56}, {44, 56}, {64, 72}}, 18, hex(0x3a80e0));
      stroke(g, {{118, 56}, {84, 56}, {64, 72}}, 18, hex(0xd09a60));
      disc(g, {64, 72}, 18, hex(0xd09a60));
      stroke(g, {{50, 80}, {70, 96}}, 8, white);
      stroke(g, {{62, 74}, {82, 90}}, 8, white);
      return true;
    case 127:  // missions: a flag on its pole
      stroke(g, {{34, 16}, {34, 116}}, 10, white);
      poly(g, {{38, 18}, {108, 36}, {38, 62}}, red);
      disc(g, {34, 116}, 10, hex(0x8a9aac));
      return true;
    case 177: shieldShape(g, hex(0x4a5a70), 0); return true;
    case 178: shieldShape(g, hex(0x50c8ff), 1.0f); return true;
    case 179: stroke(g, {{16, 100}, {112, 28}}, 16, withA(hex(0x40a0ff), 0.6f)); stroke(g, {{16, 100}, {112, 28}}, 6, white); glow(g, {112, 28}, 10, hex(0x80e0ff), 1); return true;
    case 180: torpedo(g, hex(0xff5020)); return true;
    case 181: glow(g, C, 36, hex(0xb040ff), 1.1f); for (int k = 0; k < 8; ++k) { float a = k * kPi / 4; line(g, C + V2{std::cos(a), std::sin(a)} * 18, C + V2{std::cos(a), std::sin(a)} * 58, 6, hex(0xf0c0ff)); } glow(g, C, 12, hex(0xffffff), 1.3f); return true;
    default: return false;
  }
}
}  // namespace

// Registers one painter under both sheet names. The art is painted at 128 for each sheet and then
// reduced to the cell size, so an edit to drawIcon reaches both. An unused number returns early
// and leaves its cell as makeSheet supplied it.
void addIconPainters(Painters& p) {
  auto sheetOf = [](const AssetSpec& s) {
    return makeSheet(s, [](int n, Image& cell) {
      Image big(128, 128);
      if (!drawIcon(big, n)) return;
      cell.copyFrom(big.resized(cell.w(), cell.h()), 0, 0);
    });
  };
  p["theme/icons.png"] = sheetOf;
  p["theme/icons@2x.png"] = sheetOf;
}

}  // namespace assetgen
