#include "galactic/flight/listeners.h"

#include "engine/runtime.h"
#include "galactic/flight/controls.h"
#include "galactic/flight/radar.h"
#include "galactic/session.h"

namespace galactic {

namespace {

// Attached once a visit; each handler answers only while `listening` is set,
// which is what detaching them means here.
void attachOnce(const eng::DisplayPtr& d, bool (*fn)(const eng::TouchEvent&)) {
  if (!d || d->num.count("listening")) return;
  d->num["listening"] = 1;
  d->addTouchListener([fn](const eng::TouchEvent& e) { return hasSession() && fn(e); });
}

}  // namespace

void startListeners() {
  auto& s = session();
  s.pausemap = false;
  s.listening = true;
  if (s.mode == 0) attachOnce(s.fireButton, fireButtonTouched);
  if (s.mode <= 1) attachOnce(s.joystick, joystickTouched);
  attachOnce(s.radar, [](const eng::TouchEvent& e) { return session().listening && chartButtonTouched(e); });
  if (!s.keysAttached) {
    s.keysAttached = true;
    eng::rt().input().addKeyListener([](const eng::KeyEvent& e) { return onKeyEvent(e); }, eng::Owners(s.visit));
  }
  if (!s.frameHandler) s.frameHandler = eng::rt().addEnterFrame([] {
    if (hasSession()) galacticFrame();
  }, eng::Owners(s.visit));
}

void stopListeners() {
  auto& s = session();
  s.listening = false;
  if (s.frameHandler) eng::removeEnterFrame(s.frameHandler);
  s.frameHandler = 0;
  for (eng::TimerHandle* t : {&s.shootTapTimer, &s.shootTimer, &s.novadamagetimer, &s.playerTimer}) {
    if (*t) eng::cancelTimer(*t);
    *t = 0;
  }
  for (auto& o : s.enemy)
    if (o && o->timer) eng::cancelTimer(o->timer), o->timer = 0;
}

}  // namespace galactic
