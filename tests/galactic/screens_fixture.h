#pragma once
// Galactic play booted as a device of a given pixel shape would boot it (the
// kit's scale taken from the screen as start-up takes it, the language
// chosen), with measures of what a player sees: boxes of drawn texts, and
// pixels of a screenshot under a box.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/display.h"
#include "frame/main.h"
#include "gplay_fixture.h"

namespace screenstest {

struct Shape {
  int w, h;
};
inline const Shape SHAPES[] = {{960, 540}, {1138, 640}, {1024, 768}, {1920, 1080}};
inline std::string shapeName(const Shape& s) { return std::to_string(s.w) + "x" + std::to_string(s.h); }

// Every shape in English, then every shape in Japanese.
struct Case {
  Shape shape;
  std::string lang;
};
inline std::vector<Case> cases() {
  std::vector<Case> out;
  for (const char* l : {"en", "ja"})
    for (auto& s : SHAPES) out.push_back({s, l});
  return out;
}
inline std::string caseName(const ::testing::TestParamInfo<Case>& i) {
  return shapeName(i.param.shape) + "_" + i.param.lang;
}

struct DrawnText {
  std::string text;
  eng::RectF box;   // content units
  float pixelSize;  // the font's size in screen pixels
};

// Every shown text under a display object, with its box on the screen.
inline void drawnTexts(const eng::DisplayObject& o, std::vector<DrawnText>& out) {
  if (!o.isVisible) return;
  if (auto* t = dynamic_cast<const eng::Text*>(&o)) {
    if (auto b = t->contentBounds(); b && !t->text.empty() && t->alpha > 0) {
      auto w = t->worldTransform();
      float sy = std::sqrt(w.c * w.c + w.d * w.d);
      out.push_back({t->text, *b, t->fontSize * sy * eng::rt().content().scale});
    }
  }
  if (o.isGroup())
    for (auto& c : static_cast<const eng::Group&>(o).children()) drawnTexts(*c, out);
}
inline std::vector<DrawnText> drawnTexts(const eng::DisplayPtr& root) {
  std::vector<DrawnText> out;
  if (root) drawnTexts(*root, out);
  return out;
}

inline eng::RectF screenBox() {
  auto& c = eng::rt().content();
  return {0, 0, float(c.width), float(c.height)};
}
inline bool inside(const eng::RectF& in, const eng::RectF& out, float slack = 0.5f) {
  return in.x >= out.x - slack && in.y >= out.y - slack && in.right() <= out.right() + slack &&
         in.bottom() <= out.bottom() + slack;
}
inline bool apart(const eng::RectF& a, const eng::RectF& b, float gap = 0) {
  return a.right() + gap <= b.x || b.right() + gap <= a.x || a.bottom() + gap <= b.y || b.bottom() + gap <= a.y;
}
inline std::string str(const eng::RectF& r) {
  return "(" + std::to_string(int(r.x)) + "," + std::to_string(int(r.y)) + " " + std::to_string(int(r.w)) + "x" +
         std::to_string(int(r.h)) + ")";
}

// The shown parts of a display group that a window's frame cuts: partly
// under the window and partly beside it, as a player would see them peek out.
inline void cutByWindow(const eng::DisplayObject& o, const eng::RectF& win, std::vector<std::string>& out) {
  if (!o.isVisible || o.alpha <= 0) return;
  if (o.isGroup()) {
    for (auto& c : static_cast<const eng::Group&>(o).children()) cutByWindow(*c, win, out);
    return;
  }
  if (auto b = o.contentBounds(); b && b->w > 0 && b->h > 0 && !apart(*b, win) && !inside(*b, win)) {
    auto* t = dynamic_cast<const eng::Text*>(&o);
    out.push_back((t ? "\"" + t->text + "\" " : o.name + " ") + str(*b));
  }
}
inline std::vector<std::string> cutByWindow(const eng::DisplayPtr& g, const eng::RectF& win) {
  std::vector<std::string> out;
  if (g) cutByWindow(*g, win, out);
  return out;
}

// A screenshot's pixels, read back for measuring.
class Shot {
public:
  explicit Shot(const std::string& path) {
    if (SDL_Surface* raw = IMG_Load(path.c_str())) {
      s_ = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
      SDL_FreeSurface(raw);
    }
  }
  ~Shot() {
    if (s_) SDL_FreeSurface(s_);
  }
  Shot(const Shot&) = delete;
  Shot& operator=(const Shot&) = delete;
  bool ok() const { return s_ != nullptr; }
  // Red, green and blue 0 to 1 of the pixel under a content point.
  std::array<float, 3> rgb(float cx, float cy) const {
    auto& c = eng::rt().content();
    int px = std::clamp(int(cx * c.scale + c.offsetX), 0, s_->w - 1);
    int py = std::clamp(int(cy * c.scale + c.offsetY), 0, s_->h - 1);
    uint32_t v = static_cast<uint32_t*>(s_->pixels)[size_t(py) * size_t(s_->pitch / 4) + size_t(px)];
    return {float((v >> 16) & 255) / 255.f, float((v >> 8) & 255) / 255.f, float(v & 255) / 255.f};
  }
  // Luminance 0 to 1 of the pixel under a content point.
  float lum(float cx, float cy) const {
    auto c = rgb(cx, cy);
    return 0.2126f * c[0] + 0.7152f * c[1] + 0.0722f * c[2];
  }
  // Luminances of every pixel of a content box, sorted.
  std::vector<float> lums(const eng::RectF& box) const {
    auto& c = eng::rt().content();
    std::vector<float> out;
    float step = 1 / c.scale;
    for (float y = box.y; y < box.bottom(); y += step)
      for (float x = box.x; x < box.right(); x += step) out.push_back(lum(x, y));
    std::sort(out.begin(), out.end());
    return out;
  }
  // The spread between the darkest and the brightest tenth of a box: a
  // light text with a dark edge reads on any background.
  float contrast(const eng::RectF& box) const {
    auto v = lums(box);
    if (v.size() < 10) return 0;
    return v[v.size() * 95 / 100] - v[v.size() * 10 / 100];
  }

private:
  SDL_Surface* s_ = nullptr;
};

class ScreensFixture : public gplaytest::GplayFixture {
protected:
  // Boots at the shape with the kit scale start-up picks for it, in a language.
  void bootAs(const Shape& sh, const std::string& lang = "en") {
    harness::Options o;
    o.pixelWidth = sh.w;
    o.pixelHeight = sh.h;
    boot(o);
    auto sc = frame::classifyScreen(sh.w, sh.h);
    frame::app().GUIScale = sc.GUIScale;
    gui::setGUIScale(float(sc.GUIScale));
    frame::app().lang = lang;
    frame::setRankTitles();
  }
  void playAs(const Shape& sh, const std::string& lang = "en") {
    bootAs(sh, lang);
    play();
  }
  // A screenshot under /work-visible output, named for the test and shape.
  std::string shot(const std::string& what, const Shape& sh, const std::string& lang = "en") {
    h->step();
    return h->screenshot(what + "_" + shapeName(sh) + (lang == "en" ? "" : "_" + lang) + ".png");
  }
};

}  // namespace screenstest
