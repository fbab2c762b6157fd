#pragma once
// Sound on 32 channels numbered 1 to 32. Channels 12, 14 and 24 are reserved
// for the game to name; a play on a free channel never takes them. Every play
// ends with exactly one completion call: when the sound ends by itself
// (completed = true), when it is stopped (completed = false), or, when the
// play fails, on the next frame (channel 0), so nothing waits on a sound
// forever. Completions are delivered on the game thread between frames.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/lifetime.h"

namespace eng {

constexpr int AUDIO_CHANNELS = 32;
inline bool isReservedChannel(int ch) { return ch == 12 || ch == 14 || ch == 24; }

struct Sound {
  std::string path;
  double lengthMs = 0;  // decoded length of one play
  void* chunk = nullptr;  // backend data
  bool disposed = false;
  // Frees the backend data when the last handle goes; a playing channel
  // holds a handle, so a sound is never freed while it plays.
  void (*release)(void*) = nullptr;
  ~Sound() {
    if (release && chunk) release(chunk);
  }
};
using SoundPtr = std::shared_ptr<Sound>;

struct AudioCompletion {
  int channel = 0;
  bool completed = false;  // true when the sound ended by itself
  SoundPtr sound;
};

struct PlayOptions {
  int channel = 0;       // 0 = a free channel
  int loops = 0;         // extra plays: 0 once, n heard n + 1 times, -1 endlessly
  double duration = 0;   // ms; 0 = no limit
  double fadeIn = 0;     // ms
  std::function<void(const AudioCompletion&)> onComplete;
};

// What the recording backend keeps of each play, for tests.
struct PlayRecord {
  std::string path;
  int channel = 0;
  int loops = 0;
  double duration = 0;
  double atMs = 0;
};

class Audio {
public:
  virtual ~Audio() = default;
  virtual SoundPtr load(const std::string& path) = 0;
  virtual void dispose(const SoundPtr& s) = 0;
  // Returns the channel used, or 0 when the play failed (no free channel, no sound).
  int play(const SoundPtr& s, PlayOptions opt, Owners owners, double nowMs);
  void stop(int channel);  // 0 = every channel
  void fadeOut(int channel, double ms, double nowMs);
  void setVolume(float v, int channel);  // channel 0 = master
  float volume(int channel) const;
  // First free unreserved channel from `from` on, or 0.
  int findFreeChannel(int from = 1) const;
  bool isChannelActive(int channel) const;
  // The sound playing on a channel, or nothing.
  SoundPtr soundOn(int channel) const {
    return isChannelActive(channel) ? channels_[channel].sound : nullptr;
  }
  // Delivers completions due at nowMs.
  void update(double nowMs);
  const std::vector<PlayRecord>& plays() const { return plays_; }
  void clearPlays() { plays_.clear(); }

protected:
  struct Channel {
    SoundPtr sound;
    bool active = false;
    double endMs = 0;  // recording backend: when the play ends by itself (<0 = endless)
    std::function<void(const AudioCompletion&)> onComplete;
    Owners owners;
    float volume = 1;
    uint64_t serial = 0;
  };
  virtual bool backendPlay(int channel, const Sound& s, const PlayOptions& opt) = 0;
  virtual void backendStop(int channel) = 0;
  virtual void backendFade(int channel, double ms) = 0;
  virtual void backendVolume(int channel, float v) = 0;
  // Channels the backend saw finish by themselves since the last call.
  virtual std::vector<int> backendFinished(double nowMs) = 0;
  void finish(int channel, bool completed);
  Channel channels_[AUDIO_CHANNELS + 1];
  float master_ = 1;
  std::vector<Owners> failedOwners_;
  std::vector<int> fadingStops_;
  std::vector<std::pair<AudioCompletion, std::function<void(const AudioCompletion&)>>> failedCalls_;
  std::vector<PlayRecord> plays_;
  uint64_t serial_ = 0;
};

// Real output through SDL_mixer.
std::unique_ptr<Audio> makeMixerAudio();
// No output: plays are recorded and end on the virtual clock after their real
// decoded length (times the loop count, or the duration limit).
std::unique_ptr<Audio> makeRecordingAudio();

}  // namespace eng
