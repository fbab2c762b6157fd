/*
 * Sets up a running instance of the engine and drives it frame by frame, on a window or on an
 * off-screen surface. In windowed play each pass of the loop takes SDL events, lets stepFrame
 * change the state, and then has render turn the display tree into pixels through a RenderContext
 * and the texture cache. Frame callbacks run only while their owners live, inside a scope of their
 * first owner, so that what they create can fall to the same owner. The free functions at the end
 * reach the same services through the current runtime, so one must exist, except where they check
 * exists() first.
 */
#include "engine/runtime.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>

#include "engine/config.h"
#include "engine/log.h"
#include "engine/render.h"
#include "engine/storage.h"

namespace eng {

namespace {
// The one process-wide pointer the engine keeps on purpose: which runtime
// rt() and the free functions reach. Everything else lives in the runtime.
Runtime* g_current = nullptr;

// SDL, SDL_image and SDL_ttf are set up once per process and kept, since the
// libraries' own state is process-wide: tests make many runtimes and the
// libraries need no state of ours.
void initLibrariesOnce(bool headless) {
  // The first runtime of the process decides between headless and windowed set-up; later ones find
  // the flag set and change nothing. It is set before the work, so a failed set-up is logged once
  // and not tried again.
  static bool done = false;
  if (done) return;
  done = true;
  if (headless) {
    // Hints rather than setenv, which is unsafe once other threads run; at
    // default priority the environment still wins, as it would have.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_DEFAULT);
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_DEFAULT);
  }
  // SDL would otherwise invent mouse events from touches and touches from the mouse, and
  // pumpSdlEvents would report one press twice, under two touch ids.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // Linear filtering; SDL reads this hint when a texture is created, so it has to be set before
  // any picture is loaded.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  Uint32 flags = SDL_INIT_TIMER | SDL_INIT_EVENTS;
  if (!headless) flags |= SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER;
  if (SDL_Init(flags) != 0) logLine(std::string("SDL init: ") + SDL_GetError());
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
  if (TTF_Init() != 0) logLine(std::string("TTF init: ") + TTF_GetError());
}

// Turns a keycode into the name that key listeners receive. Android's back key and Escape share
// "back", the name Runtime::key treats as a request to quit when nobody handles it.
std::string keyNameOf(SDL_Keycode k) {
  switch (k) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return "back";
    case SDLK_SPACE: return "space";
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return "enter";
    case SDLK_LEFT: return "left";
    case SDLK_RIGHT: return "right";
    case SDLK_UP: return "up";
    case SDLK_DOWN: return "down";
    case SDLK_BACKSPACE: return "deleteBack";
    case SDLK_TAB: return "tab";
    default: break;
  }
  // SDL's keycodes for letters and digits are their ASCII codes, so the code itself is the name:
  // SDLK_a is 97, which gives "a".
  if (k >= SDLK_a && k <= SDLK_z) return std::string(1, char(k));
  if (k >= SDLK_0 && k <= SDLK_9) return std::string(1, char(k));
  // The remaining keys take SDL's own name in lower case, so "F1" becomes "f1". A key SDL has no
  // name for gives an empty string.
  std::string n = SDL_GetKeyName(k);
  std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return std::tolower(c); });
  return n;
}

// The direction pad answers with the same names as the arrow keys, so one listener serves both.
// The controller's back button is "buttonSelect" and not "back", so it does not quit the game when
// unhandled.
std::string buttonNameOf(Uint8 b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A: return "buttonA";
    case SDL_CONTROLLER_BUTTON_B: return "buttonB";
    case SDL_CONTROLLER_BUTTON_X: return "buttonX";
    case SDL_CONTROLLER_BUTTON_Y: return "buttonY";
    case SDL_CONTROLLER_BUTTON_BACK: return "buttonSelect";
    case SDL_CONTROLLER_BUTTON_START: return "buttonStart";
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return "leftShoulderButton1";
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return "rightShoulderButton1";
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return "leftJoystickButton";
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return "rightJoystickButton";
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return "up";
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return "down";
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return "left";
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return "right";
    default: return "button" + std::to_string(b);
  }
}
}  // namespace

// Ends the process when there is no runtime, so the reference returned is valid. Code that may run
// after the runtime has gone must ask exists() first.
Runtime& Runtime::current() {
  if (!g_current) {
    std::fprintf(stderr, "no runtime\n");
    std::abort();
  }
  return *g_current;
}
bool Runtime::exists() { return g_current != nullptr; }
Runtime& rt() { return Runtime::current(); }

