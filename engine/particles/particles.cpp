/*
 * Simulates particles on the virtual clock and draws them as textured quads. Kit::step places an
 * emitter that follows a target, then advance ages the living particles, removes the spent ones
 * and emits new ones, which spawn ages through the same update. ParticleView only reads the
 * emitter's particles. Particles and attachments point into the kit's types, and a view points
 * back at its emitter, so those addresses must hold while in use.
 */
#include "engine/particles/particles.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/render.h"
#include "engine/runtime.h"

namespace eng::particles {

namespace {
constexpr float kRadPerDeg = float(M_PI) / 180.f;
}  // namespace

Blend blendByName(const std::string& name) {
  if (name == "add") return Blend::Add;
  if (name == "multiply") return Blend::Multiply;
  return Blend::Normal;
}

void ParticleView::draw(RenderContext& rc, const Affine& world, float alpha) const {
  if (!emitter) return;
  const ContentArea& area = rt().content();
  // One cache lookup per type and draw; a null texture is remembered too, so it isn't asked for
  // again for each particle.
  std::map<const ParticleType*, TexturePtr> textures;
  for (const Particle& p : emitter->particles()) {
    float a = p.alpha * alpha;
    if (a <= 0.002f || p.scale <= 0) continue;
    auto it = textures.find(p.type);
    if (it == textures.end()) it = textures.emplace(p.type, rc.cache.image(p.type->image)).first;
    const TexturePtr& tex = it->second;
    if (!tex) continue;
    Affine m = world * Affine::translate(p.x, p.y) * Affine::rotateDeg(p.rotation) * Affine::scale(p.scale, p.scale);
    float hw = p.type->imageWidth / 2, hh = p.type->imageHeight / 2;
    Vec2 c[4] = {m.apply(-hw, -hh), m.apply(hw, -hh), m.apply(hw, hh), m.apply(-hw, hh)};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (auto& q : c) {
      x0 = std::min(x0, q.x); x1 = std::max(x1, q.x);
      y0 = std::min(y0, q.y); y1 = std::max(y1, q.y);
    }
    if (x1 < 0 || y1 < 0 || x0 > float(area.width) || y0 > float(area.height)) continue;
    if (p.type->blend != Blend::Multiply) {
      rc.drawTexture(*tex, RectF{0, 0, tex->width(), tex->height()}, c, Color{p.r, p.g, p.b, a},
                     p.type->blend == Blend::Add);
      continue;
    }
    // Multiply darkens what lies beneath by the particle's colour, weighted
    // by its opacity; the colour is taken premultiplied, else overlapping
    // particles would brighten.
    rc.drawTexture(*tex, RectF{0, 0, tex->width(), tex->height()}, c, Color{p.r * a, p.g * a, p.b * a, a},
                   eng::Blend::Multiply);
  }
}

std::shared_ptr<ParticleView> Emitter::view() {
  if (!view_ || view_->removed()) {
    view_ = std::make_shared<ParticleView>();
    view_->emitter = this;
    view_->name = name;
    view_->anchorX = view_->anchorY = 0;
  }
  return view_;
}

bool Emitter::emitting(const Attachment& a, double t) const { return t >= a.delay && t < a.delay + a.duration; }

// Creates a particle already age ms old. The random draws come from the runtime's generator, so
// adding, dropping or reordering one changes the values that follow.
void Emitter::spawn(const ParticleType& t, double age) {
  if (age >= t.lifetime) return;
  Random& rnd = *random_;
  Particle p;
  p.type = &t;
  float turn = t.rotateWithEmitter ? rotation : 0;
  float angle = rnd.real() * 2 * float(M_PI);
  // The square root spreads births evenly over the disc: a draw of 0.25 gives half the radius,
  // which encloses a quarter of the area.
  float dist = t.emissionRadius * float(std::sqrt(rnd.real()));
  p.x = x + std::cos(angle) * dist;
  p.y = y + std::sin(angle) * dist;
  p.heading = t.direction + turn + (float(rnd.real()) - 0.5f) * t.directionSpread;
  p.speed = t.startSpeed + float(rnd.real()) * t.speedSpread;
  p.rotation = t.rotationStart + turn + (float(rnd.real()) - 0.5f) * t.rotationSpread;
  p.spin = t.spin + (float(rnd.real()) - 0.5f) * t.spinSpread;
  p.alpha = std::min(1.f, t.startAlpha + float(rnd.real()) * t.alphaSpread);
  p.scale = t.startScale + float(rnd.real()) * t.scaleSpread;
  if (t.fadeInSpeed <= 0 || p.alpha >= 1) p.fadeInEnd = 0;
  update(p, age);
  // A particle that starts at zero opacity is kept while its fade-in is pending; one that has
  // already faded out during the catch-up isn't.
  if (p.age < t.lifetime && !(p.fadeInEnd >= 0 && p.alpha <= 0 && t.fadeOutSpeed < 0)) particles_.push_back(p);
}

void Emitter::update(Particle& p, double dtMs) const {
  const ParticleType& t = *p.type;
  float dt = float(dtMs / 1000.0);
  p.speed = std::max(0.f, p.speed + t.speedChange * dt);
  float h = p.heading * kRadPerDeg;
  p.x += std::cos(h) * p.speed * dt;
  p.y += std::sin(h) * p.speed * dt;
  p.rotation += p.spin * dt;
  double before = p.age;
  p.age += dtMs;
  if (p.fadeInEnd < 0) {
    p.alpha += t.fadeInSpeed * dt;
    if (p.alpha >= 1) {
      p.alpha = 1;
      p.fadeInEnd = p.age;
    }
  } else if (t.fadeOutSpeed < 0 && p.age > p.fadeInEnd + t.fadeOutDelay) {
    // Only the part of the step past the delay counts: with the fade-in ended at 200 and a delay
    // of 300, a step from 480 to 520 fades for 20 ms.
    double since = std::min(dtMs, p.age - (p.fadeInEnd + t.fadeOutDelay));
    p.alpha = std::max(0.f, p.alpha + t.fadeOutSpeed * float(since / 1000.0));
  }
  bool shrinking = t.shrinkSpeed != 0 && p.age > t.shrinkDelay;
  if (shrinking) {
    double since = std::min(dtMs, p.age - std::max(before, t.shrinkDelay));
    p.scale = std::max(0.f, p.scale + t.shrinkSpeed * float(since / 1000.0));
  } else {
    p.scale += t.growSpeed * dt;
  }
  if (t.colorChange) {
    p.r = std::clamp(p.r + t.colorChange->r * dt, 0.f, 1.f);
    p.g = std::clamp(p.g + t.colorChange->g * dt, 0.f, 1.f);
    p.b = std::clamp(p.b + t.colorChange->b * dt, 0.f, 1.f);
  }
}

void Emitter::advance(double fromMs, double toMs) {
  double dt = toMs - fromMs;
  if (dt <= 0) return;
  // Living particles are updated before new ones are born, so newborns aren't aged twice. This
  // runs for a stopped emitter too, which lets its particles live out.
  for (auto& p : particles_) update(p, dt);
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                  [](const Particle& p) {
                                    bool faded = p.fadeInEnd >= 0 && p.alpha <= 0 && p.type->fadeOutSpeed < 0;
                                    return p.age >= p.type->lifetime || faded || p.scale <= 0;
                                  }),
                   particles_.end());
  if (!active_) return;
  // An emitter started after the last step emits from its start only.
  double t0 = std::max(0.0, fromMs - startMs_), t1 = toMs - startMs_;
  double cycle = 0;
  // The longest delay plus duration sets one cycle shared by the attached types, so with repeat
  // set they start over together.
  for (auto& a : attachments_) cycle = std::max(cycle, a.delay + a.duration);
  for (auto& a : attachments_) {
    // Time within [t0, t1) during which this type emits, cycle by cycle.
    double from = t0;
    while (from < t1) {
      // With a cycle of 1000, a step from 950 to 1050 takes two passes: 950 to 1000 with base 0,
      // then 1000 to 1050 with base 1000.
      double base = repeat && cycle > 0 ? std::floor(from / cycle) * cycle : 0;
      double lo = std::max(from, base + a.delay), hi = std::min(t1, base + a.delay + a.duration);
      double cycleEnd = repeat && cycle > 0 ? base + cycle : t1;
      if (hi > lo) {
        // Fractions carry over: 25 a second for 100 ms owes 2.5, so 2 are born now and the next
        // such step owes 3.
        double owed = a.emitted + (hi - lo) / 1000.0 * a.rate;
        int n = int(std::floor(owed));
        a.emitted = owed - n;
        for (int i = 0; i < n; ++i) {
          // Four births between 0 and 100 fall at 25, 50, 75 and 100; with t1 at 100 their ages
          // are 75, 50, 25 and 0.
          double born = lo + (hi - lo) * (i + 1) / n;  // evenly through the span
          spawn(*a.type, t1 - born);
        }
      }
      if (!(repeat && cycle > 0)) break;
      // The tiny minimum advance keeps the loop moving if rounding puts cycleEnd no later than
      // from.
      from = std::max(cycleEnd, from + 1e-6);
    }
  }
}

