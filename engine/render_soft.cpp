#include "engine/render_soft.h"

#include <SDL.h>
#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace eng::soft {

Canvas Canvas::of(SDL_Surface* s) {
  Canvas c;
  c.pixels = static_cast<uint32_t*>(s->pixels);
  c.pitch = s->pitch / 4;
  c.width = s->w;
  c.height = s->h;
  c.clip = {0, 0, s->w, s->h};
  return c;
}

void Canvas::setClip(const PixelRect* r) {
  if (!r) {
    clip = {0, 0, width, height};
    return;
  }
  int x0 = std::max(0, r->x), y0 = std::max(0, r->y);
  int x1 = std::min(width, r->x + r->w), y1 = std::min(height, r->y + r->h);
  clip = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

Source Source::of(SDL_Surface* s) {
  Source o;
  o.pixels = static_cast<const uint32_t*>(s->pixels);
  o.pitch = s->pitch / 4;
  o.width = s->w;
  o.height = s->h;
  return o;
}

namespace {

// x * y / 255 rounded, for x * y up to 255 * 255, eight lanes at a time.
inline __m128i div255(__m128i x) {
  __m128i t = _mm_add_epi16(x, _mm_set1_epi16(128));
  return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

// Unpacked pixels hold sixteen-bit lanes b, g, r, a.
inline __m128i spreadAlpha(__m128i p) {
  return _mm_shufflehi_epi16(_mm_shufflelo_epi16(p, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}

struct Lanes {
  __m128i tint, rgb, alpha255, all255;
  explicit Lanes(Tint t)
      : tint(_mm_set_epi16(short(t.a), short(t.r), short(t.g), short(t.b), short(t.a), short(t.r), short(t.g),
                           short(t.b))),
        rgb(_mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1)),
        alpha255(_mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0)),
        all255(_mm_set1_epi16(255)) {}
};

// Two pixels of source over two of target. The blend follows SDL's
// formulas for straight alpha, so pictures look as they always did.
template <Mode M, bool Tinted>
inline __m128i combine(__m128i s, __m128i d, const Lanes& k) {
  if (Tinted) s = div255(_mm_mullo_epi16(s, k.tint));
  if (M == Mode::Copy) return s;
  __m128i a = spreadAlpha(s);
  if (M == Mode::Blend) {
    __m128i f = _mm_or_si128(_mm_and_si128(a, k.rgb), k.alpha255);
    __m128i inv = _mm_sub_epi16(k.all255, a);
    return _mm_add_epi16(div255(_mm_mullo_epi16(s, f)), div255(_mm_mullo_epi16(d, inv)));
  }
  if (M == Mode::Add) return _mm_adds_epu16(d, div255(_mm_mullo_epi16(s, _mm_and_si128(a, k.rgb))));
  // Multiply: colour times target plus target times what the alpha leaves; the target's alpha stays.
  __m128i inv = _mm_or_si128(_mm_and_si128(_mm_sub_epi16(k.all255, a), k.rgb), k.alpha255);
  return _mm_adds_epu16(div255(_mm_mullo_epi16(_mm_and_si128(s, k.rgb), d)), div255(_mm_mullo_epi16(d, inv)));
}

template <Mode M, bool Tinted>
inline __m128i combine4(__m128i s, __m128i d, const Lanes& k) {
  const __m128i z = _mm_setzero_si128();
  __m128i lo = combine<M, Tinted>(_mm_unpacklo_epi8(s, z), _mm_unpacklo_epi8(d, z), k);
  __m128i hi = combine<M, Tinted>(_mm_unpackhi_epi8(s, z), _mm_unpackhi_epi8(d, z), k);
  return _mm_packus_epi16(lo, hi);
}

template <Mode M, bool Tinted>
void row(uint32_t* d, const uint32_t* s, int n, const Lanes& k) {
  const __m128i alphaMask = _mm_set1_epi32(int(0xff000000u));
  const __m128i z = _mm_setzero_si128();
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    if (M != Mode::Copy) {
      __m128i sa = _mm_and_si128(sv, alphaMask);
      // Clear pixels are the common case at the edges of sprites and text.
      if (_mm_movemask_epi8(_mm_cmpeq_epi32(sa, z)) == 0xffff) continue;
      if (M == Mode::Blend && !Tinted && _mm_movemask_epi8(_mm_cmpeq_epi32(sa, alphaMask)) == 0xffff) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), sv);
        continue;
      }
    }
    __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), combine4<M, Tinted>(sv, dv, k));
  }
  if (i < n) {
    uint32_t st[4] = {0, 0, 0, 0}, dt[4] = {0, 0, 0, 0};
    int rest = n - i;
    std::memcpy(st, s + i, size_t(rest) * 4);
    std::memcpy(dt, d + i, size_t(rest) * 4);
    __m128i r = combine4<M, Tinted>(_mm_loadu_si128(reinterpret_cast<const __m128i*>(st)),
                                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(dt)), k);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dt), r);
    std::memcpy(d + i, dt, size_t(rest) * 4);
  }
}

