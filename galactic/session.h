#pragma once
// The galactic mode's session: its named state, the world lists and the
// resources of one visit of the play scene. The scene's load step makes it
// with the start values and its destroy step drops it, so every entry starts
// fresh; galactic code reaches it through session() while the scene lives.
//
// It is made of named parts (ship, sector, mission, windows, play), each
// stating what it holds; what galactic play keeps from one visit to the next
// waits in the app state instead (frame/app_state.h).
//
// Ownership. `visit` owns every timer, sound completion and listener of the
// visit and ends with the scene; `sector.sectorOwner` owns what belongs to
// the loaded sector (defender waves, pirate launches, traffic, growth
// transitions) and is ended and renewed by clearSector, so nothing of a
// sector fires into the next one.
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio.h"
#include "engine/display.h"
#include "engine/lifetime.h"
#include "engine/physics/world.h"
#include "engine/runtime.h"
#include "engine/tilemap/tilemap.h"
#include "frame/difficulty.h"
#include "frame/file.h"
#include "galactic/content/galaxy_content.h"
#include "galactic/world/objects.h"
#include "galactic/world/selection.h"

namespace galactic {

// The player's ship: its figures (from the flown fleet row, the fitted
// weapons, the difficulty and the rank; loadShipSettings sets them at every
// sector entry and a weapon bought renews the weapon figures), what it holds
// now, its picture and its flight values. Lives with the visit.
struct ShipPart {
  // Figures. The start values stand until loadShipSettings replaces them.
  double maxenergy = 0, maxshields = 0, maxhull = 0, maxTorpedoes = 0;
  double playerRange = 400, shootDelay = 5, playerMaxSpeed = 0, shipMaxSpeed = 0, turboMaxSpeed = 0, maxturbo = 0;
  double enemySpeed = 0, rechargeRate = 0, shipTurnRate = 0, shipAcceleration = 0.9, shipDecceleration = 0.92;
  int primaryWeapon = 1, secondaryWeapon = 1, primaryImage = 1, secondaryImage = 1;
  double shotStrength = 1, missileStrength = 1;
  int playerTurret = 0, playerTurretOffset = 0;
  std::array<std::array<double, 5>, 2> weaponDischargeRate{};
  double maxcargo = 0;

  // What it has now.
  double energy = 0, shields = 0, shiphull = 0, shipturbo = 0, usedcargospace = 0;
  int weapons = 2, shieldStatus = 2;
  std::array<double, 10> damageArray{};
  std::vector<double> damage = std::vector<double>(10, 0.0);
  bool docked = false, orbiting = false;

  // Picture and flight.
  eng::SpritePtr player;
  eng::ImagePtr playershield, recticle, redRecticle;
  double acceleration = 0, angularVelocity = 0, px = 0, py = 0;
  bool steering = false;
  double playerVelX = 0, playerVelY = 0;
  double playerSpeed = 0;
  bool turbotime = false, useTurbo = false, turboTimeOut = false;
  int turbotimer = 0;
  std::optional<bool> warpdrive;
  bool autoAim = false;
  bool cooldown = false;
};

// The loaded sector: its physics world, tile map, display groups, sheets and
// sounds, its object lists, projectiles, contacts and effects. Filled by the
// sector's opening; clearSector empties the lists and renews `sectorOwner`,
// so nothing of one sector acts in the next. The world, groups, sheets and
// sounds are made once a visit and serve every sector of it.
struct SectorPart {
  eng::OwnerRef sectorOwner = eng::Lifetime::make();
  std::unique_ptr<eng::physics::World> world;
  std::unique_ptr<eng::TileMap> tileMap;
  eng::GroupPtr MapGroup, enemyGroup, playerGroup, GuiGroup, radarGroup;

  eng::SheetPtr planetSheet, baseSheet, shipSheet, wreckSheet, asteroidSheet, sunSheet, torpSheet, otherSheet,
      civvySheet, spriteSheet, miscSheet, sSheet, playerSheet;
  std::vector<eng::SpriteSequence> planetSequence, baseSequence, shipSequence, wreckSequence, asteroidSequence,
      sunSequence, torpSequence, otherSequence, civvyData, sequenceData, miscSequence, sData, playerSequence;
  std::map<std::string, eng::SoundPtr> sounds;  // by handle ("beep", "shieldsound")
  eng::SoundPtr space;                          // the sector's music

