#pragma once
// The sector play scene "startup": its load step, its create step (groups,
// the sector's tile map, sheets and sequences, controls, radar, HUD, sounds,
// the saved-game check), the play listeners, the clearing of the map, the
// way back to the hub and its destroy step. What a load of the scene owns
// lives in one `SectorRes`, made by the load step and dropped by destroy,
// so the next entry builds everything afresh.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/display.h"
#include "engine/lifetime.h"
#include "engine/physics/world.h"
#include "engine/runtime.h"
#include "engine/tilemap/tilemap.h"
#include "frame/play_mode.h"
#include "sector/state.h"

namespace sector {

struct SectorRes {
  // Ends when play is left: every sector timer, sound completion and
  // notice answer is owned by it, so none acts on a scene that is gone.
  eng::OwnerRef session = eng::Lifetime::make();
  // The shared state of play (`sectorState`), made with the session and
  // dropped with it.
  std::shared_ptr<SectorState> state = std::make_shared<SectorState>();
  std::unique_ptr<eng::physics::World> world;
  std::unique_ptr<eng::TileMap> tileMap;
  eng::GroupPtr MapGroup, GuiGroup, radarGroup;
  int mode = 0;  // the control mode, mySettings.taptofire

  eng::SheetPtr planetSheet2, planetSheet, torpSheet, fleetSheet, spriteSheet, sSheet, otherSheet;
  std::vector<eng::SpriteSequence> planetSequence2, blackholeSequence, starSequence, deathraySequence,
      starbaseSequence, bossSequence, torpSequence, newsequenceData, sequenceData, sData, otherSequence;

  eng::ImagePtr fireButtonBase, fireButton, joystickBase, joystick, radar;
  eng::ImagePtr button1, button2, button8, button4, button7, button5, button6;

  // Sound handles by the names the rules play them by ("klaxon", "commsbeep").
  std::map<std::string, eng::SoundPtr> sounds;

  // The play listeners: set by startListeners, cleared by stopListeners.
  eng::FrameHandle frameHandler = 0;
  bool radarListening = false, joystickListening = false, fireListening = false, mapTapListening = false;

  // What the windows and effects keep from one call to the next, each under
  // its name; every session starts them fresh.
  struct {
    uint64_t serial = 0;  // the latest flash: an earlier one's end leaves the colour alone
  } hitFlash;
  struct {
    uint64_t serial = 0;  // the strip shown last: an earlier strip's timer leaves it open
  } messageStrip;
  struct {
    uint64_t openings = 0;  // a reply to an earlier opening is not shown in the window
  } sendMessage;
  struct {
    // The fill of each full-chart cell as buildChart drew it; setDestination
    // keeps it while it moves the outlines. [column - 1][row - 1].
    std::array<std::array<std::optional<eng::Color>, 8>, 8> cellFill;
  } chart;
};

// The resources of the scene now loaded, or null outside sector play.
SectorRes* res();
// The session of the play scene. The operations of sector play run only
// while the scene is loaded (their timers, listeners and sound completions
// are owned by the session), so they take it without a check; a call outside
// play is a fault and stops the game with a message.
SectorRes& session();
// The sprite layer of map level 1, where every sprite of play goes.
int layer1();
// A delayed call owned by the play session.
eng::TimerHandle after(double ms, std::function<void()> fn);
// Plays a sound of the scene by its handle; 0 when it cannot play.
int playNamed(const std::string& handle, eng::PlayOptions opt = {});
// Play options with a channel (0 = a free one) and extra plays (-1 endless).
eng::PlayOptions looping(int loops, int channel = 0);

// The background picture number of a mission: m up to 40, m - 40 above.
int backgroundNumber(int mission);
// The mission and ship the sector reads: outside their ranges read as the
// nearest valid value (a ship outside 1 to 20 as 1).
int currentMission();
int currentShip();
int currentRank();

// What the play scene registers as the running play mode while it is
// loaded: the pause flag of the session now loaded. A late call once the
// session is gone reads as paused and changes nothing.
frame::RunningPlay playHook();

void startListeners();
void stopListeners();
void garbageCollection();
void removeScene();

void registerSectorScenes();

}  // namespace sector
