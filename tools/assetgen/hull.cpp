/*
 * Builds hull shapes from small composable distance functions and renders a hull model into an
 * image. Shapes live in unit space, with the nose towards +x and y = 0 as the mirror axis;
 * renderHull maps pixels into that space and multiplies distances by size to get pixels back. It
 * paints in layers: exhaust plumes, parts in list order, then additive engine glows, lights and
 * fires. Surface detail comes from the seed and animation from the frame number.
 */
#include "hull.h"

namespace assetgen {

// The returned function owns the polygon, so it can outlive the caller's copy.
UnitSdf uPoly(Poly p) {
  return [p = std::move(p)](V2 q) { return sdPoly(q, p); };
}
UnitSdf uMirrored(Poly half) { return uPoly(mirrorY(half, 0)); }

// Catmull-Rom curve: it yields p1 at t = 0 and p2 at t = 1, so the outline passes through its
// control points.
static V2 catmull(V2 p0, V2 p1, V2 p2, V2 p3, float t) {
  float t2 = t * t, t3 = t2 * t;
  return (p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 + (p1 * 3 - p0 - p2 * 3 + p3) * t3) * 0.5f;
}
UnitSdf uSmooth(const std::vector<V2>& c, int samples) {
  Poly half;
  for (size_t i = 0; i + 1 < c.size(); ++i) {
    // The end points stand in for their missing neighbours. Each span leaves out its last point
    // because the next span starts there, so 4 controls at 8 samples give 3 * 8 + 1 = 25 points. c
    // must not be empty.
    V2 p0 = c[i ? i - 1 : 0], p1 = c[i], p2 = c[i + 1], p3 = c[std::min(c.size() - 1, i + 2)];
    for (int s = 0; s < samples; ++s) half.push_back(catmull(p0, p1, p2, p3, float(s) / samples));
  }
  half.push_back(c.back());
  return uMirrored(half);
}
UnitSdf uEllipse(V2 c, V2 r) {
  return [=](V2 q) { return sdEllipse(q, c, r); };
}
UnitSdf uBox(V2 c, V2 half, float round) {
  return [=](V2 q) { return sdBox(q, c, half, round); };
}
UnitSdf uUnion(UnitSdf a, UnitSdf b) {
  return [=](V2 q) { return std::min(a(q), b(q)); };
}
// Negating b turns it inside out, and the max keeps what is inside a and outside b.
UnitSdf uCut(UnitSdf a, UnitSdf b) {
  return [=](V2 q) { return std::max(a(q), -b(q)); };
}
// Testing the point and its reflection makes a shape placed at y = 0.2 appear at y = -0.2 as well.
UnitSdf uPair(UnitSdf a) {
  return [=](V2 q) { return std::min(a(q), a(V2{q.x, -q.y})); };
}

static float fract(float v) { return v - std::floor(v); }

void renderHull(Image& img, const HullModel& m, V2 c, float size, float rotDeg, int frame, bool damaged,
                uint64_t seed, float alpha) {
  float ca = std::cos(rotDeg * kPi / 180), sa = std::sin(rotDeg * kPi / 180);
  auto toUnit = [&](V2 p) {
    V2 d = p - c;
    return V2{(d.x * ca + d.y * sa) / size, (-d.x * sa + d.y * ca) / size};
  };
  auto toPix = [&](V2 u) { return V2{c.x + (u.x * ca - u.y * sa) * size, c.y + (u.x * sa + u.y * ca) * size}; };
  // Reusing one seed across frames keeps grime and damage fixed to the hull while it animates.
  Noise nz(seed);
  // Parts are clipped to this box. A shape within half a unit of the centre on both axes reaches
  // at most 0.707, so it fits at any rotation.
  float ext = size * 0.75f;
  float x0 = c.x - ext, y0 = c.y - ext, x1 = c.x + ext, y1 = c.y + ext;
  V2 light{-0.6f, -0.75f};  // fixed on screen whatever the hull's rotation

  // Engine exhaust first, so hulls sit on top of their plumes.
  float pulse = 0.85f + 0.15f * std::sin(frame * kPi / 2);
  for (V2 e : m.engines) {
    V2 pe = toPix(e);
    V2 tail = toPix({e.x - m.engineR * (4.5f + pulse), e.y});
    // The 0.2 margin around the plume must cover its radius of 0.8 * engineR, which holds for
    // engineR up to 0.25.
    fillShape(
        img, [&](V2 p) { return sdSegment(p, pe, tail, m.engineR * size * 0.8f); },
        [&](V2 p, float d) {
          float t = clamp01(len(p - pe) / std::max(1.f, len(tail - pe)));
          RGBA col = mix(mix(hex(0xffffff), m.engineCol, 0.4f), withA(m.engineCol, 0), t);
          col.a *= clamp01(-d / (m.engineR * size * 0.8f)) * 0.8f * alpha;
          return col;
        },
        std::min(pe.x, tail.x) - size * 0.2f, std::min(pe.y, tail.y) - size * 0.2f, std::max(pe.x, tail.x) + size * 0.2f,
        std::max(pe.y, tail.y) + size * 0.2f);
  }

  for (size_t pi = 0; pi < m.parts.size(); ++pi) {
    const Part& part = m.parts[pi];
    Sdf sdf = [&](V2 p) { return part.sdf(toUnit(p)) * size; };
    float bevel = std::max(1.2f, part.bevel * size);
    fillShape(
        img, sdf,
        [&](V2 p, float d) {
          V2 q = toUnit(p);
          float L = bevelLight(sdf, p, bevel, light);
          RGBA col = part.col;
          // The offset by part index keeps neighbouring parts from sharing one grime pattern.
          float n = nz.fbm2(q.x * 9 + pi * 3.1f, q.y * 9, 3);
          // Glass returns early, so stripes, panels, grime, emission and damage do not touch it.
          if (part.glass) {
            float hl = smooth(0.55f, 1.f, 1 - len(q - V2{0.0f, -0.02f}) * 3);
            col = mix(scale(col, 0.5f + 0.6f * L), hex(0xe8f6ff), 0.25f * hl + 0.5f * smooth(1.05f, 1.2f, L));
            col.a = 1;
            return withA(col, alpha);
          }
          if (m.stripe > 0 && part.spine && std::fabs(q.y) < m.stripe) col = m.trim;
          if (part.panel > 0) {
            // Each column of panels shifts its cross lines by 0.37 of a cell, so they do not run
            // straight across the hull.
            float gx = fract(q.x * part.panel + 0.31f), gy = fract(q.y * part.panel * 0.8f + (std::floor(q.x * part.panel) * 0.37f));
            float lw = 0.06f;
            float lineK = (gx < lw || gy < lw) ? 0.72f : 1.f;
            // plates differ slightly in tone
            float plate = nz.n2(std::floor(q.x * part.panel) * 1.7f, std::floor(q.y * part.panel * 0.8f) * 2.3f);
            col = scale(col, lineK * (1 + 0.12f * plate));
          }
          col = scale(col, (1 + m.grime * n) * L);
          // A flat top has L near 0.80, so only slopes turned towards the light gain a highlight.
          float spec = smooth(1.0f, 1.2f, L);
          col = mix(col, hex(0xffffff), spec * 0.35f);
          if (part.emissive > 0) {
            float e = part.emissive * (0.8f + 0.2f * pulse);
            // Pulls the colour back to the unlit part colour, so emissive areas ignore shading and
            // grime.
            col = mix(col, part.col, e);
            col = {std::min(1.f, col.r + part.col.r * e * 0.4f), std::min(1.f, col.g + part.col.g * e * 0.4f),
                   std::min(1.f, col.b + part.col.b * e * 0.4f), 1};
          }
          if (damaged) {
            float s = nz.fbm2(q.x * 5 + 11, q.y * 5 - 7, 4);
            if (s > 0.05f) col = scale(col, 1 - 0.75f * smooth(0.05f, 0.45f, s));
            if (s > 0.42f) {
              float flick = 0.7f + 0.3f * std::sin(frame * 2.1f + q.x * 40);
              // The reversed smooth limits make embers brightest near s = 0.45 and char black by
              // 0.62, so burns have dark centres with glowing rims.
              col = mix(hex(0x100604), hex(0xff7a1a), smooth(0.62f, 0.45f, s) * flick);
            }
          }
          col.a = alpha;
          (void)d;
          return col;
        },
        x0, y0, x1, y1);
  }

  for (V2 e : m.engines) {
    V2 pe = toPix({e.x - m.engineR * 0.3f, e.y});
    glow(img, pe, m.engineR * size * 1.1f, m.engineCol, 0.9f * pulse * alpha);
    glow(img, pe, m.engineR * size * 0.45f, hex(0xffffff), 0.8f * pulse * alpha);
  }
  for (const Light& l : m.lights) {
    // A negative phase stays lit. Others are on for two frames in four: phase 1 is lit in frames 0
    // and 3 and dim in 1 and 2.
    bool on = l.phase < 0 || ((frame + l.phase) % 4) < 2;
    float k = on ? 1.f : 0.25f;
    glow(img, toPix(l.at), std::max(1.f, l.radius * size), l.col, k * alpha);
  }
  if (damaged) {
    // Reseeding on each call keeps the fires in the same places from frame to frame; only their
    // flicker depends on frame.
    Rng r(seed ^ 0xD00Dull);
    int fires = 3;
    for (int i = 0; i < fires; ++i) {
      V2 u{r.range(-0.3f, 0.3f), r.range(-0.12f, 0.12f)};
      float flick = 0.6f + 0.4f * std::fabs(std::sin(frame * 1.7f + i * 2.3f));
      glow(img, toPix(u), size * 0.035f * (1 + flick), hex(0xff8a20), 0.9f * flick * alpha);
      glow(img, toPix(u), size * 0.012f, hex(0xfff0a0), flick * alpha);
    }
  }
}

}  // namespace assetgen
