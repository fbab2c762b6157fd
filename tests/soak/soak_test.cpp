// The whole game played at random at full speed: rounds of sector missions,
// galactic play in a random sector and the hub's spoke screens, each with
// random touches, drags and taps. After each round, back on the hub, what
// the game holds alive must be what it held before: display objects,
// timers, transitions, widgets and windows, playing sounds, physics bodies
// and the play modes' state; and every saved file must still load. The
// normal run plays a fixed number of rounds, chosen by the harness's seed,
// so it covers the same ground on any machine (QUORVANE_SOAK_ROUNDS,
// default below); scripts/soak sets QUORVANE_SOAK_SECONDS instead for a long
// run bounded by wall-clock time.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>

#include "app/app.h"
#include "engine/net/http.h"
#include "engine/widgets/kit.h"
#include "engine/widgets/widgets.h"
#include "frame/app_state.h"
#include "frame/file.h"
#include "frame/hub_load.h"
#include "frame/main.h"
#include "galactic/gstartup.h"
#include "galactic/flight/listeners.h"
#include "galactic/session.h"
#include "galactic/windows/orders.h"
#include "harness/harness.h"
#include "harness/server_double.h"
#include "harness/widget_harness.h"
#include "sector/startup.h"
#include "sector/state.h"
#include "sector/windows/bridge.h"

