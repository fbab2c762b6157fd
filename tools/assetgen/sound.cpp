/*
 * Synthesises a manifest sound from oscillators, filtered noise and processed speech, then encodes
 * the samples as an MP3 file. The sound's name picks a recipe that fills one mono buffer; loops
 * are then folded onto a whole number of MP3 frames, while one-shots get a short fade-out.
 * Loudness is set after that, and music is widened to stereo last, so the delayed right channel
 * inherits the finished levels. Random choices are seeded from the name or from constants, and the
 * code here keeps no mutable state between calls, so a result does not depend on which job ran
 * before it.
 */
#include "sound.h"

#include <lame/lame.h>

#include <cmath>
#include <cstdio>
#include <functional>

#include "canvas.h"
#include "loudness.h"
#include "speech.h"

namespace assetgen {

namespace {
constexpr float kTau = 6.2831853f;
using Buf = std::vector<float>;

// Truncates, so a length that was turned into seconds and back can come out one sample short;
// synthesize() pads loops for that reason.
int samples(float sec) { return int(sec * kRate); }
int frameLen(float sec) { return std::max(1, int(std::lround(sec * kRate / kMp3Frame))) * kMp3Frame; }

// A phase accumulator counted in cycles. The phase carries over between samples, so a changing
// frequency glides without clicks. The waveforms share that one phase, and each call moves it on:
// a 100 Hz saw and a 50 Hz square drawn from the same Osc in one sample advance it by 150 Hz
// worth. Partials that must keep their own pitch need an Osc each.
struct Osc {
  double ph = 0;
  float sine(float f) { return float(std::sin(step(f) * kTau)); }
  float saw(float f) { return float(2 * step(f) - 1); }
  float square(float f) { return step(f) < 0.5 ? 1.f : -1.f; }
  // Rises from -1 to 1 over the first half cycle and falls back over the second; at phase 0.75 it
  // gives 3 - 3 = 0.
  float tri(float f) {
    double p = step(f);
    return float(p < 0.5 ? 4 * p - 1 : 3 - 4 * p);
  }
  // Advances before returning, so the first value is already one step past zero. Taking off the
  // floor keeps the phase in 0 to 1, where a double stays precise however long the sound runs.
  double step(float f) {
    ph += f / kRate;
    ph -= std::floor(ph);
    return ph;
  }
};

struct Lp {  // one-pole low-pass
  float y = 0;
  float run(float x, float cutoff) {
    // The output covers the fraction a of its distance to the input at each sample. The cutoff
    // must not go negative: a would turn negative too, and y would run away from the input instead
    // of following it.
    float a = 1 - std::exp(-kTau * cutoff / kRate);
    return y += a * (x - y);
  }
};
struct Bq {  // state-variable filter: band and low outputs
  float lo = 0, bp = 0;
  float band(float x, float f, float q) {
    // The cap at a sixth of the sample rate holds F to 2 * sin(pi / 6) = 1, because this filter
    // form becomes unstable at high F. The updates are order dependent: the new lo feeds hi, and
    // hi feeds bp. A larger q means less damping and a narrower, more ringing band.
    float F = 2 * std::sin(kPi * std::min(f, kRate / 6.f) / kRate);
    lo += F * bp;
    float hi = x - lo - bp / q;
    bp += F * hi;
    return bp;
  }
};

// Mixes src in at sample `at`, growing b to hold all of it.
void addGrow(Buf& b, int at, const Buf& src, float gain = 1) {
  // Used for speech, whose length is not known beforehand. The offset must not be negative, as it
  // is converted to an unsigned index.
  if (b.size() < size_t(at) + src.size()) b.resize(size_t(at) + src.size(), 0.f);
  for (size_t i = 0; i < src.size(); ++i) b[size_t(at) + i] += src[i] * gain;
}

// Mixes src in but drops whatever falls past the end of b, so the length the recipe chose stays
// fixed.
void addAt(Buf& b, int at, const Buf& src, float gain = 1) {
  for (size_t i = 0; i < src.size(); ++i) {
    size_t k = size_t(at) + i;
    if (k < b.size()) b[k] += src[i] * gain;
  }
}

// Calls fn once per sample in time order, with one Osc that starts at phase zero. Recipes rely on
// that order when their callbacks capture filters or random generators, whose state must advance
// sample by sample.
Buf tone(float sec, const std::function<float(float t, Osc& o)>& fn) {
  Buf b(samples(sec));
  Osc o;
  for (size_t i = 0; i < b.size(); ++i) b[i] = fn(float(i) / kRate, o);
  return b;
}

// White noise through two low-passes in a row, which cut more steeply than one, then shaped by
// amp. The cutoff may sweep but has to stay positive for as long as the burst lasts: the snare's
// 3000 - t * 8000 still stands at 1400 after its 0.2 s. The same seed gives the same noise.
Buf noiseBurst(float sec, uint64_t seed, const std::function<float(float t)>& cutoff, const std::function<float(float t)>& amp) {
  Buf b(samples(sec));
  Rng r(seed);
  Lp a, c;
  for (size_t i = 0; i < b.size(); ++i) {
    float t = float(i) / kRate;
    float n = r.uni() * 2 - 1;
    float f = cutoff(t);
    b[i] = c.run(a.run(n, f), f) * amp(t);
  }
  return b;
}

// Equal temperament around note 69 = 440 Hz; 12 steps double the frequency, so note 57 is 220 Hz.
float midi(float n) { return 440.f * std::pow(2.f, (n - 69) / 12.f); }

// A soft plucked/pad voice used by the music.
Buf note(float f, float sec, int kind) {
  // The pad's extra oscillators live outside the callback so that their phases last through the
  // whole note.
  Osc o2, o3;
  // The extra 0.6 s is the release tail after the held time sec. The pad has dropped to exp(-3.6),
  // about 3 percent, when the buffer ends.
  return tone(sec + 0.6f, [&](float t, Osc& o) {
    float e;
    float v;
    if (kind == 0) {  // pad
      // Rises over 0.4 s, holds until sec, then decays.
      e = std::min(1.f, t / 0.4f) * (t < sec ? 1 : std::exp(-(t - sec) * 6));
      // The second saw runs 0.5 percent sharp, so it beats slowly against the first and thickens
      // the pad; the sine adds the octave below.
      v = 0.5f * o.saw(f) + 0.35f * o2.saw(f * 1.005f) + 0.3f * o3.sine(f * 0.5f);
    } else if (kind == 1) {  // pluck
      // The pluck decays from the start whatever sec is; sec merely sets how long the buffer runs.
      // The 5 ms rise avoids a click.
      e = std::exp(-t * 5) * std::min(1.f, t / 0.005f);
      v = o.tri(f) * 0.8f + 0.2f * std::sin(kTau * f * 2 * t);
    } else if (kind == 2) {  // bass
      e = std::min(1.f, t / 0.01f) * (t < sec ? 1 : std::exp(-(t - sec) * 10)) * std::exp(-t * 1.2f);
      v = o.sine(f) + 0.3f * std::sin(kTau * f * 2 * t);
    } else {  // brass-ish
      e = std::min(1.f, t / 0.05f) * (t < sec ? 0.9f + 0.1f * std::sin(t * 30) : std::exp(-(t - sec) * 8));
      v = o.saw(f) * 0.7f + 0.3f * o.square(f) * 0.0f;
    }
    return v * e;
  });
}

// Runs the one-pole filter twice for a steeper cut. The buffer is taken by value, so the caller's
// copy is left alone.
Buf lowpassed(Buf b, float cutoff) {
  Lp a, c;
  for (float& x : b) x = c.run(a.run(x, cutoff), cutoff);
  return b;
}

// Feedback-delay echo: gives synth sounds some space.
void echo(Buf& b, float delaySec, float fb, float mixK) {
  // Reading from out instead of b makes each repeat feed the next. Since out still contains the
  // dry sound, the final mix leaves the dry level unchanged and adds mixK times the repeats: with
  // 0.35 feedback and a 0.3 mix the first returns at 0.105 and the second at about 0.037. The
  // buffer does not grow, so callers leave silence at the end for the repeats.
  int d = samples(delaySec);
  Buf out = b;
  for (size_t i = size_t(d); i < b.size(); ++i) out[i] += out[i - d] * fb;
  for (size_t i = 0; i < b.size(); ++i) b[i] = b[i] * (1 - mixK) + out[i] * mixK;
}


// Makes a buffer periodic with period n: whatever runs past the end wraps to the start (so
// note tails and echoes continue across the seam), and the last `fade` samples before n are
// crossfaded with the material just past n, so continuous sounds join smoothly.
Buf loopify(const Buf& src, int n, int fade) {
  // Needs at least n samples in src. With a fade, out[0] becomes exactly src[n], the sample that
  // follows src[n - 1], which is why the jump from the end back to the start is smooth. With fade
  // 0, everything past n is simply added to the head, which suits ringing notes but not continuous
  // noise.
  Buf out(src.begin(), src.begin() + n);
  for (size_t i = n; i < src.size(); ++i) {
    size_t k = (i - n) % n;
    if (int(i - n) < fade) {
      // linear crossfade: the head starts as the continuation of the tail and turns into itself
      float w = float(i - n) / fade;
      out[k] = src[i] * (1 - w) + out[k] * w;
    } else {
      out[k] += src[i];
    }
  }
  return out;
}

// ---- music
Buf music(int bars, float bpm, const std::vector<std::vector<int>>& chords, int root, bool drums, uint64_t seed, float& periodSec) {
  // Eight bars at 96 bpm give a beat of 0.625 s and 20 s in all, before rounding to whole frames.
  float beat = 60.f / bpm;
  int n = frameLen(bars * 4 * beat);
  periodSec = float(n) / kRate;
  float barLen = periodSec / bars;  // exact bar length after rounding to whole frames
  // The 3 s past the loop point hold note tails and echoes, which loopify() later adds to the
  // start.
  Buf b(n + samples(3.f), 0.f);
  Rng r(seed);
  for (int bar = 0; bar < bars; ++bar) {
    // Chords are semitone offsets from root. Four chords over eight bars play the progression
    // twice, so the loop ends on a complete cycle.
    const auto& ch = chords[bar % chords.size()];
    int at = samples(bar * barLen);
    for (int k : ch) addAt(b, at, note(midi(root + k), barLen * 0.95f, 0), 0.12f);
    // The bass takes the chord's first note an octave down, on the downbeat and again at mid-bar.
    addAt(b, at, note(midi(root + ch[0] - 12), barLen * 0.45f, 2), 0.35f);
    addAt(b, at + samples(barLen * 0.5f), note(midi(root + ch[0] - 12), barLen * 0.4f, 2), 0.3f);
    for (int s = 0; s < 8; ++s) {
      // Stepping by 3 through a four-note chord visits notes 0, 3, 2, 1 in bar 0; adding the bar
      // number starts the next bar one note further on. Every fourth pluck jumps up an octave.
      int k = ch[(s * 3 + bar) % ch.size()] + (s % 4 == 3 ? 12 : 0);
      addAt(b, at + samples(s * barLen / 8), note(midi(root + 12 + k), barLen / 8, 1), 0.16f);
    }
    if (drums) {
      for (int s = 0; s < 4; ++s) {
        int t0 = at + samples(s * barLen / 4);
        // The pitch falls quickly from 140 Hz towards 50 Hz, which gives the drum its knock.
        Buf kick = tone(0.3f, [](float t, Osc& o) { return o.sine(50 + 90 * std::exp(-t * 30)) * std::exp(-t * 9); });
        if (s % 2 == 0) addAt(b, t0, kick, 0.5f);
        Buf hat = noiseBurst(0.06f, r.next(), [](float) { return 9000.f; }, [](float t) { return std::exp(-t * 60); });
        Buf hatHp = hat;
        // Subtracting the previous sample is a crude high-pass that leaves the hat thin and
        // bright. It reads the untouched copy, so the differences do not build on one another.
        for (size_t i = 1; i < hat.size(); ++i) hatHp[i] = hat[i] - hat[i - 1];
        // Half a beat late, so hats fall between the kicks on beats 1 and 3 and the snares on 2
        // and 4.
        addAt(b, t0 + samples(barLen / 8), hatHp, 0.5f);
        if (s % 2 == 1)
          addAt(b, t0, noiseBurst(0.2f, r.next(), [](float t) { return 3000 - t * 8000; }, [](float t) { return std::exp(-t * 18); }), 0.35f);
      }
    }
  }
  // The delay is three quarters of a beat, so repeats fall in time with the music. Echoing before
  // the loop is folded lets repeats cross the seam.
  echo(b, beat * 0.75f, 0.35f, 0.3f);
  return b;
}

Buf highpassed(Buf b, float cutoff) {
  Lp lp;
  // What remains after subtracting the low-passed signal is the part above the cutoff.
  for (float& x : b) x -= lp.run(x, cutoff);
  return b;
}

// The ship's computer: a clear synthetic voice with a faint metallic resonance (a short comb)
// and the small echo of a bridge.
Buf computerVoice(const std::string& text) {
  // Empty speech is handed back as it is, so the caller can tell that speaking failed; padding it
  // would hide the failure.
  Buf v = speak(text, {"en-us+f2", 150, 48});
  if (v.empty()) return v;
  v = lowpassed(highpassed(v, 160), 7000);
  int d = samples(0.0031f);
  Buf y = v;
  // Feeding y back on itself 3.1 ms later makes resonances about 1 / 0.0031 = 323 Hz apart, heard
  // as the metallic ring.
  for (size_t i = size_t(d); i < y.size(); ++i) y[i] = v[i] + 0.4f * y[i - d];
  for (size_t i = 0; i < v.size(); ++i) v[i] = 0.6f * v[i] + 0.4f * y[i];
  Buf b(samples(0.05f), 0.f);
  b.insert(b.end(), v.begin(), v.end());
  // Room for the echo: at 75 ms apart, four repeats fit into 0.35 s.
  b.resize(b.size() + samples(0.35f), 0.f);
  echo(b, 0.075f, 0.25f, 0.22f);
  return b;
}

// A transport's crew over a cheap radio: band-limited, a little overdriven, with static.
Buf radioVoice(const std::string& text, uint64_t seed) {
  Buf v = speak(text, {"en-gb+m3", 175, 62});
  if (v.empty()) return v;
  v = lowpassed(highpassed(v, 450), 3200);
  Rng r(seed);
  Buf b(samples(0.12f), 0.f);
  b.insert(b.end(), v.begin(), v.end());
  b.resize(b.size() + samples(0.15f), 0.f);
  // Starts just above zero so that silent speech does not cause a division by zero.
  float m = 1e-6f;
  for (float x : b) m = std::max(m, std::fabs(x));
  // Dividing by the peak m first makes the overdrive equally strong for quiet and loud speech: the
  // loudest sample becomes tanh(2.2) * 0.8, about 0.78. The static also covers the padding, so the
  // channel is heard open before and after the words.
  for (size_t i = 0; i < b.size(); ++i) b[i] = std::tanh(2.2f * b[i] / m) * 0.8f + 0.04f * (r.uni() * 2 - 1);
  // squelch clicks open and close the channel
  for (int k : {0, int(b.size()) - samples(0.06f)})
    addAt(b, k, noiseBurst(0.04f, r.next(), [](float) { return 6000.f; }, [](float t) { return std::exp(-t * 90); }), 0.6f);
  return b;
}

// Hostile commanders: deep, ring-modulated and echoing, yet still words.
Buf alienVoice(const std::string& text, int k) {
  Buf v = speak(text, {k % 2 ? "en-us+m7" : "en+m3", 128 + 4 * k, 8 + 4 * k});
  if (v.empty()) return v;
  v = highpassed(v, 90);
  // Ring frequency by commander: 47 Hz for k = 1 up to 101 Hz for k = 7.
  float f = 38.f + 9 * k;
  for (size_t i = 0; i < v.size(); ++i) {
    float t = float(i) / kRate;
    // Part of the dry voice is kept beside the modulated copy so that the words can still be made
    // out.
    v[i] = 0.72f * v[i] + 0.38f * v[i] * std::sin(kTau * f * t);
  }
  Buf b(samples(0.04f), 0.f);
  b.insert(b.end(), v.begin(), v.end());
  b.resize(b.size() + samples(0.4f), 0.f);
  echo(b, 0.11f, 0.3f, 0.3f);
  return b;
}

// Sets a sound to its kind's loudness. Peaks the gain would push past the ceiling are rounded
// off by a soft knee, sample by sample, so a loop stays seamless.
void mixTo(Buf& b, Mix kind) {
  // Mix::None has target 0 and leaves the samples unscaled.
  float target = loudnessTarget(kind);
  if (target <= 0 || b.empty()) return;
  const float knee = 0.6f, ceil = kPeakCeiling - 0.04f;
  Buf src = b;
  float gain = 1.f;
  // Rounding off peaks lowers the loudness again, so gain is corrected over four passes. Each pass
  // starts from the untouched src, otherwise the knee would be applied on top of itself. A voice
  // measured at 0.19 against a target of 0.2 gets about 5 percent more gain on the next pass.
  for (int pass = 0; pass < 4; ++pass) {
    float L = shortTermLoudness(b.data(), b.size(), kRate);
    // Silence cannot be scaled up to a target and would divide by zero.
    if (L <= 1e-9f) return;
    gain *= target / L;
    for (size_t i = 0; i < b.size(); ++i) {
      float x = src[i] * gain, a = std::fabs(x);
      // Levels up to 0.6 pass unchanged. Above that the curve bends towards 0.85 without exceeding
      // it: 0.85 comes out near 0.79 and 2.0 near 0.85. Its slope at the knee is 1, so there is no
      // audible corner.
      if (a > knee) x = std::copysign(knee + (ceil - knee) * std::tanh((a - knee) / (ceil - knee)), x);
      b[i] = x;
    }
  }
}
}  // namespace

Sound synthesize(const AssetSpec& spec) {
  const std::string& path = spec.path;
  bool loops = spec.loops;
  // "sounds/klaxon.mp3" becomes "klaxon". Without a slash, npos + 1 wraps to 0 and the whole path
  // is used.
  std::string name = path.substr(path.find('/') + 1);
  name = name.substr(0, name.size() - 4);
  // Seeding by name gives a sound the same random choices whichever thread makes it and whatever
  // --only selects. Adding or reordering draws within a recipe changes the noise that follows
  // them.
  Rng r(hashName(name));
  Buf b;
  bool stereo = false;
  float period = 0;
  // The default suits continuous hums and noise. Recipes built from separate notes set it to 0,
  // since a crossfade would replace their opening attack with the ring-out from past the seam.
  int fade = samples(0.25f);
  bool mute = false;  // a spoken line the synthesiser failed to speak
  // Remembers that a line came back empty but still returns it, so the recipe can carry on; mixing
  // in an empty buffer adds nothing.
  auto said = [&](Buf v) {
    mute = mute || v.empty();
    return v;
  };

  if (name == "splash") {
    b = music(8, 96, {{0, 7, 12, 15}, {-4, 3, 8, 12}, {-7, 0, 5, 8}, {-2, 5, 10, 14}}, 50, true, 11, period);
    stereo = true;
    fade = 0;
  } else if (name == "treturninghome") {
    b = music(8, 84, {{0, 7, 10, 15}, {-5, 2, 7, 10}, {-3, 4, 9, 12}, {-7, 0, 5, 9}}, 45, true, 12, period);
    stereo = true;
    fade = 0;
  } else if (name == "bg1" || name == "planetsound1" || name == "basesound" || name == "casino" || name == "tension") {
    if (name == "bg1") b = music(8, 72, {{0, 3, 7, 10}, {-4, 0, 3, 7}, {-2, 2, 5, 9}, {-5, -1, 2, 7}}, 48, false, 21, period);
    else if (name == "planetsound1") b = music(8, 80, {{0, 4, 7, 11}, {-3, 0, 4, 7}, {5, 9, 12, 16}, {-5, 2, 7, 11}}, 53, false, 22, period);
    else if (name == "basesound") b = music(8, 100, {{0, 3, 7, 12}, {-2, 2, 5, 10}, {-4, 0, 3, 8}, {-5, 2, 7, 10}}, 45, true, 23, period);
    else if (name == "casino") b = music(8, 118, {{0, 4, 7, 10}, {5, 9, 12, 15}, {0, 4, 7, 10}, {7, 11, 14, 17}}, 52, true, 24, period);
    else b = music(8, 90, {{0, 1, 7, 12}, {0, 3, 6, 12}, {-1, 2, 7, 11}, {0, 1, 6, 12}}, 41, true, 25, period);
    stereo = true;
    fade = 0;
  } else if (name == "command2" || name == "starbase" || name == "starbase2" || name == "drone" || name == "accelerate") {
    // Ship and station hums: harmonics locked to the loop length plus breathing air noise.
    period = float(frameLen(name == "drone" ? 6.f : name == "accelerate" ? 2.f : 8.f)) / kRate;
    float base = name == "command2" ? 55 : name == "drone" ? 73.4f : name == "starbase" ? 65.4f : name == "accelerate" ? 41 : 49;
    // A whole number of cycles must fit the loop or the hum would jump at the seam. If the drone's
    // loop were exactly 6 s, 73.4 * 6 = 440.4 cycles would round to 440, or 73.33 Hz.
    base = std::round(base * period) / period;
    int n = samples(period);
    // The extra fade samples are the continuation that loopify() blends into the head; the noise
    // never repeats by itself and needs it.
    b.assign(n + fade, 0.f);
    Rng nr(r.next());
    Lp lp;
    Osc o1, o2, o3, lfo;
    for (size_t i = 0; i < b.size(); ++i) {
      float t = float(i) / kRate;
      // Two swells per loop. The slow modulations here all complete whole cycles, so they meet at
      // the seam.
      float wob = 0.5f + 0.5f * std::sin(kTau * t * 2 / period);
      float v = 0.5f * o1.sine(base) + 0.25f * o2.sine(base * 2) + 0.12f * o3.sine(base * 3) * wob;
      float air = name == "accelerate" ? 1.1f : 0.35f;  // thrust: a roaring drive over the hum
      v += air * lp.run(nr.uni() * 2 - 1, name == "drone" ? 300 : name == "accelerate" ? 900 : 600) * (0.7f + 0.3f * std::sin(kTau * t / period));
      if (name == "drone") v *= 0.8f + 0.2f * lfo.sine(4.f / period);
      b[i] = v;
    }
    if (name != "drone" && name != "accelerate") {  // distant console blips
      int blips = name == "command2" ? 6 : 4;
      for (int k = 0; k < blips; ++k) {
        float f = name == "command2" ? 1200 + 400 * (k % 3) : 900 + 300 * (k % 2);
        Buf bl = tone(0.09f, [f](float t, Osc& o) { return o.sine(f) * std::exp(-t * 40); });
        // The 0.3 offset keeps blips clear of the crossfaded first 0.25 s: with six over about 8
        // s, the first comes at 0.4 s and the last ends before the loop does.
        addAt(b, samples(period * (k + 0.3f) / blips), bl, 0.08f);
      }
    }
  } else if (name == "tones") {
    period = float(frameLen(4.f)) / kRate;
    b.assign(samples(period) + samples(1.f), 0.f);
    const float seq[8] = {880, 1175, 988, 1319, 880, 1480, 1175, 1760};
    for (int k = 0; k < 16; ++k) {
      float f = seq[k % 8];
      Buf t = tone(0.12f, [f](float tt, Osc& o) { return (o.square(f) * 0.4f + o.sine(f * 2) * 0.6f) * std::exp(-tt * 25); });
      // Sixteen steps of about 0.25 s play the eight-note sequence twice.
      addAt(b, samples(period * k / 16), lowpassed(t, 4000), 0.5f);
    }
    // The delay is three steps, so the last note, at 3.75 s, repeats at 4.5 s and wraps to 0.5 s.
    echo(b, period / 16 * 3, 0.3f, 0.3f);
    fade = 0;
  } else if (name == "fireball" || name == "radiation") {
    period = float(frameLen(4.f)) / kRate;
    int n = samples(period);
    b.assign(n + fade, 0.f);
    Rng nr(r.next());
    Lp lp, lp2;
    for (size_t i = 0; i < b.size(); ++i) {
      float t = float(i) / kRate;
      float w = nr.uni() * 2 - 1;
      // The cutoff swings between 200 and 800 Hz three times per loop, so it stays positive and
      // matches at the seam.
      if (name == "fireball") b[i] = 0.7f * lp.run(w, 500 + 300 * std::sin(kTau * t * 3 / period)) + 0.25f * lp2.run(w, 2500);
      else b[i] = 0.15f * lp.run(w, 200) + 0.1f * std::sin(kTau * std::round(120 * period) / period * t);
    }
    int events = name == "fireball" ? 60 : 45;
    for (int k = 0; k < events; ++k) {
      // Events start within the loop proper; one close to its end runs on into the fade part and
      // so continues at the head.
      int at = int(nr.uni() * n);
      Buf c = name == "fireball" ? noiseBurst(0.03f, nr.next(), [](float) { return 4000.f; }, [](float t) { return std::exp(-t * 120); })
                                 : tone(0.004f, [](float t, Osc&) { return t < 0.0005f ? 1.f : -0.5f * std::exp(-t * 2000); });
      addAt(b, at, c, name == "fireball" ? nr.range(0.3f, 0.9f) : 0.8f);
    }
  } else if (name == "klaxon") {
    period = float(frameLen(1.2f)) / kRate;
    int n = samples(period);
    b.assign(n, 0.f);
    Osc o;
    for (int i = 0; i < n; ++i) {
      float t = float(i) / kRate;
      float f = t < period / 2 ? 620 : 470;
      // Closes to zero within 15 ms of each pitch change and of the loop ends. That hides the
      // switch and makes a crossfade unnecessary.
      float e = std::min(1.f, std::min(std::fmod(t, period / 2), period / 2 - std::fmod(t, period / 2)) / 0.015f);
      b[i] = (o.saw(f) * 0.6f + o.square(f * 0.5f) * 0.2f) * e;
    }
    b = lowpassed(b, 3500);
    fade = 0;
  } else if (name == "warning") {
    period = float(frameLen(0.8f)) / kRate;
    b.assign(samples(period), 0.f);
    for (int k = 0; k < 2; ++k) {
      Buf t = tone(0.16f, [](float tt, Osc& o) { return o.square(1400) * std::min(1.f, std::min(tt, 0.16f - tt) / 0.01f); });
      // The pulses end by 0.38 s, so the seam falls in silence.
      addAt(b, samples(k * 0.22f), lowpassed(t, 5000), 0.6f);
    }
    fade = 0;
  }
  // ---- one-shots
  else if (name == "button") {
    b = tone(0.09f, [](float t, Osc& o) { return o.sine(1900 - 6000 * t) * std::exp(-t * 60); });
  } else if (name == "uikey") {
    b = tone(0.07f, [](float t, Osc& o) { return o.tri(2600) * std::exp(-t * 140); });
  } else if (name == "uitoggle") {
    b = tone(0.08f, [](float t, Osc& o) { return o.square(t < 0.03f ? 900 : 1350) * 0.5f * std::exp(-t * 45); });
  } else if (name == "buy" || name == "win" || name == "welcome" || name == "tolvi_recharged" || name == "victory" || name == "levelup" ||
             name == "money" || name == "dead") {
    std::vector<float> notes;
    float step = 0.12f;
    int kind = 1;
    if (name == "buy") notes = {76, 83};
    else if (name == "win") notes = {60, 64, 67, 72, 76, 79, 84}, step = 0.11f;
    else if (name == "welcome") notes = {67, 72, 76, 79}, step = 0.22f;
    else if (name == "tolvi_recharged") notes = {72, 76, 79, 84}, step = 0.1f;
    else if (name == "levelup") notes = {72, 76, 79, 84, 88}, step = 0.09f;
    else if (name == "money") notes = {95, 100}, step = 0.07f;
    else if (name == "dead") notes = {67, 63, 60, 55, 54}, step = 0.45f, kind = 0;
    else notes = {60, 60, 60, 65, 67, 72}, step = 0.28f, kind = 3;
    // The last note lasts 0.8 + 0.6 = 1.4 s, so 1.5 s beyond the steps holds it whole and addAt()
    // cuts nothing off.
    b.assign(samples(step * notes.size() + 1.5f), 0.f);
    for (size_t k = 0; k < notes.size(); ++k) {
      float len = (k + 1 == notes.size()) ? 0.8f : step;
      addAt(b, samples(step * k), note(midi(notes[k]), len, kind), 0.4f);
      // The second voice sits five semitones below the melody.
      if (kind == 3) addAt(b, samples(step * k), note(midi(notes[k] - 5), len, kind), 0.25f);
    }
    echo(b, 0.18f, 0.3f, 0.3f);
    // Speech is added after the echo because computerVoice() already has one of its own, and with
    // addGrow() so that no words are cut off.
    if (name == "tolvi_recharged") addGrow(b, samples(0.3f), said(computerVoice("Energy and shields fully recharged.")), 1.6f);
    if (name == "welcome") addGrow(b, samples(0.7f), said(computerVoice("Welcome aboard, commander. All systems online.")), 1.6f);
  } else if (name == "commsbeep" || name == "commsbeep2" || name == "chart" || name == "incoming_trans") {
    std::vector<float> fs = name == "commsbeep" ? std::vector<float>{1320, 1760, 2093} : name == "commsbeep2" ? std::vector<float>{660, 494, 370}
                          : name == "chart" ? std::vector<float>{1568, 1175, 1760, 1319, 1976} : std::vector<float>{2200, 1800};
    float step = name == "chart" ? 0.07f : 0.11f;
    b.assign(samples(step * fs.size() + 0.6f), 0.f);
    for (size_t k = 0; k < fs.size(); ++k) {
      float f = fs[k];
      bool alien = name == "commsbeep2";
      // For commsbeep2 the pitch wobbles by 40 Hz either way, 30 times a second.
      addAt(b, samples(step * k), tone(0.14f, [f, alien](float t, Osc& o) {
              float fm = alien ? std::sin(kTau * 30 * t) * 40 : 0;
              return o.sine(f + fm) * std::exp(-t * 22);
            }), 0.5f);
    }
    if (name == "incoming_trans")
      addAt(b, samples(0.2f), noiseBurst(0.5f, 3, [](float) { return 5000.f; }, [](float t) { return 0.4f * (1 - t / 0.5f) * (0.5f + 0.5f * std::sin(t * 90)); }), 0.6f);
    echo(b, 0.12f, 0.25f, 0.25f);
  } else if (name == "lanceshort" || name == "klance" || name == "corsairshot" || name == "laser2" || name == "beam2") {
    float f0 = name == "lanceshort" ? 1300 : name == "klance" ? 520 : name == "beam2" ? 240 : 340;
    float dur = name == "lanceshort" ? 0.45f : name == "beam2" ? 1.f : 0.8f;
    Bq bq;
    // The filter follows the falling pitch at 1.6 times its frequency, so the timbre stays similar
    // through the glide. The decay scales with dur and reaches exp(-3) at the end for short and
    // long shots alike.
    b = tone(dur, [&](float t, Osc& o) {
      float f = f0 * (1 - 0.3f * t / dur) * (1 + 0.02f * std::sin(kTau * 38 * t));
      float v = o.saw(f) * 0.6f + 0.6f * std::sin(kTau * f * 1.5f * t);
      if (name == "corsairshot") v *= std::sin(kTau * 70 * t) > 0 ? 1.f : 0.3f;
      if (name == "klance") v *= 0.6f + 0.4f * std::sin(kTau * 22 * t);
      float e = std::min(1.f, t / 0.01f) * std::exp(-t * 3 / dur);
      return bq.band(v, f * 1.6f, 2.5f) * e * 2;
    });
  } else if (name == "torpedo") {
    b = tone(0.9f, [](float t, Osc& o) {
      float thump = o.sine(90 * std::exp(-t * 4)) * std::exp(-t * 10);
      // The phase is the integral of a falling frequency, 2400 - 2400 * t, so the whistle drops
      // from 2400 Hz to 240 Hz at 0.9 s.
      float whistle = std::sin(kTau * (2400 * t - 1200 * t * t)) * std::exp(-t * 4) * 0.35f;
      return thump + whistle;
    });
    addAt(b, 0, noiseBurst(0.4f, 7, [](float t) { return 2500 - 5000 * t; }, [](float t) { return std::exp(-t * 9); }), 0.5f);
  } else if (name == "explosion" || name == "kexplode2" || name == "crunch" || name == "asteroidcrunch") {
    float dur = name == "explosion" ? 2.2f : name == "kexplode2" ? 1.6f : 0.6f;
    // Dividing by dur lets each blast fade to the same exp(-4.8), under 1 percent, at its end.
    b = noiseBurst(dur, r.next(), [&](float t) { return 2200 * std::exp(-t * 2.5f) + 120; }, [&](float t) { return std::min(1.f, t / 0.004f) * std::exp(-t * 3.2f / dur * 1.5f); });
    Buf sub = tone(dur, [](float t, Osc& o) { return o.sine(38 + 60 * std::exp(-t * 8)) * std::exp(-t * 3); });
    addAt(b, 0, sub, 0.9f);
    if (name == "kexplode2")
      for (int k = 0; k < 25; ++k) addAt(b, samples(r.range(0.05f, 1.1f)), noiseBurst(0.02f, r.next(), [](float) { return 6000.f; }, [](float t) { return std::exp(-t * 200); }), 0.4f);
    if (name == "crunch") {
      // The three partials are not multiples of one another, which sounds like struck metal.
      for (float f : {420.f, 690.f, 1130.f})
        addAt(b, 0, tone(0.5f, [f](float t, Osc& o) { return o.sine(f) * std::exp(-t * 9); }), 0.3f);
    }
  } else if (name == "warp" || name == "quickwarp" || name == "warpstop" || name == "engine" || name == "nopower" || name == "shields" ||
             name == "scan" || name == "corsairdecloak" || name == "deathray" || name == "blackhole" || name == "tractorbeam") {
    float dur = name == "warp" ? 2.f : name == "quickwarp" ? 1.f : name == "warpstop" ? 0.9f : name == "engine" ? 1.5f
              : name == "nopower" ? 1.2f : name == "shields" ? 0.7f : name == "scan" ? 1.2f : name == "corsairdecloak" ? 1.2f
              : name == "deathray" ? 2.5f : name == "blackhole" ? 2.5f : 2.f;
    Rng nr(r.next());
    Lp lp;
    // x runs from 0 to 1 over the sound, so sweeps are written independently of its length, and e
    // closes the last 0.2 s. The final return serves tractorbeam, the one name of this group
    // without a test above it.
    b = tone(dur, [&](float t, Osc& o) {
      float x = t / dur;
      float e = std::min(1.f, t / 0.03f) * std::min(1.f, (dur - t) / 0.2f);
      float n = nr.uni() * 2 - 1;
      if (name == "warp") return (o.saw(80 + 900 * x * x) * 0.3f + lp.run(n, 300 + 5000 * x) * 0.8f) * e * (x < 0.85f ? 0.5f + x : 1.4f);
      if (name == "quickwarp") return (o.sine(300 + 1800 * x) * 0.4f + lp.run(n, 800 + 4000 * x) * 0.7f) * e;
      if (name == "warpstop") return (o.saw(900 * (1 - x) + 60) * 0.3f + lp.run(n, 4000 * (1 - x) + 200) * 0.6f) * e;
      if (name == "engine") return (o.saw(55 + 30 * x) * 0.3f + lp.run(n, 200 + 400 * x) * 1.2f) * e;
      // Falls tenfold at an even musical rate, from 440 Hz to 44 Hz.
      if (name == "nopower") return o.saw(440 * std::pow(0.1f, x)) * 0.5f * e;
      if (name == "shields") return (o.sine(300 + 700 * x) * 0.4f + 0.3f * std::sin(kTau * (900 + 1400 * x) * t) * std::sin(kTau * 14 * t)) * e;
      if (name == "scan") return o.sine(1200 + 600 * std::sin(kTau * 2.5f * t)) * (0.5f + 0.5f * std::sin(kTau * 10 * t)) * 0.5f * e;
      if (name == "corsairdecloak") return (o.sine(200 + 1400 * x + 80 * std::sin(kTau * 25 * t)) * 0.4f + lp.run(n, 3000) * 0.3f * x) * e;
      if (name == "deathray") {
        // The first 1.5 s charge up with a rising pitch; after that comes the discharge, noise
        // over a 60 Hz growl.
        if (x < 0.6f) return (o.saw(100 + 1500 * x * x) * 0.3f + o.sine(2000 * x) * 0.2f) * e * (0.3f + x);
        return (lp.run(n, 1500 * (1.3f - x)) * 1.4f + o.saw(60) * 0.3f) * e;
      }
      if (name == "blackhole") return (o.sine(70 * (1 - 0.6f * x) * (1 + 0.1f * std::sin(kTau * 6 * t))) * 0.6f + lp.run(n, 400 * (1 - x) + 80) * 1.2f) * e;
      return (o.sine(110 + 15 * std::sin(kTau * 3 * t)) * 0.5f + o.saw(55) * 0.15f) * (0.6f + 0.4f * std::sin(kTau * 5 * t)) * e;
    });
  } else if (name == "tolvi_critical" || name == "shieldsoffline" || name == "attackplanet") {
    // Alert tones, then the computer says what is wrong.
    b.assign(samples(0.8f), 0.f);
    float f = name == "attackplanet" ? 620 : name == "shieldsoffline" ? 760 : 980;
    for (int k = 0; k < (name == "attackplanet" ? 4 : 3); ++k) {
      float fk = name == "attackplanet" ? (k % 2 ? 470.f : 620.f) : f;
      addAt(b, samples(k * (name == "attackplanet" ? 0.2f : 0.25f)),
            lowpassed(tone(0.18f, [fk](float t, Osc& o) { return o.square(fk) * std::exp(-t * 10); }), 4000), 0.25f);
    }
    const char* line = name == "tolvi_critical" ? "Warning. Hull integrity critical."
                       : name == "shieldsoffline" ? "Warning. Shields offline."
                                                  : "Alert. Planetary defences engaged.";
    // The tones finish before 0.8 s (attackplanet's last ends at 0.6 + 0.18 = 0.78 s), so they do
    // not cover the words.
    addGrow(b, samples(0.8f), said(computerVoice(line)), 1.6f);
  } else if (name == "welcomereturn" || name == "training" || name == "training2") {
    b.assign(samples(0.5f), 0.f);
    for (int k = 0; k < 2; ++k)
      addAt(b, samples(k * 0.12f), note(midi(k ? 79.f : 72.f), 0.12f, 1), 0.3f);
    const char* line = name == "welcomereturn" ? "Welcome back, commander."
                       : name == "training" ? "Training sector. Flight and weapon systems online."
                                            : "Tap the radar to open the sector map.";
    addGrow(b, samples(0.35f), said(computerVoice(line)), 1.6f);
  } else if (name == "stopshooting" || name == "stopshooting2") {
    b = said(radioVoice(name == "stopshooting" ? "Stop shooting! We are unarmed!" : "Cease fire! This is a civilian transport!", r.next()));
  } else if (name.size() == 2 && name[0] == 'k') {
    // Hostile taunts, each commander with his own pitch and ring.
    static const char* taunts[7] = {"Your ship will burn.", "Surrender, or be destroyed.", "This sector belongs to us.",
                                    "You cannot escape us.", "We will crush your fleet.", "Turn back, or die.",
                                    "Your shields will fail you."};
    // The digit indexes the table, so these names must run from k1 to k7.
    int k = name[1] - '0';
    b = said(alienVoice(taunts[k - 1], k));
  } else if (name.size() == 6 && name.rfind("death", 0) == 0) {
    // A hostile ship near its end: the commander's voice over the alarms of his bridge.
    static const char* cries[6] = {"We are hit! Hull breach on every deck!", "Shields failing! Pull back!",
                                   "Engines gone! We are drifting!", "Fire in the reactor! Abandon ship!",
                                   "We cannot hold! Fall back!", "Everything is burning! Get us out of here!"};
    // Valid digits are 1 to 6. The length test keeps longer names such as deathray out of this
    // branch.
    int k = name[5] - '0';
    b = said(alienVoice(cries[k - 1], k));
    for (int n = 0; n < 3; ++n)
      addAt(b, samples(0.05f + 0.3f * n), tone(0.16f, [](float t, Osc& o) { return o.square(880) * 0.4f * std::exp(-t * 12); }), 0.12f);
  } else if (name == "beamdry") {
    // the beam coughs and dies: a falling, sputtering buzz
    b = tone(0.6f, [](float t, Osc& o) {
      // Comparing with -0.2 instead of 0 keeps the buzz open for about 56 percent of each of its
      // 22 cycles a second.
      float gate = std::sin(kTau * 22 * t) > -0.2f ? 1.f : 0.15f;
      return o.saw(320 * (1 - 0.6f * t / 0.6f)) * gate * std::min(1.f, t / 0.01f) * std::exp(-t * 2.5f);
    });
    b = lowpassed(b, 3000);
  } else if (name == "beep") {
    b = tone(0.14f, [](float t, Osc& o) { return (o.sine(1500) * 0.8f + 0.2f * std::sin(kTau * 3000 * t)) * std::exp(-t * 28); });
  } else if (name == "beep2") {
    b = tone(0.07f, [](float t, Osc& o) { return (o.tri(2200) * 0.7f + 0.3f * std::sin(kTau * 880 * t)) * std::exp(-t * 90); });
  } else if (name == "scan2") {
    // mining beam: a hissing, pulsing cutter
    Rng nr(r.next());
    Bq bq;
    b = tone(0.6f, [&](float t, Osc& o) {
      float n = nr.uni() * 2 - 1;
      float e = std::min(1.f, t / 0.02f) * std::min(1.f, (0.6f - t) / 0.08f);
      return (bq.band(n, 2400 + 600 * std::sin(kTau * 3 * t), 3) * 1.4f + 0.3f * o.sine(700 + 60 * std::sin(kTau * 9 * t))) *
             (0.7f + 0.3f * std::sin(kTau * 8 * t)) * e;
    });
  } else if (name == "shieldhit") {
    b = tone(0.35f, [](float t, Osc& o) {
      // The pitch drops from 2300 Hz to about 470 Hz by the end.
      return o.sine(2000 * std::exp(-t * 7) + 300) * (0.6f + 0.4f * std::sin(kTau * 60 * t)) * std::exp(-t * 9);
    });
    Buf hiss = highpassed(noiseBurst(0.2f, 31, [](float) { return 9000.f; }, [](float t) { return std::exp(-t * 25); }), 2000);
    addAt(b, 0, hiss, 0.8f);
  } else if (name == "turret" || name == "turret2" || name == "thump") {
    float f = name == "turret" ? 70 : name == "turret2" ? 110 : 50;
    float dur = name == "thump" ? 0.45f : name == "turret" ? 0.55f : 0.4f;
    b = tone(dur, [f](float t, Osc& o) { return o.sine(f + 120 * std::exp(-t * 25)) * std::exp(-t * 9); });
    float cut = name == "thump" ? 600.f : 1800.f;
    addAt(b, 0, noiseBurst(dur, r.next(), [cut](float t) { return cut * std::exp(-t * 6) + 100; }, [](float t) { return std::min(1.f, t / 0.002f) * std::exp(-t * 14); }), 0.9f);
  } else if (name == "pdturret") {
    // point defence: a rapid five-round burst
    b.assign(samples(0.55f), 0.f);
    for (int k = 0; k < 5; ++k) {
      Buf shot = tone(0.08f, [](float t, Osc& o) { return o.square(900 * std::exp(-t * 20) + 200) * std::exp(-t * 45); });
      addAt(b, samples(k * 0.065f), lowpassed(shot, 5000), 0.5f);
      addAt(b, samples(k * 0.065f), noiseBurst(0.05f, r.next(), [](float) { return 5000.f; }, [](float t) { return std::exp(-t * 70); }), 0.5f);
    }
  } else if (name == "supercruise") {
    Rng nr(r.next());
    Lp lp;
    b = tone(2.6f, [&](float t, Osc& o) {
      float x = t / 2.6f;
      float e = std::min(1.f, t / 0.1f) * std::min(1.f, (2.6f - t) / 0.6f);
      return (o.saw(60 + 200 * x * x) * 0.25f + lp.run(nr.uni() * 2 - 1, 200 + 5500 * x) * 1.1f) * e;
    });
  } else if (name == "typing") {
    // a teleprinter's chatter over its motor: dense, soft clicks, so no single one must be loud
    b = tone(0.75f, [](float t, Osc& o) { return 0.25f * o.saw(120) * std::min(1.f, t / 0.02f) * std::min(1.f, (0.75f - t) / 0.05f); });
    // The motor is muffled before the keys are added, so the clicks keep their brightness.
    b = lowpassed(b, 900);
    for (int k = 0; k < 26; ++k) {
      Buf key = highpassed(noiseBurst(0.03f, r.next(), [](float) { return 5000.f; }, [](float t) { return std::min(1.f, t / 0.001f) * std::exp(-t * 160); }), 1200);
      // The jitter of up to 8 ms is smaller than the 27 ms spacing, so keys stay in order, and the
      // last ends near 0.71 s, inside the 0.75 s buffer.
      addAt(b, samples(k * 0.027f + r.range(0, 0.008f)), key, r.range(0.6f, 1.f));
    }
  } else {
    // A name with no recipe above still yields a short 1000 Hz ping and is written like any other
    // sound.
    b = tone(0.2f, [](float t, Osc& o) { return o.sine(1000) * std::exp(-t * 20); });
  }

  if (loops) {
    // Rounding the stored period again restores the exact frame count. A loop that set no period
    // uses its own length, rounded to whole frames.
    int n = frameLen(period > 0 ? period : float(b.size()) / kRate);
    // loopify() copies n samples without checking, so a buffer left short by rounding is padded
    // with silence first.
    if (b.size() < size_t(n) + fade) b.resize(n + fade, 0.f);
    b = loopify(b, n, fade);
  } else {
    // one-shots end in silence: short fade so no sample jumps at the end
    int tail = std::min<int>(int(b.size()), samples(0.01f));
    // Counts back from the end, so the very last sample becomes 0. An empty buffer gives tail 0
    // and skips the loop.
    for (int i = 0; i < tail; ++i) b[b.size() - 1 - i] *= float(i) / tail;
  }
  // One failed line voids the whole sound, tones included. The caller sees the empty result and
  // reports the job as failed.
  if (mute) return {};
  mixTo(b, spec.mix);
  Sound s;
  s.stereo = stereo;
  s.l = b;
  s.r = b;
  if (stereo) {
    // gentle width: a short delay on the right channel, wrapped for loops
    int d = samples(0.012f);
    for (size_t i = 0; i < b.size(); ++i) {
      // For the first 12 ms a loop reads from its own end, so the right channel is seamless too. A
      // one-shot gets an index that is out of range and therefore silence.
      size_t j = i >= size_t(d) ? i - d : (loops ? i + b.size() - d : size_t(-1));
      s.r[i] = j < b.size() ? b[j] : 0.f;
    }
  }
  return s;
}

bool writeMp3(const Sound& s, const std::string& path) {
  lame_t g = lame_init();
  lame_set_in_samplerate(g, kRate);
  // The same rate in and out avoids resampling, which would change the whole-frame loop length.
  lame_set_out_samplerate(g, kRate);
  lame_set_num_channels(g, s.stereo ? 2 : 1);
  lame_set_mode(g, s.stereo ? JOINT_STEREO : MONO);
  lame_set_brate(g, s.stereo ? 160 : 96);
  lame_set_quality(g, 2);
  // Reserves a frame at the start of the stream, filled in after encoding.
  lame_set_bWriteVbrTag(g, 1);
  if (lame_init_params(g) < 0) return lame_close(g), false;
  // LAME's worst case is 1.25 bytes per sample plus 7200; the larger constant also leaves room for
  // the flush.
  std::vector<unsigned char> out(s.l.size() * 5 / 4 + 7200 * 4);
  int n = lame_encode_buffer_ieee_float(g, s.l.data(), s.stereo ? s.r.data() : nullptr, int(s.l.size()), out.data(), int(out.size()));
  if (n < 0) return lame_close(g), false;
  // Writes out the samples the encoder still holds, straight after the bytes already produced;
  // without it the end of the sound would be lost.
  int m = lame_encode_flush(g, out.data() + n, int(out.size()) - n);
  if (m < 0) return lame_close(g), false;
  out.resize(size_t(n + m));
  // The info frame (delay, padding, length) goes where the encoder left its placeholder.
  unsigned char tag[2880];
  // The totals are known only after the flush, and the encoder must still be open. The tag
  // overwrites the reserved bytes, so the stream does not shift.
  size_t tl = lame_get_lametag_frame(g, tag, sizeof tag);
  if (tl > 0 && tl <= out.size()) std::copy(tag, tag + tl, out.begin());
  lame_close(g);
  // Opened after encoding has succeeded, so an encoder error leaves an existing file as it was.
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
  // fclose() comes first so that the file is closed even after a short write; its result also
  // catches errors in flushing buffered data.
  return std::fclose(f) == 0 && ok;
}

}  // namespace assetgen
