#pragma once
// Where the splash's two pictures keep what must never meet on screen, as
// fractions of each picture (0..1 across and down). The background is shown
// at 1.2 times the screen and the title picture at the screen's size, both
// stretched with it, so rectangles clear of each other stay clear at every
// screen shape. The painters draw inside these; the splash's test maps them
// onto the screen through the pictures' own bounds.
namespace splash {

struct Area {
  float x0, y0, x1, y1;
};

// In "images/splashback.jpg": the player's ship and the raider; the ship's
// pixels, engine plumes included, are fitted into its area.
constexpr Area HERO_SHIP{0.12f, 0.56f, 0.37f, 0.87f};
constexpr Area RAIDER{0.75f, 0.10f, 0.88f, 0.20f};

// In "images/splashfront.png": the title, the rule under it, the subtitle
// and the prompt (each with its glow and shadow).
constexpr Area TITLE{0.06f, 0.15f, 0.94f, 0.43f};
constexpr Area RULE{0.24f, 0.43f, 0.76f, 0.45f};
constexpr Area SUBTITLE{0.30f, 0.46f, 0.70f, 0.55f};
constexpr Area PROMPT{0.36f, 0.86f, 0.64f, 0.94f};

}  // namespace splash