// The order matters: the runtime is made current first so that rt() works during the rest, the
// folders are set before the configuration is read from them, and the stage and the drawing target
// exist before the parts built on them.
Runtime::Runtime(RuntimeOptions opt) : opt_(std::move(opt)) {
  g_current = this;
  initLibrariesOnce(opt_.headless);
  std::string res = opt_.resourceDir.empty() ? executableDir() + "assets" : opt_.resourceDir;
  // The environment replaces only the default folder beside the executable; a folder given in the
  // options wins over both.
  if (const char* env = std::getenv("QUORVANE_RESOURCES"); env && opt_.resourceDir.empty()) res = env;
  storage_.setFolders(opt_.documentsDir.empty() ? defaultDocumentsDir() : opt_.documentsDir, res);
  config_.load(resourcePath("config.json"));
  random_.seed(opt_.seed);

  stage_ = std::make_shared<Group>();
  stage_->name = "stage";
  sceneLayer_ = std::make_shared<Group>();
  overlay_ = std::make_shared<Group>();
  stage_->insert(sceneLayer_);
  stage_->insert(overlay_);
  initTarget();
  scenes_ = std::make_unique<SceneManager>(*this);
  input_ = std::make_unique<Input>(*stage_);
  audio_ = opt_.headless ? makeRecordingAudio() : makeMixerAudio();
}

Runtime::~Runtime() {
  // A runtime made before this one ended may already be current; the scenes'
  // teardown must still reach this one.
  Runtime* outer = g_current;
  g_current = this;
  // Scenes go first, while the services, the display tree, the sound and the textures they may use
  // in their teardown still exist. The app's own lifetime ends after them.
  scenes_->removeAll();
  app_->end();
  services_.clear();
  gameState_.reset();
  frames_.clear();
  hooks_.clear();
  overlay_->clear();
  sceneLayer_->clear();
  audio_.reset();
  // The cached textures belong to the renderer and must be released before it. The renderer in
  // turn goes before the surface or window it draws to.
  textures_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
  if (window_) SDL_DestroyWindow(window_);
  // With A made and then B, ending A leaves B current. Ending the current runtime leaves none,
  // even if an older one is still alive.
  g_current = outer == this ? nullptr : outer;
}

