// Synthesised sound effects and music, encoded as MP3.
#pragma once
#include <string>
#include <vector>

#include "manifest.h"

namespace assetgen {

constexpr int kRate = 44100;
constexpr int kMp3Frame = 1152;

struct Sound {
  std::vector<float> l, r;  // equal lengths; mono sounds carry the same data in both
  bool stereo = false;
};

// Renders the sound of a manifest entry, mixed to its kind's loudness; loops come back exactly
// periodic, with a length that is a whole number of MP3 frames. Empty when a spoken line
// cannot be synthesised.
Sound synthesize(const AssetSpec& a);
// Writes an MP3 with a LAME info tag, so decoders that honour it (SDL_mixer's does) drop the
// encoder delay and padding and a loop joins without a gap.
bool writeMp3(const Sound& s, const std::string& path);

}  // namespace assetgen
