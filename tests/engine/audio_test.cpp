// Channels, repeats, duration limits and completions of the recording backend.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "harness/harness.h"

using harness::Harness;

namespace {
// A mono 16-bit WAV of the given length.
std::string writeTone(const std::string& dir, int ms) {
  // The length is in the name, so tones of different lengths in one folder don't overwrite each
  // other.
  std::string path = dir + "/tone" + std::to_string(ms) + ".wav";
  // For 500 ms this gives 22050 samples. The product must fit an int, which holds up to 48695 ms.
  int rate = 44100, n = rate * ms / 1000;
  std::ofstream f(path, std::ios::binary);
  // Writes the bytes as they lie in memory, which matches the little-endian WAV format on a
  // little-endian host.
  auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<char*>(&v), 2); };
  f << "RIFF";
  // The RIFF size leaves out its own first 8 bytes: 36 bytes of remaining header plus two per
  // sample, 44136 for 500 ms.
  u32(36 + n * 2);
  f << "WAVEfmt ";
  u32(16); u16(1); u16(1); u32(rate); u32(rate * 2); u16(2); u16(16);
  f << "data";
  u32(n * 2);
  // Goes through int16_t first because converting a negative double straight to an unsigned type
  // is undefined.
  for (int i = 0; i < n; ++i) u16(uint16_t(int16_t(8000 * std::sin(i * 0.06))));
  return path;
}
}  // namespace

TEST(UnitAudio, CompletionAfterDecodedLengthTimesPlays) {
  Harness h;
  auto s = eng::loadSound(writeTone(h.documents(), 500));
  ASSERT_NEAR(s->lengthMs, 500, 1);
  // loops counts the plays after the first, so 2 ends at 1500. A duration of 0 sets no limit; 700
  // cuts off both the endless case and the 2000 ms one, and still counts as completed.
  struct Case { int loops; double duration; double endsAt; };
  for (auto c : {Case{0, 0, 500}, Case{1, 0, 1000}, Case{2, 0, 1500}, Case{-1, 700, 700}, Case{3, 700, 700}}) {
    // The -1 makes a completion that never comes fail the check below.
    double start = eng::nowMs(), ended = -1;
    bool completed = false;
    eng::PlayOptions o;
    o.loops = c.loops;
    o.duration = c.duration;
    o.onComplete = [&](const eng::AudioCompletion& e) {
      ended = eng::nowMs() - start;
      completed = e.completed;
    };
    ASSERT_GT(eng::playSound(s, o), 0);
    h.advance(3000);
    EXPECT_NEAR(ended, c.endsAt, eng::FRAME_MS) << "loops " << c.loops;
    EXPECT_TRUE(completed);
  }
}

TEST(UnitAudio, StopReportsNotCompletedAndEndlessRunsUntilStopped) {
  Harness h;
  auto s = eng::loadSound(writeTone(h.documents(), 200));
  int calls = 0;
  bool completed = true;
  eng::PlayOptions o;
  o.channel = 12;
  o.loops = -1;
  o.onComplete = [&](const eng::AudioCompletion& e) {
    ++calls;
    completed = e.completed;
  };
  EXPECT_EQ(eng::playSound(s, o), 12);
  h.advance(5000);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(h.rt().audio().isChannelActive(12));
  // The completion runs inside this call: the count is checked without another frame.
  eng::stopSound(12);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(completed);
}

TEST(UnitAudio, FreeChannelsSkipTheReservedOnesAndRunOut) {
  Harness h;
  auto s = eng::loadSound(writeTone(h.documents(), 1000));
  std::vector<int> used;
  // The clock stands still here, so no 1000 ms tone ends and frees its channel.
  for (int i = 0; i < 29; ++i) used.push_back(eng::playSound(s));
  for (int ch : used) {
    EXPECT_GT(ch, 0);
    EXPECT_FALSE(eng::isReservedChannel(ch));
  }
  EXPECT_EQ(h.rt().audio().findFreeChannel(), 0);
  int failed = 0;
  eng::PlayOptions o;
  o.onComplete = [&](const eng::AudioCompletion& e) {
    EXPECT_EQ(e.channel, 0);
    EXPECT_FALSE(e.completed);
    ++failed;
  };
  EXPECT_EQ(eng::playSound(s, o), 0);  // silent, and says so
  // The refused play still reports back, with channel 0, by the next frame.
  h.step();
  EXPECT_EQ(failed, 1);
}

TEST(UnitAudio, MissingSoundFailsWithACompletion) {
  Harness h;
  auto s = eng::loadSound("sounds/no-such-sound.mp3");
  int calls = 0;
  eng::PlayOptions o;
  o.onComplete = [&](const eng::AudioCompletion&) { ++calls; };
  EXPECT_EQ(eng::playSound(s, o), 0);
  h.step();
  EXPECT_EQ(calls, 1);
}

TEST(UnitAudio, CompletionOfADestroyedOwnerNeverRuns) {
  Harness h;
  auto s = eng::loadSound(writeTone(h.documents(), 100));
  auto owner = eng::Lifetime::make();
  int calls = 0;
  eng::PlayOptions o;
  o.onComplete = [&](const eng::AudioCompletion&) { ++calls; };
  eng::playSound(s, o, eng::Owners(owner));
  owner->end();
  // Runs well past the tone's 100 ms, so a completion that was merely late would be counted too.
  h.advance(500);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(h.rt().audio().isChannelActive(1));
}
