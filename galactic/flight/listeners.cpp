/*
 * Switches play input on and off for the current session. startListeners() hooks up the touch
 * controls, the keys and the frame handler; stopListeners() clears the listening flag and cancels
 * the frame handler and the play timers. Touch and key listeners stay attached across a stop, so a
 * second start adds none of them twice and only registers the frame handler again.
 */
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
  if (!d) return;
  auto& held = session().play.touchListened;
  // The entries are weak pointers: one whose control is gone locks to null and cannot match d.
  for (auto& w : held)
    if (w.lock() == d) return;
  held.push_back(d);
  d->addTouchListener([fn](const eng::TouchEvent& e) { return hasSession() && fn(e); });
}

}  // namespace

void startListeners() {
  auto& s = session();
  s.play.pausemap = false;
  s.play.listening = true;
  if (s.play.mode == 0) attachOnce(s.play.fireButton, fireButtonTouched);
  if (s.play.mode <= 1) attachOnce(s.play.joystick, joystickTouched);
  attachOnce(s.play.radar, [](const eng::TouchEvent& e) { return session().play.listening && chartButtonTouched(e); });
  if (!s.play.keysAttached) {
    s.play.keysAttached = true;
    eng::rt().input().addKeyListener([](const eng::KeyEvent& e) { return onKeyEvent(e); }, eng::Owners(s.visit));
  }
  if (!s.play.frameHandler) s.play.frameHandler = eng::rt().addEnterFrame([] {
    if (hasSession()) galacticFrame();
  }, eng::Owners(s.visit));
}

void stopListeners() {
  auto& s = session();
  s.play.listening = false;
  if (s.play.frameHandler) eng::removeEnterFrame(s.play.frameHandler);
  // Zeroing the handle is what lets the next startListeners() register a new frame handler.
  s.play.frameHandler = 0;
  for (eng::TimerHandle* t : {&s.play.shootTapTimer, &s.play.shootTimer, &s.play.novadamagetimer, &s.play.playerTimer}) {
    if (*t) eng::cancelTimer(*t);
    *t = 0;
  }
  for (auto& o : s.sector.enemy)
    if (o && o->timer) eng::cancelTimer(o->timer), o->timer = 0;
}

}  // namespace galactic