namespace {

size_t countObjects(const eng::DisplayObject& o) {
  size_t n = 1;
  if (o.isGroup())
    for (auto& c : static_cast<const eng::Group&>(o).children()) n += countObjects(*c);
  return n;
}

struct Census {
  size_t objects = 0, timers = 0, transitions = 0, widgets = 0, sounds = 0, bodies = 0, playStates = 0;
  bool operator==(const Census&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Census& c) {
  return os << "{objects " << c.objects << ", timers " << c.timers << ", transitions " << c.transitions << ", widgets "
            << c.widgets << ", sounds " << c.sounds << ", bodies " << c.bodies << ", play states " << c.playStates
            << "}";
}

// Sounds the hub itself keeps playing (its hum and the title music) are part
// of the baseline; anything else still playing is a leak.
Census census(eng::Runtime& rt) {
  Census c;
  c.objects = countObjects(rt.stage());
  c.timers = rt.timers().size();
  c.transitions = rt.transitions().size();
  c.widgets = gui::names().size();
  for (int ch = 1; ch <= eng::AUDIO_CHANNELS; ++ch)
    if (auto s = rt.audio().soundOn(ch))
      if (s->path != "sounds/command2.mp3" && s->path != "sounds/splash.mp3") ++c.sounds;
  if (auto* r = sector::res()) {
    ++c.playStates;
    if (r->world) c.bodies += r->world->bodyCount();
  }
  if (galactic::hasSession()) {
    ++c.playStates;
    if (galactic::session().sector.world) c.bodies += galactic::session().sector.world->bodyCount();
  }
  return c;
}

// Whether a tap at the centre of the widget (or of a bar's cell) reaches it
// first, as the harness's taps require.
bool reachable(harness::Harness& h, const std::string& name, int cell = 0) {
  auto b = cell ? gui::cellBounds(name, cell) : gui::bounds(name);
  auto* w = gui::find(name);
  if (!b || !w || !w->root->isShown() || (!cell && !gui::isEnabled(name))) return false;
  for (auto& hit : h.rt().input().hitTest(b->x + b->w / 2, b->y + b->h / 2)) {
    if (!hit->hasTouchListeners() && !hit->hasTapListeners()) continue;
    for (const eng::DisplayObject* o = hit.get(); o; o = o->parent())
      if (o == w->root.get()) return true;
    return false;
  }
  return false;
}

// What takes a tap at the centre of a box's button instead of it: the chain
// of named objects from the one hit up to the stage.
std::string whatCovers(harness::Harness& h, const std::string& name) {
  auto b = gui::bounds(name);
  auto* w = gui::find(name);
  if (!b || !w) return "no button " + name;
  if (!w->root->isShown()) return name + " hidden";
  for (auto& hit : h.rt().input().hitTest(b->x + b->w / 2, b->y + b->h / 2)) {
    if (!hit->hasTouchListeners() && !hit->hasTapListeners()) continue;
    std::string chain;
    for (const eng::DisplayObject* o = hit.get(); o; o = o->parent())
      if (!o->name.empty()) chain += (chain.empty() ? "" : " < ") + o->name;
    return "covered by " + (chain.empty() ? std::string("unnamed objects") : chain);
  }
  return name + " takes no touches";
}

// Windows may rightly open over a notice: play's starbase report when its
// event falls due, the repair question on docking, and the bridge's help
// or send-message window when a press on it began before the notice came
// (a touch keeps its focus). A player answers the one on top first.
struct WayOut {
  const char* window;
  const char* button;
};
constexpr WayOut WAYS_OUT[] = {{"WIN_STARBASE_ATTACK", "CMD_CLOSE_STARBASE_ATTACK"},
                               {"WIN_REPAIR", "WIN_REPAIR:2"},
                               {"WIN_HELP", "CMD_HELPW"},
                               {"WIN_SENDMESSAGE", "CMD_SENDW"}};

bool answerWhatCovers(harness::Harness& h, const std::string& button) {
  std::string cover = " " + whatCovers(h, button) + " ";
  for (const WayOut& w : WAYS_OUT)
    if (cover.find(std::string(" ") + w.window + " ") != std::string::npos && reachable(h, w.button)) {
      harness::tapWidget(h, w.button);
      return true;
    }
  return false;
}

// Answers whatever box the input opened, as a player would: OK where there
// is one button, No or Later where there are two; a window of a spoke
// screen by its own way back; an open keyboard by its Done key. A box still
// fading in or under another one waits for a later call.
// A box may wait under another one for a moment (a fade, a window closing);
// one that cannot be answered for longer is a player stuck behind it.
constexpr double STUCK_BOX_MS = 5000;

void closeBoxes(harness::Harness& h) {
  static std::map<std::string, double> unreachableSince;
  if (!gui::focusedInput().empty()) harness::leaveInput(h);
  for (std::string box : {"NATIVE_DIALOG", "WIN_EXIT", "WIN_RESTORE", "WIN_RESPONSE2", "WIN_MESSAGE"}) {
    if (!gui::exists(box)) {
      unreachableSince.erase(box);
      continue;
    }
    if (reachable(h, box + ":2")) harness::tapWidget(h, box + ":2");
    else if (reachable(h, box + ":1")) harness::tapWidget(h, box + ":1");
    else if (answerWhatCovers(h, box + ":1")) continue;
    else {
      double now = h.rt().nowMs();
      auto [it, fresh] = unreachableSince.try_emplace(box, now);
      if (!fresh && now - it->second > STUCK_BOX_MS) {
        ADD_FAILURE() << box << " has been open and out of reach for " << (now - it->second) << " ms in scene "
                      << h.currentScene() << ", " << whatCovers(h, box + ":1") << "; see "
                      << h.screenshot("soak-" + box + "-out-of-reach.png");
        unreachableSince.erase(it);
      }
      continue;
    }
    unreachableSince.erase(box);
  }
  if (gui::exists("WIN_CONVERT") && reachable(h, "CBAR1", 1)) harness::tapCell(h, "CBAR1", 1);
  if (gui::exists("WIN_MOD") && h.currentScene() == "settings" && reachable(h, "MBAR1", 1)) harness::tapCell(h, "MBAR1", 1);
}

constexpr int DEFAULT_ROUNDS = 350;  // about 100 s on the build machine

// Either a wall-clock length in seconds or a number of rounds, never both.
struct SoakBound {
  double seconds = 0;
  int rounds = DEFAULT_ROUNDS;
};

SoakBound soakBound() {
  SoakBound b;
  if (const char* s = std::getenv("QUORVANE_SOAK_SECONDS"); s && *s) {
    b.seconds = std::max(1.0, std::atof(s));
    b.rounds = 0;
  } else if (const char* m = std::getenv("QUORVANE_SOAK_ROUNDS"); m && *m) {
    b.rounds = std::max(1, std::atoi(m));
  }
  return b;
}

// The spoke screens by their hub menu cell, with the bar and cell of their BACK.
struct Spoke {
  int hubCell;
  const char* scene;
  const char* backBar;
};
constexpr Spoke SPOKES[] = {{1, "upgrade", "MBAR1"}, {2, "shipyard", "MBAR1"}, {3, "rank", "RBAR1"},
                            {4, "settings", "SBAR1"}, {5, "buy", "TBAR1"}};

class Soak {
public:
  explicit Soak(harness::Harness& h) : h_(h), rng_(h.rt().random()) {}

