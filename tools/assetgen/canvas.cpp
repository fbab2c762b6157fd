/*
 * Draws procedural artwork into float RGBA images and saves them as PNG or JPG. Pixels hold
 * straight alpha, so code that blends or averages them multiplies colour by alpha first and
 * divides it out at the end. Shapes are distance functions in pixels: fillShape asks one for the
 * distance at a pixel centre, turns it into edge coverage and passes the shader's colour to
 * Image::over, while glow adds light through Image::add. Text becomes a white alpha mask that is
 * stamped in a colour. Noise tables depend only on their seed, so equal seeds repeat the same
 * texture.
 */
#include "canvas.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <mutex>

namespace assetgen {

// Folds the bytes in order by xor and multiply, relying on unsigned 64-bit wraparound, so a name
// hashes alike on each run. Reading them as unsigned char stops bytes above 127 from
// sign-extending into the high bits. An empty name returns the starting value.
uint64_t hashName(const std::string& s) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
  return h;
}

// ---------------------------------------------------------------- noise
Noise::Noise(uint64_t seed) {
  Rng r(seed);
  for (int i = 0; i < 256; ++i) p_[i] = uint8_t(i);
  // Fisher-Yates shuffle: slot i swaps with a slot from 0 to i, so p_ stays a permutation of
  // 0..255. Changing the order or number of draws changes all textures made from a seed.
  for (int i = 255; i > 0; --i) std::swap(p_[i], p_[r.next() % uint64_t(i + 1)]);
  // The second copy saves wrapping in n3, whose largest index is 255 + 255 + 1 = 511.
  for (int i = 0; i < 256; ++i) p_[256 + i] = p_[i];
}

static inline float fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }
static inline float grad3(int h, float x, float y, float z) {
  h &= 15;
  float u = h < 8 ? x : y, v = h < 4 ? y : (h == 12 || h == 14 ? x : z);
  return ((h & 1) ? -u : u) + ((h & 2) ? -v : v);
}

// Hashes the eight corners of the lattice cell around the point, takes each corner's gradient
// dotted with the offset to it, and blends along x, then y, then z. The & 255 makes the pattern
// repeat every 256 units and also wraps negative cells, so -1 becomes 255.
float Noise::n3(float x, float y, float z) const {
  float fx = std::floor(x), fy = std::floor(y), fz = std::floor(z);
  int X = int(fx) & 255, Y = int(fy) & 255, Z = int(fz) & 255;
  x -= fx, y -= fy, z -= fz;
  float u = fade(x), v = fade(y), w = fade(z);
  int A = p_[X] + Y, AA = p_[A] + Z, AB = p_[A + 1] + Z, B = p_[X + 1] + Y, BA = p_[B] + Z, BB = p_[B + 1] + Z;
  return lerp(lerp(lerp(grad3(p_[AA], x, y, z), grad3(p_[BA], x - 1, y, z), u),
                   lerp(grad3(p_[AB], x, y - 1, z), grad3(p_[BB], x - 1, y - 1, z), u), v),
              lerp(lerp(grad3(p_[AA + 1], x, y, z - 1), grad3(p_[BA + 1], x - 1, y, z - 1), u),
                   lerp(grad3(p_[AB + 1], x, y - 1, z - 1), grad3(p_[BB + 1], x - 1, y - 1, z - 1), u), v),
              w);
}
// Gradient noise is zero at whole-number lattice points. Slicing halfway between two z layers
// keeps integer x and y from all returning 0.
float Noise::n2(float x, float y) const { return n3(x, y, 0.5f); }
float Noise::fbm2(float x, float y, int oct, float lac, float gain) const {
  float s = 0, a = 1, norm = 0;
  for (int i = 0; i < oct; ++i) {
    // Each octave reads another z slice, so the layers do not line up around the origin.
    s += a * n3(x, y, 0.37f * i + 0.5f);
    norm += a;
    x *= lac, y *= lac, a *= gain;
  }
  return s / norm * 1.6f;
}
float Noise::fbm3(float x, float y, float z, int oct, float lac, float gain) const {
  float s = 0, a = 1, norm = 0;
  for (int i = 0; i < oct; ++i) {
    s += a * n3(x + 13.1f * i, y, z);
    norm += a;
    x *= lac, y *= lac, z *= lac, a *= gain;
  }
  return s / norm * 1.6f;
}
// Folding the noise with 1 - |n| puts crests where it crosses zero, and squaring narrows them. The
// result is not negative, unlike that of fbm3.
float Noise::ridge3(float x, float y, float z, int oct) const {
  float s = 0, a = 1, norm = 0;
  for (int i = 0; i < oct; ++i) {
    float n = 1 - std::fabs(n3(x, y, z + 7.7f * i));
    s += a * n * n;
    norm += a;
    x *= 2, y *= 2, z *= 2, a *= 0.5f;
  }
  return s / norm;
}