using RowFn = void (*)(uint32_t*, const uint32_t*, int, const Lanes&);

RowFn rowFor(Mode m, bool tinted) {
  switch (m) {
    case Mode::Copy: return tinted ? row<Mode::Copy, true> : nullptr;  // untinted copies are memcpy
    case Mode::Blend: return tinted ? row<Mode::Blend, true> : row<Mode::Blend, false>;
    case Mode::Add: return tinted ? row<Mode::Add, true> : row<Mode::Add, false>;
    case Mode::Multiply: return tinted ? row<Mode::Multiply, true> : row<Mode::Multiply, false>;
  }
  return nullptr;
}

void put(uint32_t* d, const uint32_t* s, int n, RowFn fn, const Lanes& k) {
  if (fn) fn(d, s, n, k);
  else std::memcpy(d, s, size_t(n) * 4);
}

// Scratch rows, reused from frame to frame.
std::vector<uint32_t>& scratch() {
  static std::vector<uint32_t> v;
  return v;
}

// Pixels whose centres lie in [a, b): the first and one past the last.
inline int firstPixel(float a) { return int(std::ceil(a - 0.5f)); }

// The span of pixel centres on the row at height yc inside a convex polygon.
bool spanAt(const Vec2* p, int n, float yc, float& xa, float& xb) {
  bool any = false;
  for (int i = 0; i < n; ++i) {
    const Vec2& a = p[i];
    const Vec2& b = p[(i + 1) % n];
    float lo = std::min(a.y, b.y), hi = std::max(a.y, b.y);
    if (yc < lo || yc >= hi) continue;
    float x = a.x + (yc - a.y) * (b.x - a.x) / (b.y - a.y);
    if (!any) {
      xa = xb = x;
      any = true;
    } else {
      xa = std::min(xa, x);
      xb = std::max(xb, x);
    }
  }
  return any;
}

// The source pixel at fraction t of a run of n pixels from base, kept inside
// the run (a frame of a sheet never shows its neighbour). Truncation is the
// floor here: the baseline instruction set has no rounding instruction, and
// the call to floor dominated drawing turned sprites.
inline int texel(float t, float n, int base) { return base + int(std::min(std::max(t * n, 0.f), n - 0.5f)); }

inline bool unturned(const Vec2 q[4]) {
  return std::fabs(q[1].y - q[0].y) < 0.01f && std::fabs(q[3].x - q[0].x) < 0.01f;
}

// One filter tap along an axis: the two source pixels either side of a
// target pixel's centre and the weight of the second, out of 256.
struct Tap {
  int a, b;
  uint32_t f;
};
std::vector<Tap>& taps(int which) {
  static std::vector<Tap> v[2];
  return v[which];
}

