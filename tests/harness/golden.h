#pragma once
// Golden pictures: a screenshot compared with its reference in tests/golden/
// within a tolerance, so a screen that stops drawing or loses a layer fails
// while a rounding change in the renderer does not. References are kept
// box-averaged to about 192 pixels wide to keep them small; run
// scripts/bless-golden after a deliberate change of the art to re-write them
// (it sets QUORVANE_BLESS_GOLDEN, under which comparisons write instead).
#include <gtest/gtest.h>

#include <string>

struct SDL_Surface;

namespace harness {

class Harness;

struct GoldenTolerance {
  int channel = 24;          // a pixel differs when any channel is off by more than this (0-255)
  double fraction = 0.004;   // the picture differs when more than this share of its pixels do
};

// The reduced form of a picture file (ARGB8888, box-averaged);
// null when the file does not load. The caller frees it.
SDL_Surface* reducedPicture(const std::string& file);

// Share of pixels of two same-sized ARGB8888 surfaces that differ by more
// than the channel tolerance; 1 when the sizes differ.
double differingShare(SDL_Surface* a, SDL_Surface* b, int channel);

// Takes a screenshot and compares it with tests/golden/<name>.png. On a
// mismatch the reduced picture is written beside the screenshot as
// "<name>-actual.png" for a look.
::testing::AssertionResult matchesGolden(Harness& h, const std::string& name, GoldenTolerance tol = {});
// The comparison alone, never writing a reference: for checking that a
// broken screen would be caught.
::testing::AssertionResult comparesWithGolden(Harness& h, const std::string& name, GoldenTolerance tol = {});

}  // namespace harness
