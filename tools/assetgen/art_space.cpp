// Planets, suns, black holes, stations, the death-ray orb, the player's shield and starfields.
#include "art.h"
#include "hull.h"

#include <vector>

namespace assetgen {

namespace {
// Also serves as a point on a planet's unit sphere: x and y follow the image axes and z points out
// of the picture towards the viewer.
struct V3 {
  float x, y, z;
};
// Divides by the length with no check, so the vector must not be zero.
V3 norm3(V3 v) {
  float l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  return {v.x / l, v.y / l, v.z / l};
}
float dot3(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// Points from a planet towards its light: smaller x, smaller y and towards the viewer.
// drawPlanetInto dots it with unit normals, so it has to stay normalised.
const V3 kSun = norm3({-0.62f, -0.42f, 0.66f});

// Types 1, 3 and 4 leave a, b and c black, because surface picks its own colours for them. The
// alpha of atmo doubles as a switch: zero means no atmosphere at all.
struct Palette {
  RGBA a, b, c, atmo;
};
}  // namespace

// Surface types: 0 rocky desert, 1 oceanic, 2 gas bands, 3 ice, 4 lava, 5 jungle, 6 cratered moon.
static RGBA surface(int type, const Noise& nz, V3 p, const Palette& pal, float& specular, float& emit) {
  // Both outputs are reset on each call, so a case sets only what it needs. The caller uses
  // specular to scale the sun glint and emit to keep colour bright in the dark.
  specular = 0, emit = 0;
  switch (type) {
    case 1: {
      float h = nz.fbm3(p.x * 2.2f, p.y * 2.2f, p.z * 2.2f, 6);
      float lat = std::fabs(p.y);
      // Everything below 0.05 is sea and returns here with a glint, so the polar caps further down
      // whiten land only.
      if (h < 0.05f) {
        specular = 0.6f;
        return mix(hex(0x0a2a5a), hex(0x1f6aa8), smooth(-0.5f, 0.05f, h));
      }
      RGBA land = mix(hex(0x3f7a35), hex(0x8a7a4a), smooth(0.1f, 0.5f, h));
      if (lat > 0.78f) land = hex(0xe8eef4);
      return land;
    }
    case 2: {
      // The warp bends the latitude before the sine is taken, which makes the bands wavy. A factor
      // of 14 over y from -1 to 1 gives about 28 radians, or four and a half light and dark cycles
      // from pole to pole.
      float warp = nz.fbm3(p.x * 3, p.y * 3, p.z * 3, 4) * 0.12f;
      float band = std::sin((p.y + warp) * 14.f + nz.n3(p.y * 4, 0, 0) * 2);
      // The frequency is higher in y than in x and z, so the storm patches come out flattened
      // along the bands.
      float storm = nz.fbm3(p.x * 8, p.y * 20, p.z * 8, 3);
      RGBA col = mix(pal.a, pal.b, 0.5f + 0.5f * band);
      return mix(col, pal.c, smooth(0.2f, 0.7f, storm) * 0.5f);
    }
    case 3: {
      float h = nz.ridge3(p.x * 2.5f, p.y * 2.5f, p.z * 2.5f, 5);
      specular = 0.3f;
      return mix(hex(0xa8c8dc), hex(0xf4fbff), smooth(0.3f, 0.8f, h));
    }
    case 4: {
      float h = nz.ridge3(p.x * 2.8f, p.y * 2.8f, p.z * 2.8f, 5);
      // One value drives both colour and emit, so just the orange cracks glow. Ridge values under
      // 0.82 stay dark rock.
      float cracks = smooth(0.82f, 0.95f, h);
      emit = cracks;
      return mix(hex(0x2a1a16), hex(0xff6a10), cracks);
    }
    case 5: {
      float h = nz.fbm3(p.x * 3, p.y * 3, p.z * 3, 6);
      return mix(mix(pal.a, pal.b, smooth(-0.4f, 0.4f, h)), pal.c, smooth(0.45f, 0.7f, h));
    }
    case 6: {
      float h = nz.fbm3(p.x * 3, p.y * 3, p.z * 3, 5);
      float cr = nz.ridge3(p.x * 5, p.y * 5, p.z * 5, 3);
      RGBA col = mix(pal.a, pal.b, 0.5f + 0.5f * h);
      // The factor runs from 0.8 to 1.15 and can push a channel past 1; drawPlanetInto clamps
      // after lighting.
      return scale(col, 0.8f + 0.35f * smooth(0.7f, 0.95f, cr));
    }
    // Type 0 lands here, as does any number without a case of its own.
    default: {
      float h = nz.fbm3(p.x * 2.6f, p.y * 2.6f, p.z * 2.6f, 6);
      float d = nz.ridge3(p.x * 4, p.y * 4, p.z * 4, 4);
      RGBA col = mix(pal.a, pal.b, smooth(-0.6f, 0.6f, h));
      return mix(col, pal.c, smooth(0.6f, 0.9f, d) * 0.6f);
    }
  }
}

static Palette paletteFor(int type, Rng& r) {
  // Red and blue share one factor while green gets its own, so the hue shifts a little along with
  // the brightness. Each call takes two draws from r, so adding or removing a call changes every
  // later random choice for that planet.
  auto jitter = [&](uint32_t c) {
    RGBA x = hex(c);
    float k = r.range(0.85f, 1.15f);
    return rgb(clamp01(x.r * k), clamp01(x.g * r.range(0.9f, 1.1f)), clamp01(x.b * k));
  };
  switch (type) {
    case 1: return {hex(0), hex(0), hex(0), hex(0x6ab4ff)};
    case 2: {
      const uint32_t sets[4][3] = {{0xd8b890, 0x9a6a48, 0xf4e8d0}, {0x8ab0d8, 0x3a5a9a, 0xe0f0ff},
                                   {0xd89a6a, 0xf0d8a8, 0x9a3a2a}, {0xa8d0a0, 0x5a8a70, 0xe8f0c8}};
      // The upper bound must match the last row of the table, here 3 for four sets.
      int k = r.irange(0, 3);
      return {jitter(sets[k][0]), jitter(sets[k][1]), jitter(sets[k][2]), mix(jitter(sets[k][0]), hex(0xffffff), 0.3f)};
    }
    case 3: return {hex(0), hex(0), hex(0), hex(0xbfe8ff)};
    case 4: return {hex(0), hex(0), hex(0), hex(0xff7a30)};
    case 5: {
      const uint32_t sets[3][3] = {{0x2a5a2a, 0x6a9a3a, 0xc8d890}, {0x5a2a6a, 0x9a5aa8, 0xe0b0e8}, {0x6a5a1a, 0xb8a040, 0xe8e0a0}};
      int k = r.irange(0, 2);
      return {jitter(sets[k][0]), jitter(sets[k][1]), jitter(sets[k][2]), jitter(sets[k][1])};
    }
    // The zero alpha in the last colour turns off both the rim tint and the halo.
    case 6: return {jitter(0x6a6660), jitter(0xa8a49c), hex(0), hex(0x000000, 0)};
    default: {
      const uint32_t sets[3][3] = {{0x8a4a2a, 0xd89a5a, 0xf0d0a0}, {0x5a4a3a, 0xa08a6a, 0xd8c8a8}, {0x7a2a1a, 0xc0603a, 0xe8b080}};
      int k = r.irange(0, 2);
      return {jitter(sets[k][0]), jitter(sets[k][1]), jitter(sets[k][2]), jitter(sets[k][2])};
    }
  }
}

// Works pixel by pixel in units of the planet's radius. The layers go down in a fixed order: far
// half of the ring, lit globe, halo, near half of the ring. Changing that order breaks the
// impression that the ring passes round the globe.
void drawPlanetInto(Image& img, V2 c, float r, int type, uint64_t seed, bool rings) {
  // The order of draws fixes the look of a seed: palette, tilt, spin, a cloud chance for type 3
  // alone, then the ring values, which are drawn even without rings. A new draw in between alters
  // existing planets.
  Rng rng(seed);
  Noise nz(seed);
  // A different seed keeps the clouds from following the shapes of the ground beneath them.
  Noise clouds(seed ^ 0xC10D);
  Palette pal = paletteFor(type, rng);
  float tilt = rng.range(-0.4f, 0.4f), spin = rng.range(0, 6.28f);
  float ct = std::cos(tilt), st = std::sin(tilt), cs = std::cos(spin), ss = std::sin(spin);
  bool hasClouds = type == 1 || type == 5 || (type == 3 && rng.chance(0.5f));
  bool hasAtmo = pal.atmo.a > 0 && type != 6;
  float ringTilt = rng.range(-0.5f, 0.5f), ringE = rng.range(0.22f, 0.34f);
  RGBA ringCol = mix(pal.a.a > 0 && type == 2 ? pal.c : hex(0xc8b8a0), hex(0xffffff), 0.1f);
  // The box has to hold the widest layer: the ring ends at 2.15 radii and the halo at 1.25. It is
  // then clipped to the image.
  float ext = rings ? r * 2.3f : r * 1.3f;
  int x0 = std::max(0, int(c.x - ext)), x1 = std::min(img.w() - 1, int(c.x + ext));
  int y0 = std::max(0, int(c.y - ext)), y1 = std::min(img.h() - 1, int(c.y + ext));
  float cr = std::cos(ringTilt), sr = std::sin(ringTilt);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      float dx = (x + 0.5f - c.x) / r, dy = (y + 0.5f - c.y) / r;
      float d2 = dx * dx + dy * dy, d = std::sqrt(d2);
      // ring sample (drawn behind the planet where it passes behind it)
      RGBA ring{};
      bool ringFront = false;
      if (rings) {
        // Turns the pixel into the ring's own axes, then stretches v by 1 / ringE so that the
        // ellipse becomes a circle. With ringE 0.25, a pixel at u = 0, v = 0.4 has rr = 1.6 and
        // lies within the ring.
        float u = dx * cr + dy * sr, v = -dx * sr + dy * cr;
        float rr = std::sqrt(u * u + (v / ringE) * (v / ringE));
        if (rr > 1.25f && rr < 2.15f) {
          float bands = 0.55f + 0.45f * std::sin(rr * 40.f + nz.n2(rr * 8, 0.3f) * 3);
          float edge = smooth(1.25f, 1.32f, rr) * (1 - smooth(2.05f, 2.15f, rr));
          // Cuts a dark division at 1.75 radii: opacity falls to 0.15 in the middle and is back to
          // full 0.04 away.
          float gap = 1 - 0.85f * (1 - smooth(0.0f, 0.04f, std::fabs(rr - 1.75f)));
          ring = withA(scale(ringCol, 0.7f + 0.4f * bands), edge * gap * (0.35f + 0.5f * bands));
          // Positive v is the half nearer the viewer, which is held back until the globe and halo
          // are down.
          ringFront = v > 0;
          // the planet's shadow falls across the ring behind it, away from the sun
          if (!ringFront && d < 1.05f) ring.a = 0;
          float sx = dx + 0.62f * 1.2f, sy = dy + 0.42f * 1.2f;
          if (std::sqrt(sx * sx + sy * sy) < 1.0f && v > 0) ring = scale(ring, 0.35f);
        }
      }
      if (ring.a > 0 && !ringFront) img.over(x, y, ring, 1);
      // The margin of 1.5 pixels lets the partly covered pixels just outside the limb be drawn
      // too.
      if (d < 1.0f + 1.5f / r) {
        // Distance inside the limb in pixels, plus a half, gives coverage. With r = 100, a pixel
        // at d = 1.003 is 0.3 outside and gets 0.2.
        float cov = clamp01((1 - d) * r + 0.5f);
        // Limb pixels can have d2 above 1; without the clamp the square root would be NaN.
        float z = std::sqrt(std::max(0.f, 1 - d2));
        V3 n{dx, dy, z};
        // Tilts the point in the picture plane, then the next step spins it about the planet's own
        // axis. Only the texture lookup uses the turned point; lighting keeps the unturned n, so
        // the sun stays put whatever the tilt and spin.
        V3 p{n.x * ct - n.y * st, n.x * st + n.y * ct, n.z};
        V3 q{p.x * cs + p.z * ss, p.y, -p.x * ss + p.z * cs};
        float spec, emit;
        RGBA col = surface(type, nz, q, pal, spec, emit);
        if (hasClouds) {
          float cl = clouds.fbm3(q.x * 3 + 5, q.y * 5, q.z * 3, 5);
          col = mix(col, hex(0xffffff), smooth(0.1f, 0.6f, cl) * 0.85f);
          // Uses the same thresholds as the cloud colour, so the glint fades exactly where cloud
          // covers the water or ice.
          spec *= 1 - smooth(0.1f, 0.6f, cl);
        }
        float lam = dot3(n, kSun);
        // Starting at -0.15 instead of 0 lets light creep a little past the terminator and softens
        // it.
        float diff = smooth(-0.15f, 1.0f, lam);
        // The half vector between the sun and a viewer straight along z; the glint peaks where the
        // normal lines up with it.
        V3 h = norm3({kSun.x, kSun.y, kSun.z + 1});
        float sp = std::pow(std::max(0.f, dot3(n, h)), 40.f) * spec;
        RGBA lit = scale(col, 0.03f + 1.05f * diff);
        lit = {lit.r + sp, lit.g + sp, lit.b + sp, 1};
        // Blends the unlit colour back in where the surface emits. A full crack shows its pure
        // colour on the night side, where diff is 0, and is half lit, half pure where diff is 1.
        lit = mix(lit, col, emit * (1 - diff * 0.5f));
        if (hasAtmo) {
          // z falls from 1 at the centre to 0 at the limb, so the tint gathers at the edge. The
          // sunlight factor keeps it off the dark side.
          float rim = std::pow(1 - z, 2.5f);
          lit = mix(lit, pal.atmo, rim * smooth(-0.3f, 0.6f, lam) * 0.8f);
        }
        lit.r = clamp01(lit.r), lit.g = clamp01(lit.g), lit.b = clamp01(lit.b);
        img.over(x, y, lit, cov);
      }
      if (hasAtmo && d > 1.0f - 1.0f / r && d < 1.25f) {  // halo reaches under the anti-aliased limb
        // The halo lies in the picture plane, so only the sun's x and y count. The lower limit on
        // d in the condition also keeps this division away from zero for any radius above one
        // pixel.
        float lam = (dx * kSun.x + dy * kSun.y) / d;
        float k = std::pow(1 - smooth(1.0f, 1.25f, d), 2.f) * smooth(-0.6f, 0.8f, lam);
        img.add(x, y, pal.atmo, k * 0.6f);
      }
      if (ring.a > 0 && ringFront) img.over(x, y, ring, 1);
    }
}

// Since 5 and 7 share no factor, any seven frames in a row cover all seven types: frames 1, 2 and
// 3 give 5, 3 and 1.
static int mapPlanetType(int frame) { return (frame * 5) % 7; }

// Frame 6 is a gas planet divisible by 3 and gets rings; frame 13 is also gas but meets neither
// test. The sheet painter asks this function as well when it picks the radius, so both must keep
// agreeing.
bool mapPlanetHasRings(int frame) { return frame % 8 == 3 || (mapPlanetType(frame) == 2 && frame % 3 == 0); }

// The seed uses a fixed sheet path, not the caller's, so a frame number gives the same world
// wherever it is drawn.
void drawMapPlanet(Image& img, V2 c, float r, int frame) {
  drawPlanetInto(img, c, r, mapPlanetType(frame), seedOf("sprites/planets.png", frame), mapPlanetHasRings(frame));
}

// Covers the whole image, adding the corona first and laying the disc over it, so the disc's soft
// edge blends into the glow. The corona's fade is measured from half the image width, so the sun
// is expected at the centre.
void drawSun(Image& img, V2 c, float r, RGBA core, RGBA edge, RGBA corona, uint64_t seed, float coronaScale) {
  Noise nz(seed);
  for (int y = 0; y < img.h(); ++y)
    for (int x = 0; x < img.w(); ++x) {
      float dx = (x + 0.5f - c.x) / r, dy = (y + 0.5f - c.y) / r;
      float d = std::sqrt(dx * dx + dy * dy);
      float ang = std::atan2(dy, dx);
      if (d > 1) {
        // Feeding the cosine and sine of the angle to the noise, not the angle itself, lets the
        // rays close up where atan2 jumps from pi to -pi.
        float rays = 0.55f + 0.45f * nz.fbm2(std::cos(ang) * 3 + 10, std::sin(ang) * 3 + d * 0.4f, 4);
        float streak = 0.5f + 0.5f * nz.n2(ang * 9, d * 0.5f);
        // A larger coronaScale slows the falloff: at 2 the exponent halves from 2.6 to 1.3 per
        // radius. The next term adds a fainter glow that reaches further.
        float k = std::exp(-(d - 1) * 2.6f / coronaScale) * (0.5f + 0.7f * rays * streak);
        k += 0.3f * std::exp(-(d - 1) * 0.9f / coronaScale);
        // Brings the corona to zero by half the image width, so no hard cut shows at the border.
        // In an image 200 wide the fade runs from 86 to 100 pixels.
        k *= 1 - smooth(0.86f, 1.0f, (d * r) / (img.w() * 0.5f));
        img.add(x, y, mix(corona, edge, std::exp(-(d - 1) * 4)), k);
      }
      if (d < 1 + 1.0f / r) {
        float cov = clamp01((1 - d) * r + 0.5f);
        float z = std::sqrt(std::max(0.f, 1 - d * d));
        float gran = nz.fbm2(dx * 7, dy * 7, 4);
        float spots = smooth(0.6f, 0.8f, nz.fbm2(dx * 3 + 40, dy * 3, 3));
        // Darkens the disc from core colour in the middle to edge colour at the limb, where z is
        // 0.
        RGBA col = mix(edge, core, std::pow(z, 0.8f));
        col = mix(col, edge, 0.25f * (0.5f + 0.5f * gran));
        col = scale(col, 1.0f - 0.3f * spots);
        col.r = clamp01(col.r), col.g = clamp01(col.g), col.b = clamp01(col.b);
        img.over(x, y, col, cov);
      }
    }
}

// Lengths are in horizon radii, with rh the horizon's size in pixels. The far half of the disc is
// added first, then the bent light, the black horizon and its rim, and the near half last, so that
// it crosses in front of the hole.
void drawBlackHole(Image& img, V2 c, float rh, RGBA hot, RGBA cool, uint64_t seed, float phase) {
  Noise nz(seed);
  float e = 0.28f, tilt = -0.2f;
  float ct = std::cos(tilt), st = std::sin(tilt);
  // Returns the disc's colour and writes its opacity through alpha, so alpha may be read only
  // after the call. Dividing v by e undoes the flattening. The disc starts at 1.3, is full from
  // 1.7 to 3.0 and ends at 4.4.
  auto disk = [&](float u, float v, float& alpha) {
    float rr = std::sqrt(u * u + (v / e) * (v / e));
    float ang = std::atan2(v / e, u);
    alpha = smooth(1.3f, 1.7f, rr) * (1 - smooth(3.0f, 4.4f, rr));
    // The 2 / rr term winds the inner disc further than the outer: about 1.33 radians at rr = 1.5
    // but 0.5 at rr = 4. Phase turns the whole pattern.
    float swirl = nz.fbm2(std::cos(ang + phase + 2.f / rr) * 2 * rr + 5, std::sin(ang + phase + 2.f / rr) * 2 * rr, 4);
    // Equals 1 at rr = 1.5 and about 0.26 at 3; nearer in it goes above 1, hence the clamp when
    // colours are mixed.
    float heat = std::exp(-(rr - 1.5f) * 0.9f);
    // The factor is 1.1 at negative u and 0.2 at the opposite side.
    float doppler = 0.65f + 0.45f * std::cos(ang - kPi);  // the approaching side is brighter
    RGBA col = mix(cool, hot, clamp01(heat));
    col = mix(col, hex(0xffffff), clamp01(heat - 0.6f) * 0.8f);
    alpha *= clamp01(0.55f + 0.6f * swirl) * doppler;
    return col;
  };
  for (int y = 0; y < img.h(); ++y)
    for (int x = 0; x < img.w(); ++x) {
      float dx = (x + 0.5f - c.x) / rh, dy = (y + 0.5f - c.y) / rh;
      float u = dx * ct + dy * st, v = -dx * st + dy * ct;
      float d = std::sqrt(dx * dx + dy * dy);
      // faint halo of scattered light
      img.add(x, y, cool, 0.25f * std::exp(-d * 0.7f) * (1 - smooth(3.5f, 5.f, d)));
      float a;
      if (v < 0) {
        RGBA col = disk(u, v, a);
        img.add(x, y, col, a);
      }
      // light from the far side of the disc bent over and under the horizon
      float lens = std::exp(-std::pow((d - 1.25f) / 0.12f, 2.f)) * (0.4f + 0.6f * smooth(0.2f, -0.9f, v / std::max(d, 0.01f)));
      // The bright ring peaks at 1.25 radii and drops to about a third 0.12 away on either side.
      img.add(x, y, mix(hot, hex(0xffffff), 0.4f), lens * 0.9f);
      // Painted over, not added, so it blots out the halo and any far disc light already inside
      // the horizon.
      if (d < 1.05f) img.over(x, y, rgb(0, 0, 0), clamp01((1 - d) * rh + 0.5f));
      float rimGlow = std::exp(-std::pow((d - 1.03f) / 0.03f, 2.f));
      img.add(x, y, hex(0xfff0d0), rimGlow * 0.9f);
      // The near half is laid over what is there and then added again at 40 percent: it hides the
      // horizon behind it yet still glows.
      if (v >= 0) {
        RGBA col = disk(u, v, a);
        img.over(x, y, col, a);
        img.add(x, y, col, a * 0.4f);
      }
    }
}

// A starbase: hub, spokes and ring with docking arms; running lights chase round the ring.
void drawStation(Image& img, V2 c, float R, int frame, int style, float spinDeg) {
  HullModel m;
  RGBA hullc = style == 2 ? hex(0xa0a8b0) : hex(0xb8b4a8), dark = hex(0x3e444c);
  m.grime = 0.18f;
  if (style == 2) {
    // triangular frame with solar wings
    for (int k = 0; k < 3; ++k) {
      float a = k * 2 * kPi / 3;
      V2 tip{std::cos(a) * 0.46f, std::sin(a) * 0.46f};
      V2 mid{std::cos(a) * 0.2f, std::sin(a) * 0.2f};
      // The shapes capture by value because renderHull evaluates them after the loop's variables
      // are gone.
      m.parts.push_back({[=](V2 q) { return sdSegment(q, mid, tip, 0.035f); }, dark, 0.02f, 40});
      V2 pc{std::cos(a) * 0.33f, std::sin(a) * 0.33f};
      // Turns the panel's own x axis a quarter turn from the strut, so its longer side lies across
      // the strut.
      float pa = a + kPi / 2;
      m.parts.push_back({[=](V2 q) {
                           V2 d = q - pc;
                           V2 l{d.x * std::cos(pa) + d.y * std::sin(pa), -d.x * std::sin(pa) + d.y * std::cos(pa)};
                           return sdBox(l, {0, 0}, {0.12f, 0.05f}, 0.005f);
                         },
                         hex(0x26407a), 0.01f, 60});
      m.lights.push_back({tip, hex(0xff4040), 0.02f, k});
    }
    m.parts.push_back({uEllipse({0, 0}, {0.2f, 0.2f}), hullc, 0.08f, 24});
    m.parts.push_back({uEllipse({0, 0}, {0.09f, 0.09f}), dark, 0.04f, 0});
    Part core{uEllipse({0, 0}, {0.04f, 0.04f}), hex(0x60d0ff), 0.02f, 0};
    core.emissive = 1;
    m.parts.push_back(core);
  } else {
    // Negative, and so inside the shape, between radii 0.32 and 0.44. The spokes end at 0.36,
    // within that band, so they join the ring.
    m.parts.push_back({[](V2 q) { return std::fabs(len(q) - 0.38f) - 0.06f; }, hullc, 0.04f, 30});
    for (int k = 0; k < 4; ++k) {
      float a = k * kPi / 2 + kPi / 4;
      V2 tip{std::cos(a) * 0.36f, std::sin(a) * 0.36f};
      m.parts.push_back({[=](V2 q) { return sdSegment(q, {0, 0}, tip, 0.025f); }, dark, 0.015f, 0});
      // Arms sit halfway between the spokes. They start at 0.42, inside the ring's outer edge, and
      // stick out to 0.47.
      V2 arm{std::cos(a - kPi / 4) * 0.47f, std::sin(a - kPi / 4) * 0.47f};
      V2 armIn{std::cos(a - kPi / 4) * 0.42f, std::sin(a - kPi / 4) * 0.42f};
      m.parts.push_back({[=](V2 q) { return sdSegment(q, armIn, arm, 0.022f); }, hullc, 0.015f, 0});
      m.lights.push_back({arm, hex(0x40ff70), 0.018f, k});
    }
    m.parts.push_back({uEllipse({0, 0}, {0.15f, 0.15f}), hullc, 0.08f, 20});
    m.parts.push_back({uEllipse({0, 0}, {0.07f, 0.07f}), mix(hullc, hex(0xffffff), 0.2f), 0.05f, 0});
    Part core{uEllipse({0, 0}, {0.03f, 0.03f}), hex(0xffc040), 0.02f, 0};
    core.emissive = 1;
    m.parts.push_back(core);
  }
  // chase lights around the ring: one bright group moves a quarter turn per frame
  for (int k = 0; k < 16; ++k) {
    float a = k * kPi / 8;
    // Four of the sixteen lamps are bright at once, a quarter turn apart, and the pattern steps
    // one lamp, 22.5 degrees, per frame. Frame 0 lights 0, 4, 8 and 12, frame 1 lights 1, 5, 9 and
    // 13, and frame 4 looks like frame 0.
    bool lit = (k % 4) == frame % 4;
    float rr = style == 2 ? 0.2f : 0.38f;
    m.lights.push_back({{std::cos(a) * rr, std::sin(a) * rr}, lit ? hex(0xfff0a0) : hex(0x806020), lit ? 0.016f : 0.008f, -1});
  }
  renderHull(img, m, c, R * 2, spinDeg, frame, false, 0x57A7 + style);
}

// The nebula takes two draws from r before the stars are placed, so the same seed gives different
// stars with and without it.
Image starfield(int w, int h, uint64_t seed, float density, bool nebula, RGBA tintA, RGBA tintB) {
  Image img(w, h, rgb(0.01f, 0.012f, 0.025f));
  Rng r(seed);
  Noise nz(seed ^ 0x5EED);
  if (nebula) {
    // Domain-warped clouds at half resolution: nebulae are soft, and this halves the cost.
    int hw = (w + 1) / 2, hh = (h + 1) / 2;
    Image neb(hw, hh);
    // Scales by the longer side, so the clouds span about 2.2 noise units whatever the picture's
    // size.
    float f = 2.2f / std::max(hw, hh);
    float ox = r.range(0, 100), oy = r.range(0, 100);
    for (int y = 0; y < hh; ++y)
      for (int x = 0; x < hw; ++x) {
        float px = x * f + ox, py = y * f + oy;
        // Two noise values push the main lookup sideways, which pulls the clouds into wisps. The
        // offsets 5.2 and 1.3 keep the two pushes from being equal.
        float wx = nz.fbm2(px * 1.3f, py * 1.3f, 4), wy = nz.fbm2(px * 1.3f + 5.2f, py * 1.3f + 1.3f, 4);
        float n = nz.fbm2(px + 1.6f * wx, py + 1.6f * wy, 6);
        float m2 = nz.fbm2(px * 2 + 9, py * 2 - 3, 4);
        float dens = smooth(-0.35f, 0.8f, n);
        float dust = smooth(0.2f, 0.7f, nz.fbm2(px * 3 - 4, py * 3 + 8, 5));
        RGBA col = mix(tintA, tintB, smooth(-0.5f, 0.6f, m2));
        // Squaring the density keeps thin cloud dark: 0.5 gives 0.225, while full density gives
        // 0.9.
        col = scale(col, dens * dens * 0.9f);
        col = scale(col, 1 - 0.7f * dust);
        neb.at(x, y) = withA(col, 1);
      }
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        RGBA n = neb.sample(x * 0.5f + 0.25f, y * 0.5f + 0.25f);
        RGBA& d = img.at(x, y);
        d = {d.r + n.r, d.g + n.g, d.b + n.b, 1};
      }
  }
  // Density counts stars per thousand pixels: 1000 by 1000 at 2.2 makes 2200.
  int stars = int(w * h * density / 1000.f);
  for (int i = 0; i < stars; ++i) {
    float x = r.range(0, float(w)), y = r.range(0, float(h));
    // The sixth power makes most stars faint: a draw of 0.5 gives about 0.016, and passing 0.55
    // takes a draw above roughly 0.905, about one star in ten.
    float b = std::pow(r.uni(), 6.f);
    float t = r.uni();
    RGBA col = t < 0.2f ? hex(0xffd8b0) : t < 0.45f ? hex(0xb8d0ff) : hex(0xffffff);
    float rad = 0.5f + b * 1.6f;
    float k = 0.25f + 0.75f * b;
    glow(img, {x, y}, rad, col, k);
    if (b > 0.55f) {  // the brightest get diffraction spikes
      float L = 8 + b * 26;
      for (int s = 0; s < 2; ++s)
        for (int j = int(-L); j <= int(L); ++j) {
          // Each arm fades to zero at its tip, following a cube so that most of the light stays
          // near the star.
          float fall = std::pow(1 - std::fabs(j) / L, 3.f) * 0.6f * k;
          if (s == 0)
            img.add(int(x) + j, int(y), col, fall);
          else
            img.add(int(x), int(y) + j, col, fall);
        }
    }
  }
  // The picture must end up opaque, whatever alpha the glows and additions left.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.at(x, y).a = 1;
  return img;
}