  ObjList starbases, enemy, asteroids, mines, cargoes, traffic;
  std::vector<ProjectileEntry> torpedotable;
  // Picture to tag (world/objects.h). The weak pointer keeps an entry
  // honest: a destroyed picture's entry reads as untagged, and its address
  // cannot be taken by a new picture while the entry lives.
  struct PictureEntry {
    std::weak_ptr<const eng::DisplayObject> who;
    PictureTag tag;
  };
  std::unordered_map<const eng::DisplayObject*, PictureEntry> pictures;
  size_t picturesSwept = 0;  // entries after the last sweep of gone pictures
  std::vector<ContactRow> contacts;
  std::vector<eng::DisplayPtr> eTable;
  std::string planetName;
  int totalenemy = 0, hostilePlanets = 0, enemywithfocus = 0;
  int enemies = 0;  // ships of the last random encounter
  int jumpedFrom = 0;
  double TvelX = 0, TvelY = 0;  // the escorted ship's glide
  int nextObjective = 0;        // starbases slot the escorted ship heads for next
};

// The running mission (none: missionID 0) and the training. A job's
// acceptance or the training starts it, its result ends it; lives with the
// visit.
struct MissionPart {
  int missionID = 0, missionIndex = 0, missionPlanetID = 0, missionSteps = 0, missionStep = 0,
      missionStepEnemies = 0, missionStepItems = 0, missionStepBases = 0, missionStepEnemiesDestroyed = 0;
  double missionX = 0, missionY = 0, missionX2 = 0, missionY2 = 0;
  std::string missionStepMessage;
  bool missionshown = false;
  bool traningComplete = false;
  double trainingTime = 0;
  // Owns what belongs to the running job (the lost pod's failure timer);
  // ended and renewed whenever a job ends, so nothing of it reaches the next.
  eng::OwnerRef job = eng::Lifetime::make();
  bool jobFailing = false;  // that timer is pending
};

// The trade window's working values; one window at a time.
struct TradeWork {
  int placeId = 0;
  const TradeMatrixRow* prices = nullptr;
  int rate = 0;
  int num = 0;       // chosen hold lot, 0 none
  int itemNum = -1;  // chosen commodity, -1 none
  bool selling = false;
  double price = 0, quantity = 1;
};

// What the windows and the frame loop keep from one frame or press to the
// next within one visit, each window's under its name. Leaving galactic play
// drops them with the session, so every entry starts each window fresh.
struct WindowsPart {
  bool showchart = false, showcommands = false, smessage = false;
  bool panelExpanded = false;       // console top edge at 65% (else 83%)
  Selection objectSelect;           // the object last selected for docking
  bool parityOdd = true;           // the frame loop's half-rate switch: the first frame runs them
  std::vector<std::string> steppedBack;  // windows hidden beneath a screen-filling one
  struct {
    TradeWork trade;
    int cargoNum = 0;
  } trade;
  struct {
    std::vector<std::string> icons;  // widgets the briefing made on its map
    eng::GroupPtr map;
  } briefing;
  struct {
    int newsector = 0;
    std::string selectedSector;
    eng::GroupPtr content;
  } galaxyMap;
  struct {
    eng::Vec2 warpTarget{0, 0};
    std::vector<std::string> icons;
    std::string chosen;  // the icon the marker covers
    eng::GroupPtr content;
  } chart;
  struct {
    std::vector<int> ids;  // job id of each list place
    std::vector<eng::GroupPtr> rows;
    int chosen = 0;  // job id, 0 none
    int place = 0;   // object id of the place that offers them
  } jobs;
  struct {
    int weaponType = 1;
    int itemNum = 0;
  } weapons;
  struct {
    int totalCost = 0;
  } docking;
  struct {
    int shipcounter = 1;
    eng::SpritePtr ship3;
    // Ends with every browse and with the window, so no slide outlives its picture.
    eng::OwnerRef slide;
  } shipsales;
};

// The flags, counters, clocks, timers and sound channels of play itself, and
// the on-screen controls. Live with the visit.
struct PlayPart {
  int mode = 0;  // control mode, mySettings.taptofire
  eng::ImagePtr fireButtonBase, fireButton, joystickBase, joystick, radar;
  bool pausemap = true, holecollision = false;
  bool theygotme = false, enablejoystick = true, theend = false;
  bool death = false, exploded = false, sunCollision = false, cancelEnemySpawn = false;
  bool tapfirst = false;  // the tap guard; a warp order clears it
  int followTarget = 0, mining = 0, navPoint = 0, playercontact = 0;
  std::string welcome;
  int64_t eventTime = 0, pirateTime = 0, startTime = 0;
  double epoch = 2260, timeleft = 2;
  eng::TimerHandle shootTapTimer = 0, novadamagetimer = 0, spawnEnemyTimer = 0;
  eng::TimerHandle updatetimer = 0, shootTimer = 0, panel1Timer = 0, panel2Timer = 0, cooldownTimer = 0;
  eng::TimerHandle playerTimer = 0;
  int radfun = 0, startgamemusic = 0;
  int shieldwarning = 0;  // channel of the shields-offline voice, and 5 s after it
  int critical = 0;       // channel of the hull-critical voice, 0 when not played
  int holeSound = 0;
  int minesound = 0;
  int accelSound = 0;
  int super = 0;  // channel of the supercruise sound's last play
  // The controls whose touch listener is attached (flight/listeners.cpp).
  std::vector<std::weak_ptr<const eng::DisplayObject>> touchListened;

  bool deathRayEnabled = false;
  eng::LinePtr miningBeam;
  eng::SpritePtr miningRecticle;
  bool miningBeamDue = false;
  // Listeners (startListeners / stopListeners).
  eng::FrameHandle frameHandler = 0;
  bool listening = false;
  bool keysAttached = false;
};

struct GalacticSession {
  eng::OwnerRef visit = eng::Lifetime::make();
  std::shared_ptr<const GalaxyContent> content;
  ShipPart ship;
  SectorPart sector;
  MissionPart mission;
  WindowsPart windows;
  PlayPart play;

  ObjList& list(ListId l);
};

// The session of the visit now running; only while the scene is loaded.
GalacticSession& session();
bool hasSession();
// Made by the scene's load step (replacing any left over), dropped by destroy.
GalacticSession& makeSession();
void dropSession();

// The current sector: the stored value when it is a whole number 1 to 40,
// else 1. A restored backup or an old build may hold anything there, and
// file and picture names are built from this number only.
int acceptedSector(const nlohmann::json& settings);
int currentSector();
int currentShipIndex();  // shipselect within 1 to 20, else 1
frame::Difficulty difficulty();
int rank();  // 1 to 13

// Timers of the visit and of the loaded sector.
eng::TimerHandle after(double ms, std::function<void()> fn);
eng::TimerHandle afterInSector(double ms, std::function<void(const eng::TimerEvent&)> fn, int iterations = 1);
// A named sound of the visit; 0 when it cannot play.
int playNamed(const std::string& handle, eng::PlayOptions opt = {});

}  // namespace galactic
