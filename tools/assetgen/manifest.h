// The one list of generated resources: file names (relative to the asset folder), pixel sizes,
// frame grids and which sounds must loop seamlessly. The generator draws exactly these files and
// the content test checks them, so game code can look its names up here too.
#pragma once
#include <string>
#include <vector>

namespace assetgen {

// What a sound is for, which sets how loud it is mixed: ambience and music sit beneath the
// effects, and the effects beneath alerts and the spoken lines.
enum class Mix { None, Ambience, Music, Effect, Alert, Voice };

// Short-term loudness (RMS of the loudest 400 ms) each kind is mixed to, and the peak no
// sample may pass.
constexpr float loudnessTarget(Mix k) {
  switch (k) {
    case Mix::Ambience: return 0.05f;
    case Mix::Music: return 0.08f;
    case Mix::Effect: return 0.13f;
    case Mix::Alert: return 0.18f;
    case Mix::Voice: return 0.2f;
    default: return 0.f;
  }
}
constexpr float kPeakCeiling = 0.89f;  // about -1 dBFS, leaving room for the encoder's overshoot
static_assert(loudnessTarget(Mix::Ambience) < loudnessTarget(Mix::Effect) &&
                  loudnessTarget(Mix::Music) < loudnessTarget(Mix::Effect) &&
                  loudnessTarget(Mix::Effect) < loudnessTarget(Mix::Alert) &&
                  loudnessTarget(Mix::Effect) < loudnessTarget(Mix::Voice),
              "ambience and music sit beneath effects, effects beneath alerts and voice");

struct AssetSpec {
  std::string path;
  int width = 0, height = 0;    // pictures only
  int frameW = 0, frameH = 0;   // sprite sheets: cell size, frames counted row by row from 1
  bool loops = false;           // sounds played with endless or repeated loops
  Mix mix = Mix::None;          // sounds only
  bool isSound() const { return path.size() > 4 && path.compare(path.size() - 4, 4, ".mp3") == 0; }
  int frames() const { return frameW ? (width / frameW) * (height / frameH) : 1; }
};

inline std::vector<AssetSpec> manifest() {
  std::vector<AssetSpec> m;
  auto pic = [&](std::string p, int w, int h) { m.push_back({std::move(p), w, h, 0, 0, false}); };
  auto sheet = [&](std::string p, int w, int h, int fw, int fh) { m.push_back({std::move(p), w, h, fw, fh, false}); };
  auto snd = [&](std::string name, Mix kind, bool loops = false) {
    m.push_back({"sounds/" + name + ".mp3", 0, 0, 0, 0, loops, kind});
  };

  // Start-up, hub, mode choice, help.
  pic("images/splashback.jpg", 1536, 880);
  pic("images/splashfront.png", 1280, 720);
  pic("images/drydock.jpg", 1536, 1120);
  sheet("sprites/base.png", 2048, 512, 512, 512);
  pic("sprites/cargoship.png", 1024, 232);
  pic("images/sb2.jpg", 500, 500);
  pic("images/gc2.jpg", 500, 500);
  pic("images/hangarfloor.jpg", 1280, 720);
  pic("images/bghelp.jpg", 1280, 720);

  // Sector play: backgrounds (the map's parallax layer and the bridge backdrop) and sheets.
  // 3 x 2 map tiles of 1024 at 0.75 pixels a map unit: wider and taller than the view at its widest zoom.
  for (int n = 1; n <= 40; ++n) pic("images/" + std::to_string(n) + ".jpg", 2304, 1536);
  sheet("sprites/planets.png", 1536, 1536, 192, 192);
  sheet("sprites/planets2.png", 2048, 2048, 256, 256);
  sheet("sprites/torps.png", 512, 512, 64, 64);
  sheet("sprites/ships1.png", 1024, 2560, 128, 128);
  sheet("sprites/ships2.png", 1024, 2560, 128, 128);
  sheet("sprites/other.png", 1024, 1024, 128, 128);
  sheet("sprites/explosions.png", 1024, 1024, 128, 128);
  sheet("sprites/otherstuff.png", 512, 512, 64, 64);
  pic("images/playershield.png", 270, 270);

  // HUD, drawn at twice their on-screen size.
  pic("images/firebuttonback.png", 380, 380);
  pic("images/fire.png", 280, 280);
  pic("images/button@2x.png", 280, 280);
  pic("images/radar.png", 320, 320);
  pic("images/statusledE.png", 760, 24);
  pic("images/statusled2.png", 500, 24);
  pic("images/energy.png", 50, 50);
  pic("images/shield.png", 50, 50);
  for (const char* b : {"buttonMenu", "buttonhelp", "buttondeathray", "buttonComputer", "buttonComputerOn",
                        "buttonammo", "buttonlaser"})
    pic(std::string("images/") + b + ".png", 140, 140);

  // Burning-ship particles, at the size the particle kit draws them.
  for (const char* p : {"starcloud", "smoke", "flame_sparks", "flare"})
    pic(std::string("gfx_particles/") + p + ".png", 32, 32);

  // Mission screens and in-play windows.
  for (int n = 1; n <= 76; ++n) {
    pic("images/m" + std::to_string(n) + "c.jpg", 200, 323);
    pic("images/m" + std::to_string(n) + ".jpg", 200, 323);
  }
  pic("images/metal.jpg", 1280, 936);
  pic("images/metalalert.jpg", 1280, 936);
  pic("images/bgcomplete.jpg", 1280, 720);
  pic("images/bgfail.jpg", 1280, 936);
  pic("images/b2.png", 1280, 792);
  sheet("sprites/heads.jpg", 1024, 1024, 128, 128);

  // Widget theme icon sheets.
  sheet("theme/icons.png", 512, 512, 32, 32);
  sheet("theme/icons@2x.png", 1024, 1024, 64, 64);

  // Galactic play: the object sheets of the sector map.
  sheet("sprites/bases.png", 1536, 1536, 192, 192);
  sheet("sprites/capitalships.png", 1024, 960, 512, 192);
  sheet("sprites/wrecks.png", 1024, 1024, 512, 256);
  sheet("sprites/asteroids.png", 512, 512, 64, 64);
  sheet("sprites/suns.png", 1024, 1024, 1024, 1024);
  sheet("sprites/civilianlarge.png", 1024, 2048, 512, 256);
  sheet("sprites/enemy.png", 1024, 1024, 128, 128);
  sheet("sprites/turrets.png", 1024, 1024, 128, 128);
  // The docking windows' views of planets and of bases, and each galactic hull's portrait.
  sheet("sprites/skys.jpg", 2048, 1920, 256, 192);
  sheet("sprites/bases.jpg", 2048, 1920, 256, 192);
  for (int n = 1; n <= 29; ++n) sheet("sprites/ship" + std::to_string(n) + ".png", 512, 512, 256, 128);
  // Markers on the map and the charts, drawn at about twice their shown size.
  pic("images/enemyshield.png", 256, 256);
  pic("images/recticle.png", 256, 256);
  pic("images/redRecticle.png", 256, 256);
  pic("images/maptarget.png", 64, 64);
  pic("images/playermap.png", 48, 48);
  pic("images/grid.png", 1000, 1200);
  pic("images/galacticmap.jpg", 1000, 1000);
  // The galactic console's gauges and the upgrade levels.
  pic("images/statusturbo.png", 402, 28);
  pic("images/statusled.png", 322, 24);
  pic("images/statusshield.png", 322, 24);
  pic("images/statushull.png", 322, 24);
  sheet("images/upgradelevels.png", 768, 126, 128, 42);
  // Window backdrops of galactic play.
  for (const char* b : {"carrier", "help", "stats", "jobs", "hangarempty", "repair"})
    pic(std::string("images/") + b + ".jpg", 1280, 800);

  // Shop, shipyard, settings, leaderboard and store.
  pic("images/sdback.jpg", 1536, 1120);
  pic("images/settings.jpg", 1536, 1120);
  pic("images/rankbg.jpg", 1536, 1120);
  pic("images/buyback.jpg", 1600, 900);
  pic("images/d1.jpg", 400, 646);
  pic("images/d2.jpg", 400, 646);
  pic("images/spinner.png", 128, 128);
  pic("images/world.png", 320, 220);
  pic("images/worldquarter.png", 320, 220);
  sheet("sprites/flags.png", 480, 480, 32, 32);

  // Sounds. Loops: the music, the bridge, station and orbit hums, the battle computer tones,
  // the burning ship, radiation, the engine under thrust, and the alarms played with repeat counts.
  for (const char* s : {"splash", "treturninghome", "bg1", "planetsound1", "basesound", "casino", "tension"})
    snd(s, Mix::Music, true);
  for (const char* s : {"command2", "drone", "starbase", "starbase2", "radiation", "fireball", "accelerate", "tones"})
    snd(s, Mix::Ambience, true);
  for (const char* s : {"klaxon", "warning"}) snd(s, Mix::Alert, true);
  // Jingles sit with the music: they play while it is stopped.
  for (const char* s : {"victory", "win", "levelup", "dead"}) snd(s, Mix::Music);
  for (const char* s : {"blackhole", "button", "buy", "chart", "commsbeep", "commsbeep2", "corsairdecloak", "corsairshot",
                        "crunch", "deathray", "engine", "explosion", "incoming_trans", "kexplode2", "klance",
                        "lanceshort", "quickwarp", "scan", "shields", "torpedo", "tractorbeam", "uikey",
                        "uitoggle", "warp", "warpstop", "asteroidcrunch", "beep", "beep2", "laser2", "money", "scan2",
                        "shieldhit", "turret", "turret2", "pdturret", "thump", "beam2", "supercruise", "typing"})
    snd(s, Mix::Effect);
  for (const char* s : {"nopower", "attackplanet", "beamdry"}) snd(s, Mix::Alert);
  // Spoken lines: the ship's computer, the transports' complaints and the seven hostile taunts.
  for (const char* s : {"welcome", "welcomereturn", "training", "training2", "tolvi_critical", "tolvi_recharged",
                        "shieldsoffline", "stopshooting", "stopshooting2"})
    snd(s, Mix::Voice);
  for (char k = '1'; k <= '7'; ++k) snd(std::string{'k', k}, Mix::Voice);
  // The cries of badly hurt hostile ships.
  for (char k = '1'; k <= '6'; ++k) snd(std::string("death") + k, Mix::Voice);
  return m;
}

}  // namespace assetgen
