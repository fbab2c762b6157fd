/*
 * Plays sounds on numbered channels and tells the caller when each ends. The base class keeps the
 * channel table, volumes and callbacks, while a backend either drives SDL_mixer or only follows
 * the clock it is given. A play fills a channel slot; the slot is emptied by finish, reached from
 * a stop, a takeover or the regular update, which asks the backend what has ended. With SDL_mixer
 * those endings arrive on the audio thread and wait in a locked queue, so callbacks run only where
 * update or stop is called.
 */
#include "engine/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <mutex>

#include "engine/log.h"
#include "engine/storage.h"

namespace eng {

int Audio::play(const SoundPtr& s, PlayOptions opt, Owners owners, double nowMs) {
  int ch = opt.channel;
  // With no free channel this stays 0, which the range check below turns into a failed play.
  if (ch == 0) ch = findFreeChannel();
  bool ok = s && !s->disposed && s->chunk && ch >= 1 && ch <= AUDIO_CHANNELS;
  if (ok && channels_[ch].active) finish(ch, false);  // a named channel is taken over
  if (ok) ok = backendPlay(ch, *s, opt);
  if (!ok) {
    if (opt.onComplete) failedCalls_.push_back({AudioCompletion{0, false, s}, std::move(opt.onComplete)});
    failedOwners_.push_back(std::move(owners));
    return 0;
  }
  Channel& c = channels_[ch];
  c.sound = s;
  c.active = true;
  c.onComplete = std::move(opt.onComplete);
  c.owners = std::move(owners);
  c.serial = ++serial_;
  double one = s->lengthMs;
  // Loops are extra plays: a 500 ms sound with loops 2 lasts 1500 ms, and -1 marks it endless. A
  // duration of 1000 cuts the first to 1000 and gives an endless play an end as well.
  double total = opt.loops < 0 ? -1 : one * (opt.loops + 1);
  if (opt.duration > 0) total = total < 0 ? opt.duration : std::min(total, opt.duration);
  c.endMs = total < 0 ? -1 : nowMs + total;
  plays_.push_back({s->path, ch, opt.loops, opt.duration, nowMs});
  return ch;
}

// Empties the slot before calling back, so the callback may start a new sound on this same channel
// without it being wiped afterwards. The callback is dropped when its owners are no longer alive,
// and a second call on an idle channel does nothing.
void Audio::finish(int ch, bool completed) {
  Channel& c = channels_[ch];
  if (!c.active) return;
  c.active = false;
  auto fn = std::move(c.onComplete);
  c.onComplete = nullptr;
  auto owners = c.owners;
  AudioCompletion ev{ch, completed, c.sound};
  c.sound.reset();
  if (fn && owners.alive()) fn(ev);
}

void Audio::stop(int channel) {
  for (int ch = 1; ch <= AUDIO_CHANNELS; ++ch) {
    if (channel != 0 && ch != channel) continue;
    if (!channels_[ch].active) continue;
    // The backend is silenced before finish runs the callback; in the other order, a sound the
    // callback started on this channel would be halted at once.
    backendStop(ch);
    finish(ch, false);
  }
}

// Only begins the fade: the channel stays active and its callback waits until update sees the end.
void Audio::fadeOut(int channel, double ms, double nowMs) {
  for (int ch = 1; ch <= AUDIO_CHANNELS; ++ch) {
    if (channel != 0 && ch != channel) continue;
    Channel& c = channels_[ch];
    if (!c.active) continue;
    backendFade(ch, ms);
    double end = nowMs + ms;
    // The end only ever moves earlier. A 500 ms fade begun at 1000 ends a longer or endless play
    // at 1500, but a sound due to end at 1200 keeps that time.
    if (c.endMs < 0 || end < c.endMs) c.endMs = end;
    fadingStops_.push_back(ch);
  }
}

// Channel and master volumes are stored apart and the backend gets their product, so 0.5 on a
// channel under a master of 0.8 sounds at 0.4. A master change must therefore be sent to all
// channels again.
void Audio::setVolume(float v, int channel) {
  v = std::clamp(v, 0.f, 1.f);
  if (channel == 0) {
    master_ = v;
    for (int ch = 1; ch <= AUDIO_CHANNELS; ++ch) backendVolume(ch, channels_[ch].volume * master_);
  } else if (channel >= 1 && channel <= AUDIO_CHANNELS) {
    channels_[channel].volume = v;
    backendVolume(channel, v * master_);
  }
}

float Audio::volume(int channel) const {
  if (channel >= 1 && channel <= AUDIO_CHANNELS) return channels_[channel].volume;
  return master_;
}

int Audio::findFreeChannel(int from) const {
  for (int ch = std::max(1, from); ch <= AUDIO_CHANNELS; ++ch)
    if (!isReservedChannel(ch) && !channels_[ch].active) return ch;
  return 0;
}

bool Audio::isChannelActive(int channel) const {
  return channel >= 1 && channel <= AUDIO_CHANNELS && channels_[channel].active;
}

void Audio::update(double nowMs) {
  auto failed = std::move(failedCalls_);
  auto owners = std::move(failedOwners_);
  failedCalls_.clear();
  failedOwners_.clear();
  for (size_t i = 0; i < failed.size(); ++i)
    if (i >= owners.size() || owners[i].alive()) failed[i].second(failed[i].first);
  for (int ch : backendFinished(nowMs)) {
    // A play that was fading out reports completed = false, just like a stop, even though the
    // backend lists it among the finished ones.
    bool faded = std::find(fadingStops_.begin(), fadingStops_.end(), ch) != fadingStops_.end();
    finish(ch, !faded);
  }
  fadingStops_.erase(std::remove_if(fadingStops_.begin(), fadingStops_.end(), [&](int ch) { return !channels_[ch].active; }),
                     fadingStops_.end());
}

namespace {

// Decodes a sound file; the chunk is null when the file is missing or bad.
Mix_Chunk* decode(Sound& s) {
  Mix_Chunk* c = Mix_LoadWAV(resourcePath(s.path).c_str());
  if (!c) {
    logOnce("missing sound: " + s.path);
    return nullptr;
  }
  int freq = 44100, chans = 2;
  Uint16 fmt = 0;
  // SDL_mixer converts a loaded sound to the device's format, so the length has to be worked out
  // from that format and not from the file's. At 44,100 Hz, 16 bits and two channels a sample
  // frame takes 4 bytes, so 176,400 bytes last 1000 ms.
  Mix_QuerySpec(&freq, &fmt, &chans);
  s.lengthMs = double(c->alen) / (SDL_AUDIO_BITSIZE(fmt) / 8 * chans) * 1000.0 / freq;
  return c;
}

// ---- SDL_mixer ---------------------------------------------------------------

// Process-wide because SDL_mixer forces it: its channel-finished callback is a
// plain function with no user pointer, called on the audio thread. The mixer
// itself is process-wide too, so only one MixerAudio is open at a time; it
// empties the queue when it opens and takes the callback back when it closes.
std::mutex g_finishedMutex;
std::vector<int> g_finished;

// Runs on the audio thread, where SDL_mixer functions must not be called, so it only notes the
// channel under the lock. Mixer channels count from 0 and ours from 1, hence the + 1.
void onChannelFinished(int mixChannel) {
  std::lock_guard<std::mutex> lock(g_finishedMutex);
  g_finished.push_back(mixChannel + 1);
}

class MixerAudio : public Audio {
public:
  MixerAudio() {
    // A failed open leaves a usable object: load then returns sounds without data, and play
    // refuses those and returns 0.
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
      logLine(std::string("audio not opened: ") + Mix_GetError());
      open_ = false;
      return;
    }
    open_ = true;
    Mix_AllocateChannels(AUDIO_CHANNELS);
    {
      std::lock_guard<std::mutex> lock(g_finishedMutex);
      g_finished.clear();  // what an earlier mixer left is not this one's
    }
    Mix_ChannelFinished(onChannelFinished);
  }
  ~MixerAudio() override {
    if (open_) {
      // The callback is removed first so that halting the channels adds nothing more to the shared
      // queue.
      Mix_ChannelFinished(nullptr);
      Mix_HaltChannel(-1);
      Mix_CloseAudio();
    }
  }
  SoundPtr load(const std::string& path) override {
    auto s = std::make_shared<Sound>();
    s->path = path;
    if (!open_) return s;
    s->chunk = decode(*s);
    // The mixer's data is freed with the last handle unless dispose has freed it already.
    s->release = [](void* c) { Mix_FreeChunk(static_cast<Mix_Chunk*>(c)); };
    return s;
  }
  void dispose(const SoundPtr& s) override {
    if (!s || s->disposed) return;
    // Channels playing the sound are stopped before its data is freed, because the mixer reads
    // that data while it plays. Clearing the pointer then keeps the destructor from freeing it
    // twice.
    for (int ch = 1; ch <= AUDIO_CHANNELS; ++ch)
      if (channels_[ch].active && channels_[ch].sound == s) stop(ch);
    if (s->chunk) Mix_FreeChunk(static_cast<Mix_Chunk*>(s->chunk));
    s->chunk = nullptr;
    s->disposed = true;
  }

protected:
  bool backendPlay(int ch, const Sound& s, const PlayOptions& opt) override {
    // SDL_mixer takes -1 as no time limit.
    int ticks = opt.duration > 0 ? int(opt.duration) : -1;
    auto* chunk = static_cast<Mix_Chunk*>(s.chunk);
    int r = opt.fadeIn > 0 ? Mix_FadeInChannelTimed(ch - 1, chunk, opt.loops, int(opt.fadeIn), ticks)
                           : Mix_PlayChannelTimed(ch - 1, chunk, opt.loops, ticks);
    // Volume belongs to the channel and not to the sound, so it is applied again for each new
    // play.
    if (r >= 0) Mix_Volume(ch - 1, int(channels_[ch].volume * master_ * MIX_MAX_VOLUME));
    return r >= 0;
  }
  void backendStop(int ch) override {
    // Noted before the halt because halting triggers the finished callback. When 5 later turns up
    // in the queue, this entry cancels it, and the stop is not reported a second time.
    stopping_.push_back(ch);
    Mix_HaltChannel(ch - 1);
  }
  void backendFade(int ch, double ms) override { Mix_FadeOutChannel(ch - 1, int(ms)); }
  void backendVolume(int ch, float v) override {
    if (open_) Mix_Volume(ch - 1, int(v * MIX_MAX_VOLUME));
  }
  std::vector<int> backendFinished(double) override {
    std::vector<int> out;
    {
      std::lock_guard<std::mutex> lock(g_finishedMutex);
      // Swapping takes the whole queue while holding the lock only briefly, so the audio thread is
      // hardly kept waiting.
      out.swap(g_finished);
    }
    // Halts we asked for were already reported as stops.
    std::vector<int> natural;
    for (int ch : out) {
      auto it = std::find(stopping_.begin(), stopping_.end(), ch);
      if (it != stopping_.end()) stopping_.erase(it);
      else natural.push_back(ch);
    }
    return natural;
  }

private:
  bool open_ = false;
  std::vector<int> stopping_;
};

// ---- recording ---------------------------------------------------------------

class RecordingAudio : public Audio {
public:
  RecordingAudio() {
    // The decoder needs an open device; the dummy driver gives one without sound.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0) open_ = true;
    else logLine(std::string("audio decoder not opened: ") + Mix_GetError());
  }
  ~RecordingAudio() override {
    if (open_) Mix_CloseAudio();
  }
  SoundPtr load(const std::string& path) override {
    auto s = std::make_shared<Sound>();
    s->path = path;
    if (!open_) return s;
    if (Mix_Chunk* c = decode(*s)) {
      Mix_FreeChunk(c);
      // Play refuses a sound whose chunk is null, so the sound's own address serves as a non-null
      // mark. It must never be freed as mixer data, which is why release stays unset here.
      s->chunk = s.get();  // only the length is kept
    }
    return s;
  }
  void dispose(const SoundPtr& s) override {
    if (!s || s->disposed) return;
    for (int ch = 1; ch <= AUDIO_CHANNELS; ++ch)
      if (channels_[ch].active && channels_[ch].sound == s) stop(ch);
    s->disposed = true;
    s->chunk = nullptr;
  }

protected:
  bool backendPlay(int, const Sound&, const PlayOptions&) override { return true; }
  void backendStop(int) override {}
  void backendFade(int, double) override {}
  void backendVolume(int, float) override {}
  // No audio runs here, so a play is over once the given time reaches its endMs, with a tiny
  // allowance for rounding. An endless play has a negative endMs and is passed over until a stop
  // or a fade ends it.
  std::vector<int> backendFinished(double nowMs) override {
    std::vector<int> out;
    for (int ch = 1; ch <= AUDIO_CHANNELS; ++ch)
      if (channels_[ch].active && channels_[ch].endMs >= 0 && channels_[ch].endMs <= nowMs + 1e-6) out.push_back(ch);
    return out;
  }

private:
  bool open_ = false;
};

}  // namespace

std::unique_ptr<Audio> makeMixerAudio() { return std::make_unique<MixerAudio>(); }
std::unique_ptr<Audio> makeRecordingAudio() { return std::make_unique<RecordingAudio>(); }

}  // namespace eng