// Without a runtime the first step counts from 0; that long interval emits nothing early, since
// advance clamps it to the emitter's start.
Kit::Kit() { lastStepMs_ = Runtime::exists() ? rt().nowMs() : 0; }

Emitter& Kit::createEmitter(const std::string& name, float x, float y, float rotation, bool showMarker, bool repeat) {
  auto e = std::make_unique<Emitter>();
  e->name = name;
  e->x = x;
  e->y = y;
  e->rotation = rotation;
  e->showMarker = showMarker;
  e->repeat = repeat;
  e->random_ = &rt().random();
  auto& slot = emitters_[name];
  // The view holds a raw pointer to the old emitter, which the assignment below destroys, so the
  // view is removed first.
  if (slot && slot->view_) slot->view_->removeSelf();
  slot = std::move(e);
  return *slot;
}

Emitter* Kit::emitter(const std::string& name) {
  auto it = emitters_.find(name);
  return it == emitters_.end() ? nullptr : it->second.get();
}

void Kit::defineType(const ParticleType& type) {
  auto& slot = types_[type.name];
  if (slot) *slot = type;  // attachments and particles keep pointing at it
  else slot = std::make_unique<ParticleType>(type);
}

const ParticleType* Kit::type(const std::string& name) const {
  auto it = types_.find(name);
  return it == types_.end() ? nullptr : it->second.get();
}

