#pragma once
// The runtime owns everything the game runs on: the virtual clock, the
// display tree, the scene manager, timers, transitions, input, audio, the
// random generator, the device facts, the folders, the settings, the console
// lines and the engine's services (the HTTP client among them), so a new
// runtime starts clean. Process-wide state is left only where a wrapped
// library forces it, each place saying why. There is one current
// runtime; game code reaches it through rt() and the free functions below.
// Tests make a fresh headless runtime for each test.
//
// Time is virtual: the runtime advances in whole frames of 1000/30 ms. The
// window loop paces frames by wall time, the headless loop runs them as fast
// as it can; everything time-based reads the virtual clock.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/config.h"
#include "engine/content_area.h"
#include "engine/device.h"
#include "engine/display.h"
#include "engine/input.h"
#include "engine/lifetime.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "engine/storage.h"
#include "engine/timer.h"
#include "engine/transition.h"

struct SDL_Renderer;
struct SDL_Window;
struct SDL_Surface;

namespace eng {

constexpr int FPS = 30;
constexpr double FRAME_MS = 1000.0 / FPS;

class TextureCache;

struct RuntimeOptions {
  bool headless = true;
  DeviceInfo device;
  std::string documentsDir;   // empty: the default XDG folder
  std::string resourceDir;    // empty: "assets" beside the executable
  uint64_t seed = 1;
  int64_t systemTimeBase = 1767225600;  // headless system clock at frame 0, seconds
  bool fullscreen = false;
  std::string windowTitle = "Quorvane";
};

using FrameHandle = uint64_t;

class Runtime {
public:
  explicit Runtime(RuntimeOptions opt);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  static Runtime& current();
  static bool exists();
  bool headless() const { return opt_.headless; }

  // ---- clock ----
  int64_t frameCount() const { return frame_; }
  double nowMs() const { return frame_ * FRAME_MS; }
  // The system clock in whole seconds (headless: base + virtual seconds).
  int64_t systemTimeSeconds() const;
  void setSystemTimeBase(int64_t s) { opt_.systemTimeBase = s; }

  // Runs one frame: enter-frame listeners, system hooks, timers,
  // transitions, sprite animation, sound completions and scene changes.
  void stepFrame();
  // Draws the display tree into the render target.
  void render();
  // Builds now what the first frame showing this part of the tree would
  // build: pictures loaded on first draw, rendered texts (hidden ones too),
  // discs and stretched copies. A scene's load step calls it on its view, so
  // that no frame of play pays for them.
  void prewarm(const Group& root);
  // Renders and writes the frame as a PNG.
  bool screenshot(const std::string& path);
  // The window loop; returns when the app quits.
  int runWindowed();
  void requestQuit();
  // A key event as the system delivers it: listeners first, then the
  // system's default (an unhandled "back" down leaves the app).
  bool key(const std::string& name, const std::string& phase);
  bool quitRequested() const { return quit_; }

  // ---- display ----
  Group& stage() { return *stage_; }
  Group& sceneLayer() { return *sceneLayer_; }
  Group& overlay() { return *overlay_; }
  const GroupPtr& overlayPtr() const { return overlay_; }
  const ContentArea& content() const { return content_; }
  TextureCache& textures() { return *textures_; }
  void registerSprite(const SpritePtr& s) { sprites_.push_back(s); }
  // Depth-first search of the whole stage.
  DisplayPtr findByName(const std::string& name) const;

  // ---- services ----
  SceneManager& scenes() { return *scenes_; }
  Timers& timers() { return timers_; }
  Transitions& transitions() { return transitions_; }
  Input& input() { return *input_; }
  Audio& audio() { return *audio_; }
  Random& random() { return random_; }
  Storage& storage() { return storage_; }
  Config& config() { return config_; }
  ConsoleLog& console() { return console_; }
  const DeviceInfo& device() const { return opt_.device; }
  DeviceCalls& deviceCalls() { return calls_; }
  // Per-runtime state of an engine module (the widget registry, for one),
  // keyed by the module's name. Dropped early in the runtime's teardown,
  // while the renderer still exists, so held pictures are freed safely.
  std::shared_ptr<void>& service(const std::string& key) { return services_[key]; }
  // The one T kept under key for this runtime, made on first use: the home of
  // a module's working values, so no module keeps them process-wide and each
  // fresh runtime starts from the defaults.
  template <class T>
  T& perRuntime(const std::string& key) {
    auto& slot = services_[key];
    if (!slot) slot = std::make_shared<T>();
    return *static_cast<T*>(slot.get());
  }
  // The game's own state for this run, which the engine holds without knowing
  // its type (a slot rather than a keyed service, since the game reads it on
  // every call). Dropped with the services.
  std::shared_ptr<void>& gameState() { return gameState_; }

