/*
 * Runs the per-frame play loop: starting lifts the pause and registers one frame handler, stopping
 * removes it and cancels the running shot, player and enemy timers.
 */
#include "galactic/listeners.h"

#include "galactic/session.h"

namespace galactic {

void startListeners() {
  auto& s = session();
  s.pausemap = false;
  s.listening = true;
  if (!s.frameHandler) s.frameHandler = eng::rt().addEnterFrame([] {
    if (hasSession()) frameLoop();
  }, eng::Owners(s.visit));
}

void stopListeners() {
  auto& s = session();
  s.listening = false;
  if (s.frameHandler) eng::removeEnterFrame(s.frameHandler);
  s.frameHandler = 0;
  for (eng::TimerHandle* t : {&s.shootTapTimer, &s.novadamagetimer, &s.playerTimer}) {
    if (*t) eng::cancelTimer(*t);
    *t = 0;
  }
  for (auto& o : s.enemy)
    if (o && o->timer) eng::cancelTimer(o->timer), o->timer = 0;
}

void frameLoop() {
  auto& s = session();
  // A paused frame only moves eventTime up to now, so paused time adds nothing to what is measured
  // from it.
  if (s.pausemap) {
    s.eventTime = eng::rt().systemTimeSeconds();
    return;
  }
  s.workPhase = !s.workPhase;
  if (s.tileMap && s.tileMap->isOpen()) s.tileMap->stepMap();
}

}  // namespace galactic
