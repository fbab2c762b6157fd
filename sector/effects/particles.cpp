/*
 * Runs the fire on the player's ship from one shared particle kit. The kit is built and its
 * emitter filled on first use, then kept as a runtime service. Whether the emitter is active
 * serves as the on and off state: startBurning does nothing while it runs, and stopBurning uses it
 * to decide whether the ship's look must be put back. The looping sound is tracked apart, by a
 * handle in the sector state where zero means none.
 */
#include "sector/effects/particles.h"

#include "engine/runtime.h"
#include "sector/startup.h"
#include "sector/state.h"

namespace sector {

namespace {
using eng::particles::ParticleType;

// The values the four types share; defineBurning then changes what sets each apart. Particles
// start invisible and fade in, so they do not pop into view.
ParticleType burningType(const char* name, const char* image) {
  ParticleType t;
  t.name = name;
  t.image = image;
  t.imageWidth = t.imageHeight = 32;
  t.rotationSpread = 360;
  t.spin = 20;
  t.startAlpha = 0;
  t.alphaSpread = 0.25f;
  t.fadeInSpeed = 1;
  t.fadeOutSpeed = -0.75f;
  t.fadeOutDelay = 500;
  t.startScale = 0.1f;
  t.scaleSpread = 0.1f;
  t.growSpeed = 1.5f;
  t.emissionShape = 0;
  t.emissionRadius = 1;
  t.blend = eng::particles::Blend::Add;
  return t;
}

void defineBurning(eng::particles::Kit& kit) {
  auto& c = eng::rt().content();
  kit.createEmitter("E1", c.width / 2.f, c.height / 2.f, 0, false, true);

  ParticleType fire = burningType("Fireball", "gfx_particles/starcloud.png");
  fire.directionSpread = 360;
  fire.startSpeed = 50;
  fire.speedSpread = 25;
  fire.speedChange = -2;
  ParticleType smoke = burningType("Smoke", "gfx_particles/smoke.png");
  smoke.directionSpread = 360;
  smoke.startSpeed = 50;
  smoke.speedSpread = 25;
  smoke.speedChange = -2;
  smoke.scaleSpread = 0.2f;
  smoke.blend = eng::particles::Blend::Multiply;
  ParticleType sparks = burningType("Sparks", "gfx_particles/flame_sparks.png");
  sparks.scaleSpread = 0.2f;
  ParticleType flare = burningType("Flare", "gfx_particles/flare.png");
  flare.directionSpread = 360;
  flare.spin = 30;
  flare.alphaSpread = 0;
  flare.fadeInSpeed = 2;
  flare.fadeOutSpeed = -2;
  flare.fadeOutDelay = 350;
  flare.startScale = 4;
  flare.scaleSpread = 0;
  flare.shrinkSpeed = -1;
  flare.shrinkDelay = 0;
  // Types are defined before the attach calls, which refer to them by name.
  for (auto* t : {&fire, &smoke, &sparks, &flare}) kit.defineType(*t);
  kit.attach("E1", "Fireball", 10, 9999999, 0);
  kit.attach("E1", "Smoke", 5, 999999, 0);
  kit.attach("E1", "Sparks", 15, 999999, 0);
  kit.attach("E1", "Flare", 4, 999999, 0);
  eng::rt().hideStatusBar();
}
}  // namespace

eng::particles::Kit& particleKit() {
  // One per runtime, that is once per run of the app.
  auto& slot = eng::rt().service("sector.particles");
  if (!slot) {
    auto kit = std::make_shared<eng::particles::Kit>();
    defineBurning(*kit);
    slot = kit;
  }
  return *static_cast<eng::particles::Kit*>(slot.get());
}

bool burning() { return particleKit().isActive("E1"); }

void startBurning() {
  auto& kit = particleKit();
  if (kit.isActive("E1")) return;
  kit.start("E1");
  auto& s = sectorState();
  if (s.player && !s.player->removed()) {
    s.player->setSequence("shipdamage");
    s.player->play();
  }
  // The handle guards against a second loop being started over one still held.
  if (!s.playFireball) s.playFireball = playNamed("fireball", looping(-1));
  playNamed("tolvi_critical");
}

void stopBurning() {
  auto& kit = particleKit();
  auto& s = sectorState();
  // Read before the emitter is stopped below; afterwards the test could no longer tell that the
  // ship had been burning.
  if (kit.isActive("E1") && s.player && !s.player->removed()) {
    s.player->setSequence("ship");
    s.player->play();
  }
  kit.stop("E1");
  kit.clear("E1");
  if (s.playFireball) eng::stopSound(s.playFireball);
  // Zeroed so that the next fire starts its sound again.
  s.playFireball = 0;
}

}  // namespace sector
