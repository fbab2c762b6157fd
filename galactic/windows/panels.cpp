/*
 * Shows incoming messages in up to two panels, each with a portrait, a text, an optional voice and
 * a timer that closes it. showCharacterWindow uses the first panel and passes the message to the
 * second when the first is taken. Both are laid out by build and taken down by close, and their
 * timer handles live in the session's play state, where 0 means no timer. holdPanels pauses and
 * resumes those timers.
 */
#include "galactic/windows/panels.h"

#include <algorithm>

#include "engine/display.h"
#include "engine/runtime.h"
#include "engine/widgets/widgets.h"
#include "galactic/session.h"
#include "galactic/services/status.h"

namespace galactic {

namespace {

// Height of a message set at a size and wrapped at a width, in content units.
float wrappedHeight(const std::string& text, float size, float width) {
  // Measures with a text object that belongs to no group. A '|' counts as a line break, and the
  // result is at least one line of 1.2 times the type size.
  eng::Text t;
  t.text = text;
  std::replace(t.text.begin(), t.text.end(), '|', '\n');
  t.fontSize = size;
  t.wrapWidth = width;
  return std::max(t.height(), size * 1.2f);
}

void build(int second, int head, const std::string& text, const std::string& voice, double ms) {
  auto& s = session();
  std::string win = second ? "WIN_CHAR2" : "WIN_CHAR";
  playNamed("incoming_trans");
  updateStatus("Incoming Message.");
  if (!voice.empty()) {
    auto snd = eng::loadSound(voice);
    eng::PlayOptions o;
    // The callback keeps the handle so that the sound is disposed of once it has ended.
    o.onComplete = [snd](const eng::AudioCompletion&) { eng::disposeSound(snd); };
    if (snd) eng::playSound(snd, o, eng::Owners(s.visit));
  }
  // The text keeps inside the panel's border: a long message is set in a
  // smaller type, down to one still read at arm's length, and only then
  // does the panel grow downwards.
  float k = gui::GUIScale();
  float H = float(eng::rt().content().height);
  eng::Vec2 share = gui::shareInUnits(0.70f, 0.17f);
  float margin = 6 * k;
  // The panel's share comes in GUI units, so k turns it into the content units the text is
  // measured in; the margin is taken off both sides.
  float innerW = share.x * k - 2 * margin, innerH = share.y * k - 2 * margin;
  float textW = 0.79f * innerW, room = 0.92f * innerH - 2;
  float font = 14 * k, needed = wrappedHeight(text, font, textW);
  // At a scale of 1 the type goes from 14 down to 11.5 in at most five steps. The lower limit
  // isn't scaled.
  while (needed > room && font > 11.5f) {
    font -= 0.5f;
    needed = wrappedHeight(text, font, textW);
  }
  // Only 92% of the inner height is room for text, so the panel grows by more than the shortfall:
  // 46 units too few add 50.
  float grow = std::max(0.f, (needed - room) / 0.92f);

  gui::WindowOptions w;
  w.x = "4%";
  w.y = second ? "25%" : "10%";
  w.width = "70%";
  // Turned back into a share of the screen: with H at 800 and a growth of 40, (136 + 40) / 800
  // gives 22%.
  w.height = gui::Len::percent((0.17f * H + grow) / H * 100);
  w.titleBar = false;
  w.closeButton = false;
  w.modal = false;
  w.shadow = false;
  w.margin = 6;
  w.opacity = 0.8f;
  w.onPress = [second](const gui::Event&) {
    if (hasSession()) second ? closeCharacterWindow2() : closeCharacterWindow();
  };
  gui::newWindow(win, s.sector.GuiGroup, w);
  // Sizes in units grow with GUIScale while the panel is a share of the
  // screen: the boxes are kept inside it, the portrait square.
  eng::Vec2 panel = gui::shareInUnits(0.70f, 0.17f);
  float side = std::min({100.f, 0.17f * panel.x, 0.8f * panel.y});
  gui::ImageOptions img;
  img.x = "2%";
  img.y = "10%";
  img.width = side;
  img.height = side;
  img.sheet = eng::newImageSheet("sprites/heads.jpg", 128, 128, 64);
  // The sheet is cut into 64 heads, so a number outside that range shows the first or the last
  // one.
  img.frame = std::clamp(head, 1, 64);
  gui::newImage(second ? "IMG_HEAD2" : "IMG_HEAD", win, img);
  gui::TextBoxOptions t;
  t.x = "20%";
  t.y = "6%";
  t.width = "79%";
  t.height = needed;
  t.scale = 1;
  t.text = text;
  t.fontSize = font;
  t.opacity = 0.75f;
  gui::newTextBox(second ? "TXT_MESSAGE2" : "TXT_MESSAGE", win, t);
  // A reference to the session's own handle, so that close and holdPanels reach the timer started
  // here.
  eng::TimerHandle& timer = second ? s.play.panel2Timer : s.play.panel1Timer;
  timer = after(ms, [second] {
    // The handle is zeroed before closing because this timer has already fired, and close would
    // otherwise cancel it.
    if (!hasSession()) return;
    (second ? session().play.panel2Timer : session().play.panel1Timer) = 0;
    second ? closeCharacterWindow2() : closeCharacterWindow();
  });
  // With the panels' group hidden, the timer starts paused, and its full time is left when
  // holdPanels(false) resumes it.
  if (s.sector.GuiGroup && !s.sector.GuiGroup->isVisible) eng::rt().timers().pause(timer, eng::nowMs());
}

void close(const char* win, const char* head, eng::TimerHandle& timer) {
  if (timer) eng::cancelTimer(timer);
  timer = 0;
  gui::destroy(head);
  gui::destroy(win);
}

}  // namespace

void showCharacterWindow(int head, const std::string& text, const std::string& voice, double ms) {
  auto& s = session();
  // Messages that come while the map is paused are dropped, not queued.
  if (s.play.pausemap) return;
  if (gui::exists("WIN_CHAR")) {
    // The caller's ms isn't passed on: the second panel picks its time from the text's length.
    showCharacterWindow2(head, text, voice);
    return;
  }
  if (ms <= 0) ms = text.size() > 90 ? 9000 : 5000;
  build(0, head, text.empty() ? "this is a friendly test message" : text, voice, ms);
}

void showCharacterWindow2(int head, const std::string& text, const std::string& voice) {
  // With both panels up, a further message is dropped.
  if (gui::exists("WIN_CHAR2")) return;
  build(1, head, text.empty() ? "this is a friendly test message" : text, voice, text.size() > 80 ? 8000 : 4000);
}

void closeCharacterWindow() {
  if (hasSession()) close("WIN_CHAR", "IMG_HEAD", session().play.panel1Timer);
}
void closeCharacterWindow2() {
  if (hasSession()) close("WIN_CHAR2", "IMG_HEAD2", session().play.panel2Timer);
}

void holdPanels(bool held) {
  auto& p = session().play;
  auto& timers = eng::rt().timers();
  for (eng::TimerHandle t : {p.panel1Timer, p.panel2Timer}) {
    if (!t) continue;
    if (held) timers.pause(t, eng::nowMs());
    else timers.resume(t, eng::nowMs());
  }
}

}  // namespace galactic
