#include "galactic/windows/panels.h"

#include <algorithm>

#include "engine/runtime.h"
#include "engine/widgets/widgets.h"
#include "galactic/session.h"
#include "galactic/services/status.h"

namespace galactic {

namespace {

void build(int second, int head, const std::string& text, const std::string& voice, double ms) {
  auto& s = session();
  std::string win = second ? "WIN_CHAR2" : "WIN_CHAR";
  playNamed("incoming_trans");
  updateStatus("Incoming Message.");
  if (!voice.empty()) {
    auto snd = eng::loadSound(voice);
    eng::PlayOptions o;
    o.onComplete = [snd](const eng::AudioCompletion&) { eng::disposeSound(snd); };
    if (snd) eng::playSound(snd, o, eng::Owners(s.visit));
  }
  gui::WindowOptions w;
  w.x = "4%";
  w.y = second ? "25%" : "10%";
  w.width = "70%";
  w.height = "17%";
  w.titleBar = false;
  w.closeButton = false;
  w.modal = false;
  w.shadow = false;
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
  img.frame = std::clamp(head, 1, 64);
  gui::newImage(second ? "IMG_HEAD2" : "IMG_HEAD", win, img);
  gui::TextBoxOptions t;
  t.x = "20%";
  t.y = "13%";
  t.width = "79%";
  t.height = std::min(100.f, 0.76f * panel.y);
  t.text = text;
  t.fontSize = 14;
  t.opacity = 0.75f;
  gui::newTextBox(second ? "TXT_MESSAGE2" : "TXT_MESSAGE", win, t);
  eng::TimerHandle& timer = second ? s.play.panel2Timer : s.play.panel1Timer;
  timer = after(ms, [second] {
    if (!hasSession()) return;
    (second ? session().play.panel2Timer : session().play.panel1Timer) = 0;
    second ? closeCharacterWindow2() : closeCharacterWindow();
  });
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
  if (s.play.pausemap) return;
  if (gui::exists("WIN_CHAR")) {
    showCharacterWindow2(head, text, voice);
    return;
  }
  if (ms <= 0) ms = text.size() > 90 ? 9000 : 5000;
  build(0, head, text.empty() ? "this is a friendly test message" : text, voice, ms);
}

void showCharacterWindow2(int head, const std::string& text, const std::string& voice) {
  if (gui::exists("WIN_CHAR2")) return;
  build(1, head, text.empty() ? "this is a friendly test message" : text, voice, text.size() > 80 ? 8000 : 4000);
}

void closeCharacterWindow() {
  if (hasSession()) close("WIN_CHAR", "IMG_HEAD", session().play.panel1Timer);
}
void closeCharacterWindow2() {
  if (hasSession()) close("WIN_CHAR2", "IMG_HEAD2", session().play.panel2Timer);
}

}  // namespace galactic
