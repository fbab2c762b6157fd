/*
 * Loads and caches pictures, fonts, rendered texts and resized copies, and draws them with
 * polygons, lines and clips. Two back ends share the code: with a target surface the context
 * writes pixels through the soft canvas, otherwise it calls the SDL renderer. Textures follow the
 * same split, holding either a surface or an SDL texture, so cache and context must be set up for
 * the same one. Drawing maps content corners through contentToPixel, then looks for the cheapest
 * route: a plain copy or rectangle for unturned shapes, a cached copy for stretched pictures, and
 * triangles or the general soft routines for the rest.
 */
#include "engine/render.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "engine/log.h"
#include "engine/storage.h"

namespace eng {

namespace {

// Channels are clamped and then rounded to the nearest step, so 0.5 becomes 128. The extra alpha
// is multiplied in before the clamp.
SDL_Color toSdl(Color c, float alpha) {
  auto cl = [](float v) { return Uint8(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
  return SDL_Color{cl(c.r), cl(c.g), cl(c.b), cl(c.a * alpha)};
}

std::string withSuffix(const std::string& path, const std::string& suffix) {
  auto dot = path.find_last_of('.');
  if (dot == std::string::npos) return path + suffix;
  return path.substr(0, dot) + suffix + path.substr(dot);
}

}  // namespace

// A texture owns whichever of the two it holds, so neither may be freed elsewhere.
Texture::~Texture() {
  if (tex) SDL_DestroyTexture(tex);
  if (pixels) SDL_FreeSurface(pixels);
}

// Takes ownership of the surface.
TexturePtr TextureCache::fromSurface(SDL_Surface* s, float scale) {
  ++made_;
  auto t = std::make_shared<Texture>();
  // Judged on the format as loaded, because the conversion below always yields one with alpha. A
  // palette may hold transparent entries, so paletted pictures do not count as opaque.
  t->opaque = !SDL_ISPIXELFORMAT_ALPHA(s->format->format) && !s->format->palette;
  t->pixelWidth = s->w;
  t->pixelHeight = s->h;
  t->scale = scale;
  if (software_) {
    // The soft routines read the pixels directly as 32-bit ARGB, so other formats, and surfaces
    // that would need locking, are converted first. A failed conversion returns null with the
    // original already freed.
    if (s->format->format != SDL_PIXELFORMAT_ARGB8888 || SDL_MUSTLOCK(s)) {
      SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
      SDL_FreeSurface(s);
      s = c;
    }
    if (!s) return nullptr;
    t->pixels = s;
    return t;
  }
  // If this fails, tex stays null and drawTexture draws nothing for it.
  t->tex = SDL_CreateTextureFromSurface(renderer_, s);
  SDL_SetTextureBlendMode(t->tex, SDL_BLENDMODE_BLEND);
  SDL_FreeSurface(s);
  return t;
}

// Has to run while SDL_ttf is still initialised, since fonts cannot be closed after it shuts down.
TextureCache::~TextureCache() {
  images_.clear();
  texts_.clear();
  for (auto& [k, f] : fonts_) TTF_CloseFont(f);
}

TexturePtr TextureCache::image(const std::string& path) {
  auto it = images_.find(path);
  if (it != images_.end()) return it->second;
  namespace fs = std::filesystem;
  std::string base = resourcePath(path);
  std::string hi = withSuffix(base, "@2x");
  float scale = 1;
  std::string file = base;
  // The doubled file is used when present. Its scale of 2 makes a source width of 50 read 100
  // picture pixels, so callers use the same coordinates for either file.
  if (displayScale_ >= 1 && fs::exists(hi)) {
    file = hi;
    scale = 2;
  }
  SDL_Surface* s = IMG_Load(file.c_str());
  if (!s) {
    if (!missingLogged_[path]) {
      logLine("missing picture: " + path);
      missingLogged_[path] = true;
    }
    // Failures are cached too, so a missing file is not looked for again on each draw.
    images_[path] = nullptr;
    return nullptr;
  }
  auto t = fromSurface(s, scale);
  images_[path] = t;
  return t;
}

std::string fontPath(const std::string& name, bool cjk) {
  // The style in the name is ignored here. If neither file exists, the choice falls through to the
  // DejaVu fonts below.
  if (cjk) {
    for (const char* p : {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", "/usr/share/fonts/wqy-microhei/wqy-microhei.ttc"})
      if (std::filesystem::exists(p)) return p;
  }
  // "Bold" and "Mono" count anywhere in the name with that capital, while the lower-case words
  // must be the whole name. An unknown name gives plain DejaVu Sans.
  bool bold = name.find("Bold") != std::string::npos || name == "bold";
  bool mono = name.find("Mono") != std::string::npos || name == "mono";
  std::string file = mono ? (bold ? "DejaVuSansMono-Bold.ttf" : "DejaVuSansMono.ttf")
                          : (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
  return "/usr/share/fonts/truetype/dejavu/" + file;
}

bool needsCjkFont(const std::string& s) {
  // Decode UTF-8 lead bytes only far enough to find code points DejaVu lacks.
  for (size_t i = 0; i < s.size();) {
    unsigned char c = s[i];
    uint32_t cp;
    int n;
    if (c < 0x80) { cp = c; n = 1; }
    else if ((c >> 5) == 6) { cp = c & 0x1f; n = 2; }
    else if ((c >> 4) == 14) { cp = c & 0x0f; n = 3; }
    else { cp = c & 0x07; n = 4; }
    // Each continuation byte adds six bits: E4 B8 AD gives 4, then 0x138, then 0x4E2D, which lies
    // in the range from 0x2e80 to 0x9fff. A sequence cut off by the end of the string stops there.
    for (int k = 1; k < n && i + k < s.size(); ++k) cp = (cp << 6) | (s[i + k] & 0x3f);
    i += n;
    if ((cp >= 0x1100 && cp <= 0x11ff) || (cp >= 0x2e80 && cp <= 0x9fff) || (cp >= 0xac00 && cp <= 0xd7af) ||
        (cp >= 0xf900 && cp <= 0xfaff) || (cp >= 0xff00 && cp <= 0xffef) || (cp >= 0x3130 && cp <= 0x318f))
      return true;
  }
  return false;
}

_TTF_Font* TextureCache::font(const std::string& name, int pixelSize, bool cjk) {
  auto key = std::make_tuple(name, pixelSize, cjk);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(fontPath(name, cjk).c_str(), pixelSize);
  if (!f) logLine(std::string("font not loaded: ") + TTF_GetError());
  // A null is stored as well, so a font that fails is tried and logged once for each name, size
  // and script.
  fonts_[key] = f;
  return f;
}

// Texts are rendered in white and take their colour from the tint at drawing time, so one cached
// picture serves every colour.
TexturePtr TextureCache::text(const TextKey& key) {
  // Tested before the lookup, so an oversized string never becomes a cache key.
  if (key.text.size() > MAX_DRAWN_TEXT_BYTES) {
    logOnce("a text too long for any screen was not drawn");
    return nullptr;
  }
  auto it = texts_.find(key);
  if (it != texts_.end()) return it->second;
  // Textures are shared pointers, so one a caller still holds survives the clearing.
  if (texts_.size() > 4000) texts_.clear();  // bound the cache; texts are cheap to redo
  TTF_Font* f = font(key.font, std::max(1, key.pixelSize), needsCjkFont(key.text));
  if (!f || key.text.empty()) {
    texts_[key] = nullptr;
    return nullptr;
  }
  // The alignment is a setting of the font object, which texts with different alignments share, so
  // it is set before each rendering.
  TTF_SetFontWrappedAlign(f, key.align == "center" ? TTF_WRAPPED_ALIGN_CENTER
                             : key.align == "right" ? TTF_WRAPPED_ALIGN_RIGHT : TTF_WRAPPED_ALIGN_LEFT);
  SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, key.text.c_str(), SDL_Color{255, 255, 255, 255}, Uint32(key.wrapPixels));
  if (!s) {
    texts_[key] = nullptr;
    return nullptr;
  }
  auto t = fromSurface(s, 1);
  texts_[key] = t;
  return t;
}

// Draws part of a texture at the wanted size into a new render target and keeps the result. It
// returns null when the target cannot be made, and the caller then draws the original directly.
TexturePtr TextureCache::scaled(const Texture& t, int sx, int sy, int sw, int sh, int w, int h) {
  auto key = std::make_tuple(static_cast<const void*>(t.tex), sx, sy, sw, sh, w, h);
  auto it = scaled_.find(key);
  if (it != scaled_.end()) return it->second;
  if (scaled_.size() > 400) scaled_.clear();  // a zoom changes every size; start afresh
  SDL_Texture* target = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!target) return nullptr;
  ++made_;
  SDL_SetTextureBlendMode(target, SDL_BLENDMODE_NONE);
  // This can run in the middle of a frame, so the current target and clip are remembered here and
  // put back after the copy.
  SDL_Texture* old = SDL_GetRenderTarget(renderer_);
  SDL_Rect clip;
  bool clipped = SDL_RenderIsClipEnabled(renderer_);
  if (clipped) SDL_RenderGetClipRect(renderer_, &clip);
  SDL_SetRenderTarget(renderer_, target);
  // The copy must carry the plain pixels, alpha included. Blending would mix in the new target's
  // undefined contents, and a tint left from an earlier draw would be baked into the cached
  // picture.
  SDL_SetTextureBlendMode(t.tex, SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(t.tex, 255, 255, 255);
  SDL_SetTextureAlphaMod(t.tex, 255);
  SDL_Rect src{sx, sy, sw, sh};
  SDL_RenderCopy(renderer_, t.tex, &src, nullptr);
  SDL_SetRenderTarget(renderer_, old);
  if (clipped) SDL_RenderSetClipRect(renderer_, &clip);
  auto out = std::make_shared<Texture>();
  out->tex = target;
  out->pixelWidth = w;
  out->pixelHeight = h;
  out->opaque = t.opaque;
  scaled_[key] = out;
  return out;
}

// The soft counterpart of scaled(), with the copies kept on the source texture itself. The
// returned pointer belongs to that list and is good only until a later call for the same texture
// evicts it.
const Texture* TextureCache::sampled(const Texture& t, soft::PixelRect r, int w, int h) {
  if (!t.pixels) return nullptr;
  std::array<int, 6> key{r.x, r.y, r.w, r.h, w, h};
  for (auto& [k, copy] : t.shown)
    if (k == key) return copy.get();
  // A sheet is shown frame by frame, a background picture as several tiles
  // of about a screen's size together, and a zoom makes many more sizes: the
  // latest are kept, up to a bound in number and in memory.
  size_t bytes = size_t(w) * size_t(h) * 4;
  for (auto& [k, copy] : t.shown) bytes += size_t(copy->pixelWidth) * size_t(copy->pixelHeight) * 4;
  // The total already includes the new copy. At 4 MB for 1024 by 1024 pixels, eight such copies
  // just fit in the 32 MB. The oldest made go first, and an empty list ends the loop, so one copy
  // above the bound can still be made.
  while (!t.shown.empty() && (t.shown.size() >= 64 || bytes > (32u << 20))) {
    bytes -= size_t(t.shown.front().second->pixelWidth) * size_t(t.shown.front().second->pixelHeight) * 4;
    t.shown.erase(t.shown.begin());
  }
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return nullptr;
  ++made_;
  // The pitch is in bytes and the sampler wants its stride in pixels, hence the division by 4.
  soft::sample(soft::Source::of(t.pixels), r, w, h, static_cast<uint32_t*>(s->pixels), s->pitch / 4);
  auto out = std::make_shared<Texture>();
  out->pixels = s;
  out->pixelWidth = w;
  out->pixelHeight = h;
  out->opaque = t.opaque;
  t.shown.emplace_back(key, out);
  return out.get();
}

TexturePtr TextureCache::disc(int r) {
  r = std::clamp(r, 1, 1024);
  auto it = discs_.find(r);
  if (it != discs_.end()) return it->second;
  // Leaves one pixel of margin all round for the soft edge: radius 10 gives 22 pixels, with the
  // centre at 11.
  int size = 2 * r + 2;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return nullptr;
  auto* px = static_cast<Uint32*>(s->pixels);
  float c = size / 2.f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Measured from the pixel's centre. Alpha falls from 1 to 0 across one pixel at the rim: for
      // radius 10, a distance of 9.5 is solid, 10 gives 128 and 10.5 nothing.
      float d = std::hypot(x + 0.5f - c, y + 0.5f - c);
      float a = std::clamp(r + 0.5f - d, 0.f, 1.f);
      // White with only the alpha varying, so the drawing tint decides the colour.
      px[y * (s->pitch / 4) + x] = (Uint32(a * 255 + 0.5f) << 24) | 0xffffff;
    }
  auto t = fromSurface(s, 1);
  discs_[r] = t;
  return t;
}

RenderContext::RenderContext(SDL_Renderer* r, TextureCache& cache, SDL_Surface* target)
    : renderer(r), cache(cache), soft_(target != nullptr) {
  if (target) canvas_ = soft::Canvas::of(target);
}

namespace {
soft::Tint tintOf(SDL_Color c) { return soft::Tint{c.r, c.g, c.b, c.a}; }
}  // namespace

// Corners run from the picture's top left to top right, bottom right and bottom left; mirroring
// and turning are read from where they land. The source rectangle is in units before the texture's
// scale.
void RenderContext::drawTexture(const Texture& t, const RectF& src, const Vec2 corners[4], Color c, Blend blend) {
  SDL_Color col = toSdl(c, 1);
  if (col.a == 0) return;
  Vec2 px[4];
  for (int i = 0; i < 4; ++i) px[i] = contentToPixel.apply(corners[i].x, corners[i].y);
  if (soft_) {
    if (!t.pixels) return;
    soft::Mode m = blend == Blend::Add        ? soft::Mode::Add
                   : blend == Blend::Multiply ? soft::Mode::Multiply
                   : (t.opaque && col.a == 255) ? soft::Mode::Copy
                                                : soft::Mode::Blend;
    soft::Source pic = soft::Source::of(t.pixels);
    RectF sr{src.x * t.scale, src.y * t.scale, src.w * t.scale, src.h * t.scale};
    soft::PixelRect reg = soft::region(pic, sr), on;
    bool flipX = false, flipY = false;
    // Stretched unturned pictures are drawn from a filtered copy at the size
    // shown, made once: HUD pictures, sprites at rest and backgrounds keep
    // their size from frame to frame.
    bool stretched = soft::pixelRect(px, reg.w, reg.h, on, flipX, flipY) && !flipX && !flipY &&
                     (on.w != reg.w || on.h != reg.h) && on.w * on.h <= 1024 * 1024;
    if (stretched) {
      // At a fractional place a stretched picture rounds to sizes a pixel
      // apart from frame to frame. One copy, at the size it covers rounded
      // up and drawn from the whole pixel at or before its corner, serves
      // wherever it stands, and neighbouring tiles overlap rather than gap.
      float xa = std::min(px[0].x, px[1].x), xb = std::max(px[0].x, px[1].x);
      float ya = std::min(px[0].y, px[3].y), yb = std::max(px[0].y, px[3].y);
      // From 10.3 to 60.7 the width is 50.4, so the copy is 51 wide and starts at pixel 10. The
      // small allowance keeps float noise, such as 50.0005, from rounding up to 51.
      on = {int(std::floor(xa)), int(std::floor(ya)), int(std::ceil(xb - xa - 1e-3f)), int(std::ceil(yb - ya - 1e-3f))};
    }
    // Rounding up may have brought the size back to the picture's own, which needs no copy.
    // Without a copy the picture is drawn directly below.
    if (stretched && (on.w != reg.w || on.h != reg.h))
      if (const Texture* few = cache.sampled(t, reg, on.w, on.h)) {
        Vec2 q[4] = {{float(on.x), float(on.y)}, {float(on.x + on.w), float(on.y)},
                     {float(on.x + on.w), float(on.y + on.h)}, {float(on.x), float(on.y + on.h)}};
        soft::drawPicture(canvas_, soft::Source::of(few->pixels), RectF{0, 0, float(on.w), float(on.h)}, q,
                          tintOf(col), m);
        return;
      }
    soft::drawPicture(canvas_, pic, sr, px, tintOf(col), m);
    return;
  }
  if (!t.tex) return;
  // Multiply goes through triangles in every case, turned or not, with the tint carried by the
  // vertices.
  if (blend == Blend::Multiply) {
    SDL_Vertex v[4];
    // Texture coordinates run from 0 to 1: in a picture 200 pixels wide at scale 2, a source x of
    // 25 gives 50 / 200 = 0.25.
    float u0 = src.x * t.scale / t.pixelWidth, v0 = src.y * t.scale / t.pixelHeight;
    float u1 = src.right() * t.scale / t.pixelWidth, v1 = src.bottom() * t.scale / t.pixelHeight;
    const float uv[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    for (int i = 0; i < 4; ++i) {
      v[i].position = {px[i].x, px[i].y};
      v[i].color = col;
      v[i].tex_coord = {uv[i][0], uv[i][1]};
    }
    int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_SetTextureBlendMode(t.tex, SDL_BLENDMODE_MUL);
    SDL_SetTextureColorMod(t.tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(t.tex, 255);
    SDL_RenderGeometry(renderer, t.tex, v, 4, idx, 6);
    SDL_SetTextureBlendMode(t.tex, SDL_BLENDMODE_BLEND);
    return;
  }
  bool additive = blend == Blend::Add;
  SDL_BlendMode mode = additive ? SDL_BLENDMODE_ADD
                       : (t.opaque && col.a == 255) ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
  SDL_SetTextureBlendMode(t.tex, mode);
  // Unturned pictures take the blitter, far cheaper than triangles on the
  // software renderer; flips are unturned too.
  auto same = [](float a, float b) { return std::fabs(a - b) < 0.01f; };
  // Opposite edges must agree within a hundredth of a pixel. A quarter turn fails this test and
  // goes to the triangles at the end.
  if (same(px[0].y, px[1].y) && same(px[2].y, px[3].y) && same(px[0].x, px[3].x) && same(px[1].x, px[2].x)) {
    // The rectangle takes the smaller corner and absolute sizes, as mirroring puts the second
    // corner left of the first or the last above it. The flip flags carry that direction instead.
    SDL_FRect dst{std::min(px[0].x, px[1].x), std::min(px[0].y, px[3].y), std::fabs(px[1].x - px[0].x),
                  std::fabs(px[3].y - px[0].y)};
    int flip = (px[1].x < px[0].x ? SDL_FLIP_HORIZONTAL : 0) | (px[3].y < px[0].y ? SDL_FLIP_VERTICAL : 0);
    SDL_Rect sr{int(std::lround(src.x * t.scale)), int(std::lround(src.y * t.scale)), int(std::lround(src.w * t.scale)),
                int(std::lround(src.h * t.scale))};
    // Differences of up to one pixel are not worth a cached copy and go to the direct copy below.
    if (flip == 0 && (std::fabs(dst.w - sr.w) > 1 || std::fabs(dst.h - sr.h) > 1)) {
      // Whole pixels edge to edge, so neighbouring tiles meet without gaps.
      int x0 = int(std::lround(dst.x)), y0 = int(std::lround(dst.y));
      // Both edges are rounded and the size is their difference. A tile from 10.4 to 30.7 covers
      // 10 to 31, and its neighbour starting at 30.7 begins at 31.
      int w = int(std::lround(dst.x + dst.w)) - x0, h = int(std::lround(dst.y + dst.h)) - y0;
      if (w > 0 && h > 0 && w <= 4096 && h <= 4096)
        if (auto big = cache.scaled(t, sr.x, sr.y, sr.w, sr.h, w, h)) {
          // The copy is shared between draws and was made without blending, so mode and tint are
          // set each time.
          SDL_SetTextureBlendMode(big->tex, mode);
          SDL_SetTextureColorMod(big->tex, col.r, col.g, col.b);
          SDL_SetTextureAlphaMod(big->tex, col.a);
          SDL_Rect d{x0, y0, w, h};
          SDL_RenderCopy(renderer, big->tex, nullptr, &d);
          return;
        }
    }
    SDL_SetTextureColorMod(t.tex, col.r, col.g, col.b);
    SDL_SetTextureAlphaMod(t.tex, col.a);
    // The plain copy: the flipping path of the software renderer is far slower.
    if (flip == 0) SDL_RenderCopyF(renderer, t.tex, &sr, &dst);
    else SDL_RenderCopyExF(renderer, t.tex, &sr, &dst, 0, nullptr, SDL_RendererFlip(flip));
    return;
  }
  SDL_SetTextureColorMod(t.tex, 255, 255, 255);
  SDL_SetTextureAlphaMod(t.tex, 255);
  // Turned or skewed pictures are two triangles sharing the diagonal from the first corner to the
  // third.
  SDL_Vertex v[4];
  float u0 = src.x * t.scale / t.pixelWidth, v0 = src.y * t.scale / t.pixelHeight;
  float u1 = src.right() * t.scale / t.pixelWidth, v1 = src.bottom() * t.scale / t.pixelHeight;
  float uv[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
  for (int i = 0; i < 4; ++i) {
    v[i].position = {px[i].x, px[i].y};
    v[i].color = col;
    v[i].tex_coord = {uv[i][0], uv[i][1]};
  }
  int idx[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(renderer, t.tex, v, 4, idx, 6);
}

// Takes convex outlines in content units. Fewer than three points, or a colour with no alpha,
// draws nothing.
void RenderContext::fillPolygon(const std::vector<Vec2>& pts, Color c, bool additive) {
  if (pts.size() < 3) return;
  SDL_Color col = toSdl(c, 1);
  if (col.a == 0) return;
  if (soft_) {
    soft::Mode m = additive ? soft::Mode::Add : col.a == 255 ? soft::Mode::Copy : soft::Mode::Blend;
    Vec2 q[4];
    if (pts.size() == 4) {
      for (int i = 0; i < 4; ++i) q[i] = contentToPixel.apply(pts[size_t(i)].x, pts[size_t(i)].y);
      auto same = [](float a, float b) { return std::fabs(a - b) < 0.01f; };
      // Recognises a rectangle only when its first edge is horizontal; one listed from a vertical
      // edge is still drawn, by the general filler below.
      if (same(q[0].y, q[1].y) && same(q[2].y, q[3].y) && same(q[0].x, q[3].x) && same(q[1].x, q[2].x)) {
        soft::fillRect(canvas_, std::min(q[0].x, q[1].x), std::min(q[0].y, q[3].y), std::max(q[0].x, q[1].x),
                       std::max(q[0].y, q[3].y), tintOf(col), m);
        return;
      }
    }
    // The buffer is kept between calls, so its memory is reused from one polygon to the next.
    auto& v = softPoints_;
    v.resize(pts.size());
    for (size_t i = 0; i < pts.size(); ++i) v[i] = contentToPixel.apply(pts[i].x, pts[i].y);
    soft::fillConvex(canvas_, v.data(), int(v.size()), tintOf(col), m);
    return;
  }
  SDL_SetRenderDrawBlendMode(renderer, additive ? SDL_BLENDMODE_ADD : col.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  if (pts.size() == 4) {
    // Unturned rectangles take the rectangle filler rather than two triangles.
    Vec2 q[4];
    for (int i = 0; i < 4; ++i) q[i] = contentToPixel.apply(pts[size_t(i)].x, pts[size_t(i)].y);
    auto same = [](float a, float b) { return std::fabs(a - b) < 0.01f; };
    if (same(q[0].y, q[1].y) && same(q[2].y, q[3].y) && same(q[0].x, q[3].x) && same(q[1].x, q[2].x)) {
      SDL_FRect r{std::min(q[0].x, q[1].x), std::min(q[0].y, q[3].y), std::fabs(q[1].x - q[0].x), std::fabs(q[3].y - q[0].y)};
      SDL_SetRenderDrawColor(renderer, col.r, col.g, col.b, col.a);
      SDL_RenderFillRectF(renderer, &r);
      return;
    }
  }
  std::vector<SDL_Vertex> v(pts.size());
  for (size_t i = 0; i < pts.size(); ++i) {
    Vec2 p = contentToPixel.apply(pts[i].x, pts[i].y);
    v[i].position = {p.x, p.y};
    v[i].color = col;
    v[i].tex_coord = {0, 0};
  }
  // Fan triangulation: the game's polygons are convex.
  std::vector<int> idx;
  // Every triangle starts at point 0: five points give 0 1 2, 0 2 3 and 0 3 4. The condition is
  // written as i + 1 because the sizes are unsigned.
  for (size_t i = 1; i + 1 < pts.size(); ++i) {
    idx.push_back(0);
    idx.push_back(int(i));
    idx.push_back(int(i + 1));
  }
  SDL_SetRenderDrawBlendMode(renderer, additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
  SDL_RenderGeometry(renderer, nullptr, v.data(), int(v.size()), idx.data(), int(idx.size()));
}

// Draws each segment as a rectangle of its own through fillPolygon. The width is in content units,
// so it grows with the content's scale.
void RenderContext::strokePolyline(const std::vector<Vec2>& pts, float width, Color c, bool closed) {
  if (pts.size() < 2 || width <= 0) return;
  size_t n = pts.size(), segs = closed ? n : n - 1;
  for (size_t i = 0; i < segs; ++i) {
    // The remainder only matters for closed lines: with four points, the last segment runs from
    // point 3 back to point 0.
    Vec2 a = pts[i], b = pts[(i + 1) % n];
    float dx = b.x - a.x, dy = b.y - a.y, len = std::sqrt(dx * dx + dy * dy);
    // Repeated points have no direction, and dividing by their length would spoil the corners.
    if (len < 1e-6f) continue;
    // Extend each segment by half the width so joints have no gaps.
    float ux = dx / len, uy = dy / len, hw = width / 2;
    float nx = -uy * hw, ny = ux * hw;
    // With width 4, hw is 2: the rectangle reaches 2 to either side and 1 past each end, so a
    // segment from 0 to 10 covers -1 to 11.
    Vec2 a2{a.x - ux * hw * 0.5f, a.y - uy * hw * 0.5f}, b2{b.x + ux * hw * 0.5f, b.y + uy * hw * 0.5f};
    fillPolygon({{a2.x + nx, a2.y + ny}, {b2.x + nx, b2.y + ny}, {b2.x - nx, b2.y - ny}, {a2.x - nx, a2.y - ny}}, c, false);
  }
}

// Clips nest by intersection, so an inner one can only narrow the outer: 80 to 150 inside 0 to 100
// leaves 80 to 100. Clips that do not meet leave size zero, which applyClip turns into drawing
// nothing. Each push needs a matching popClip.
void RenderContext::pushClip(const RectF& r) {
  RectF c = r;
  if (!clips_.empty()) {
    const RectF& o = clips_.back();
    float x0 = std::max(o.x, c.x), y0 = std::max(o.y, c.y);
    float x1 = std::min(o.right(), c.right()), y1 = std::min(o.bottom(), c.bottom());
    c = RectF{x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
  }
  clips_.push_back(c);
  applyClip();
}

void RenderContext::popClip() {
  // A pop on an empty stack is harmless and leaves clipping off.
  if (!clips_.empty()) clips_.pop_back();
  applyClip();
}

void RenderContext::applyClip() {
  if (clips_.empty()) {
    SDL_RenderSetClipRect(renderer, nullptr);
    canvas_.setClip(nullptr);
    return;
  }
  const RectF& c = clips_.back();
  // Clips are stored in content units and converted here with the transform of the moment. Only
  // two corners are mapped, so the transform must not turn or mirror the content.
  Vec2 p0 = contentToPixel.apply(c.x, c.y), p1 = contentToPixel.apply(c.right(), c.bottom());
  // Rounded outward so that partly covered pixels stay visible: 10.4 to 20.2 becomes pixel 10 with
  // a width of 11.
  SDL_Rect px{int(std::floor(p0.x)), int(std::floor(p0.y)), 0, 0};
  px.w = std::max(0, int(std::ceil(p1.x)) - px.x);
  px.h = std::max(0, int(std::ceil(p1.y)) - px.y);
  // A zero-sized rect means "no clip" to SDL; keep it one pixel off screen instead.
  if (px.w == 0 || px.h == 0) px = SDL_Rect{-10, -10, 1, 1};
  SDL_RenderSetClipRect(renderer, &px);
  soft::PixelRect pr{px.x, px.y, px.w, px.h};
  canvas_.setClip(&pr);
}

}  // namespace eng
