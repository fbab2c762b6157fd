#pragma once
// The particle kit: named emitters that give off particles of named types.
//
// Time. The kit never steps itself: `step` advances every emitter by the
// virtual time elapsed since the previous step (the game calls it on its
// heavy ticks). Particles born between two steps are aged by the part of the
// interval they lived, so emission stays even whatever the step rate.
//
// Units. Positions are in the frame of the emitter's display object's parent
// (map units when the view sits on a map layer, which keeps the particles
// where they were born while the emitter moves on). Angles in degrees,
// clockwise on screen; times in ms; speeds in units a second; every other
// rate (speed change, spin, fades, grow and shrink, colour change) per second.
//
// Ownership. The kit owns its emitters; an emitter owns its particles and a
// display object that draws them (`view`). The game inserts the view where
// it wants the particles drawn; when that view is removed (its map closed),
// `view` hands out a fresh one, so an emitter outlives any one map.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display.h"
#include "engine/random.h"

namespace eng::particles {

enum class Blend { Normal, Add, Multiply };
Blend blendByName(const std::string& name);  // "add", "multiply", anything else normal

// The values of one particle type; what a type leaves alone keeps these defaults.
struct ParticleType {
  std::string name;
  std::string image;                  // picture path
  float imageWidth = 32, imageHeight = 32;
  float direction = 0, directionSpread = 0;     // deg: travel heading and its full spread
  float startSpeed = 0, speedSpread = 0;        // units/s and its spread (added, 0..spread)
  float speedChange = 0;                        // units/s per second
  float rotationStart = 0, rotationSpread = 0;  // deg
  float spin = 0, spinSpread = 0;               // deg/s
  bool rotateWithEmitter = false;               // heading and rotation turn with the emitter
  float startAlpha = 1, alphaSpread = 0;        // start opacity plus 0..spread
  float fadeInSpeed = 0;                        // opacity/s until full
  float fadeOutSpeed = 0;                       // opacity/s (negative), after the fade-out delay
  double fadeOutDelay = 0;                      // ms after the fade-in ended (or birth)
  float startScale = 1, scaleSpread = 0;
  float growSpeed = 0;                          // scale/s until the shrink delay
  float shrinkSpeed = 0;                        // scale/s (negative) after the shrink delay
  double shrinkDelay = 0;                       // ms after birth; only with a shrink speed
  int emissionShape = 0;                        // 0: anywhere within the radius
  float emissionRadius = 0;
  bool killOutsideScreen = false;               // accepted; particles are culled when drawn
  double lifetime = 1000;                       // ms
  std::optional<Color> colorChange;             // r, g, b per second from white
  Blend blend = Blend::Normal;
};

struct Particle {
  const ParticleType* type = nullptr;
  float x = 0, y = 0, vx = 0, vy = 0, speed = 0, heading = 0;
  float rotation = 0, spin = 0, alpha = 0, scale = 1;
  float r = 1, g = 1, b = 1;
  double age = 0;            // ms
  double fadeInEnd = -1;     // age at which it reached full opacity, -1 not yet
};

class Emitter;

// Draws an emitter's particles; placed at the origin of its parent's frame.
class ParticleView : public DisplayObject {
public:
  const Emitter* emitter = nullptr;
  void draw(RenderContext& rc, const Affine& world, float alpha) const override;
};

class Emitter {
public:
  std::string name;
  float x = 0, y = 0, rotation = 0;
  bool showMarker = false;  // the emitter's own marker is never drawn in the game
  bool repeat = true;       // emission starts over when every attached type has run its course

  // The display object drawing the particles (a fresh one once it was removed).
  std::shared_ptr<ParticleView> view();
  int count() const { return int(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }

private:
  friend class Kit;
  struct Attachment {
    const ParticleType* type;
    double rate, duration, delay;
    double emitted = 0;  // fractional particles owed
  };
  void advance(double fromMs, double toMs);
  bool emitting(const Attachment& a, double t) const;
  void spawn(const ParticleType& t, double age);
  void update(Particle& p, double dtMs) const;

  std::vector<Attachment> attachments_;
  std::vector<Particle> particles_;
  std::shared_ptr<ParticleView> view_;
  bool active_ = false;
  double startMs_ = 0;
  std::weak_ptr<DisplayObject> target_;
  bool followRotation_ = false;
  float rotationOffset_ = 0, offsetX_ = 0, offsetY_ = 0;
  eng::Random* random_ = nullptr;
};

class Kit {
public:
  Kit();
  // Makes (or replaces) a named emitter at a position.
  Emitter& createEmitter(const std::string& name, float x, float y, float rotation = 0, bool showMarker = false,
                         bool repeat = true);
  Emitter* emitter(const std::string& name);
  // Defines (or redefines) a particle type under its name.
  void defineType(const ParticleType& type);
  const ParticleType* type(const std::string& name) const;
  // Rate in particles a second; duration and delay in ms from the start.
  bool attach(const std::string& emitter, const std::string& type, double rate, double durationMs, double delayMs);

  void start(const std::string& emitter);
  // Ends emission; the particles given off live on until they die or are cleared.
  void stop(const std::string& emitter);
  void clear(const std::string& emitter);
  bool isActive(const std::string& emitter) const;
  int count(const std::string& emitter) const;
  void move(const std::string& emitter, float x, float y);
  // The emitter goes where the target is (its x, y plus the offset turned by
  // the target's rotation) at every step; with followRotation it also takes
  // the target's rotation plus the offset. A null target stops following.
  void follow(const std::string& emitter, const DisplayPtr& target, bool followRotation, float rotationOffset,
              float offsetX, float offsetY);
  // Advances every emitter by the virtual time since the last step.
  void step();

private:
  std::map<std::string, std::unique_ptr<Emitter>> emitters_;
  std::map<std::string, std::unique_ptr<ParticleType>> types_;
  double lastStepMs_ = 0;
};

}  // namespace eng::particles