void Runtime::initTarget() {
  int pw = opt_.device.pixelWidth, ph = opt_.device.pixelHeight;
  if (opt_.headless) {
    // Four bytes per pixel in ARGB order, the layout the software rasteriser writes, since
    // RenderContext is handed this same surface as its target.
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, pw, ph, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
  } else {
    Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (opt_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(opt_.windowTitle.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, pw, ph, flags);
    if (!window_) {
      logLine(std::string("window: ") + SDL_GetError());
      std::exit(1);
    }
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    // On a high-density display the output can have more pixels than the window size asked for.
    // The real size replaces the requested one before the content area is computed from it.
    SDL_GetRendererOutputSize(renderer_, &pw, &ph);
    opt_.device.pixelWidth = pw;
    opt_.device.pixelHeight = ph;
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  content_ = computeContentArea(pw, ph);
  textures_ = std::make_unique<TextureCache>(renderer_, resourceDir(), opt_.headless);
  textures_->setDisplayScale(content_.scale);
}

// Headless time is the configured base plus the engine's own clock in whole seconds, so it does
// not depend on the machine's date: at 1999 ms it is the base plus 1.
int64_t Runtime::systemTimeSeconds() const {
  if (!opt_.headless) return int64_t(std::time(nullptr));
  return opt_.systemTimeBase + int64_t(nowMs() / 1000.0);
}

// Who owns something created without a named owner: the innermost scope if it holds one, else the
// current scene, else the app. An empty reference on top of the scope stack falls through to the
// scene.
OwnerRef Runtime::defaultOwner() const {
  if (!scope_.empty() && scope_.back()) return scope_.back();
  if (Scene* s = scenes_->current()) return s->lifetime();
  return app_;
}

OwnerRef Runtime::ownerOf(const DisplayObject& obj) const {
  // Walk up to the scene view holding the object; views carry their scene's name.
  for (const DisplayObject* o = &obj; o; o = o->parent()) {
    // Only a direct child of the scene layer is a scene view. Objects in the overlay or outside
    // the stage never meet this test and so belong to the app, as does a view whose scene is not
    // found.
    if (o->parent() != sceneLayer_.get()) continue;
    auto it = o->str.find("scene");
    if (it != o->str.end())
      if (Scene* s = scenes_->find(it->second)) return s->lifetime();
    break;
  }
  return app_;
}

FrameHandle Runtime::addEnterFrame(std::function<void()> fn, Owners owners) {
  auto r = std::make_shared<FrameReg>(FrameReg{nextFrame_++, std::move(fn), std::move(owners)});
  frames_.push_back(r);
  return r->handle;
}

// Only marks the entry, because stepFrame may be walking the list at this moment; it erases marked
// entries afterwards. The mark is shared with the snapshot, so a callback removed by an earlier
// one no longer runs in that frame.
void Runtime::removeEnterFrame(FrameHandle h) {
  for (auto& r : frames_)
    if (r->handle == h) r->removed = true;
}

// Draws its number from the same counter as the frame callbacks but returns no handle: a hook ends
// with its owners.
void Runtime::addSystemHook(std::function<void()> fn, Owners owners) {
  hooks_.push_back(std::make_shared<FrameReg>(FrameReg{nextFrame_++, std::move(fn), std::move(owners)}));
}

void Runtime::addAppEventListener(std::function<void(const std::string&)> fn, Owners owners) {
  appListeners_.push_back({std::move(fn), std::move(owners)});
}

void Runtime::emitAppEvent(const std::string& name) {
  // Listeners are called from a copy, so one that adds another does not disturb the loop; the new
  // one hears the next event. Owners are checked just before each call, since an earlier listener
  // may have ended them.
  auto regs = appListeners_;
  for (auto& [fn, owners] : regs)
    if (owners.alive()) fn(name);
}

void Runtime::stepFrame() {
  ++frame_;
  // Read once, so timers, transitions, sprites, sound and scenes all advance to the same moment,
  // however long the callbacks take.
  double now = nowMs();
  auto run = [&](std::vector<std::shared_ptr<FrameReg>>& list) {
    // The snapshot lets a callback add to the list it is called from; the addition first runs in
    // the next frame. A hook added by a frame callback still runs in this one, because the hooks'
    // snapshot is taken later.
    auto snapshot = list;
    for (auto& r : snapshot) {
      if (r->removed || !r->owners.alive()) {
        r->removed = true;
        continue;
      }
      // Whatever the callback creates without naming an owner falls to the first owner of the
      // callback, or to the app when it has none.
      OwnerScope scope(*this, r->owners.refs.empty() ? app_ : r->owners.refs.front());
      r->fn();
    }
    // Works on the live list and not on the snapshot, so entries added during the run are kept.
    list.erase(std::remove_if(list.begin(), list.end(), [](auto& r) { return r->removed; }), list.end());
  };
  run(frames_);
  run(hooks_);
  timers_.update(now);
  transitions_.update(now);
  // Sprites are held weakly and do not live longer for being listed; those destroyed or removed
  // from display are dropped before the rest advance.
  sprites_.erase(std::remove_if(sprites_.begin(), sprites_.end(),
                                [](auto& w) {
                                  auto s = w.lock();
                                  return !s || s->removed();
                                }),
                 sprites_.end());
  // Goes by index and locks each sprite for its step, so the loop holds up if the list grows or
  // the sprite's last other reference goes meanwhile.
  for (size_t i = 0; i < sprites_.size(); ++i)
    if (auto s = sprites_[i].lock()) s->advance(now);
  audio_->update(now);
  scenes_->update(now);
}

namespace {
// Hidden texts too: measuring one renders it.
void prewarmTexts(const Group& g) {
  for (auto& c : g.children()) {
    if (c->isGroup()) prewarmTexts(static_cast<const Group&>(*c));
    else if (auto* t = dynamic_cast<const Text*>(c.get())) (void)t->height();
  }
}
}  // namespace

void Runtime::prewarm(const Group& root) {
  RenderContext rc(renderer_, *textures_, opt_.headless ? surface_ : nullptr);
  rc.pixelScale = content_.scale;
  rc.contentToPixel = Affine::translate(content_.offsetX, content_.offsetY) * Affine::scale(content_.scale, content_.scale);
  // The group's real place on the stage, since scaled copies and texts are cached by pixel size: a
  // dry run at another scale would build ones the first real frame could not use.
  Affine world = root.worldTransform();
  prewarmTexts(root);
  // A dry run of drawing, even while the scene's view is still hidden, for
  // what is built on first draw; the target is cleared before the next
  // frame is drawn, so nothing of it shows.
  root.draw(rc, world, 1);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
}

void Runtime::render() {
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  RenderContext rc(renderer_, *textures_, opt_.headless ? surface_ : nullptr);
  rc.pixelScale = content_.scale;
  rc.contentToPixel = Affine::translate(content_.offsetX, content_.offsetY) * Affine::scale(content_.scale, content_.scale);
  stage_->draw(rc, Affine{}, 1);
  // Letterbox bars stay black whatever overflows the content area.
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  int pw = content_.pixelWidth, ph = content_.pixelHeight;
  // Cut down to whole pixels, so a bar never covers content: with an offset of 240.5 in a width of
  // 1920, the bars are 0 to 240 and 1680 to 1920.
  int ox = int(content_.offsetX), oy = int(content_.offsetY);
  if (ox > 0) {
    SDL_Rect l{0, 0, ox, ph}, r{pw - ox, 0, ox, ph};
    SDL_RenderFillRect(renderer_, &l);
    SDL_RenderFillRect(renderer_, &r);
  }
  if (oy > 0) {
    SDL_Rect t{0, 0, pw, oy}, b{0, ph - oy, pw, oy};
    SDL_RenderFillRect(renderer_, &t);
    SDL_RenderFillRect(renderer_, &b);
  }
}

// Draws the present state afresh without advancing it, and reads the pixels back before anything
// is presented, as a back buffer's content is undefined after that. False when the surface cannot
// be made or the file cannot be written.
bool Runtime::screenshot(const std::string& path) {
  render();
  int pw = content_.pixelWidth, ph = content_.pixelHeight;
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, pw, ph, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!shot) return false;
  SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch);
  bool ok = IMG_SavePNG(shot, path.c_str()) == 0;
  SDL_FreeSurface(shot);
  return ok;
}