bool Kit::attach(const std::string& emitterName, const std::string& typeName, double rate, double durationMs, double delayMs) {
  Emitter* e = emitter(emitterName);
  const ParticleType* t = type(typeName);
  if (!e || !t || rate < 0) return false;
  e->attachments_.push_back({t, rate, durationMs, delayMs, 0});
  return true;
}

// A call while the emitter is running changes nothing; to begin again from the first delay, stop
// it first.
void Kit::start(const std::string& name) {
  Emitter* e = emitter(name);
  if (!e || e->active_) return;
  e->active_ = true;
  e->startMs_ = rt().nowMs();
  for (auto& a : e->attachments_) a.emitted = 0;
}

void Kit::stop(const std::string& name) {
  if (Emitter* e = emitter(name)) e->active_ = false;
}

void Kit::clear(const std::string& name) {
  if (Emitter* e = emitter(name)) e->particles_.clear();
}

bool Kit::isActive(const std::string& name) const {
  auto it = emitters_.find(name);
  return it != emitters_.end() && it->second->active_;
}

int Kit::count(const std::string& name) const {
  auto it = emitters_.find(name);
  return it == emitters_.end() ? 0 : it->second->count();
}

// While a target is followed this lasts only until the next step, which sets the position again.
void Kit::move(const std::string& name, float x, float y) {
  if (Emitter* e = emitter(name)) {
    e->x = x;
    e->y = y;
  }
}

void Kit::follow(const std::string& name, const DisplayPtr& target, bool followRotation, float rotationOffset,
                 float offsetX, float offsetY) {
  Emitter* e = emitter(name);
  if (!e) return;
  // Held weakly, so following doesn't keep the target alive; once it has gone, the emitter stays
  // at its last position.
  e->target_ = target;
  e->followRotation_ = followRotation;
  e->rotationOffset_ = rotationOffset;
  e->offsetX_ = offsetX;
  e->offsetY_ = offsetY;
}

void Kit::step() {
  double now = rt().nowMs();
  double from = lastStepMs_;
  lastStepMs_ = now;
  for (auto& [name, e] : emitters_) {
    if (auto t = e->target_.lock(); t && !t->removed()) {
      float r = t->rotation * kRadPerDeg;
      // At a rotation of 90 an offset of (10, 0) turns into (0, 10). The position is set before
      // advance, so particles born in this step start from the new place.
      e->x = t->x + e->offsetX_ * std::cos(r) - e->offsetY_ * std::sin(r);
      e->y = t->y + e->offsetX_ * std::sin(r) + e->offsetY_ * std::cos(r);
      if (e->followRotation_) e->rotation = t->rotation + e->rotationOffset_;
    }
    e->advance(from, now);
  }
}

}  // namespace eng::particles
