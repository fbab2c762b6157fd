// Explosions, small effects, torpedoes and the burning-ship particles.
#include "art.h"

namespace assetgen {

// Registers painters by file name that draw explosions, bolts, missiles and soft particle puffs. A
// sheet painter gives makeSheet a callback, which splits the frame number, counted from 1, into an
// animation and a phase and passes the cell to explosionFrame, plasmaBall or missile, or draws it
// directly. The two ramps turn an explosion's heat into colour. Randomness comes from fixed seeds,
// and the frames of one explosion share a seed, so its shape evolves instead of jumping. Nothing
// is painted until a stored painter is called.
static RGBA fireRamp(float h) {
  h = clamp01(h);
  if (h < 0.25f) return mix(hex(0x1a0604), hex(0x8a1a08), h / 0.25f);
  // Each step starts from the colour the last one ended on, so the ramp has no jumps. A heat of
  // 0.375 gives (0.375 - 0.25) / 0.25 = 0.5, halfway from dark red to orange.
  if (h < 0.5f) return mix(hex(0x8a1a08), hex(0xff6a10), (h - 0.25f) / 0.25f);
  if (h < 0.75f) return mix(hex(0xff6a10), hex(0xffd040), (h - 0.5f) / 0.25f);
  return mix(hex(0xffd040), hex(0xffffff), (h - 0.75f) / 0.25f);
}
// The steps are uneven, unlike those of fireRamp: the dark blue part reaches up to 0.4. A heat of
// 0.575 gives (0.575 - 0.4) / 0.35 = 0.5, halfway from blue to cyan.
static RGBA plasmaRamp(float h) {
  h = clamp01(h);
  if (h < 0.4f) return mix(hex(0x06102a), hex(0x2050ff), h / 0.4f);
  if (h < 0.75f) return mix(hex(0x2050ff), hex(0x60f0ff), (h - 0.4f) / 0.35f);
  return mix(hex(0x60f0ff), hex(0xffffff), (h - 0.75f) / 0.25f);
}

// Shock and Plasma add a ring, Plasma also changes the colours and thins the smoke, and Debris
// throws 26 pieces instead of 16, every second one a shard. Fire is the plain case.
enum class Blast { Fire, Shock, Plasma, Debris };

// One frame of an explosion at time t in [0, 1]: a flash, an expanding turbulent fireball,
// flying sparks, a shock ring for the heavier kinds and smoke that lingers and thins out.
static void explosionFrame(Image& img, float t, Blast kind, uint64_t seed, float scaleR = 0.46f) {
  // Both generators restart from the same seed in each frame, so spark i keeps its angle and speed
  // throughout the sequence and only t moves it.
  Noise nz(seed);
  Rng r(seed);
  V2 c{img.w() / 2.f, img.h() / 2.f};
  float Rmax = img.w() * scaleR;
  // The fireball fills the cell soon after the flash: play sizes explosions by their cells.
  float grow = 1 - std::pow(1 - t, 4.f);
  // The radius starts at half of Rmax and rises fast: at t = 0.5 grow is 0.9375 and R is 0.95
  // Rmax, close to the final 0.98.
  float R = Rmax * (0.5f + 0.48f * grow);
  bool plasma = kind == Blast::Plasma;
  // smoke
  float smokeK = smooth(0.25f, 0.6f, t) * (1 - smooth(0.7f, 1.f, t));
  // Smoke goes down first, the fireball covers it and the ring's light is added last. Smoke builds
  // up from t = 0.25 and the fire fades from 0.45, so the smoke shows through as the fire goes.
  for (int y = 0; y < img.h(); ++y)
    for (int x = 0; x < img.w(); ++x) {
      // Distances are measured from pixel centres in units of R, so the noise pattern swells
      // together with the fireball.
      float dx = (x + 0.5f - c.x) / R, dy = (y + 0.5f - c.y) / R;
      float d = std::sqrt(dx * dx + dy * dy);
      // Time is the third noise coordinate, which makes the surface churn smoothly from frame to
      // frame.
      float n = nz.fbm3(dx * 1.6f, dy * 1.6f, t * 2.5f, 4);
      if (smokeK > 0) {  // plasma leaves a thinner, blue-grey haze
        float sd = 1 - smooth(0.5f, 1.15f + 0.3f * n, d);
        float a = sd * smokeK * (0.55f + 0.45f * n) * (plasma ? 0.55f : 0.85f);
        img.over(x, y, plasma ? mix(hex(0x1a2440), hex(0x4a6088), clamp01(0.5f + n)) : mix(hex(0x2a2422), hex(0x6a605a), clamp01(0.5f + n)), a);
      }
      float edge = 0.82f + 0.35f * n;
      float dens = 1 - smooth(edge * 0.7f, edge, d);
      float fade = 1 - smooth(0.45f, 0.92f, t);
      // Heat falls with distance and time. At the centre with n = 0 it is 1.12 * 1.35 = 1.51 at t
      // = 0, clamped to white by the ramp, and 0.50 at t = 0.9, which is orange.
      float heat = (1.12f - d / edge) * (1.35f - t) + 0.25f * n;
      // Adds 0.9 at t = 0 and shrinks to nothing at 0.15, so the boost ends without a visible
      // step.
      if (t < 0.15f) heat += (0.15f - t) * 6;
      if (dens * fade > 0.001f) {
        RGBA col = plasma ? plasmaRamp(heat) : fireRamp(heat);
        img.over(x, y, col, dens * fade * clamp01(0.3f + heat * 1.4f));
      }
      if (kind == Blast::Shock || kind == Blast::Plasma) {
        float ringR = 0.3f + 1.1f * std::pow(t, 0.6f);
        // d counts in units of R but ringR in units of Rmax, hence the conversion. The ring runs
        // from 0.3 to 1.4 Rmax at its own pace, overtaking the fireball, and fades out as t
        // reaches 1.
        float ring = std::exp(-std::pow((d * R / Rmax - ringR) / 0.04f, 2.f)) * (1 - t) * (0.7f + 0.3f * n);
        img.add(x, y, plasma ? hex(0x90d0ff) : hex(0xffd0a0), ring * 0.8f);
      }
    }
  // flash
  if (t < 0.3f) glow(img, c, Rmax * 0.5f * (1 - t), hex(0xffffff), (0.3f - t) * 4);
  // sparks and debris
  int n = kind == Blast::Debris ? 26 : 16;
  for (int i = 0; i < n; ++i) {
    // Both numbers are drawn before the check that skips dead sparks. Drawing them later would
    // shift the sequence and make the remaining sparks jump.
    float a = r.range(0, 2 * kPi), sp = r.range(0.45f, 1.05f);
    float d0 = Rmax * sp * std::pow(t, 0.7f);
    float d1 = d0 + Rmax * 0.1f * (1 - t);
    V2 dir{std::cos(a), std::sin(a)};
    // Faster sparks last longer: fading starts at t = 0.68 for a speed of 0.45 and at 0.92 for
    // 1.05.
    float life = 1 - smooth(0.5f + 0.4f * sp, 1.f, t);
    if (life <= 0) continue;
    RGBA col = plasma ? hex(0xb0f0ff) : hex(0xffe090);
    if (kind == Blast::Debris && i % 2) {
      V2 q = c + dir * d0;
      Poly shard = transform({{-3, -2}, {4, 0}, {-2, 3}}, {1.3f, 1.3f}, a * 57 + t * 400, q);
      // The box limits the fill to the shard's surroundings. Its farthest corner is 4 * 1.3 = 5.2
      // pixels from q, so 6 is enough at any rotation; a larger shard needs a larger box.
      fillShape(img, [&](V2 p) { return sdPoly(p, shard); }, withA(hex(0x5a5048), life), q.x - 6, q.y - 6, q.x + 6, q.y + 6);
      glow(img, q, 1.5f, hex(0xff8030), life * 0.8f);
    } else {
      line(img, c + dir * d0, c + dir * d1, 1.4f, withA(col, life));
      glow(img, c + dir * d1, 1.2f, col, life);
    }
  }
}

// The order matters: the halo lies below, the spikes cross it and the two whitened cores come last
// to hide where the spikes meet.
static void plasmaBall(Image& img, V2 c, float r, RGBA col, float spin, int spikes) {
  glow(img, c, r * 1.4f, col, 0.8f);
  for (int k = 0; k < spikes; ++k) {
    float a = spin + k * 2 * kPi / spikes;
    V2 dir{std::cos(a), std::sin(a)};
    for (int j = 0; j < int(r * 2.2f); ++j) {
      // Squaring makes a spike thin out quickly: halfway along it only a quarter of the strength
      // is left.
      float fall = std::pow(1 - j / (r * 2.2f), 2.f);
      img.add(int(c.x + dir.x * j), int(c.y + dir.y * j), col, fall * 0.7f);
    }
  }
  glow(img, c, r * 0.55f, mix(col, hex(0xffffff), 0.6f), 1.0f);
  glow(img, c, r * 0.25f, hex(0xffffff), 1.2f);
}

static const RGBA kTorpCols[8] = {hex(0xff4020), hex(0xffc030), hex(0x40ff60), hex(0x40a0ff),
                                  hex(0xc050ff), hex(0xffffff), hex(0x30f0e0), hex(0xff50a0)};

// The missile points right, with the flame drawn first so that the body covers its near side.
// Shapes scale with the cell, but the fill boxes end at 64, so cells must not be larger than 64
// pixels a side.
static void missile(Image& cell, RGBA flame, float flick) {
  V2 c{cell.w() / 2.f, cell.h() / 2.f};
  float L = cell.w() * 0.4f;
  glow(cell, {c.x - L * 0.9f, c.y}, cell.w() * 0.06f * flick, flame, 1.0f);
  Sdf body = [&](V2 p) { return sdSegment(p, {c.x - L * 0.7f, c.y}, {c.x + L * 0.6f, c.y}, cell.w() * 0.065f); };
  fillShape(cell, body, [&](V2 p, float) { return scale(hex(0xc8ccd4), bevelLight(body, p, 3)); }, 0, 0, 64, 64);
  Poly fins{{c.x - L * 0.7f, c.y - cell.w() * 0.16f}, {c.x - L * 0.35f, c.y}, {c.x - L * 0.7f, c.y + cell.w() * 0.16f}};
  fillShape(cell, [&](V2 p) { return sdPoly(p, fins); }, hex(0xb03020), 0, 0, 64, 64);
  fillShape(cell, [&](V2 p) { return sdCircle(p, {c.x + L * 0.55f, c.y}, cell.w() * 0.045f); }, hex(0xff3020), 0, 0, 64, 64);
}

void addEffectPainters(Painters& p) {
  p["sprites/explosions.png"] = [](const AssetSpec& s) {
    return makeSheet(s, [&](int f, Image& cell) {
      // Frame 17 gives sequence 1, step 0. There are four kinds, so the sheet may hold at most 64
      // frames. The last step is t = 15 / 17 = 0.88, before everything has faded.
      int seq = (f - 1) / 16, k = (f - 1) % 16;
      const Blast kinds[4] = {Blast::Fire, Blast::Shock, Blast::Plasma, Blast::Debris};
      // the last frame keeps a faint remnant so the sequence does not end on an empty cell
      explosionFrame(cell, k / 17.f, kinds[seq], seedOf(s.path, seq));
    });
  };
  // The branches test rising upper limits, so each relies on the earlier ones having taken the
  // lower frames, and its offset must match its first frame.
  p["sprites/otherstuff.png"] = [](const AssetSpec& s) {
    return makeSheet(s, [&](int f, Image& cell) {
      V2 c{cell.w() / 2.f, cell.h() / 2.f};
      if (f <= 8) {  // laser bolts
        RGBA col = kTorpCols[f - 1];
        // Three strokes on top of each other, 7, 4.5 and 2 pixels wide, get whiter and more opaque
        // towards the middle, which gives a bright core.
        for (int w = 0; w < 3; ++w) line(cell, {10, c.y}, {54, c.y}, 7.f - w * 2.5f, withA(mix(col, hex(0xffffff), w * 0.4f), 0.4f + w * 0.3f));
      } else if (f <= 14) {  // shield impact sparkles
        // Seeding by frame scatters the points anew in each one, so they twinkle instead of
        // moving.
        Rng r(f);
        glow(cell, c, 10, hex(0x60c0ff), 0.8f);
        for (int i = 0; i < 10; ++i) glow(cell, {c.x + r.range(-20, 20), c.y + r.range(-20, 20)}, 1.5f, hex(0xd0f0ff), 1);
      } else if (f <= 16) {  // two-frame flash
        explosionFrame(cell, f == 15 ? 0.1f : 0.4f, Blast::Fire, seedOf(s.path, 1), 0.4f);
      } else if (f <= 32) {
        // the last frames keep a faint remnant: galactic play shows every frame of these
        explosionFrame(cell, (f - 17) / 17.f, Blast::Fire, seedOf(s.path, 2), 0.44f);
      } else if (f <= 48) {
        explosionFrame(cell, (f - 33) / 17.f, Blast::Plasma, seedOf(s.path, 3), 0.44f);
      } else if (f <= 52) {  // smoke puffs
        Noise nz(f);
        float t = (f - 49) / 3.f;
        float R = cell.w() * (0.25f + 0.15f * t);
        cell.forEach([&](int x, int y, RGBA& px) {
          float d = len(V2{x + 0.5f, y + 0.5f} - c) / R;
          float n = nz.fbm2(x * 0.1f, y * 0.1f, 4);
          float a = (1 - smooth(0.3f, 1.1f + 0.3f * n, d)) * (0.8f - 0.5f * t);
          px = withA(mix(hex(0x3a3634), hex(0x7a746e), 0.5f + n * 0.5f), clamp01(a));
        });
      } else if (f <= 56) {  // fire ball
        // The four frames fall at t = 0.05, 0.3, 0.55 and 0.8.
        explosionFrame(cell, (f - 53) / 4.f + 0.05f, Blast::Fire, seedOf(s.path, 4), 0.42f);
      } else {  // sparks
        // The constant seed gives each frame the same 14 directions and speeds, so the sparks fly
        // outward as t grows.
        Rng r(77);
        float t = (f - 57) / 9.f;
        for (int i = 0; i < 14; ++i) {
          float a = r.range(0, 2 * kPi), sp = r.range(0.5f, 1.f);
          V2 dir{std::cos(a), std::sin(a)};
          float d0 = 4 + 26 * sp * t, d1 = d0 + 6 * (1 - t) + 2;
          line(cell, c + dir * d0, c + dir * d1, 1.3f, withA(hex(0xffd070), 1 - t));
        }
      }
    });
  };
  p["sprites/torps.png"] = [](const AssetSpec& s) {
    return makeSheet(s, [&](int f, Image& cell) {
      V2 c{cell.w() / 2.f, cell.h() / 2.f};
      // Frame 34 gives group 4, k = 1.
      int group = (f - 1) / 8, k = (f - 1) % 8;
      if (group <= 1) {
        // four plasma bolts of four frames each, spinning and pulsing as they play
        // The first runs from red to white-hot: sector play shows frames 1 and 4 as two
        // torpedo kinds, so they must differ at a glance.
        const RGBA cols[4][4] = {{hex(0xff3a20), hex(0xff7020), hex(0xffb040), hex(0xfff0a0)},
                                 {hex(0x30ff50), hex(0x50ff70), hex(0x80ff90), hex(0x50ff70)},
                                 {hex(0x3090ff), hex(0x50b0ff), hex(0x80d0ff), hex(0x50b0ff)},
                                 {hex(0xb040ff), hex(0xc860ff), hex(0xe090ff), hex(0xc860ff)}};
        int anim = (f - 1) / 4, ph = (f - 1) % 4;
        // Each frame turns the ball by pi / 8, so four frames make a quarter turn. With four
        // spikes that looks like the start, and the spin loops without a jump. The eight-frame
        // balls below do the same in steps of pi / 16.
        plasmaBall(cell, c, cell.w() * (0.2f + 0.01f * ph), cols[anim][ph], 0.3f + ph * kPi / 8, 4);
      } else if (group == 2) {
        RGBA col = kTorpCols[k];
        for (int w = 0; w < 3; ++w) line(cell, {7, c.y}, {55, c.y}, 12.f - w * 4, withA(mix(col, hex(0xffffff), w * 0.45f), 0.35f + w * 0.3f));
        glow(cell, {55, c.y}, 6, col, 0.8f);
      } else if (group <= 4) {
        // Groups 3 and 4 are the same eight missiles with a small and a larger flame, so frames 25
        // + k and 33 + k form a two-frame flicker.
        missile(cell, kTorpCols[k], group == 3 ? 1.f : 1.5f);
      } else {
        // spinning torpedo animations, eight frames per colour
        plasmaBall(cell, c, cell.w() * (0.19f + 0.015f * std::sin(k * kPi / 4)), kTorpCols[(group - 3) % 8],
                   k * kPi / 16, 4);
      }
      // A glow as large as the cell would end in its square edge: fade it out before.
      cell.forEach([&](int x, int y, RGBA& px) {
        // d is 1 at the middle of each side, so alpha reaches zero just before the border. A
        // bolt's end at x = 55 in a 64-pixel cell has d = 0.72 and keeps its strength.
        float d = len(V2{x + 0.5f - c.x, y + 0.5f - c.y}) / (cell.w() / 2.f);
        px.a *= 1 - smooth(0.8f, 0.98f, d);
      });
    });
  };

  auto puff = [](const AssetSpec& s, int kind) {
    Image img(s.width, s.height);
    V2 c{s.width / 2.f, s.height / 2.f};
    float R = s.width * 0.48f;
    Noise nz(0xF00 + kind);
    img.forEach([&](int x, int y, RGBA& px) {
      float d = len(V2{x + 0.5f, y + 0.5f} - c) / R;
      float n = nz.fbm2(x * 0.18f, y * 0.18f, 4);
      if (kind == 0) {  // fireball cloud: warm white core, the particle kit tints it towards red
        float a = (1 - smooth(0.1f, 1.0f + 0.2f * n, d));
        px = withA(mix(hex(0xfff4d8), hex(0xffb060), smooth(0.2f, 0.9f, d)), clamp01(a * (0.8f + 0.3f * n)));
      } else if (kind == 1) {  // smoke: soft grey puff
        float a = (1 - smooth(0.2f, 1.0f + 0.25f * n, d)) * 0.85f;
        px = withA(mix(hex(0x807a76), hex(0xb0aaa4), 0.5f + 0.5f * n), clamp01(a));
      } else if (kind == 3) {  // flare: bright glow with a four-point glint
        float a = std::exp(-d * d * 5) + 0.3f * std::exp(-d * 2.5f);
        // Each term is 1 on one axis through the centre and drops to about 0.17 at a tenth of R
        // beside it, which leaves a thin cross.
        float spike = std::exp(-std::fabs((x + 0.5f - c.x) / R) * 18) + std::exp(-std::fabs((y + 0.5f - c.y) / R) * 18);
        a += 0.5f * spike * (1 - smooth(0.2f, 1.f, d));
        // At d = 1 the glow alone would still have an alpha near 0.03, enough to show a rim, so
        // the last tenth is faded to zero.
        px = withA(hex(0xfff8e8), clamp01(a) * (1 - smooth(0.9f, 1.f, d)));
      }
    });
    if (kind == 2) {  // flame sparks: a scatter of hot points
      Rng r(0x5A);
      // Positions are in fixed pixels and do not follow the picture's size, unlike the glow at c.
      for (int i = 0; i < 9; ++i) glow(img, {r.range(6, 26), r.range(6, 26)}, r.range(0.8f, 1.6f), hex(0xffd070), 1);
      glow(img, c, 3, hex(0xffa040), 0.6f);
    }
    return img;
  };
  // puff is captured by copy because the painters outlive this function; a reference to the local
  // lambda would dangle when they are called.
  p["gfx_particles/starcloud.png"] = [puff](const AssetSpec& s) { return puff(s, 0); };
  p["gfx_particles/smoke.png"] = [puff](const AssetSpec& s) { return puff(s, 1); };
  p["gfx_particles/flame_sparks.png"] = [puff](const AssetSpec& s) { return puff(s, 2); };
  p["gfx_particles/flare.png"] = [puff](const AssetSpec& s) { return puff(s, 3); };
}

}  // namespace assetgen
