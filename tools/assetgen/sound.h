// Synthesised sound effects and music, encoded as MP3.
#pragma once
#include <string>
#include <vector>

namespace assetgen {

constexpr int kRate = 44100;
constexpr int kMp3Frame = 1152;

struct Sound {
  std::vector<float> l, r;  // equal lengths; mono sounds carry the same data in both
  bool stereo = false;
};

// Renders the named sound ("sounds/<name>.mp3"); loops come back exactly periodic, with a
// length that is a whole number of MP3 frames.
Sound synthesize(const std::string& path, bool loops);
// Writes an MP3 with a LAME info tag, so decoders that honour it (SDL_mixer's does) drop the
// encoder delay and padding and a loop joins without a gap.
bool writeMp3(const Sound& s, const std::string& path);

}  // namespace assetgen
