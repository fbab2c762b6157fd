// Float RGBA raster with signed-distance shape filling, noise and lighting helpers.
// Everything here is deterministic: no global state apart from the noise tables each Rng builds.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace assetgen {

constexpr float kPi = 3.14159265358979f;

struct RGBA {
  float r = 0, g = 0, b = 0, a = 0;
};
inline RGBA rgb(float r, float g, float b, float a = 1) { return {r, g, b, a}; }
inline RGBA hex(uint32_t v, float a = 1) {
  return {((v >> 16) & 255) / 255.f, ((v >> 8) & 255) / 255.f, (v & 255) / 255.f, a};
}
inline RGBA mix(RGBA x, RGBA y, float t) {
  return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}
inline RGBA scale(RGBA c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
inline RGBA withA(RGBA c, float a) { return {c.r, c.g, c.b, a}; }
inline float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
inline float smooth(float e0, float e1, float x) {
  float t = clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}
inline float lerp(float a, float b, float t) { return a + (b - a) * t; }

// Small, fast and stable across platforms (unlike std::uniform_*_distribution).
class Rng {
 public:
  explicit Rng(uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) { next(); }
  uint64_t next() {
    uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  float uni() { return (next() >> 40) / float(1 << 24); }  // [0,1)
  float range(float a, float b) { return a + (b - a) * uni(); }
  int irange(int a, int b) { return a + int(next() % uint64_t(b - a + 1)); }  // inclusive
  bool chance(float p) { return uni() < p; }

 private:
  uint64_t s_;
};

uint64_t hashName(const std::string& s);

// Gradient noise in 2 and 3 dimensions, values roughly in [-1, 1].
class Noise {
 public:
  explicit Noise(uint64_t seed);
  float n2(float x, float y) const;
  float n3(float x, float y, float z) const;
  float fbm2(float x, float y, int oct, float lac = 2.f, float gain = 0.5f) const;
  float fbm3(float x, float y, float z, int oct, float lac = 2.f, float gain = 0.5f) const;
  float ridge3(float x, float y, float z, int oct) const;

 private:
  uint8_t p_[512];
};

class Image {
 public:
  Image() = default;
  Image(int w, int h, RGBA fill = {}) : w_(w), h_(h), px_(size_t(w) * h, fill) {}
  int w() const { return w_; }
  int h() const { return h_; }
  RGBA& at(int x, int y) { return px_[size_t(y) * w_ + x]; }
  const RGBA& at(int x, int y) const { return px_[size_t(y) * w_ + x]; }
  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }
  RGBA sample(float x, float y) const;  // bilinear, clamped, premultiplied-correct

  // Source-over with an extra coverage factor.
  void over(int x, int y, RGBA c, float cov = 1.f);
  // Additive light: brightens colour and lifts alpha so glows show on transparent sheets.
  void add(int x, int y, RGBA c, float k);
  void fill(RGBA c) { std::fill(px_.begin(), px_.end(), c); }

  // Composites src over this image, scaled into the rectangle (x, y, w, h), optionally rotated
  // (degrees, about the rectangle's centre).
  void draw(const Image& src, float x, float y, float w, float h, float rotDeg = 0, float alpha = 1,
            bool additive = false);
  void blit(const Image& src, int x, int y) { draw(src, float(x), float(y), float(src.w()), float(src.h())); }
  void copyFrom(const Image& src, int x, int y);  // plain replace of a cell
  Image resized(int w, int h) const;              // box-filtered downscale or bilinear upscale
  void blur(float radius);                        // three box passes ~ gaussian
  void forEach(const std::function<void(int, int, RGBA&)>& fn);

 private:
  int w_ = 0, h_ = 0;
  std::vector<RGBA> px_;
};

// ---- signed distance shapes (negative inside), coordinates in pixels ----
struct V2 {
  float x = 0, y = 0;
};
inline V2 operator+(V2 a, V2 b) { return {a.x + b.x, a.y + b.y}; }
inline V2 operator-(V2 a, V2 b) { return {a.x - b.x, a.y - b.y}; }
inline V2 operator*(V2 a, float k) { return {a.x * k, a.y * k}; }
inline float dot(V2 a, V2 b) { return a.x * b.x + a.y * b.y; }
inline float len(V2 a) { return std::sqrt(a.x * a.x + a.y * a.y); }

using Poly = std::vector<V2>;
float sdCircle(V2 p, V2 c, float r);
float sdBox(V2 p, V2 c, V2 half, float round = 0);
float sdSegment(V2 p, V2 a, V2 b, float r);
float sdPoly(V2 p, const Poly& poly);
float sdEllipse(V2 p, V2 c, V2 r);  // approximate, fine for AA edges
Poly transform(const Poly& poly, V2 scale, float rotDeg, V2 offset);
Poly mirrorY(const Poly& half, float axisY);  // half outline from nose to tail above the axis

// Shape filling: the shader gets pixel position and signed distance and returns a colour;
// coverage comes from the distance, so every edge is anti-aliased.
using Sdf = std::function<float(V2)>;
using Shader = std::function<RGBA(V2, float)>;
void fillShape(Image& img, const Sdf& sdf, const Shader& shade, float x0, float y0, float x1, float y1);
void fillShape(Image& img, const Sdf& sdf, RGBA c, float x0, float y0, float x1, float y1);
// Radial additive glow centred at c (falloff ~ 1 / (1 + (d/r)^2) shaped by a soft cutoff).
void glow(Image& img, V2 c, float r, RGBA col, float strength);
void line(Image& img, V2 a, V2 b, float width, RGBA c);

// Bevelled height shading for a flat shape: distance inside the edge becomes a height, whose
// gradient is lit by a light from the upper left. Returns a brightness factor around 1.
float bevelLight(const Sdf& sdf, V2 p, float bevel, V2 lightDir = {-0.6f, -0.75f});

// Text rendering through SDL_ttf (thread-safe wrapper); returns an alpha mask image (white).
Image textMask(const std::string& text, int pt, bool bold = true);
void drawText(Image& img, const std::string& text, int pt, float cx, float cy, RGBA col, bool bold = true,
              RGBA shadow = {0, 0, 0, 0.f}, float align = 0.5f);

bool savePng(const Image& img, const std::string& path);
bool saveJpg(const Image& img, const std::string& path, int quality = 90);

}  // namespace assetgen