// background picks a pair with a literal modulus of 10, so adding or removing pairs means changing
// that too.
static const RGBA kNebulaTints[][2] = {
    {hex(0x6a2a9a), hex(0x2a6ad8)}, {hex(0xc8402a), hex(0x6a1a5a)}, {hex(0x1a8a8a), hex(0x2a3aa0)},
    {hex(0xd88a2a), hex(0x8a2a2a)}, {hex(0x3aa04a), hex(0x1a4a8a)}, {hex(0xa02a6a), hex(0x3a2aa8)},
    {hex(0x2a5ad8), hex(0x8ad8ff)}, {hex(0x8a8a2a), hex(0x2a8a5a)}, {hex(0xff5a8a), hex(0x5a2aa0)},
    {hex(0x4a4a6a), hex(0x8a6a4a)},
};

// Gradient noise whose lattice wraps every px x py cells (each octave's
// period doubles with its frequency), so what is built of it tiles without a
// seam and without the mirrored features a blended edge leaves behind.
class TileNoise {
 public:
  // px and py are the base cells across the whole picture, and both must be at least 1, since n
  // takes remainders by them.
  TileNoise(uint64_t seed, int px, int py) : seed_(seed), px_(px), py_(py) {}
  // `slot` keeps the gradients of a period apart from an octave's of the same number.
  float n(float x, float y, int px, int py, int oct, int slot = -1) const {
    // The reference stays good because nothing in n calls table again; a later call may grow the
    // outer vector and move its elements.
    const std::vector<V2>& grads = table(px, py, oct, slot < 0 ? oct : slot);
    float fx = std::floor(x), fy = std::floor(y);
    int X = int(fx), Y = int(fy);
    float u = x - fx, v = y - fy;
    auto g = [&](int i, int j, float dx, float dy) {
      // The double remainder is needed because % keeps the sign of a negative index: with px = 4,
      // i = -1 gives -1, then 3, the last column.
      const V2& d = grads[size_t(((j % py) + py) % py) * size_t(px) + size_t(((i % px) + px) % px)];
      return d.x * dx + d.y * dy;
    };
    // A quintic curve whose first and second derivatives are zero at 0 and 1, so no creases show
    // along cell borders.
    auto fade = [](float t) { return t * t * t * (t * (t * 6 - 15) + 10); };
    float su = fade(u), sv = fade(v);
    return lerp(lerp(g(X, Y, u, v), g(X + 1, Y, u - 1, v), su), lerp(g(X, Y + 1, u, v - 1), g(X + 1, Y + 1, u - 1, v - 1), su),
                sv) * 1.4f;
  }
  // x, y in base cells (the picture spans px x py of them).
  float fbm(float x, float y, int oct, int salt = 0) const {
    float s = 0, a = 1, norm = 0;
    int px = px_, py = py_;
    for (int i = 0; i < oct; ++i) {
      // Each salt owns eight slots, so oct must not exceed 8 or two salts would share tables. Salt
      // 3 with six octaves uses slots 24 to 29.
      s += a * n(x, y, px, py, i + 8 * salt);
      norm += a;
      // Coordinates and periods double together, so each octave still wraps exactly at the
      // picture's edge.
      x *= 2, y *= 2, px *= 2, py *= 2, a *= 0.5f;
    }
    return s / norm * 1.6f;
  }

