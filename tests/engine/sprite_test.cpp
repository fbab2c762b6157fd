// Sprite sequences on the virtual clock.
#include <gtest/gtest.h>

#include "harness/harness.h"

using harness::Harness;

namespace {
// Plays sprite sequences on the harness's clock and checks the frame showing after a known time.
// The sheets carry only a frame size and count, with no picture, since the tests read frame
// numbers and not pixels. A sprite's frame() counts from 1 within its sequence, while sheetFrame()
// gives the matching frame of the sheet.
eng::SheetPtr fakeSheet(int frames) {
  auto s = std::make_shared<eng::ImageSheet>();
  s->frameWidth = s->frameHeight = 16;
  s->numFrames = frames;
  return s;
}
// The time covers one pass through the sequence, not one frame: 400 ms over 4 frames gives 100 ms
// each.
eng::SpriteSequence seq(const std::string& name, int start, int count, double time, int loops) {
  eng::SpriteSequence s;
  s.name = name;
  s.start = start;
  s.count = count;
  s.time = time;
  s.loopCount = loops;
  return s;
}
}  // namespace

TEST(UnitSprites, FramesFollowSequenceTimeAndStopAfterLoops) {
  Harness h;
  auto sp = eng::newSprite(nullptr, fakeSheet(16), {seq("boom", 5, 4, 400, 2)});
  std::vector<std::string> phases;
  // Added before play() so that the "began" event is caught.
  sp->addSpriteListener([&](const eng::SpriteEvent& e) { phases.push_back(e.phase); });
  sp->play();
  EXPECT_EQ(sp->sheetFrame(), 5);
  h.advance(100);  // 100 ms a frame
  EXPECT_EQ(sp->frame(), 2);
  EXPECT_EQ(sp->sheetFrame(), 6);
  h.advance(300);
  EXPECT_EQ(sp->frame(), 1);  // second loop began
  h.advance(400);
  EXPECT_FALSE(sp->isPlaying());
  EXPECT_EQ(sp->frame(), 4);  // rests on the last frame
  EXPECT_EQ(phases.front(), "began");
  EXPECT_EQ(phases.back(), "ended");
  EXPECT_EQ(std::count(phases.begin(), phases.end(), "ended"), 1);
}

TEST(UnitSprites, ExplicitFrameListAndDefaultRate) {
  Harness h;
  eng::SpriteSequence s;
  s.name = "blink";
  s.frames = {9, 3, 7};
  auto sp = eng::newSprite(nullptr, fakeSheet(16), {s});
  sp->play();
  h.step();  // without a time: one frame per app frame
  EXPECT_EQ(sp->sheetFrame(), 3);
  h.step();
  EXPECT_EQ(sp->sheetFrame(), 7);
  h.step();
  EXPECT_EQ(sp->sheetFrame(), 9);  // endless
}

TEST(UnitSprites, SetSequenceAndFrame) {
  Harness h;
  auto sp = eng::newSprite(nullptr, fakeSheet(32), {seq("a", 1, 8, 800, 0), seq("b", 9, 8, 800, 0)});
  sp->setSequence("b");
  EXPECT_EQ(sp->sequence(), "b");
  EXPECT_EQ(sp->sheetFrame(), 9);
  // Sequence "b" starts at sheet frame 9, so its fifth frame is 9 + 5 - 1 = 13.
  sp->setFrame(5);
  EXPECT_EQ(sp->sheetFrame(), 13);
  h.advance(300);
  EXPECT_EQ(sp->sheetFrame(), 13);  // not playing
  // Playing goes on from the frame that was set: at 100 ms a frame, 200 ms leads from 13 to 15.
  sp->play();
  h.advance(200);
  EXPECT_EQ(sp->sheetFrame(), 15);
}
