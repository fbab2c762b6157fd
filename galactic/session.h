#pragma once
// The galactic mode's session: its named state, the world lists and the
// resources of one visit of the play scene. The scene's load step makes it
// with the start values and its destroy step drops it, so every entry starts
// fresh; galactic code reaches it through session() while the scene lives.
//
// Ownership. `visit` owns every timer, sound completion and listener of the
// visit and ends with the scene; `sectorOwner` owns what belongs to the
// loaded sector (defender waves, pirate launches, traffic, growth
// transitions) and is ended and renewed by clearSector, so nothing of a
// sector fires into the next one.
#include <array>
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
#include "frame/file.h"
#include "galactic/content/galaxy_content.h"
#include "galactic/world/objects.h"

namespace galactic {

struct GalacticSession {
  eng::OwnerRef visit = eng::Lifetime::make();
  eng::OwnerRef sectorOwner = eng::Lifetime::make();
  std::shared_ptr<const GalaxyContent> content;
  std::unique_ptr<eng::physics::World> world;
  std::unique_ptr<eng::TileMap> tileMap;
  eng::GroupPtr MapGroup, enemyGroup, playerGroup, GuiGroup, radarGroup;
  int mode = 0;  // control mode, mySettings.taptofire

  // ---- sheets and sequences ----
  eng::SheetPtr planetSheet, baseSheet, shipSheet, wreckSheet, asteroidSheet, sunSheet, torpSheet, otherSheet,
      civvySheet, spriteSheet, miscSheet, sSheet, playerSheet;
  std::vector<eng::SpriteSequence> planetSequence, baseSequence, shipSequence, wreckSequence, asteroidSequence,
      sunSequence, torpSequence, otherSequence, civvyData, sequenceData, miscSequence, sData, playerSequence;
  std::map<std::string, eng::SoundPtr> sounds;  // by handle ("beep", "shieldsound")
  eng::SoundPtr space;                          // the sector's music
  eng::ImagePtr fireButtonBase, fireButton, joystickBase, joystick, radar;

  // ---- flags ----
  bool pausemap = true, showchart = false, showcommands = false, smessage = false, holecollision = false;
  bool theygotme = false, docked = false, orbiting = false, enablejoystick = true, theend = false;
  bool death = false, exploded = false, traningComplete = false, sunCollision = false, cancelEnemySpawn = false;
  bool turbotime = false, useTurbo = false, turboTimeOut = false, missionshown = false;
  std::optional<bool> warpdrive;
  bool tapfirst = false;  // the tap guard; a warp order clears it
  int weapons = 2, shieldStatus = 2;
  std::array<double, 10> damageArray{};
  std::vector<double> damage = std::vector<double>(10, 0.0);
  double acceleration = 0, angularVelocity = 0, px = 0, py = 0;
  bool steering = false;
  bool panelExpanded = false;  // console top edge at 65% (else 83%)
  int turbotimer = 0;
  int followTarget = 0, mining = 0, navPoint = 0, playercontact = 0, jumpedFrom = 0;
  std::string objectSelect = "0", planetName, missionStepMessage, welcome;
  int totalenemy = 0, hostilePlanets = 0, enemywithfocus = 0;
  int64_t eventTime = 0, pirateTime = 0, startTime = 0;
  double trainingTime = 0;
  eng::TimerHandle shootTapTimer = 0, novadamagetimer = 0, spawnEnemyTimer = 0;
  int radfun = 0, startgamemusic = 0;
  std::vector<eng::DisplayPtr> eTable;
  double epoch = 2260, timeleft = 2;
  // The running mission: none.
  int missionID = 0, missionIndex = 0, missionPlanetID = 0, missionSteps = 0, missionStep = 0,
      missionStepEnemies = 0, missionStepItems = 0, missionStepBases = 0, missionStepEnemiesDestroyed = 0;
  double missionX = 0, missionY = 0, missionX2 = 0, missionY2 = 0;
  // Owns what belongs to the running job (the lost pod's failure timer);
  // ended and renewed whenever a job ends, so nothing of it reaches the next.
  eng::OwnerRef job = eng::Lifetime::make();
  bool jobFailing = false;  // that timer is pending

  // ---- the ship's figures, until loadShipSettings replaces them ----
  double energy = 0, shields = 0, shiphull = 0, shipturbo = 0, maxcargo = 0, usedcargospace = 0;
  double maxenergy = 0, maxshields = 0, maxhull = 0, maxTorpedoes = 0;
  double playerRange = 400, shootDelay = 5, playerMaxSpeed = 0, shipMaxSpeed = 0, turboMaxSpeed = 0, maxturbo = 0;
  double enemySpeed = 0, rechargeRate = 0, shipTurnRate = 0, shipAcceleration = 0.9, shipDecceleration = 0.92;
  int primaryWeapon = 1, secondaryWeapon = 1, primaryImage = 1, secondaryImage = 1;
  double shotStrength = 1, missileStrength = 1;
  int playerTurret = 0, playerTurretOffset = 0;
  std::array<std::array<double, 5>, 2> weaponDischargeRate{};

  // ---- the world ----
  eng::SpritePtr player;
  eng::ImagePtr playershield, recticle, redRecticle;
  double playerVelX = 0, playerVelY = 0;
  eng::TimerHandle playerTimer = 0;
  ObjList starbases, enemy, asteroids, mines, cargoes, traffic;
  std::vector<ProjectileEntry> torpedotable;
  std::vector<ContactRow> contacts;

  // ---- listeners (startListeners / stopListeners) ----
  eng::FrameHandle frameHandler = 0;
  bool listening = false;
  bool workPhase = true;  // the frame loop's alternate-frame switch

  // ---- combat, upkeep, docking and death ----
  int shieldwarning = 0;   // channel of the shields-offline voice, and 5 s after it
  int critical = 0;        // channel of the hull-critical voice, 0 when not played
  int holeSound = 0;
  int enemies = 0;         // ships of the last random encounter
  bool deathRayEnabled = false;
  eng::TimerHandle updatetimer = 0;
  double TvelX = 0, TvelY = 0;
  int nextObjective = 0;  // starbases slot the escorted ship heads for next
  eng::LinePtr miningBeam;
  eng::SpritePtr miningRecticle;
  int minesound = 0;
  bool miningBeamDue = false;
  // ---- end of combat, upkeep, docking and death ----

  // ---- flight, fire, score and windows (frame loop, controls, radar) ----
  bool autoAim = false;
  eng::TimerHandle shootTimer = 0, panel1Timer = 0, panel2Timer = 0;  // updatetimer is in the combat block
  bool cooldown = false;
  eng::TimerHandle cooldownTimer = 0;
  int accelSound = 0;
  double playerSpeed = 0;
  bool keysAttached = false;
  // ---- end of flight block ----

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
std::string difficulty();
int rank();  // 1 to 13

// Timers of the visit and of the loaded sector.
eng::TimerHandle after(double ms, std::function<void()> fn);
eng::TimerHandle afterInSector(double ms, std::function<void(const eng::TimerEvent&)> fn, int iterations = 1);
// A named sound of the visit; 0 when it cannot play.
int playNamed(const std::string& handle, eng::PlayOptions opt = {});

}  // namespace galactic
