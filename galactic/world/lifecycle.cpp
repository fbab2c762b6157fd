#include "galactic/world/lifecycle.h"

#include <algorithm>
#include <cmath>

#include "engine/format.h"
#include "engine/log.h"
#include "engine/widgets/widgets.h"
#include "frame/app_state.h"
#include "frame/player_records.h"
#include "frame/records.h"
#include "galactic/world/factory.h"
#include "galactic/flight/listeners.h"
#include "galactic/world/rules.h"
#include "galactic/save/sector_save.h"
#include "galactic/session.h"
#include "galactic/world/ship_figures.h"
#include "galactic/world/spawners.h"
#include "galactic/services/status.h"
#include "galactic/windows/rating.h"

namespace galactic {

namespace {

using frame::Table;

double rnd(int64_t lo, int64_t hi) { return double(eng::rt().random().range(lo, hi)); }

frame::SettingsKeys settings() { return frame::SettingsKeys(frame::app().mySettings); }

bool musicOn() { return frame::checkedInt(frame::app().mySettings, "music", 1) == 1; }

std::string sectorName(int sector) {
  auto& s = session();
  if (s.content)
    if (auto* row = s.content->sectorName(sector)) return row->name;
  return "Sector " + std::to_string(sector);
}

bool isHome(const GalacticObject* o) {
  return o && o->alive() &&
         (o->type == "planet" || o->type == "base" || o->type == "shipyard" || o->type == "pirate" ||
          o->type == "funbase");
}

void openSectorMap(GalacticSession& s, int sector) {
  auto& map = *s.tileMap;
  map.openMap("g_map.tmx");
  map.setTileSetImage("background", "images/" + std::to_string(sector == 40 ? 39 : sector) + ".jpg");
  map.pinParallaxLayer(1, "left", "top");
  // Behind the console on every visit and after every warp.
  if (map.mapGroup()->parent() != s.MapGroup.get()) s.MapGroup->insert(map.mapGroup());
  s.MapGroup->toBack();
  map.allowPinchZoom(true);
  map.zoomMax = 1.4f;
  map.zoomMin = 0.3f;
  map.setView(0.75f, map.cellCentre(2, 2));
  map.fadeMapTo(1, 300);
}

std::optional<SectorSave> savedSector(int sector) {
  if (sector < 1 || sector > 39) return std::nullopt;
  auto t = frame::loadTable2(sectorFileName(sector));
  return t ? readSectorSave(*t) : std::nullopt;
}

void restoreSector(GalacticSession& s, const SectorSave& save) {
  for (size_t i = 0; i < s.damage.size() && i < save.damage.size(); ++i) s.damage[i] = save.damage[i];
  for (auto& g : save.enemy) {
    // A home slot counts only when it holds a planet or base of this sector.
    int home = isHome(at(s.starbases, g.planetID)) ? g.planetID : 0;
    if (g.kind == "enemy") {
      EnemyRecord r;
      r.itemx = g.x;
      r.itemy = g.y;
      r.strength = g.strength;
      r.shields = g.shields;
      r.firepower = g.firepower;
      r.image = g.frame;
      r.rotation = g.rotation;
      r.missionStatus = g.inMission;
      r.xp = g.xp;
      r.reward = g.reward;
      r.agression = g.agression;
      r.friendly = g.friendly;
      r.planetID = home;
      auto& o = spawnEnemy(r);
      o.velX = o.velY = 0;
    } else {
      SpawnRecord r;
      r.type = g.kind;
      r.itemx = g.x;
      r.itemy = g.y;
      r.strength = g.strength;
      r.shields = g.shields;
      r.firepower = g.firepower;
      r.image = g.frame;
      r.friendly = g.friendly;
      r.extra1 = home;
      r.objTable = ListId::enemy;
      spawn(r);
    }
  }
  s.asteroids.clear();
  for (auto& a : save.asteroids) {
    SpawnRecord r;
    r.type = "asteroid";
    r.itemx = a.x;
    r.itemy = a.y;
    r.image = a.frame;
    r.strength = a.strength;
    r.name = a.name;
    r.extra1 = a.metalPercent;
    r.objTable = ListId::asteroids;
    spawn(r);
  }
}

void populateFresh(GalacticSession& s, int sector) {
  if (sector == 40) {
    s.traningComplete = false;
    for (auto [d, n] : {std::pair{5000, 8}, std::pair{7000, 12}, std::pair{9000, 18}})
      spawnEnemyTrainers({32000, 32000, double(d), n});
    for (auto& o : s.starbases)
      if (o && o->id == 1) s.navPoint = o->index;
  }
  const SectorNameRow* row = s.content ? s.content->sectorName(sector) : nullptr;
  if (row && settings().perObject("unlockedSystems", sector) < 1) {
    std::string d = difficulty();
    double factor = d == "easy" ? 0.3 : d == "normal" ? 0.6 : 1;
    static const char* const AGG[3] = {"chicken", "normal", "agressive"};
    for (int k = 0; k < 6; ++k) {
      const EnemyClassRow* c = s.content->enemyClass(row->firstEnemyClass + k);
      if (!c) continue;
      for (int i = 0; i < row->enemyCounts[size_t(k)]; ++i) {
        auto p = generatemapcoords("enemy");
        EnemyRecord r;
        r.itemx = p.x;
        r.itemy = p.y;
        r.strength = (c->hull + c->shields) * factor;
        r.shields = c->shields;
        r.firepower = c->firepower;
        r.xp = c->xp;
        r.reward = c->reward;
        r.image = c->frame;
        r.agression = AGG[size_t(rnd(1, 3)) - 1];
        spawnEnemy(r);
      }
    }
  }
  if (s.content)
    for (auto* f : s.content->asteroidFields(sector)) {
      AsteroidField a;
      a.tempX = f->x;
      a.tempY = f->y;
      a.radius = f->radius;
      a.tempX2 = f->x2;
      a.tempY2 = f->y2;
      a.fieldType = f->shape;
      a.degreesStart = f->startAngle;
      a.degreesEnd = f->endAngle;
      a.numPoints = f->points;
      a.numAsteroidsPerPoint = f->perPoint;
      a.width = f->scatter;
      a.type = f->content;
      spawnAsteroids(a);
    }
}

void placeShip(GalacticSession& s, eng::Vec2 at) {
  std::string fleet = frame::textKey(frame::app().mySettings, "fleet") == "Terran" ? "sprites/ships1.png"
                                                                                   : "sprites/ships2.png";
  s.playerSheet = eng::newImageSheet(fleet, 128, 128, 160);
  eng::SpriteSequence ship;
  ship.name = "ship";
  ship.start = 8 * currentShipIndex() - 7;
  ship.count = 4;
  ship.time = 2500;
  s.playerSequence = {ship};
  s.player = eng::newSprite(s.MapGroup.get(), s.playerSheet, s.playerSequence);
  eng::PlaceOptions opt;
  opt.name = "player";
  opt.keepPhysicsOffscreen = true;
  opt.keepInsideMap = eng::MapSides::all();
  s.tileMap->placeOnMap(s.player, levelLayer(2), at.x, at.y, 128, 128, opt);
  s.player->setSequence("ship");
  s.player->play();
  s.player->setScale(0.75f, 0.75f);
  bringPlayerAboard();

  auto reticle = [&](const char* path, const char* name, float alpha) {
    auto img = eng::newImageRect(s.MapGroup.get(), path, 170, 170);
    eng::PlaceOptions o;
    o.name = name;
    s.tileMap->placeOnMap(img, levelLayer(1), at.x, at.y, 170, 170, o);
    img->alpha = alpha;
    img->isVisible = false;
    return img;
  };
  s.recticle = reticle("images/recticle.png", "recticle", 1);
  s.redRecticle = reticle("images/redRecticle.png", "redRecticle", 0.7f);
  s.playershield = reticle("images/playershield.png", "playershield", 1);
}

void trainingWelcome(GalacticSession& s) {
  s.welcome = "sounds/training.mp3";
  showCharacterWindow(1,
                      "Welcome to Dezeduvuvir Training.||Learn to control and navigate your starfighter and get "
                      "familiar with your weapons.   Dock at a planet and mine asteroids.  When you are finished, "
                      "head to the Zeta jumpgate to begin your adventure.",
                      s.welcome, 14000);
  afterInSector(15000, [](const eng::TimerEvent&) {
    auto& ss = session();
    ss.welcome = "sounds/training2.mp3";
    std::string text =
        "Press the radar circle to show the Map. If you are up for a challenge see how quickly you can destroy all "
        "the enemies.";
    double best = frame::checkedNumber(frame::app().mySettings, "bestTrainingTime", 0, 0, 1e12);
    if (best > 0) text += " Your best time is: " + eng::formatNumber(best);
    showCharacterWindow(1, text, ss.welcome, 14000);
    ss.startTime = eng::rt().systemTimeSeconds();
  });
}

}  // namespace

eng::Vec2 startPosition(const StartChoices& c, const std::function<eng::Vec2()>& randomPoint) {
  if (c.training) return {32000, 32000};
  if (c.besideGate) return *c.besideGate;
  if (c.saved) return *c.saved;
  if (c.playerRow) return *c.playerRow;
  return randomPoint();
}

void bringPlayerAboard() {
  auto& s = session();
  s.player->str["type"] = "player";
  s.playerVelX = s.playerVelY = 0;
  if (s.world) {
    eng::physics::BodyDef def;
    def.fixtures = {eng::physics::FixtureDef::circle(60, 0.3f, 0.1f, 0.3f)};
    s.world->addBody(s.player, def);
    s.world->setCollisionListener(s.player, [](const eng::physics::CollisionEvent& e) {
      if (hasSession()) onPlayerCollision(e);
    });
  }
  s.player->isVisible = true;
  s.tileMap->followWithView(s.player);
}

void setupgame() {
  auto& s = session();
  auto rec = frame::records();
  if (!rec.reload(frame::Record::galacticFleet) || !frame::app().myGShips.is_array() ||
      frame::app().myGShips.size() < 20)
    rec.loadOrCreate(frame::Record::galacticFleet, [] {
      Table t = Table::array();
      for (int i = 1; i <= 29; ++i) t.push_back(frame::defaultGalacticRow(i));
      return t;
    });
  s.enemy.clear();
  s.starbases.clear();
  s.traffic.clear();
  s.torpedotable.clear();
  s.mines.clear();
  s.cargoes.clear();
  s.asteroids.clear();
  s.damage.assign(10, 0);
  s.docked = false;
  s.orbiting = false;
  s.pausemap = true;
  s.theend = false;
  loadShipSettings();
  loadSector();
  startgame();
}

void loadShipSettings() {
  auto& s = session();
  auto& a = frame::app();
  int ship = currentShipIndex();
  Table row = a.myGShips.is_array() && a.myGShips.size() >= size_t(ship) ? a.myGShips[size_t(ship - 1)] : Table();
  const BeamRow* beam = s.content ? s.content->beam(int(frame::numField(row, frame::gship::BEAM, 1))) : nullptr;
  const MissileRow* missile =
      s.content ? s.content->missile(int(frame::numField(row, frame::gship::MISSILE, 1))) : nullptr;
  ShipFigures f = shipFigures(row, ship, beam, missile, difficulty(), rank());
  s.maxenergy = s.energy = f.maxenergy;
  s.maxshields = s.shields = f.maxshields;
  s.maxhull = s.shiphull = f.maxhull;
  s.shipMaxSpeed = s.playerMaxSpeed = f.shipMaxSpeed;
  s.turboMaxSpeed = f.turboMaxSpeed;
  s.maxturbo = f.maxturbo;
  s.shipturbo = 0;
  s.enemySpeed = f.enemySpeed;
  s.maxTorpedoes = f.maxTorpedoes;
  s.playerTurret = f.playerTurret;
  s.playerTurretOffset = f.playerTurretOffset;
  s.rechargeRate = f.rechargeRate;
  s.shipTurnRate = f.shipTurnRate;
  s.shipAcceleration = f.shipAcceleration;
  s.shipDecceleration = f.shipDecceleration;
  s.maxcargo = f.maxcargo;
  if (auto hold = frame::PlayerRecords::fresh(frame::Record::cargo)) a.myCargo = *hold;
  s.usedcargospace = cargoInUse(a.myCargo);
  updateCargo();
  s.primaryWeapon = f.primaryWeapon;
  s.secondaryWeapon = f.secondaryWeapon;
  s.primaryImage = f.primaryImage;
  s.secondaryImage = f.secondaryImage;
  s.playerRange = f.playerRange;
  s.weaponDischargeRate = f.weaponDischargeRate;
  s.shootDelay = f.shootDelay;
  s.shotStrength = f.shotStrength;
  s.missileStrength = f.missileStrength;
}

void loadSector() {
  auto& s = session();
  int sector = currentSector();
  // An unusable stored sector is replaced by the one played.
  auto& settingsTable = frame::app().mySettings;
  if (settingsTable.is_object() && (!settingsTable.contains("sector") || !settingsTable["sector"].is_number() ||
                                    settingsTable["sector"].get<double>() != sector))
    settingsTable["sector"] = sector;
  gui::setCaption("cmd2", "");
  s.startTime = 0;
  openSectorMap(s, sector);
  s.contacts.clear();
  std::optional<SectorSave> save = savedSector(sector);
  s.totalenemy = 0;
  s.hostilePlanets = 0;
  s.starbases.clear();
  StartChoices start;
  start.training = sector == 40;
  auto keys = settings();
  if (s.content)
    for (const MapObjectRow* row : s.content->sectorObjects(sector)) {
      if (row->isPlayer()) {
        start.playerRow = eng::Vec2{float(row->mapX()), float(row->mapY())};
        continue;
      }
      SpawnRecord r;
      r.type = row->kindWord;
      r.itemx = row->mapX();
      r.itemy = row->mapY();
      r.strength = 10000;
      r.firepower = 100;
      r.image = row->frame;
      r.index = row->id;
      r.name = row->name;
      r.extra1 = row->platforms;
      r.friendly = row->attitude;
      r.defenders = row->defenders;
      spawn(r);
      GalacticObject& o = *s.starbases.back();
      const std::string& t = o.type;
      if (t != "planet" && t != "base" && t != "shipyard" && t != "pirate") continue;
      int level = int(keys.perObject("hostilityLevel", row->id));
      if (level > 0 && t != "shipyard") o.friendly = level;
      if (o.friendly == 3 && t != "pirate" && t != "shipyard") ++s.hostilePlanets;
      if (t == "pirate") o.friendly = 3;
      if (keys.perObject("defenders", row->id) == 0)
        keys.setPerObject("defenders", row->id, std::min(10, row->defenders + rank()));
      if (keys.perObject("platforms", row->id) == 0) keys.setPerObject("platforms", row->id, row->platforms);
      if (o.platforms > 0 && !save) spawnPlatforms(r.itemx, r.itemy, o.index, o.friendly, o.platforms);
    }
  if (save) {
    if (save->playerx) start.saved = eng::Vec2{float(*save->playerx), float(*save->playery)};
    restoreSector(s, *save);
  } else {
    populateFresh(s, sector);
  }
  if (sector != 40) {
    int mines = s.content && s.content->sectorName(sector) ? s.content->sectorName(sector)->mines : 0;
    for (int i = 0; i < mines; ++i) {
      auto p = generatemapcoords("mine");
      SpawnRecord r;
      r.type = "mine";
      r.itemx = p.x;
      r.itemy = p.y;
      r.objTable = ListId::mines;
      spawn(r);
    }
    for (int i = 0; i < 12; ++i) {
      auto p = generatemapcoords("hole");
      SpawnRecord r;
      r.type = "hole";
      r.itemx = p.x;
      r.itemy = p.y;
      spawn(r);
    }
  }
  if (s.jumpedFrom > 0)
    for (auto& o : s.starbases)
      if (o && o->type == "wormhole" && o->id == s.jumpedFrom && o->alive()) {
        auto g = *o->pos();
        start.besideGate = eng::Vec2{float(g.x + rnd(-300, 300)), float(g.y + rnd(-300, 300))};
        break;
      }
  auto at = startPosition(start, [] { return generatemapcoords("player"); });
  placeShip(s, at);
  s.pausemap = false;
  s.docked = false;
  updateStatus("Entering " + sectorName(sector) + " Sector");

  eng::fadeOutSound(24, 5000);
  // Decoded with the sector rather than in the frame of play the music starts in.
  if (!s.space) s.space = eng::loadSound("sounds/bg1.mp3");
  after(5000, [] {
    auto& ss = session();
    eng::rt().audio().setVolume(1, 24);
    // The same file every sector: one handle per visit, disposed by the destroy step.
    if (!ss.space) ss.space = eng::loadSound("sounds/bg1.mp3");
    if (musicOn() && ss.space) {
      eng::PlayOptions o;
      o.channel = 24;
      o.loops = -1;
      ss.startgamemusic = eng::playSound(ss.space, o, eng::Owners(ss.visit));
    }
  });
  after(50, [] {
    if (!frame::records().save(frame::Record::settings)) updateStatus("Your records could not be saved.");
  });
  if (keys.perObject("unlockedSystems", sector) > 0) {
    afterInSector(600, [](const eng::TimerEvent&) { createTraffic(6); });
    afterInSector(1000, [](const eng::TimerEvent&) { createPirateTraffic(6); });
  }
  createWrecks(3);
  s.player->toFront();
  s.enemywithfocus = 0;
  s.critical = 0;
  if (sector == 40) trainingWelcome(s);
}

void startgame() {
  auto& s = session();
  rateThis();
  s.death = s.exploded = s.theygotme = false;
  updateRadar();
  after(2000, [] {
    startListeners();
    session().pausemap = false;
  });
  int sector = currentSector();
  if (sector != 40) {
    auto& settingsTable = frame::app().mySettings;
    bool welcomed = settingsTable.is_object() && settingsTable.value("welcome", Table(false)).is_boolean() &&
                    settingsTable["welcome"].get<bool>();
    std::string name = sectorName(sector);
    if (!welcomed) {
      s.welcome = "sounds/welcome.mp3";
      showCharacterWindow(1,
                          "Welcome to " + name +
                              " sector.||Destroy the enemy ships and defeat the planets and bases.  This will open "
                              "up trading and missions and will unlock a jumpgate to the next sector.",
                          s.welcome, 14000);
      after(15000, [] {
        showCharacterWindow(1,
                            "Try pressing the radar circle to show the Map and dock at Spacers Rest to access the "
                            "Training Sector",
                            "", 10000);
      });
      if (settingsTable.is_object()) settingsTable["welcome"] = true;
    } else {
      s.welcome = "sounds/welcomereturn.mp3";
      showCharacterWindow(1, "Welcome back to " + name + " sector. || It's time to get back to saving the galaxy!",
                          s.welcome, 14000);
    }
  }
  after(14000, [] {
    auto& ss = session();
    auto snd = musicOn() ? ss.space : ss.sounds["commandSound"];
    if (!snd) return;
    eng::PlayOptions o;
    o.channel = 24;
    o.loops = -1;
    ss.startgamemusic = eng::playSound(snd, o, eng::Owners(ss.visit));
  });
}

void clearSector() {
  auto& s = session();
  // Waves, launches and growths of this sector end with it.
  s.sectorOwner->end();
  s.sectorOwner = eng::Lifetime::make();
  s.spawnEnemyTimer = 0;
  s.contacts.clear();
  for (auto it = s.enemy.rbegin(); it != s.enemy.rend(); ++it)
    if (*it) removeObject(**it);
  s.enemy.clear();
  for (ObjList* l : {&s.traffic, &s.starbases, &s.mines, &s.cargoes, &s.asteroids}) {
    for (auto& o : *l)
      if (o) removeObject(*o);
    l->clear();
  }
  for (auto& p : s.torpedotable)
    if (p.obj) p.obj->removeSelf();
  s.torpedotable.clear();
  if (s.tileMap && s.tileMap->isOpen())
    for (auto& d : s.tileMap->listMapSprites()) s.tileMap->removeFromMap(d, true);
  s.enemywithfocus = 0;
  s.navPoint = 0;
}

bool saveGameData(std::optional<int> jumpTo) {
  auto& s = session();
  bool ok = frame::records().save(frame::Record::settings);
  SectorSave save;
  save.totalenemy = s.totalenemy;
  save.energy = s.energy;
  save.shields = s.shields;
  save.shiphull = s.shiphull;
  if (s.player && s.player->position()) {
    save.playerx = s.player->x;
    save.playery = s.player->y;
  }
  save.damage = s.damage;
  for (auto& o : s.enemy) {
    // Every live ship of the sector's own population and waves, hit or not;
    // pirates merely passing through are not part of it.
    if (!o || o->isdead || !o->alive() || o->pirateLaunch) continue;
    if (o->type != "enemy" && o->type != "platform" && o->type != "turret") continue;
    SavedShip g;
    g.kind = o->type;
    g.x = o->sprite->x;
    g.y = o->sprite->y;
    g.frame = std::max(1, o->sprite->frame());
    g.rotation = o->sprite->rotation;
    g.inMission = o->inMission.value_or(0);
    g.strength = o->strength;
    g.shields = o->shields;
    g.firepower = o->firepower;
    g.agression = o->agression;
    g.xp = o->xp;
    g.reward = o->reward;
    g.friendly = o->friendly;
    g.planetID = o->planetID;
    save.enemy.push_back(g);
  }
  for (auto& o : s.asteroids) {
    if (!o || !o->alive() || o->sprite->frame() < 1) continue;
    SavedAsteroid a;
    a.x = o->sprite->x;
    a.y = o->sprite->y;
    a.frame = o->sprite->frame();
    a.rotation = o->sprite->rotation;
    a.metalPercent = o->metalPercent;
    a.strength = o->strength;
    a.width = o->mapSize;
    a.name = o->realname.empty() ? "asteroid" : o->realname;
    save.asteroids.push_back(a);
  }
  ok = frame::saveTable2(toTable(save), sectorFileName(currentSector())) && ok;
  if (!ok) {
    eng::logLine("galactic: the sector or the settings could not be saved");
    updateStatus("Saving failed: your last saved game is kept.");
  }
  if (jumpTo) {
    int to = *jumpTo;
    after(100, [to] { warpToNewSector(to); });
  }
  return ok;
}

bool checkScreen(const eng::TouchEvent& e) {
  auto& s = session();
  if (e.phase == eng::TouchPhase::Began || e.phase == eng::TouchPhase::Moved) {
    s.acceleration = s.shipAcceleration;
    if (s.player && s.player->position() && s.tileMap) {
      auto p = s.tileMap->screenToMap(e.x, e.y, levelLayer(1));
      s.px = p.x - s.player->x;
      s.py = p.y - s.player->y;
    }
    s.steering = true;
    if (s.docked) {
      s.docked = false;
      saveGameData();
      setNewEnemyFocus();
      if (s.player) {
        eng::TransitionParams t;
        t.xScale = t.yScale = 0.75f;
        t.time = 1500;
        eng::transitionTo(s.player, t, eng::Owners(s.visit));
      }
      if (s.startgamemusic) eng::stopSound(24);
      auto snd = musicOn() ? s.space : s.sounds["commandSound"];
      if (snd) {
        eng::PlayOptions o;
        o.channel = 24;
        o.loops = -1;
        s.startgamemusic = eng::playSound(snd, o, eng::Owners(s.visit));
      }
    }
  } else {
    s.acceleration = 0;
    s.px = s.py = 0;
    s.steering = false;
    s.angularVelocity = 0;
  }
  return true;
}

}  // namespace galactic