// ---------------------------------------------------------------- image ops
void Image::over(int x, int y, RGBA c, float cov) {
  if (!inside(x, y)) return;
  float sa = clamp01(c.a * cov);
  if (sa <= 0) return;
  RGBA& d = at(x, y);
  // Example: an opaque colour at coverage 0.5 over a pixel of alpha 0.5 gives oa = 0.5 + 0.5 * 0.5
  // = 0.75, with the new colour weighing 0.5 / 0.75, or two thirds.
  float oa = sa + d.a * (1 - sa);
  if (oa <= 1e-6f) return;
  d.r = (c.r * sa + d.r * d.a * (1 - sa)) / oa;
  d.g = (c.g * sa + d.g * d.a * (1 - sa)) / oa;
  d.b = (c.b * sa + d.b * d.a * (1 - sa)) / oa;
  d.a = oa;
}

void Image::add(int x, int y, RGBA c, float k) {
  if (!inside(x, y) || k <= 0) return;
  RGBA& d = at(x, y);
  // Work in premultiplied space: light adds to colour, and the brightest channel becomes coverage.
  float pr = d.r * d.a + c.r * k, pg = d.g * d.a + c.g * k, pb = d.b * d.a + c.b * k;
  // Light of (1, 0.5, 0) at k = 0.4 on an empty pixel gives channels 0.4, 0.2, 0 and alpha 0.4,
  // stored as colour (1, 0.5, 0). Alpha never drops here. c.a is ignored, so callers must fold it
  // into k.
  float na = std::max(d.a, std::min(1.f, std::max({pr, pg, pb})));
  if (na <= 1e-6f) return;
  d.r = std::min(1.f, pr / na), d.g = std::min(1.f, pg / na), d.b = std::min(1.f, pb / na), d.a = na;
}

RGBA Image::sample(float x, float y) const {
  // Pixel centres lie at half coordinates, so sample(0.5, 0.5) returns pixel (0, 0) exactly.
  // Neighbours beyond the border repeat the edge pixel.
  x -= 0.5f, y -= 0.5f;
  int x0 = int(std::floor(x)), y0 = int(std::floor(y));
  float fx = x - x0, fy = y - y0;
  float r = 0, g = 0, b = 0, a = 0;
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 2; ++i) {
      int xx = std::clamp(x0 + i, 0, w_ - 1), yy = std::clamp(y0 + j, 0, h_ - 1);
      float wgt = (i ? fx : 1 - fx) * (j ? fy : 1 - fy);
      const RGBA& c = at(xx, yy);
      // Weighting by alpha stops the hidden colour of transparent neighbours from bleeding into
      // edges.
      r += c.r * c.a * wgt, g += c.g * c.a * wgt, b += c.b * c.a * wgt, a += c.a * wgt;
    }
  if (a <= 1e-6f) return {0, 0, 0, 0};
  return {r / a, g / a, b / a, a};
}

