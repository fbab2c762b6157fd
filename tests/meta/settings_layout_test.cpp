// The settings and leaderboard screens in every language and both screen
// shapes: no caption runs past its place or over its neighbour.
#include <gtest/gtest.h>

#include "frame/translations.h"
#include "meta/settings_fixture.h"

namespace {

using metatest::SettingsFixture;

// Boots the game once for each pair of screen shape and language, opens the settings and then the
// leaderboard, and compares the drawn width of captions with the boxes the gui reports. textWidth
// measures by building a throwaway text object, and box turns a missing widget into a failure plus
// an empty rectangle, so that the remaining checks still run. The pixel size and the stored
// language must both be in place before the hub loads, which is why a round cannot reuse the one
// before it.
class ScenarioMetaLayout : public SettingsFixture {
protected:
  // The drawn width of a text at a font size, in content units.
  float textWidth(const std::string& text, float size) {
    auto t = eng::newText(nullptr, text, 0, 0, "default", size);
    float w = t->width();
    t->removeSelf();
    return w;
  }
  eng::RectF box(const std::string& name) {
    auto b = gui::bounds(name);
    EXPECT_TRUE(b) << name;
    return b.value_or(eng::RectF{});
  }
};

TEST_F(ScenarioMetaLayout, EveryLanguageFitsBothScreenShapes) {
  struct Shape {
    int w, h;
  } shapes[] = {{1138, 640}, {1024, 768}};
  for (auto shape : shapes)
    for (const std::string& language : {std::string("English"), std::string("Français"), std::string("Deutsch"),
                                        std::string("Português"), std::string("Español"), std::string("日本語"),
                                        std::string("한국어"), std::string("中文"), std::string("русский"),
                                        std::string("italiano")}) {
      SCOPED_TRACE(language + " " + std::to_string(shape.w) + "x" + std::to_string(shape.h));
      harness::Options o;
      o.pixelWidth = shape.w;
      o.pixelHeight = shape.h;
      bootWith([&](frame::Table& s) { s["language"] = language; }, o);
      toHub();
      openSettings();
      const float W = float(h->rt().content().width);
      // A font that failed to load could measure as nothing, and the width checks below would then
      // pass without testing a thing.
      ASSERT_GT(textWidth("Player Name :", 22), 60) << "the measure must see the font";
      const char* rows[][2] = {{"lblPlayerName", "PlayerName"}, {"lblPassword", "Password"},
                               {"lblLanguage", "cmdLanguage"},  {"lblMusic", "swMusic"},
                               {"lblDifficulty", "diff1"},      {"lblFire", "CBAR1"}};
      for (auto& r : rows) {
        auto label = box(r[0]), field = box(r[1]);
        EXPECT_LE(textWidth(gui::caption(r[0]), 22), label.w) << r[0];
        EXPECT_LT(label.x + label.w, field.x) << r[0];
        EXPECT_LE(field.x + field.w, W) << r[1];
      }
      for (int i = 1; i <= 3; ++i) {
        auto radio = box("diff" + std::to_string(i));
        // The caption must leave 36 units of the radio's width free, so a radio 100 units wide may
        // carry at most 64 units of text.
        EXPECT_LE(textWidth(gui::caption("diff" + std::to_string(i)), 22) + 36, radio.w) << "diff" << i;
        if (i < 3) {
          EXPECT_LT(radio.x + radio.w, box("diff" + std::to_string(i + 1)).x);
        }
        auto cell = gui::cellBounds("CBAR1", i);
        ASSERT_TRUE(cell);
        EXPECT_LE(textWidth(gui::cell("CBAR1", i)->caption, 14), cell->w) << "control cell " << i;
      }
      EXPECT_LE(box("CBAR1").y + box("CBAR1").h, box("SBAR1").y);
      EXPECT_LT(box("lblCrystals5").y + box("lblCrystals5").h, box("PlayerName").y);

      // Back to the hub first, because openRank taps the hub's own bar.
      tapCell("SBAR1", 1);
      settle("shipselect");
      openRank();
      for (const char* l : {"lblWorld", "lblCountry"}) {
        EXPECT_LE(textWidth(gui::caption(l), 22), box(l).w) << l;
        EXPECT_LT(box(l).x + box(l).w, box("lstRank").x) << l;
      }
      h.reset();
    }
}

}  // namespace