// Taps for target pixels [i0, i1) of a run of n showing `from` source
// pixels starting at base; centres line up, the edges are held.
void axis(std::vector<Tap>& out, int i0, int i1, int n, int base, int from, bool flip) {
  out.resize(size_t(i1 - i0));
  const float k = float(from) / float(n);
  for (int i = i0; i < i1; ++i) {
    int j = flip ? n - 1 - i : i;
    float c = std::clamp((float(j) + 0.5f) * k - 0.5f, 0.f, float(from - 1));
    int a = int(c);
    auto f = uint32_t(std::lround((c - float(a)) * 256.f));
    int b = std::min(a + 1, from - 1);
    if (f >= 256) {
      a = b;
      f = 0;
    }
    out[size_t(i - i0)] = Tap{base + a, base + b, f};
  }
}

// a and b mixed, f of 256 of b; two channels at a time in each half.
inline uint32_t mix(uint32_t a, uint32_t b, uint32_t f) {
  if (f == 0) return a;
  uint32_t g = 256 - f;
  uint32_t rb = (((a & 0x00ff00ffu) * g + (b & 0x00ff00ffu) * f) >> 8) & 0x00ff00ffu;
  uint32_t ag = (((a >> 8) & 0x00ff00ffu) * g + ((b >> 8) & 0x00ff00ffu) * f) & 0xff00ff00u;
  return rb | ag;
}

uint32_t pack(Tint t) { return (uint32_t(t.a) << 24) | (uint32_t(t.r) << 16) | (uint32_t(t.g) << 8) | uint32_t(t.b); }

}  // namespace

