// The settings screen's marks at the four shapes, in English and Japanese:
// every unchosen difficulty is drawn alike, an open ring over the backdrop;
// the on-screen keyboard's caps show the case shift gives.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "frame/main.h"
#include "meta/settings_fixture.h"

namespace {

using metatest::SettingsFixture;

// Judges the settings screen from its screenshots and its display tree. Pixels loads a saved
// picture into one known pixel layout, so that lum can read the brightness at a point given in
// content units, and the ring test compares the middle of an unchosen radio with the backdrop
// beside it. The keyboard test reads no pixels: it collects the letters of the drawn text objects
// before and after a tap on shift. Both tests boot through openAt for each shape and drop the
// harness at the end of the round.
struct Pixels {
  SDL_Surface* s = nullptr;
  explicit Pixels(const std::string& file) {
    if (SDL_Surface* raw = IMG_Load(file.c_str())) {
      // The conversion fixes where the channels sit, whatever the picture's own format, and lum's
      // shifts by 16, 8 and 0 rely on it. After a failed load s stays null, so a caller must check
      // it before asking for lum.
      s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
      SDL_FreeSurface(raw);
    }
  }
  ~Pixels() {
    if (s) SDL_FreeSurface(s);
  }
  // Luminance under a content point.
  float lum(float cx, float cy) const {
    auto& c = eng::rt().content();
    // Scale and offset turn content units into picture pixels: with a scale of 1.5 and an offset
    // of 10, a content x of 100 reads column 160. The clamp keeps a point past the edge inside the
    // pixel buffer.
    int x = std::clamp(int(cx * c.scale + c.offsetX), 0, s->w - 1), y = std::clamp(int(cy * c.scale + c.offsetY), 0, s->h - 1);
    // The pitch is a row's length in bytes and may include padding, so the row step comes from it
    // and not from the width.
    uint32_t v = static_cast<uint32_t*>(s->pixels)[size_t(y) * size_t(s->pitch / 4) + size_t(x)];
    return (0.2126f * float((v >> 16) & 255) + 0.7152f * float((v >> 8) & 255) + 0.0722f * float(v & 255)) / 255.f;
  }
};

struct Shape {
  int w, h;
};
const Shape SHAPES[] = {{960, 540}, {1138, 640}, {1024, 768}, {1920, 1080}};

class ScreensSettingsMarks : public SettingsFixture {
protected:
  void openAt(Shape sh, const std::string& language) {
    harness::Options o;
    o.pixelWidth = sh.w;
    o.pixelHeight = sh.h;
    bootWith([&](frame::Table& s) { s["language"] = language; }, o);
    // The GUI scale has to be set for this shape before toHub, so that the screens opened
    // afterwards are built with it.
    auto sc = frame::classifyScreen(sh.w, sh.h);
    frame::app().GUIScale = sc.GUIScale;
    gui::setGUIScale(float(sc.GUIScale));
    toHub();
    openSettings();
  }
  static std::string tag(Shape sh, const std::string& lang) {
    return std::to_string(sh.w) + "x" + std::to_string(sh.h) + "_" + lang;
  }
};

TEST_F(ScreensSettingsMarks, UnchosenDifficultiesAreOpenRings) {
  for (const char* language : {"English", "日本語"})
    for (Shape sh : SHAPES) {
      std::string lang = language[0] == 'E' ? "en" : "ja";
      SCOPED_TRACE(tag(sh, lang));
      openAt(sh, language);
      for (int chosen = 1; chosen <= 3; ++chosen) {
        tapWidget("diff" + std::to_string(chosen));
        h->step();
        Pixels px(h->screenshot("radios_" + tag(sh, lang) + "_" + std::to_string(chosen) + ".png"));
        ASSERT_TRUE(px.s);
        for (int i = 1; i <= 3; ++i) {
          std::string n = "diff" + std::to_string(i);
          ASSERT_EQ(gui::isOn(n), i == chosen) << n;
          if (i == chosen) continue;
          auto b = gui::bounds(n);
          ASSERT_TRUE(b) << n;
          // The mark is the square at the radio's left, as tall as its caption.
          float m = std::min(b->h, 22 * 1.3f);
          // With a box 40 units tall the mark is 28.6 wide, so its middle lies 14.3 units from the
          // radio's left edge.
          float cx = b->x + m / 2, cy = b->y + b->h / 2;
          // Inside the ring the backdrop shows, as it does just left of it.
          float inside = px.lum(cx, cy), outside = px.lum(b->x - 4, cy);
          // Luminance runs from 0 to 1, so the limit leaves room for about 20 of 255 grey steps of
          // change in the backdrop between the two points.
          EXPECT_LT(std::fabs(inside - outside), 0.08f)
              << n << " unchosen, with " << chosen << " chosen: inside " << inside << " backdrop " << outside;
        }
      }
      h.reset();
    }
}

TEST_F(ScreensSettingsMarks, KeyCapsShowTheCaseShiftGives) {
  for (Shape sh : SHAPES) {
    SCOPED_TRACE(tag(sh, "en"));
    openAt(sh, "English");
    gui::openKeyboard("PlayerName");
    h->step();
    auto caps = [&] {
      std::string out;
      auto kb = h->find("#keyboard");
      std::function<void(const eng::DisplayObject&)> walk = [&](const eng::DisplayObject& o) {
        // Only single letters are collected, so keys with longer captions stay out. The cast is
        // needed because isalpha is undefined for a negative char.
        if (auto* t = dynamic_cast<const eng::Text*>(&o); t && t->text.size() == 1 && std::isalpha((unsigned char)t->text[0]))
          out += t->text;
        if (o.isGroup())
          for (auto& c : static_cast<const eng::Group&>(o).children()) walk(*c);
      };
      if (kb) walk(*kb);
      return out;
    };
    auto key = [&](const std::string& ch) {
      auto k = h->find("#key:" + ch);
      EXPECT_TRUE(k) << ch;
      return k ? k->contentBounds() : std::nullopt;
    };
    std::string lower = caps();
    h->screenshot("keyboard_" + tag(sh, "en") + "_lower.png");
    EXPECT_NE(lower.find('q'), std::string::npos) << lower;
    EXPECT_EQ(lower.find('Q'), std::string::npos) << lower;
    auto shift = key("shift");
    ASSERT_TRUE(shift);
    h->tap(shift->x + shift->w / 2, shift->y + shift->h / 2 - 2);
    h->step();
    std::string upper = caps();
    h->screenshot("keyboard_" + tag(sh, "en") + "_upper.png");
    // Checking both cases of one letter shows that the cap was replaced, not that a second one was
    // drawn over it.
    EXPECT_NE(upper.find('Q'), std::string::npos) << upper;
    EXPECT_EQ(upper.find('q'), std::string::npos) << upper;
    h.reset();
  }
}

}  // namespace