void Image::draw(const Image& src, float x, float y, float w, float h, float rotDeg, float alpha, bool additive) {
  float cx = x + w / 2, cy = y + h / 2;
  float ca = std::cos(rotDeg * kPi / 180), sa = std::sin(rotDeg * kPi / 180);
  // Half extents of the rotated rectangle's bounding box: 100 by 20 turned 90 degrees gives about
  // ex = 10 and ey = 50. The box is then clipped to this image.
  float ex = (std::fabs(ca) * w + std::fabs(sa) * h) / 2, ey = (std::fabs(sa) * w + std::fabs(ca) * h) / 2;
  int x0 = std::max(0, int(cx - ex) - 1), x1 = std::min(w_ - 1, int(cx + ex) + 1);
  int y0 = std::max(0, int(cy - ey) - 1), y1 = std::min(h_ - 1, int(cy + ey) + 1);
  float sx = src.w() / w, sy = src.h() / h;
  // Downscaling by a lot needs a pre-filtered source or the result shimmers.
  const Image* s = &src;
  Image tmp;
  if (sx > 1.6f || sy > 1.6f) {
    tmp = src.resized(std::max(1, int(std::ceil(w))), std::max(1, int(std::ceil(h))));
    s = &tmp;
    // The filtered copy has whole-pixel dimensions, so the ratios are recomputed: for w = 10.4 the
    // copy is 11 wide and sx is about 1.06.
    sx = s->w() / w, sy = s->h() / h;
  }
  for (int py = y0; py <= y1; ++py)
    for (int px = x0; px <= x1; ++px) {
      float dx = px + 0.5f - cx, dy = py + 0.5f - cy;
      // Rotates the pixel centre back into the unrotated rectangle, so each destination pixel is
      // looked up once and no holes appear.
      float u = dx * ca + dy * sa + w / 2, v = -dx * sa + dy * ca + h / 2;
      if (u < -0.5f || v < -0.5f || u > w + 0.5f || v > h + 0.5f) continue;
      // Coverage ramps from 0 half a pixel outside the rectangle to 1 half a pixel inside. An
      // unrotated draw at whole coordinates has its border pixels at u = 0.5, so they stay fully
      // covered and blit adds no soft rim.
      float edge = std::min({u + 0.5f, v + 0.5f, w + 0.5f - u, h + 0.5f - v});
      float cov = clamp01(edge) * alpha;
      RGBA c = s->sample(u * sx, v * sy);
      if (additive)
        add(px, py, c, c.a * cov);
      else
        over(px, py, c, cov);
    }
}

// Overwrites alpha too, so transparent source pixels erase what was there. Parts outside this
// image are dropped.
void Image::copyFrom(const Image& src, int x, int y) {
  for (int j = 0; j < src.h(); ++j)
    for (int i = 0; i < src.w(); ++i)
      if (inside(x + i, y + j)) at(x + i, y + j) = src.at(i, j);
}

Image Image::resized(int w, int h) const {
  Image out(w, h);
  float fx = float(w_) / w, fy = float(h_) / h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (fx <= 1 && fy <= 1) {
        out.at(x, y) = sample((x + 0.5f) * fx, (y + 0.5f) * fy);
        continue;
      }
      // Each output pixel averages whole source pixels: 100 to 40 columns gives fx = 2.5, so
      // column 0 takes 0..1 and column 1 takes 2..4. The max keeps at least one source pixel when
      // this axis is being enlarged while the other shrinks.
      int sx0 = int(x * fx), sx1 = std::max(sx0 + 1, int((x + 1) * fx));
      int sy0 = int(y * fy), sy1 = std::max(sy0 + 1, int((y + 1) * fy));
      float r = 0, g = 0, b = 0, a = 0;
      int n = 0;
      for (int j = sy0; j < sy1 && j < h_; ++j)
        for (int i = sx0; i < sx1 && i < w_; ++i) {
          const RGBA& c = at(i, j);
          r += c.r * c.a, g += c.g * c.a, b += c.b * c.a, a += c.a;
          ++n;
        }
      out.at(x, y) = a > 1e-6f ? RGBA{r / a, g / a, b / a, a / n} : RGBA{0, 0, 0, 0};
    }
  return out;
}