 private:
  // One gradient a lattice point, drawn once per slot.
  const std::vector<V2>& table(int px, int py, int oct, int slot) const {
    // The cache grows inside const methods, so one TileNoise must not be used from several threads
    // without a lock.
    if (size_t(slot) >= tables_.size()) tables_.resize(size_t(slot) + 1);
    std::vector<V2>& t = tables_[size_t(slot)];
    // A filled slot is never resized, so a slot has to be used with the same px and py each time;
    // a larger period would index past its end.
    if (t.empty()) {
      t.resize(size_t(px) * size_t(py));
      // The slot is not part of the seed: two slots with equal oct, px and py would hold the same
      // gradients.
      Rng r(seed_ ^ (uint64_t(oct) * 0x9E3779B97F4A7C15ull) ^ (uint64_t(px) << 32) ^ uint64_t(py));
      for (V2& d : t) {
        float a = r.range(0, 2 * kPi);
        d = {std::cos(a), std::sin(a)};
      }
    }
    return t;
  }
  uint64_t seed_;
  int px_, py_;
  mutable std::vector<std::vector<V2>> tables_;
};

// The map repeats its background picture edge to edge, and the tile set
// spreads one picture over more ground than any view shows at once, so no
// repeat is ever on screen. Everything here wraps: the clouds by their
// noise, the stars by being drawn again across each edge they touch.
static Image tiledStarfield(int w, int h, uint64_t seed, float density, RGBA tintA, RGBA tintB) {
  Image img(w, h, rgb(0.01f, 0.012f, 0.025f));
  Rng r(seed);
  // About 390 pixels a base cell, as many cells across as the picture's shape asks.
  int cx = std::max(1, int(std::lround(w / 390.f))), cy = std::max(1, int(std::lround(h / 390.f)));
  TileNoise nz(seed ^ 0x5EED, cx, cy);
  // Clouds at half resolution: nebulae are soft, and this quarters the cost.
  int hw = (w + 1) / 2, hh = (h + 1) / 2;
  Image neb(hw, hh);
  for (int y = 0; y < hh; ++y)
    for (int x = 0; x < hw; ++x) {
      float px = float(x) / hw * cx, py = float(y) / hh * cy;
      // Only whole multiples of the coordinates keep the wrap.
      float wx = nz.fbm(px, py, 4, 1), wy = nz.fbm(px, py, 4, 2);
      float n = nz.fbm(px + 0.8f * wx, py + 0.8f * wy, 6, 3);
      // Regions of open space and of thick cloud, so one stretch never looks like the next.
      float region = nz.n(float(x) / hw * 2, float(y) / hh * 2, 2, 2, 40, 63);
      float m2 = nz.fbm(px * 2, py * 2, 4, 4);
      // Region acts twice: it moves the threshold where cloud begins and scales the result, so
      // patches at -0.9 or lower have no cloud.
      float dens = smooth(-0.35f + 0.35f * region, 0.8f, n) * smooth(-0.9f, 0.3f, region);
      float dust = smooth(0.2f, 0.7f, nz.fbm(px * 3, py * 3, 5, 5));
      RGBA col = mix(tintA, tintB, smooth(-0.5f, 0.6f, m2));
      col = scale(col, dens * dens * 0.9f);
      col = scale(col, 1 - 0.7f * dust);
      neb.at(x, y) = withA(col, 1);
    }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Bilinear across the wrap, so the half-resolution clouds meet themselves at the edges too.
      float sx = x * 0.5f - 0.25f, sy = y * 0.5f - 0.25f;
      // Needs floor, as a cast alone rounds towards zero. At x = 0, sx is -0.25, so x0 is -1 and
      // wraps to the last column, and tx is 0.75.
      int x0 = int(std::floor(sx)), y0 = int(std::floor(sy));
      float tx = sx - x0, ty = sy - y0;
      auto at = [&](int i, int j) { return neb.at(((i % hw) + hw) % hw, ((j % hh) + hh) % hh); };
      RGBA n = mix(mix(at(x0, y0), at(x0 + 1, y0), tx), mix(at(x0, y0 + 1), at(x0 + 1, y0 + 1), tx), ty);
      RGBA& d = img.at(x, y);
      d = {d.r + n.r, d.g + n.g, d.b + n.b, 1};
    }
  int stars = int(w * h * density / 1000.f);
  for (int i = 0; i < stars; ++i) {
    float x = r.range(0, float(w)), y = r.range(0, float(h));
    float b = std::pow(r.uni(), 6.f);
    float t = r.uni();
    RGBA col = t < 0.2f ? hex(0xffd8b0) : t < 0.45f ? hex(0xb8d0ff) : hex(0xffffff);
    float rad = 0.5f + b * 1.4f;
    float k = 0.15f + 0.75f * b;
    // Zero length switches the spikes off. At 0.7 the arms are about 15 pixels long, and only
    // about 6 percent of stars pass.
    float L = b > 0.7f ? 4 + b * 16 : 0;  // the brightest get diffraction spikes
    float reach = std::max(L, rad * 8);
    // Tries the star at nine places, one picture size apart, and draws those within reach of the
    // picture. One in the middle is drawn once, one near a corner up to four times. Nothing here
    // draws from r, so the copies match exactly.
    for (int ox = -1; ox <= 1; ++ox)
      for (int oy = -1; oy <= 1; ++oy) {
        float X = x + ox * w, Y = y + oy * h;
        if (X < -reach || X > w + reach || Y < -reach || Y > h + reach) continue;
        glow(img, {X, Y}, rad, col, k);
        for (int s = 0; s < 2 && L > 0; ++s)
          for (int j = int(-L); j <= int(L); ++j) {
            float fall = std::pow(1 - std::fabs(j) / L, 3.f) * 0.6f * k;
            if (s == 0) img.add(int(X) + j, int(Y), col, fall);
            else img.add(int(X), int(Y) + j, col, fall);
          }
      }
  }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.at(x, y).a = 1;
  return img;
}

