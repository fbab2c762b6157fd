#pragma once
// Drawing on an SDL_Renderer, the same code for the window and for the
// headless software renderer. Coordinates given here are content units; the
// context maps them into pixels with the letterbox of the content area.
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/display.h"
#include "engine/render_soft.h"

struct SDL_Renderer;
struct _TTF_Font;

namespace eng {

struct TextKey {
  std::string text, font, align;
  int pixelSize = 0, wrapPixels = 0;
  bool operator<(const TextKey& o) const {
    return std::tie(text, font, align, pixelSize, wrapPixels) < std::tie(o.text, o.font, o.align, o.pixelSize, o.wrapPixels);
  }
};

// More text than the largest screen shows at the smallest size (1920 x 1080
// pixels of 6 x 12-pixel glyphs is under 29,000 characters of one byte) is
// refused unrendered: the font library cannot lay out megabytes in one
// texture, and nothing a player could read is lost.
constexpr size_t MAX_DRAWN_TEXT_BYTES = 32 * 1024;

// Loads and caches pictures, fonts and rendered text for one renderer. A
// software cache keeps pictures as pixels for the software rasteriser
// instead of handing them to the renderer.
class TextureCache {
public:
  TextureCache(SDL_Renderer* r, std::string resourceDir, bool software = false)
      : renderer_(r), resourceDir_(std::move(resourceDir)), software_(software) {}
  ~TextureCache();
  // Picture from the resource folder; the "@2x" variant is taken when it exists
  // and the display scale is 1 or more. Nothing when the file is missing.
  TexturePtr image(const std::string& path);
  // Rendered white text (tinted when drawn); pixel sizes. Nothing for an
  // empty text or one longer than MAX_DRAWN_TEXT_BYTES.
  TexturePtr text(const TextKey& key);
  void setDisplayScale(float s) { displayScale_ = s; }
  float displayScale() const { return displayScale_; }
  _TTF_Font* font(const std::string& name, int pixelSize, bool cjk);
  void clearText() { texts_.clear(); }
  // A picture's region scaled once to a pixel size, for pictures drawn
  // unturned at one size frame after frame (backgrounds, HUD pictures,
  // sprites at rest): drawing it then costs a plain blit instead of a
  // stretch. Keyed by the source's SDL texture, which lives as long as the
  // cache (pictures are never evicted).
  TexturePtr scaled(const Texture& t, int sx, int sy, int sw, int sh, int w, int h);
  // A white disc with a soft edge, pixelRadius pixels across its radius,
  // tinted when drawn: filled circles are blitted instead of rasterised.
  TexturePtr disc(int pixelRadius);
  // Pictures, texts, discs and copies made so far; a frame of play that
  // makes one pays for it.
  int made() const { return made_; }
  // Software: a picture's region as drawn unturned at w x h, filtered, as a
  // picture of that size; drawn pixel for pixel it looks exactly the same,
  // for the cost of a copy. Made on first need (the scene's load step draws
  // once for that) and kept with the picture.
  const Texture* sampled(const Texture& t, soft::PixelRect region, int w, int h);

private:
  TexturePtr fromSurface(SDL_Surface* s, float scale);
  SDL_Renderer* renderer_;
  std::string resourceDir_;
  bool software_ = false;
  int made_ = 0;
  float displayScale_ = 1;
  std::map<std::string, TexturePtr> images_;
  std::map<std::string, bool> missingLogged_;
  std::map<TextKey, TexturePtr> texts_;
  std::map<std::tuple<std::string, int, bool>, _TTF_Font*> fonts_;
  std::map<std::tuple<const void*, int, int, int, int, int, int>, TexturePtr> scaled_;
  std::map<int, TexturePtr> discs_;
};

// Font files behind the font names the game uses.
std::string fontPath(const std::string& name, bool cjk);
bool needsCjkFont(const std::string& utf8);

enum class Blend { Normal, Add, Multiply };

class RenderContext {
public:
  // With a target surface, drawing goes through the software rasteriser
  // straight into it (the headless target); else through the renderer.
  RenderContext(SDL_Renderer* r, TextureCache& cache, SDL_Surface* target = nullptr);
  SDL_Renderer* renderer;
  TextureCache& cache;
  Affine contentToPixel;  // letterbox map
  float pixelScale = 1;   // pixels per content unit

  // A textured quad: corners in content units in the order top-left, top-right,
  // bottom-right, bottom-left; src in texture pixels. Multiply darkens what
  // lies beneath by the colour, weighted by its alpha; the colour is taken
  // premultiplied.
  void drawTexture(const Texture& t, const RectF& src, const Vec2 corners[4], Color c, Blend blend);
  void drawTexture(const Texture& t, const RectF& src, const Vec2 corners[4], Color c, bool additive) {
    drawTexture(t, src, corners, c, additive ? Blend::Add : Blend::Normal);
  }
  void fillPolygon(const std::vector<Vec2>& pts, Color c, bool additive);
  void strokePolyline(const std::vector<Vec2>& pts, float width, Color c, bool closed);
  // Nested clip rectangles in content units; each is cut by the one outside it.
  void pushClip(const RectF& contentRect);
  void popClip();

private:
  void applyClip();
  std::vector<RectF> clips_;
  bool soft_ = false;
  soft::Canvas canvas_;
  std::vector<Vec2> softPoints_;
};

}  // namespace eng