PixelRect region(const Source& s, const RectF& src) {
  int x0 = std::clamp(int(std::lround(src.x)), 0, s.width), y0 = std::clamp(int(std::lround(src.y)), 0, s.height);
  int x1 = std::clamp(int(std::lround(src.x + src.w)), 0, s.width);
  int y1 = std::clamp(int(std::lround(src.y + src.h)), 0, s.height);
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

bool pixelRect(const Vec2 q[4], int sw, int sh, PixelRect& out, bool& flipX, bool& flipY) {
  if (!unturned(q)) return false;
  float xa = std::min(q[0].x, q[1].x), xb = std::max(q[0].x, q[1].x);
  float ya = std::min(q[0].y, q[3].y), yb = std::max(q[0].y, q[3].y);
  flipX = q[1].x < q[0].x;
  flipY = q[3].y < q[0].y;
  if (std::fabs(xb - xa - float(sw)) <= 1 && std::fabs(yb - ya - float(sh)) <= 1) {
    // About its own size: from the truncated corner at the truncated size,
    // as SDL places it, so text stays crisp and where it always was.
    out = {int(xa), int(ya), int(xb - xa + 1e-3f), int(yb - ya + 1e-3f)};  // 1.9999 is 2
  } else {
    // Whole pixels edge to edge, so neighbouring tiles meet without gaps.
    int x0 = int(std::lround(xa)), y0 = int(std::lround(ya));
    out = {x0, y0, int(std::lround(xb)) - x0, int(std::lround(yb)) - y0};
  }
  return out.w > 0 && out.h > 0;
}

void sample(const Source& s, PixelRect r, int w, int h, uint32_t* out, int pitch) {
  if (r.w <= 0 || r.h <= 0 || w <= 0 || h <= 0) return;
  Canvas c;
  c.pixels = out;
  c.pitch = pitch;
  c.width = w;
  c.height = h;
  c.clip = {0, 0, w, h};
  const Vec2 q[4] = {{0, 0}, {float(w), 0}, {float(w), float(h)}, {0, float(h)}};
  drawPicture(c, s, RectF{float(r.x), float(r.y), float(r.w), float(r.h)}, q, Tint{}, Mode::Copy);
}

void drawPicture(Canvas& c, const Source& s, const RectF& src, const Vec2 q[4], Tint t, Mode m) {
  if (!c.pixels || !s.pixels || t.a <= 0 || c.clip.w <= 0 || c.clip.h <= 0) return;
  PixelRect reg = region(s, src);
  if (reg.w <= 0 || reg.h <= 0) return;
  const int sx0 = reg.x, sy0 = reg.y, sx1 = reg.x + reg.w, sy1 = reg.y + reg.h;
  const int isw = sx1 - sx0, ish = sy1 - sy0;
  const float sw = float(isw), sh = float(ish);
  Vec2 ex{q[1].x - q[0].x, q[1].y - q[0].y}, ey{q[3].x - q[0].x, q[3].y - q[0].y};
  float det = ex.x * ey.y - ex.y * ey.x;
  if (std::fabs(det) < 1e-6f) return;
  Lanes k(t);
  RowFn fn = rowFor(m, !t.identity());
  auto& buf = scratch();
  if (buf.size() < size_t(c.width)) buf.resize(size_t(c.width));
  const int cx0 = c.clip.x, cx1 = c.clip.x + c.clip.w, cy0 = c.clip.y, cy1 = c.clip.y + c.clip.h;

  if (unturned(q)) {
    PixelRect r;
    bool flipX, flipY;
    if (!pixelRect(q, isw, ish, r, flipX, flipY)) return;
    const int X0 = r.x, Y0 = r.y, W = r.w, H = r.h;
    int x0 = std::max(cx0, X0), x1 = std::min(cx1, X0 + W);
    int y0 = std::max(cy0, Y0), y1 = std::min(cy1, Y0 + H);
    if (x1 <= x0 || y1 <= y0) return;
    if (W == isw && H == ish && !flipX && !flipY) {
      // Pixel for pixel: rows of the picture as they are.
      for (int y = y0; y < y1; ++y)
        put(c.pixels + size_t(y) * size_t(c.pitch) + x0,
            s.pixels + size_t(sy0 + y - Y0) * size_t(s.pitch) + size_t(sx0 + x0 - X0), x1 - x0, fn, k);
      return;
    }
    // Stretched or flipped: filtered between the four nearest pixels, as the
    // renderer's linear scaling does, so edges and text stay smooth.
    auto& cols = taps(0);
    axis(cols, x0 - X0, x1 - X0, W, sx0, isw, flipX);
    auto& rows = taps(1);
    axis(rows, y0 - Y0, y1 - Y0, H, sy0, ish, flipY);
    for (int y = y0; y < y1; ++y) {
      const Tap& ty = rows[size_t(y - y0)];
      const uint32_t* r0 = s.pixels + size_t(ty.a) * size_t(s.pitch);
      const uint32_t* r1 = s.pixels + size_t(ty.b) * size_t(s.pitch);
      uint32_t* drow = c.pixels + size_t(y) * size_t(c.pitch) + x0;
      // A plain copy is filtered straight into the target.
      uint32_t* to = fn ? buf.data() : drow;
      const int n = x1 - x0;
      if (ty.f == 0) {
        for (int i = 0; i < n; ++i) {
          const Tap& tx = cols[size_t(i)];
          to[i] = mix(r0[tx.a], r0[tx.b], tx.f);
        }
      } else {
        for (int i = 0; i < n; ++i) {
          const Tap& tx = cols[size_t(i)];
          to[i] = mix(mix(r0[tx.a], r0[tx.b], tx.f), mix(r1[tx.a], r1[tx.b], tx.f), ty.f);
        }
      }
      if (fn) fn(drow, buf.data(), n, k);
    }
    return;
  }

  // Turned: each pixel centre is mapped back into the picture.
  float top = std::min({q[0].y, q[1].y, q[2].y, q[3].y}), bottom = std::max({q[0].y, q[1].y, q[2].y, q[3].y});
  int y0 = std::max(cy0, firstPixel(top)), y1 = std::min(cy1, firstPixel(bottom));
  float dudx = ey.y / det, dvdx = -ex.y / det;
  for (int y = y0; y < y1; ++y) {
    float yc = y + 0.5f, xa, xb;
    if (!spanAt(q, 4, yc, xa, xb)) continue;
    int x0 = std::max(cx0, firstPixel(xa)), x1 = std::min(cx1, firstPixel(xb));
    if (x1 <= x0) continue;
    float dx = x0 + 0.5f - q[0].x, dy = yc - q[0].y;
    float u = (dx * ey.y - dy * ey.x) / det, v = (ex.x * dy - ex.y * dx) / det;
    for (int i = 0; i < x1 - x0; ++i, u += dudx, v += dvdx) {
      int sx = texel(u, sw, sx0), sy = texel(v, sh, sy0);
      buf[size_t(i)] = s.pixels[size_t(sy) * size_t(s.pitch) + size_t(sx)];
    }
    put(c.pixels + size_t(y) * size_t(c.pitch) + x0, buf.data(), x1 - x0, fn, k);
  }
}

namespace {
// A row of one colour; the colour's own alpha does the blending.
void solidRow(uint32_t* d, int n, uint32_t colour, RowFn fn, const Lanes& k, std::vector<uint32_t>& buf) {
  if (!fn) {
    std::fill(d, d + n, colour);
    return;
  }
  fn(d, buf.data(), n, k);
}

RowFn solidFn(Mode m) { return m == Mode::Copy ? nullptr : rowFor(m, false); }

std::vector<uint32_t>& solidScratch(int width, uint32_t colour) {
  auto& buf = scratch();
  if (buf.size() < size_t(width)) buf.resize(size_t(width));
  std::fill(buf.begin(), buf.begin() + width, colour);
  return buf;
}
}  // namespace

void fillConvex(Canvas& c, const Vec2* p, int n, Tint t, Mode m) {
  if (!c.pixels || n < 3 || t.a <= 0 || c.clip.w <= 0 || c.clip.h <= 0) return;
  float top = p[0].y, bottom = p[0].y;
  for (int i = 1; i < n; ++i) {
    top = std::min(top, p[i].y);
    bottom = std::max(bottom, p[i].y);
  }
  int y0 = std::max(c.clip.y, firstPixel(top)), y1 = std::min(c.clip.y + c.clip.h, firstPixel(bottom));
  if (y1 <= y0) return;
  uint32_t colour = pack(t);
  auto& buf = solidScratch(c.width, colour);
  Lanes k(Tint{});
  RowFn fn = solidFn(m);
  for (int y = y0; y < y1; ++y) {
    float xa, xb;
    if (!spanAt(p, n, y + 0.5f, xa, xb)) continue;
    int x0 = std::max(c.clip.x, firstPixel(xa)), x1 = std::min(c.clip.x + c.clip.w, firstPixel(xb));
    if (x1 > x0) solidRow(c.pixels + size_t(y) * size_t(c.pitch) + x0, x1 - x0, colour, fn, k, buf);
  }
}

void fillRect(Canvas& c, float x0f, float y0f, float x1f, float y1f, Tint t, Mode m) {
  if (!c.pixels || t.a <= 0 || x1f <= x0f || y1f <= y0f) return;
  // As SDL's rectangle filler: the corner truncated, a size of at least one
  // pixel, so hairline borders still show.
  int x0 = int(x0f), y0 = int(y0f);
  int x1 = x0 + std::max(1, int(x1f - x0f)), y1 = y0 + std::max(1, int(y1f - y0f));
  x0 = std::max(x0, c.clip.x);
  y0 = std::max(y0, c.clip.y);
  x1 = std::min(x1, c.clip.x + c.clip.w);
  y1 = std::min(y1, c.clip.y + c.clip.h);
  if (x1 <= x0 || y1 <= y0) return;
  uint32_t colour = pack(t);
  auto& buf = solidScratch(c.width, colour);
  Lanes k(Tint{});
  RowFn fn = solidFn(m);
  for (int y = y0; y < y1; ++y) solidRow(c.pixels + size_t(y) * size_t(c.pitch) + x0, x1 - x0, colour, fn, k, buf);
}

}  // namespace eng::soft