  // ---- owners ----
  const OwnerRef& appOwner() const { return app_; }
  // The owner of what is registered now: the innermost running callback's
  // owner, else the scene showing, else the app.
  OwnerRef defaultOwner() const;
  // The owner of a display object: the scene whose view holds it, or the app.
  OwnerRef ownerOf(const DisplayObject& obj) const;
  class OwnerScope {
  public:
    OwnerScope(Runtime& rt, OwnerRef o) : rt_(rt) { rt_.scope_.push_back(std::move(o)); }
    ~OwnerScope() { rt_.scope_.pop_back(); }

  private:
    Runtime& rt_;
  };

  // ---- frame listeners and hooks ----
  FrameHandle addEnterFrame(std::function<void()> fn, Owners owners);
  void removeEnterFrame(FrameHandle h);
  // Engine services that run every frame after the enter-frame listeners
  // (physics world steps, network polling). Owned like any registration.
  void addSystemHook(std::function<void()> fn, Owners owners);

  // App events: "start", "exit", "suspend", "resume".
  void addAppEventListener(std::function<void(const std::string&)> fn, Owners owners);
  void emitAppEvent(const std::string& name);

  // ---- app control (recorded in deviceCalls) ----
  void setFullscreen(bool on);
  void setIdleTimer(bool enabled);
  void hideStatusBar();
  void setSystemBars(const std::string& mode);  // "immersiveSticky", "lowProfile"
  void vibrate();
  void openUrl(const std::string& url);

private:
  void initSdl();
  void initTarget();
  void pumpSdlEvents();
  RuntimeOptions opt_;
  int64_t frame_ = 0;
  bool quit_ = false;
  GroupPtr stage_, sceneLayer_, overlay_;
  ContentArea content_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Surface* surface_ = nullptr;
  std::unique_ptr<TextureCache> textures_;
  std::unique_ptr<SceneManager> scenes_;
  Timers timers_;
  Transitions transitions_;
  std::unique_ptr<Input> input_;
  std::unique_ptr<Audio> audio_;
  Random random_;
  DeviceCalls calls_;
  Storage storage_;
  Config config_;
  ConsoleLog console_;
  OwnerRef app_ = Lifetime::make();
  std::vector<OwnerRef> scope_;
  struct FrameReg {
    FrameHandle handle;
    std::function<void()> fn;
    Owners owners;
    bool removed = false;
  };
  std::vector<std::shared_ptr<FrameReg>> frames_;
  std::vector<std::shared_ptr<FrameReg>> hooks_;
  FrameHandle nextFrame_ = 1;
  std::vector<std::weak_ptr<Sprite>> sprites_;
  std::vector<std::pair<std::function<void(const std::string&)>, Owners>> appListeners_;
  int mouseDown_ = 0;
  std::map<std::string, std::shared_ptr<void>> services_;
  std::shared_ptr<void> gameState_;
};

Runtime& rt();

// ---- free functions for game code ----
// Registrations take the default owner unless owners are given.
TimerHandle performWithDelay(double ms, std::function<void(const TimerEvent&)> fn, int iterations = 1);
TimerHandle performWithDelay(double ms, std::function<void(const TimerEvent&)> fn, int iterations, Owners owners);
bool cancelTimer(TimerHandle h);
TransitionHandle transitionTo(const DisplayPtr& obj, TransitionParams p);
TransitionHandle transitionTo(const DisplayPtr& obj, TransitionParams p, Owners owners);
TransitionHandle transitionFrom(const DisplayPtr& obj, TransitionParams p);
bool cancelTransition(TransitionHandle h);
FrameHandle addEnterFrame(std::function<void()> fn);
void removeEnterFrame(FrameHandle h);
void addKeyListener(KeyListener l);
void addKeyListener(KeyListener l, Owners owners);
double nowMs();

SoundPtr loadSound(const std::string& path);
void disposeSound(const SoundPtr& s);
// Plays with the completion owned by the default owner.
int playSound(const SoundPtr& s, PlayOptions opt = {});
int playSound(const SoundPtr& s, PlayOptions opt, Owners owners);
void stopSound(int channel);
void fadeOutSound(int channel, double ms);

void gotoScene(const std::string& name, SceneChange change = {});
void removeScene(const std::string& name);

}  // namespace eng
