// The one list of generated resources: file names (relative to the asset folder), pixel sizes,
// frame grids and which sounds must loop seamlessly. The generator draws exactly these files and
// the content test checks them, so game code can look its names up here too.
#pragma once
#include <string>
#include <vector>

namespace assetgen {

struct AssetSpec {
  std::string path;
  int width = 0, height = 0;    // pictures only
  int frameW = 0, frameH = 0;   // sprite sheets: cell size, frames counted row by row from 1
  bool loops = false;           // sounds played with endless or repeated loops
  bool isSound() const { return path.size() > 4 && path.compare(path.size() - 4, 4, ".mp3") == 0; }
  int frames() const { return frameW ? (width / frameW) * (height / frameH) : 1; }
};

inline std::vector<AssetSpec> manifest() {
  std::vector<AssetSpec> m;
  auto pic = [&](std::string p, int w, int h) { m.push_back({std::move(p), w, h, 0, 0, false}); };
  auto sheet = [&](std::string p, int w, int h, int fw, int fh) { m.push_back({std::move(p), w, h, fw, fh, false}); };
  auto snd = [&](std::string name, bool loops = false) {
    m.push_back({"sounds/" + name + ".mp3", 0, 0, 0, 0, loops});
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
  for (int n = 1; n <= 40; ++n) pic("images/" + std::to_string(n) + ".jpg", 1600, 1200);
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

  // Sounds. Loops: the title music, the play music and bridge hum, the orbit drone, the battle
  // computer tones, the burning ship, radiation, the docked ambiences, and the alarms played
  // with repeat counts.
  for (const char* s : {"splash", "treturninghome", "command2", "drone", "tones", "fireball", "radiation",
                        "starbase", "starbase2", "klaxon", "warning"})
    snd(s, true);
  for (const char* s : {"blackhole", "button", "buy", "chart", "commsbeep", "commsbeep2", "corsairdecloak",
                        "corsairshot", "crunch", "deathray", "engine", "explosion", "incoming_trans", "kexplode2",
                        "klance", "nopower", "lanceshort", "quickwarp", "scan", "shields", "tolvi_critical",
                        "tolvi_recharged", "torpedo", "tractorbeam", "uikey", "uitoggle", "victory", "warp", "warpstop",
                        "welcome", "win"})
    snd(s);
  for (char k = '1'; k <= '7'; ++k) snd(std::string{'k', k});  // the seven hostile taunts
  return m;
}

}  // namespace assetgen