static Image background(int n, const AssetSpec& s) {
  // 7 and 10 share no factor, so any ten pictures in a row use each pair once: picture 1 takes
  // pair 7, picture 2 pair 4.
  const RGBA* t = kNebulaTints[(n * 7) % 10];
  // No single features (worlds, galaxies): the map repeats this picture, and a
  // repeated landmark gives the tiling away.
  return tiledStarfield(s.width, s.height, seedOf(s.path, 1), 2.2f, t[0], t[1]);
}

static Image shieldBubble(const AssetSpec& s) {
  Image img(s.width, s.height);
  V2 c{s.width / 2.f, s.height / 2.f};
  // The radius comes from the width alone, so a picture lower than it is wide would cut the bubble
  // off.
  float R = s.width * 0.47f;
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) {
      float dx = (x + 0.5f - c.x) / R, dy = (y + 0.5f - c.y) / R;
      float d = std::sqrt(dx * dx + dy * dy);
      if (d > 1.02f) continue;
      float z = std::sqrt(std::max(0.f, 1 - d * d));
      // Stays near zero over the middle and climbs steeply at the rim: at d = 0.8, z is 0.6 and
      // this is 0.064.
      float fres = std::pow(1 - z, 3.f);
      // hexagonal cells
      float hx = dx * 9, hy = dy * 9 / 0.866f;
      float row = std::floor(hy);
      // Odd rows shift by half a cell. The & 1 also gives 1 for negative odd rows, where % 2 would
      // give -1.
      float col = std::floor(hx + (int(row) & 1) * 0.5f);
      float fx = hx + (int(row) & 1) * 0.5f - col - 0.5f, fy = hy - row - 0.5f;
      float cell = 1 - smooth(0.36f, 0.46f, std::max(std::fabs(fx), std::fabs(fy)));
      // Opacity is 0.08 inside a cell at the centre, 0.2 on a cell wall there, and 0.83 at the
      // rim, where the walls fade out.
      float a = 0.08f + 0.75f * fres + 0.12f * (1 - cell) * (1 - fres);
      a *= clamp01((1.0f - d) * R + 0.5f);
      img.over(x, y, rgb(0.45f, 0.8f, 1.f, a), 1);
    }
  glow(img, {c.x - R * 0.45f, c.y - R * 0.45f}, R * 0.12f, hex(0xd0f0ff), 0.5f);
  return img;
}

