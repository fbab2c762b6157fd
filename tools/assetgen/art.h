// Painters: one function per generated picture, looked up by file name.
#pragma once
#include <functional>
#include <map>
#include <string>

#include "canvas.h"
#include "manifest.h"

namespace assetgen {

using Painter = std::function<Image(const AssetSpec&)>;
using Painters = std::map<std::string, Painter>;

// Fills a sheet cell by cell; frames are numbered from 1, row by row.
Image makeSheet(const AssetSpec& s, const std::function<void(int frame, Image& cell)>& paint);
// A seed that depends only on the asset and a sub-key, so results never depend on thread order.
inline uint64_t seedOf(const std::string& path, int key = 0) { return hashName(path) ^ (uint64_t(key) * 0x9E37ull); }

// Shared pieces used by more than one module.
Image starfield(int w, int h, uint64_t seed, float density, bool nebula, RGBA tintA, RGBA tintB);
void drawPlanetInto(Image& img, V2 c, float r, int type, uint64_t seed, bool rings);
// The galactic map's planet of a frame of "sprites/planets.png", at any size, so
// a docking window's sky can show the very planet the map shows.
void drawMapPlanet(Image& img, V2 c, float r, int frame);
bool mapPlanetHasRings(int frame);
// The selection marker drawn over a touched station or planet, by attitude
// (1 friendly, 2 neutral, 3 hostile), filling its cell.
void selectionMarker(Image& cell, int attitude);
void drawShipInto(Image& img, bool terran, int index, V2 c, float size, float rotDeg, int frame, bool damaged);
void drawEnemyInto(Image& img, int faction, int kind, V2 c, float size, int frame, bool damaged);
void drawBossInto(Image& img, int variant, V2 c, float size);
void drawPanelFrame(Image& img, float x0, float y0, float x1, float y1, RGBA fill, RGBA edge, float radius);
void drawSun(Image& img, V2 c, float r, RGBA core, RGBA edge, RGBA corona, uint64_t seed, float coronaScale);
void drawBlackHole(Image& img, V2 c, float rh, RGBA hot, RGBA cool, uint64_t seed, float phase);
void drawStation(Image& img, V2 c, float R, int frame, int style, float spinDeg);
Image metalPlate(int w, int h, uint64_t seed, RGBA base, float plate);
void vignette(Image& img, float k);
void titleText(Image& img, const std::string& text, int pt, float cx, float cy, RGBA top, RGBA bottom, RGBA glowCol);

void addShipPainters(Painters& p);
void addSpacePainters(Painters& p);
void addEffectPainters(Painters& p);
void addScreenPainters(Painters& p);
void addIconPainters(Painters& p);
void addGalacticPainters(Painters& p);
void addShopPainters(Painters& p);

}  // namespace assetgen