DisplayPtr Runtime::findByName(const std::string& name) const { return stage_->findByName(name); }

void Runtime::requestQuit() {
  // Quitting is announced once. The flag is set before the event goes out, so an "exit" listener
  // that asks to quit again returns here instead of recursing.
  if (quit_) return;
  quit_ = true;
  calls_.record("quit");
  emitAppEvent("exit");
}

bool Runtime::key(const std::string& name, const std::string& phase) {
  bool handled = input_->key(name, phase);
  // An unhandled press of "back" leaves the game; its release does not, so one keystroke cannot
  // count twice.
  if (!handled && name == "back" && phase == "down") requestQuit();
  return handled;
}

void Runtime::pumpSdlEvents() {
  SDL_Event ev;
  // The inverse of the letterbox map used for drawing. With an offset of 240 and a scale of 2.25,
  // x = 1320 becomes (1320 - 240) / 2.25 = 480.
  auto toContent = [&](float px, float py) {
    return Vec2{(px - content_.offsetX) / content_.scale, (py - content_.offsetY) / content_.scale};
  };
  while (SDL_PollEvent(&ev)) {
    switch (ev.type) {
      case SDL_QUIT: requestQuit(); break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        // Repeats from a held key are dropped, so listeners get one "down" and one "up" for each
        // stroke.
        if (!ev.key.repeat) key(keyNameOf(ev.key.keysym.sym), ev.type == SDL_KEYDOWN ? "down" : "up");
        break;
      // SDL sends button events only for opened controllers. It also reports those already
      // connected at the start this way, so no separate search is needed.
      case SDL_CONTROLLERDEVICEADDED: SDL_GameControllerOpen(ev.cdevice.which); break;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP:
        key(buttonNameOf(ev.cbutton.button), ev.type == SDL_CONTROLLERBUTTONDOWN ? "down" : "up");
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (ev.button.button == SDL_BUTTON_LEFT) {
          auto p = toContent(float(ev.button.x), float(ev.button.y));
          mouseDown_ = 1;
          input_->touch(TouchPhase::Began, p.x, p.y, 0, nowMs());
        }
        break;
      case SDL_MOUSEMOTION:
        // Motion counts as a touch only while the left button is held; hovering reports nothing.
        if (mouseDown_) {
          auto p = toContent(float(ev.motion.x), float(ev.motion.y));
          input_->touch(TouchPhase::Moved, p.x, p.y, 0, nowMs());
        }
        break;
      case SDL_MOUSEBUTTONUP:
        // A release without a press seen here is ignored, so each Ended has its Began.
        if (ev.button.button == SDL_BUTTON_LEFT && mouseDown_) {
          mouseDown_ = 0;
          auto p = toContent(float(ev.button.x), float(ev.button.y));
          input_->touch(TouchPhase::Ended, p.x, p.y, 0, nowMs());
        }
        break;
      case SDL_MOUSEWHEEL: {
        int mx = 0, my = 0;
        // The position is asked for separately, as the handler needs the place under the pointer
        // and not only the amount of turning.
        SDL_GetMouseState(&mx, &my);
        auto p = toContent(float(mx), float(my));
        float notches = float(ev.wheel.y);
        // Systems with reversed scrolling deliver the opposite sign; it is turned back so that
        // positive notches mean the same everywhere. Purely sideways scrolling has no notches and
        // is skipped.
        if (ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
        if (notches != 0) input_->wheel(p.x, p.y, notches);
        break;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        // SDL gives finger positions as fractions of the window, 0 to 1, so they become pixels
        // first: 0.5 of a width of 1920 is 960.
        auto p = toContent(ev.tfinger.x * content_.pixelWidth, ev.tfinger.y * content_.pixelHeight);
        TouchPhase ph = ev.type == SDL_FINGERDOWN ? TouchPhase::Began
                        : ev.type == SDL_FINGERUP ? TouchPhase::Ended : TouchPhase::Moved;
        // Id 0 is the mouse, so fingers are shifted by one: finger 0 becomes touch 1.
        input_->touch(ph, p.x, p.y, int64_t(ev.tfinger.fingerId) + 1, nowMs());
        break;
      }
      case SDL_WINDOWEVENT:
        if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          int pw, ph;
          SDL_GetRendererOutputSize(renderer_, &pw, &ph);
          // The content keeps its size in units; only its scale and offset are fitted to the new
          // pixels, so the layout of running scenes stays valid.
          content_ = fitContentArea(content_.width, content_.height, pw, ph);
        } else if (ev.window.event == SDL_WINDOWEVENT_MINIMIZED) {
          emitAppEvent("suspend");
        } else if (ev.window.event == SDL_WINDOWEVENT_RESTORED) {
          emitAppEvent("resume");
        }
        break;
      default: break;
    }
  }
}