// Fills the table from asset path to painter. The loop's lambda copies n because it is called
// after the loop has ended.
void addSpacePainters(Painters& p) {
  for (int n = 1; n <= 40; ++n)
    p["images/" + std::to_string(n) + ".jpg"] = [n](const AssetSpec& s) { return background(n, s); };

  p["sprites/planets.png"] = [](const AssetSpec& s) {
    return makeSheet(s, [&](int f, Image& cell) {
      // Must come before the f >= 61 test, which would otherwise take frame 64 as a marker.
      if (f == 64) {  // the death ray's flash, which galactic play grows over the ship
        V2 c{cell.w() / 2.f, cell.h() / 2.f};
        float W = float(cell.w());
        glow(cell, c, W * 0.2f, hex(0xa040ff), 1.0f);
        glow(cell, c, W * 0.1f, hex(0xffe0ff), 1.2f);
        for (int k = 0; k < 8; ++k) {
          V2 d{std::cos(k * kPi / 4 + 0.2f), std::sin(k * kPi / 4 + 0.2f)};
          line(cell, c + d * (W * 0.05f), c + d * (W * (k % 2 ? 0.3f : 0.46f)), 3, withA(hex(0xf0d0ff), 0.8f));
        }
        glow(cell, c, W * 0.05f, hex(0xffffff), 1.5f);
        return;
      }
      if (f >= 61) {
        // The marker laid over a touched planet: a world here would hide the
        // planet under another one.
        selectionMarker(cell, f - 60);
        return;
      }
      // A ringed world is drawn at half size because its ring reaches 2.15 radii: 0.2 times 2.15
      // is 0.43 of the cell, inside the half width. A bare world's halo at 0.4 times 1.25 just
      // reaches 0.5.
      float r = mapPlanetHasRings(f) ? cell.w() * 0.2f : cell.w() * 0.4f;
      drawMapPlanet(cell, {cell.w() / 2.f, cell.h() / 2.f}, r, f);
    });
  };

  p["sprites/planets2.png"] = [](const AssetSpec& s) {
    return makeSheet(s, [&](int f, Image& cell) {
      V2 c{cell.w() / 2.f, cell.h() / 2.f};
      float W = float(cell.w());
      // The branches are tried in order: frames 25 to 27 fail here and reach the black holes, so
      // the array index f - 25 stays within 0 to 2.
      if (f <= 24 || (f >= 28 && f <= 32)) {
        int type = (f * 3 + 1) % 7;
        bool rings = f % 5 == 2;
        drawPlanetInto(cell, c, rings ? W * 0.2f : W * 0.42f, type, seedOf(s.path, f), rings);
      } else if (f <= 27) {
        const RGBA hot[3] = {hex(0xffb040), hex(0xff7040), hex(0x80c0ff)};
        const RGBA cool[3] = {hex(0xa03010), hex(0x901040), hex(0x2040c0)};
        // The disc ends at 4.4 horizon radii, about 0.46 of the cell width, so it fits inside the
        // half width.
        drawBlackHole(cell, c, W * 0.105f, hot[f - 25], cool[f - 25], seedOf(s.path, f), f * 0.7f);
      } else if (f <= 37) {
        // 33 yellow star, 34 orange star, 35-37 the supernova swelling into a blue-white shell
        if (f == 33) drawSun(cell, c, W * 0.24f, hex(0xfff6c0), hex(0xff9a20), hex(0xff8a20), seedOf(s.path, f), 1);
        else if (f == 34) drawSun(cell, c, W * 0.26f, hex(0xffd890), hex(0xff5018), hex(0xe03a10), seedOf(s.path, f), 1);
        else {
          // From frame 35 to 37 the star grows from 0.16 to 0.22 of the cell width, and the shell
          // round it from 0.30 to 0.42.
          int k = f - 35;
          drawSun(cell, c, W * (0.16f + 0.03f * k), hex(0xffffff), hex(0xb0d8ff), hex(0x6090ff), seedOf(s.path, f),
                  1.6f + 0.7f * k);
          Noise nz(f);
          float R = W * (0.3f + 0.06f * k);
          for (int y = 0; y < cell.h(); ++y)
            for (int x = 0; x < cell.w(); ++x) {
              float d = len(V2{x + 0.5f, y + 0.5f} - c);
              float ang = std::atan2(y - c.y, x - c.x);
              float shell = std::exp(-std::pow((d - R) / (W * 0.03f), 2.f)) * (0.6f + 0.5f * nz.fbm2(std::cos(ang) * 4, std::sin(ang) * 4 + k, 4));
              cell.add(x, y, mix(hex(0x80b0ff), hex(0xff80c0), 0.3f * k), shell);
            }
        }
      } else if (f <= 40) {
        // death-ray emitter: a crackling violet plasma orb, three frames of flicker
        int k = f - 38;
        glow(cell, c, W * 0.16f, hex(0xa030ff), 1.0f);
        glow(cell, c, W * 0.07f, hex(0xffd0ff), 1.2f);
        // Seeding with the frame number gives each of the three frames its own bolts, which makes
        // the flicker; k only swells the white core.
        Rng r(f);
        for (int a = 0; a < 9; ++a) {
          float ang = r.range(0, 2 * kPi);
          V2 prev = c;
          for (int seg = 1; seg <= 6; ++seg) {
            float rr = W * 0.07f * seg;
            // The turn adds up from segment to segment, so a bolt wanders while its radius still
            // grows evenly to 0.42 of the cell. Width tapers from 1.95 to 0.7 and opacity from 0.8
            // to 0.3.
            ang += r.range(-0.45f, 0.45f);
            V2 nxt{c.x + std::cos(ang) * rr, c.y + std::sin(ang) * rr};
            line(cell, prev, nxt, 2.2f - seg * 0.25f, withA(hex(0xf0c0ff), 0.9f - seg * 0.1f));
            prev = nxt;
          }
        }
        glow(cell, c, W * (0.05f + 0.01f * k), hex(0xffffff), 1.0f);
      } else if (f <= 48) {
        // Frames 41 to 44 are the wheel and 45 to 48 the triangular frame. Both start at light
        // step 0, since (45 - 41) % 4 is 0.
        int style = f <= 44 ? 1 : 2;
        drawStation(cell, c, W * 0.47f, (f - 41) % 4, style, 0);
      } else {
        drawBossInto(cell, f - 48, c, W * 0.98f);
      }
    });
  };

  p["sprites/base.png"] = [](const AssetSpec& s) {
    return makeSheet(s, [](int f, Image& cell) {
      // The hub's orbital dock: a large wheel station with a central spire.
      drawStation(cell, {cell.w() / 2.f, cell.h() / 2.f}, cell.w() * 0.46f, f - 1, 1, 0);
    });
  };
  p["images/playershield.png"] = shieldBubble;
}

}  // namespace assetgen