// Each pass slides a window of 2r + 1 pixels along a line, so the cost per pixel does not grow
// with the radius. A radius of 5 gives r = 2 and a window of 5. Positions past the ends repeat the
// edge pixel.
void Image::blur(float radius) {
  int r = std::max(1, int(radius / 1.7f));
  std::vector<RGBA> tmp(px_.size());
  auto pass = [&](bool horiz) {
    int n = horiz ? w_ : h_, m = horiz ? h_ : w_;
    for (int line = 0; line < m; ++line) {
      float acc[4] = {0, 0, 0, 0};
      auto get = [&](int i) -> const RGBA& {
        i = std::clamp(i, 0, n - 1);
        return horiz ? at(i, line) : at(line, i);
      };
      for (int i = -r; i <= r; ++i) {
        const RGBA& c = get(i);
        acc[0] += c.r * c.a, acc[1] += c.g * c.a, acc[2] += c.b * c.a, acc[3] += c.a;
      }
      for (int i = 0; i < n; ++i) {
        float k = 1.f / (2 * r + 1);
        RGBA o{0, 0, 0, acc[3] * k};
        if (acc[3] > 1e-6f) o.r = acc[0] / acc[3], o.g = acc[1] / acc[3], o.b = acc[2] / acc[3];
        (horiz ? tmp[size_t(line) * w_ + i] : tmp[size_t(i) * w_ + line]) = o;
        // Moves the window one step: the pixel entering on the right is added and the one leaving
        // on the left removed. This must follow the write, since acc is still centred on i there.
        const RGBA& cin = get(i + r + 1);
        const RGBA& cout = get(i - r);
        acc[0] += cin.r * cin.a - cout.r * cout.a, acc[1] += cin.g * cin.a - cout.g * cout.a;
        acc[2] += cin.b * cin.a - cout.b * cout.a, acc[3] += cin.a - cout.a;
      }
    }
    // Each pass reads px_ and fills tmp completely, so swapping hands its result to the next one
    // without a copy.
    px_.swap(tmp);
  };
  for (int k = 0; k < 3; ++k) pass(true), pass(false);
}

void Image::forEach(const std::function<void(int, int, RGBA&)>& fn) {
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) fn(x, y, at(x, y));
}

// ---------------------------------------------------------------- shapes
float sdCircle(V2 p, V2 c, float r) { return len(p - c) - r; }
// Measures to a box shrunk by round, then subtracts round, so corners become arcs while the outer
// size stays the same. The square root handles points outside the shrunken box, the min term those
// inside.
float sdBox(V2 p, V2 c, V2 half, float round) {
  float dx = std::fabs(p.x - c.x) - half.x + round, dy = std::fabs(p.y - c.y) - half.y + round;
  float ox = std::max(dx, 0.f), oy = std::max(dy, 0.f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(dx, dy), 0.f) - round;
}
float sdSegment(V2 p, V2 a, V2 b, float r) {
  V2 pa = p - a, ba = b - a;
  // Position of the nearest point along the segment, clamped to its ends to give round caps. The
  // floor on the divisor makes a zero-length segment act as a circle.
  float h = clamp01(dot(pa, ba) / std::max(1e-6f, dot(ba, ba)));
  return len(pa - ba * h) - r;
}
// Keeps the smallest squared distance to an edge and flips the sign at each edge crossing, so
// either winding works. It reads v[0] first, so the polygon needs at least one point.
float sdPoly(V2 p, const Poly& v) {
  float d = dot(p - v[0], p - v[0]);
  float s = 1;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    V2 e = v[j] - v[i], w = p - v[i];
    V2 b = w - e * clamp01(dot(w, e) / std::max(1e-9f, dot(e, e)));
    d = std::min(d, dot(b, b));
    bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}