int Runtime::runWindowed() {
  emitAppEvent("start");
  Uint64 freq = SDL_GetPerformanceFrequency();
  Uint64 next = SDL_GetPerformanceCounter();
  Uint64 frameTicks = freq / FPS;
  while (!quit_) {
    pumpSdlEvents();
    // The events may have asked to quit; no further frame is then stepped or drawn after "exit"
    // has been sent.
    if (quit_) break;
    stepFrame();
    render();
    SDL_RenderPresent(renderer_);
    // The deadline moves by a fixed step and not from the present time, so a frame that ends 3 ms
    // late shortens the next wait by 3 ms and the pace does not drift.
    next += frameTicks;
    Uint64 now = SDL_GetPerformanceCounter();
    if (now < next) SDL_Delay(Uint32((next - now) * 1000 / freq));
    else if (now > next + frameTicks * 5) next = now;  // fell far behind: do not race to catch up
  }
  return 0;
}

void Runtime::setFullscreen(bool on) {
  calls_.record(on ? "fullscreen" : "windowed");
  if (window_) SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}
void Runtime::setIdleTimer(bool enabled) {
  calls_.record(enabled ? "idleTimer:on" : "idleTimer:off");
  // An enabled idle timer means the system may dim or lock the screen, hence the screen saver is
  // allowed and not blocked.
  if (!opt_.headless) enabled ? SDL_EnableScreenSaver() : SDL_DisableScreenSaver();
}
void Runtime::hideStatusBar() { calls_.record("hideStatusBar"); }
void Runtime::setSystemBars(const std::string& mode) { calls_.record("systemBars:" + mode); }
void Runtime::vibrate() { calls_.record("vibrate"); }
void Runtime::openUrl(const std::string& url) {
  calls_.record("openUrl:" + url);
  if (!opt_.headless) SDL_OpenURL(url.c_str());
}