  bool settledAt(const std::string& scene) { return h_.currentScene() == scene && !h_.rt().scenes().changing(); }

  // Random touches, drags and taps over the whole screen while `inScene` holds.
  void randomInput(const std::string& scene, int least, int most) {
    auto& c = h_.rt().content();
    int steps = int(rng_.range(least, most));
    for (int i = 0; i < steps && h_.currentScene() == scene && !::testing::Test::HasFatalFailure(); ++i) {
      float x = float(rng_.real() * c.width), y = float(rng_.real() * c.height);
      switch (rng_.range(0, 3)) {
        case 0: h_.tap(x, y); break;
        case 1: h_.drag(x, y, float(rng_.real() * c.width), float(rng_.real() * c.height), 3, 1 + rng_.range(0, 2)); break;
        default: h_.step(int(rng_.range(1, 20))); break;
      }
      closeBoxes(h_);
    }
  }

  std::string sectorMission() {
    int m = int(rng_.range(1, 76));
    frame::app().missionselect = m;
    eng::gotoScene("startup", {"fade", 1});
    // A saved game of this mission brings the continue question first.
    if (!h_.runUntil([&] {
          closeBoxes(h_);
          return sector::res() && !sector::sectorState().pausemap;
        }, 8000, "sector play to start"))
      return "";
    randomInput("startup", 60, 400);
    // Leave: through the bridge while play runs, or from the result screen.
    if (h_.currentScene() == "startup") {
      // The bridge's Exit, as its button does it: the random input may have
      // left another window over the bridge button.
      sector::stopListeners();
      sector::closeWindowCommand();
      eng::stopSound(0);
      sector::removeScene();
    }
    h_.runUntil([&] {
      if (h_.currentScene() == "missionend" && gui::exists("backBAR")) harness::tapCell(h_, "backBAR", 1);
      return settledAt("shipselect");
    }, 20000, "back at the hub");
    return "sector mission " + std::to_string(m);
  }

  std::string galacticPlay() {
    int sector = int(rng_.range(1, 40));
    frame::app().mySettings["sector"] = sector;
    eng::gotoScene("gstartup", {"fade", 1});
    if (!h_.runUntil([&] {
          closeBoxes(h_);
          return galactic::hasSession() && galactic::session().play.listening;
        }, 8000, "galactic play to start"))
      return "";
    randomInput("gstartup", 60, 400);
    if (h_.currentScene() == "gstartup" && galactic::hasSession() && !galactic::session().play.theygotme) {
      // The orders window's Exit, as its button does it, whatever window
      // the input left over the console.
      galactic::stopListeners();
      galactic::closeWindowCommand();
      eng::stopSound(0);
      galactic::removeScene();
    }
    // A ship lost where no shipyard is takes the road back by itself.
    h_.runUntil([&] {
      if (h_.currentScene() == "gstartup" && galactic::hasSession() && !galactic::session().play.theygotme &&
          galactic::session().play.listening) {
        galactic::stopListeners();
        galactic::closeWindowCommand();
        eng::stopSound(0);
        galactic::removeScene();
      }
      return settledAt("shipselect");
    }, 20000, "back at the hub");
    return "galactic sector " + std::to_string(sector);
  }