float sdEllipse(V2 p, V2 c, V2 r) {
  V2 q{(p.x - c.x) / r.x, (p.y - c.y) / r.y};
  float k = len(q);
  if (k < 1e-6f) return -std::min(r.x, r.y);
  // First-order correction by the gradient length keeps the edge one pixel wide.
  V2 g{q.x / (k * r.x), q.y / (k * r.y)};
  return (k - 1) / std::max(1e-6f, len(g));
}
// Scales, then rotates, then offsets: (1, 0) with scale 2, 90 degrees and offset (10, 10) lands on
// (10, 12).
Poly transform(const Poly& poly, V2 s, float rotDeg, V2 off) {
  float c = std::cos(rotDeg * kPi / 180), sn = std::sin(rotDeg * kPi / 180);
  Poly out;
  out.reserve(poly.size());
  for (V2 p : poly) {
    V2 q{p.x * s.x, p.y * s.y};
    out.push_back({q.x * c - q.y * sn + off.x, q.x * sn + q.y * c + off.y});
  }
  return out;
}
Poly mirrorY(const Poly& half, float axisY) {
  Poly out = half;
  // Walking backwards continues the outline from its end to its start, so the closed polygon does
  // not cross itself at the join.
  for (int i = int(half.size()) - 1; i >= 0; --i) {
    V2 p = half[i];
    if (std::fabs(p.y - axisY) < 1e-4f) continue;  // points on the axis appear once
    out.push_back({p.x, 2 * axisY - p.y});
  }
  return out;
}

void fillShape(Image& img, const Sdf& sdf, const Shader& shade, float x0, float y0, float x1, float y1) {
  int ix0 = std::max(0, int(std::floor(x0)) - 1), iy0 = std::max(0, int(std::floor(y0)) - 1);
  int ix1 = std::min(img.w() - 1, int(std::ceil(x1)) + 1), iy1 = std::min(img.h() - 1, int(std::ceil(y1)) + 1);
  for (int y = iy0; y <= iy1; ++y)
    for (int x = ix0; x <= ix1; ++x) {
      V2 p{x + 0.5f, y + 0.5f};
      float d = sdf(p);
      // The distance must be in pixels: -0.5 gives full coverage, 0 gives half and 0.5 none. A
      // function in other units would blur or harden the edge.
      float cov = clamp01(0.5f - d);
      if (cov <= 0) continue;
      img.over(x, y, shade(p, d), cov);
    }
}
void fillShape(Image& img, const Sdf& sdf, RGBA c, float x0, float y0, float x1, float y1) {
  fillShape(img, sdf, [c](V2, float) { return c; }, x0, y0, x1, y1);
}

void glow(Image& img, V2 c, float r, RGBA col, float strength) {
  float ext = r * 4;
  int x0 = std::max(0, int(c.x - ext)), x1 = std::min(img.w() - 1, int(c.x + ext));
  int y0 = std::max(0, int(c.y - ext)), y1 = std::min(img.h() - 1, int(c.y + ext));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      float d = len(V2{x + 0.5f, y + 0.5f} - c) / r;
      float k = std::exp(-d * d * 1.2f) + 0.25f / (1 + d * d * 4);
      // Fades the slow tail to zero by four radii, where the loop box ends. Without it the glow
      // would show a faint square border.
      k *= 1 - smooth(2.8f, 4.f, d);
      img.add(x, y, col, k * strength);
    }
}

void line(Image& img, V2 a, V2 b, float width, RGBA c) {
  fillShape(img, [&](V2 p) { return sdSegment(p, a, b, width / 2); }, c, std::min(a.x, b.x) - width,
            std::min(a.y, b.y) - width, std::max(a.x, b.x) + width, std::max(a.y, b.y) + width);
}

float bevelLight(const Sdf& sdf, V2 p, float bevel, V2 l) {
  auto height = [&](V2 q) {
    float d = -sdf(q);
    float t = clamp01(d / bevel);
    return std::sqrt(t * (2 - t));  // rounded shoulder
  };
  float e = 0.75f;
  // Central differences give the slope of the height, so sdf is called four times per point. On a
  // flat top both are zero and the default light returns about 0.80; a slope facing the light
  // approaches 1.2.
  float hx = height({p.x + e, p.y}) - height({p.x - e, p.y});
  float hy = height({p.x, p.y + e}) - height({p.x, p.y - e});
  float k = bevel * 0.5f;
  float nx = -hx * k, ny = -hy * k, nz = 1;
  float nl = std::sqrt(nx * nx + ny * ny + nz * nz);
  float lz = 0.6f, ll = std::sqrt(l.x * l.x + l.y * l.y + lz * lz);
  float diff = (nx * l.x + ny * l.y + nz * lz) / (nl * ll);
  return 0.35f + 0.85f * std::max(0.f, diff);
}