// ---- free functions ----

namespace {
// Wraps a callback so that it later runs in the scope of its owner; otherwise what it creates
// would go to whichever scene is current by then. The callback's result is dropped, so it suits
// only those that return nothing.
template <class F>
auto scoped(OwnerRef owner, F fn) {
  return [owner, fn = std::move(fn)](auto&&... args) {
    Runtime::OwnerScope scope(rt(), owner);
    fn(std::forward<decltype(args)>(args)...);
  };
}
OwnerRef firstOf(const Owners& o) { return o.refs.empty() ? rt().appOwner() : o.refs.front(); }
}  // namespace

TimerHandle performWithDelay(double ms, std::function<void(const TimerEvent&)> fn, int iterations) {
  return performWithDelay(ms, std::move(fn), iterations, Owners(rt().defaultOwner()));
}
TimerHandle performWithDelay(double ms, std::function<void(const TimerEvent&)> fn, int iterations, Owners owners) {
  // Taken in a statement of its own, because the owners are moved in the call below and the order
  // in which arguments are evaluated is not fixed.
  auto owner = firstOf(owners);
  return rt().timers().performWithDelay(ms, scoped(owner, std::move(fn)), iterations, std::move(owners), rt().nowMs());
}
bool cancelTimer(TimerHandle h) { return Runtime::exists() && rt().timers().cancel(h); }

TransitionHandle transitionTo(const DisplayPtr& obj, TransitionParams p) {
  return transitionTo(obj, std::move(p), Owners(rt().defaultOwner()));
}
TransitionHandle transitionTo(const DisplayPtr& obj, TransitionParams p, Owners owners) {
  // An empty callback stays empty: once wrapped it would look set, and calling it would throw.
  if (p.onComplete) p.onComplete = scoped(firstOf(owners), std::move(p.onComplete));
  return rt().transitions().to(obj, std::move(p), std::move(owners), rt().nowMs());
}
TransitionHandle transitionFrom(const DisplayPtr& obj, TransitionParams p) {
  Owners owners(rt().defaultOwner());
  if (p.onComplete) p.onComplete = scoped(firstOf(owners), std::move(p.onComplete));
  return rt().transitions().from(obj, std::move(p), std::move(owners), rt().nowMs());
}
bool cancelTransition(TransitionHandle h) { return Runtime::exists() && rt().transitions().cancel(h); }

FrameHandle addEnterFrame(std::function<void()> fn) { return rt().addEnterFrame(std::move(fn), Owners(rt().defaultOwner())); }
void removeEnterFrame(FrameHandle h) {
  if (Runtime::exists()) rt().removeEnterFrame(h);
}
void addKeyListener(KeyListener l) { addKeyListener(std::move(l), Owners(rt().defaultOwner())); }
void addKeyListener(KeyListener l, Owners owners) {
  auto owner = firstOf(owners);
  // Wrapped by hand and not with scoped, because the listener's result has to reach the caller.
  rt().input().addKeyListener(
      [owner, l = std::move(l)](const KeyEvent& e) {
        Runtime::OwnerScope scope(rt(), owner);
        return l(e);
      },
      std::move(owners));
}
double nowMs() { return rt().nowMs(); }

SoundPtr loadSound(const std::string& path) { return rt().audio().load(path); }
void disposeSound(const SoundPtr& s) {
  if (Runtime::exists()) rt().audio().dispose(s);
}
int playSound(const SoundPtr& s, PlayOptions opt) { return playSound(s, std::move(opt), Owners(rt().defaultOwner())); }
int playSound(const SoundPtr& s, PlayOptions opt, Owners owners) {
  if (opt.onComplete) opt.onComplete = scoped(firstOf(owners), std::move(opt.onComplete));
  return rt().audio().play(s, std::move(opt), std::move(owners), rt().nowMs());
}
void stopSound(int channel) { rt().audio().stop(channel); }
void fadeOutSound(int channel, double ms) { rt().audio().fadeOut(channel, ms, rt().nowMs()); }

void gotoScene(const std::string& name, SceneChange change) { rt().scenes().gotoScene(name, change); }
void removeScene(const std::string& name) { rt().scenes().removeScene(name); }

}  // namespace eng