  std::string spokeScreen() {
    const Spoke& s = SPOKES[rng_.range(0, 4)];
    harness::tapCell(h_, "BAR1", s.hubCell);
    if (!h_.runUntil([&] { return settledAt(s.scene); }, 4000, s.scene)) return "";
    randomInput(s.scene, 20, 150);
    // Replies still on their way land before the way back.
    harness::runUntilNet(h_, [] { return eng::net::transfersInFlight() == 0; }, "the server's replies");
    closeBoxes(h_);
    // The crystal button of a spoke leads to the store, whose BACK leads home.
    h_.runUntil([&] {
      closeBoxes(h_);
      for (const Spoke& at : SPOKES)
        if (settledAt(at.scene) && reachable(h_, at.backBar, 1)) harness::tapCell(h_, at.backBar, 1);
      return settledAt("shipselect");
    }, 6000, "back at the hub");
    return std::string("spoke ") + s.scene;
  }

  // One round of a random kind; what was played, or "" when it did not start.
  std::string round() {
    switch (rng_.range(0, 2)) {
      case 0: return sectorMission();
      case 1: return galacticPlay();
      default: return spokeScreen();
    }
  }

private:
  harness::Harness& h_;
  eng::Random& rng_;
};

// Every saved file of the documents folder, the temporary and set-aside
// copies aside.
std::vector<std::string> savedFiles(const std::string& docs) {
  std::vector<std::string> out;
  for (auto& e : std::filesystem::directory_iterator(docs)) {
    std::string n = e.path().filename().string();
    if (n.size() > 5 && n.substr(n.size() - 5) == ".json") out.push_back(n);
  }
  return out;
}

}  // namespace

TEST(ScenarioSoak, RandomRoundsOfBothModesAndTheSpokesLeaveNothingBehind) {
  harness::ServerDouble server;
  harness::ScopedSetting url{"gameServerUrl", server.baseUrl()};
  // The ship pack's reachability probe meets a closed local port at once.
  harness::ScopedSetting probe{"reachabilityHost", "127.0.0.1"};
  harness::Harness h;
  h.rt().setSystemTimeBase(1767225600);
  app::startGame();
  h.runUntil([&] { return h.currentScene() == "splash" && !h.rt().scenes().changing(); }, 2000, "splash");
  h.tap(300, 300);
  h.runUntil([&] { return h.currentScene() == "shipselect"; }, 2000, "hub");
  h.advance(2500);  // the ship's fly-in ends
  // The hub's slow cargo glide comes and goes; settle it out of the count.
  auto atHub = [&] {
    h.advance(100);
    Census c = census(h.rt());
    c.transitions = 0;
    return c;
  };
  Census baseline = atHub();
  Soak soak(h);
  const SoakBound bound = soakBound();
  auto start = std::chrono::steady_clock::now();
  auto more = [&](int played) {
    if (bound.rounds > 0) return played < bound.rounds;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < bound.seconds;
  };
  int rounds = 0;
  std::map<std::string, int> kinds;
  while (more(rounds)) {
    std::string what = soak.round();
    if (what.empty() || ::testing::Test::HasFailure()) break;
    ++kinds[what.substr(0, what.find(' ', what.find(' ') + 1))];
    h.advance(2500);
    closeBoxes(h);
    ++rounds;
    Census now = atHub();
    if (!(now == baseline)) {
      std::string names;
      for (auto& n : gui::names()) names += n + " ";
      ADD_FAILURE() << "after " << what << " (" << rounds << " played): " << now << " against " << baseline
                    << "\nwidgets: " << names;
    }
    for (auto& f : savedFiles(h.documents()))
      EXPECT_TRUE(frame::loadTable2(f).has_value()) << f << " after " << what;
    if (::testing::Test::HasFailure()) break;
  }
  if (bound.rounds > 0) {
    EXPECT_EQ(rounds, bound.rounds) << "the soak stopped early";
  }
  EXPECT_GT(rounds, 0);
  std::printf("soak: %d rounds played:", rounds);
  for (auto& [k, n] : kinds) std::printf(" %s %d,", k.c_str(), n);
  std::printf("\n");
}
