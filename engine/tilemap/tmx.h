#pragma once
// Reader of TMX maps and TSX tile sets as the standard map editor writes
// them: orthogonal, finite maps; embedded and external tile sets; tile layers
// in CSV, XML, Base64, Base64 + zlib and Base64 + gzip; the flip bits of tile
// ids; image layers; object layers (rectangles, ellipses, points, polygons,
// polylines, tile objects); group layers, flattened in drawing order;
// properties of the map, tile sets, tiles, layers and objects.
//
// Every failure is a LoadError whose message starts with the file at fault.
// Pictures are only named (paths resolved against the file naming them);
// they are checked only when the options ask, since the map engine swaps and
// loads pictures itself and a missing one there merely draws nothing.
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace eng::tmx {

struct LoadError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// What the engine accepts; a file outside these is refused, so that no size
// product overflows an int and no layer asks for more memory than a map of
// this game could use (its largest is 64 x 64 tiles of 1024 pixels). Sizes of
// zero or below are refused wherever they would be divided by or multiplied.
constexpr int MAX_TILE_SIDE = 16384;      // pixels: tile width and height, spacing, margin
constexpr int MAX_IMAGE_SIDE = 65536;     // pixels: a picture's declared width and height
constexpr int MAX_MAP_SIDE = 65536;       // tiles: a map's or layer's width and height
constexpr int MAX_MAP_PIXELS = 1 << 24;   // a map's width or height in pixels (exact as a float)
constexpr int MAX_LAYER_TILES = 1 << 22;  // cells of one tile layer (16 MiB of tile ids)
constexpr int MAX_TILE_COUNT = 1 << 22;   // tiles and columns of one tile set

// Values as the file writes them; the helpers convert.
struct Properties {
  std::map<std::string, std::string> values;
  bool has(const std::string& k) const { return values.count(k) > 0; }
  std::string str(const std::string& k, const std::string& def = "") const;
  double num(const std::string& k, double def = 0) const;
  bool flag(const std::string& k, bool def = false) const;
};

struct Image {
  std::string source;  // as written in the file
  std::string path;    // resolved against the folder of the file naming it
  int width = 0, height = 0;
};

constexpr uint32_t FLIP_H = 0x80000000u;
constexpr uint32_t FLIP_V = 0x40000000u;
constexpr uint32_t FLIP_D = 0x20000000u;
constexpr uint32_t FLIP_HEX = 0x10000000u;
constexpr uint32_t GID_MASK = 0x0FFFFFFFu;

struct TileInfo {
  Properties properties;
  std::optional<Image> image;  // tile sets made of single pictures
};

struct TileSet {
  int firstGid = 1;
  std::string name;
  std::string sourceFile;  // the .tsx file, empty when embedded
  int tileWidth = 0, tileHeight = 0, spacing = 0, margin = 0, tileCount = 0, columns = 0;
  std::optional<Image> image;
  Properties properties;
  std::map<int, TileInfo> tiles;  // by local id
};

struct Point {
  float x = 0, y = 0;
};

struct Object {
  enum class Kind { Rect, Ellipse, Point, Polygon, Polyline, Tile, Text };
  int id = 0;
  std::string name, type;
  Kind kind = Kind::Rect;
  float x = 0, y = 0, width = 0, height = 0, rotation = 0;
  uint32_t gid = 0;  // tile objects, flip bits kept
  bool visible = true;
  std::vector<Point> points;  // polygon and polyline, relative to x, y
  Properties properties;
};

struct Layer {
  enum class Kind { Tiles, Objects, Image };
  Kind kind = Kind::Tiles;
  int id = 0;
  std::string name;
  bool visible = true;
  float opacity = 1, offsetX = 0, offsetY = 0, parallaxX = 1, parallaxY = 1;
  Properties properties;
  int width = 0, height = 0;    // tile layers, in tiles
  std::vector<uint32_t> gids;   // row by row, flip bits kept
  std::vector<Object> objects;  // object layers
  std::optional<Image> image;   // image layers

  uint32_t gidAt(int col, int row) const { return gids[size_t(row) * size_t(width) + size_t(col)] & GID_MASK; }
};

struct Map {
  std::string path;
  std::string orientation;
  int width = 0, height = 0, tileWidth = 0, tileHeight = 0;
  Properties properties;
  std::vector<TileSet> tileSets;  // by first gid, ascending
  std::vector<Layer> layers;      // drawing order, bottom first

  int pixelWidth() const { return width * tileWidth; }
  int pixelHeight() const { return height * tileHeight; }
  // The tile set holding a gid (flip bits ignored), or nothing for 0 and unknown ids.
  const TileSet* tileSetOf(uint32_t gid) const;
  const Layer* layerNamed(const std::string& name) const;
};

struct LoadOptions {
  bool requireImages = false;  // every named picture must exist
};

// Reads a map file with the tile sets it names.
Map load(const std::string& path, const LoadOptions& opt = {});
// Reads map text; `path` names it in errors and anchors relative file names.
Map parse(const std::string& xml, const std::string& path, const LoadOptions& opt = {});

// Decoding of one layer's data, exposed for the tests of odd encodings.
std::vector<uint32_t> decodeData(const std::string& text, const std::string& encoding, const std::string& compression,
                                 size_t expectedCount, const std::string& where);

}  // namespace eng::tmx