// ---------------------------------------------------------------- text
static std::mutex g_ttfMutex;
Image textMask(const std::string& text, int pt, bool bold) {
  // The lock covers both the one-time initialisation flag and the font calls below. A font that
  // fails to open or text that fails to render yields a single transparent pixel, which drawText
  // stamps without effect.
  std::lock_guard<std::mutex> lock(g_ttfMutex);
  static bool inited = false;
  if (!inited) {
    TTF_Init();
    inited = true;
  }
  const char* path = bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
                          : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  TTF_Font* f = TTF_OpenFont(path, pt);
  if (!f) return Image(1, 1);
  SDL_Color white{255, 255, 255, 255};
  SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), white);
  TTF_CloseFont(f);
  if (!s) return Image(1, 1);
  // This format fixes the byte order as R, G, B, A, so the glyph coverage is at byte 3. Rows are
  // stepped by pitch because they may be padded.
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  Image out(c->w, c->h);
  for (int y = 0; y < c->h; ++y) {
    const uint8_t* row = static_cast<const uint8_t*>(c->pixels) + y * c->pitch;
    for (int x = 0; x < c->w; ++x) out.at(x, y) = {1, 1, 1, row[x * 4 + 3] / 255.f};
  }
  SDL_FreeSurface(c);
  return out;
}

// align says which part of the text sits at cx: 0 its left edge, 0.5 its middle, 1 its right edge.
// cy is the vertical middle.
void drawText(Image& img, const std::string& text, int pt, float cx, float cy, RGBA col, bool bold, RGBA shadow,
              float align) {
  Image m = textMask(text, pt, bold);
  float x = cx - m.w() * align, y = cy - m.h() / 2.f;
  auto stamp = [&](float ox, float oy, RGBA c) {
    for (int j = 0; j < m.h(); ++j)
      for (int i = 0; i < m.w(); ++i) img.over(int(x + ox) + i, int(y + oy) + j, c, m.at(i, j).a);
  };
  // The shadow goes down first so the text covers it. Its offset grows with size, 2 pixels at 32
  // points, and is at least 1.
  if (shadow.a > 0) stamp(std::max(1.f, pt / 16.f), std::max(1.f, pt / 16.f), shadow);
  stamp(0, 0, col);
}

// ---------------------------------------------------------------- files
static SDL_Surface* toSurface(const Image& img, bool alpha) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, img.w(), img.h(), 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < img.h(); ++y) {
    uint8_t* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
    for (int x = 0; x < img.w(); ++x) {
      const RGBA& c = img.at(x, y);
      float a = clamp01(c.a);
      float k = alpha ? 1.f : a;  // opaque output: composite over black
      row[x * 4 + 0] = uint8_t(std::lround(clamp01(c.r * k) * 255));
      row[x * 4 + 1] = uint8_t(std::lround(clamp01(c.g * k) * 255));
      row[x * 4 + 2] = uint8_t(std::lround(clamp01(c.b * k) * 255));
      row[x * 4 + 3] = alpha ? uint8_t(std::lround(a * 255)) : 255;
      // Clears colour under zero alpha, so invisible leftovers do not reach the file.
      if (alpha && row[x * 4 + 3] == 0) row[x * 4 + 0] = row[x * 4 + 1] = row[x * 4 + 2] = 0;
    }
  }
  return s;
}

bool savePng(const Image& img, const std::string& path) {
  SDL_Surface* s = toSurface(img, true);
  bool ok = IMG_SavePNG(s, path.c_str()) == 0;
  SDL_FreeSurface(s);
  return ok;
}
bool saveJpg(const Image& img, const std::string& path, int quality) {
  SDL_Surface* s = toSurface(img, false);
  bool ok = IMG_SaveJPG(s, path.c_str(), quality) == 0;
  SDL_FreeSurface(s);
  return ok;
}

}  // namespace assetgen
