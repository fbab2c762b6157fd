/*
 * Turns map text into a Map, reporting the faults it detects as a LoadError. Control runs from
 * load to parse, which checks the map's header, reads and sorts the tile sets, and only then walks
 * the layers, because tile ids in layer data are looked up in those sets. Groups leave no layer of
 * their own: recursion carries their summed offsets and multiplied parallax down to the layers
 * inside. Required sizes pass one shared range check before anything divides by them. The lookups
 * on a finished Map return pointers into its vectors, so those hold only while the vectors stay
 * unchanged.
 */
#include "engine/tilemap/tmx.h"

#include <pugixml.hpp>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace eng::tmx {

namespace fs = std::filesystem;

std::string Properties::str(const std::string& k, const std::string& def) const {
  auto it = values.find(k);
  return it == values.end() ? def : it->second;
}

// The default covers a missing key as well as text that is not wholly a number, such as "" or
// "12px".
double Properties::num(const std::string& k, double def) const {
  auto it = values.find(k);
  if (it == values.end()) return def;
  char* end = nullptr;
  double v = std::strtod(it->second.c_str(), &end);
  // "16p8" is not 16: the whole text must be the number.
  return end == it->second.c_str() || *end != '\0' ? def : v;
}

// The default applies only when the key is missing. A key present with other text, such as "yes"
// or "TRUE", gives false even if def is true.
bool Properties::flag(const std::string& k, bool def) const {
  auto it = values.find(k);
  if (it == values.end()) return def;
  return it->second == "true" || it->second == "1";
}

// Keeps the last set whose firstGid does not exceed the id, which is the right one only while
// tileSets is sorted ascending, as parse leaves it. With sets starting at 1 and 101, gid
// 0x80000069 masks to 105 and lands in the second set as local id 4.
const TileSet* Map::tileSetOf(uint32_t gid) const {
  gid &= GID_MASK;
  if (gid == 0) return nullptr;
  const TileSet* found = nullptr;
  for (auto& ts : tileSets)
    if (uint32_t(ts.firstGid) <= gid) found = &ts;
  // A tileCount of 0 means the file gave none, so no upper bound is applied. Local ids at or past
  // the count still pass if the set describes them one by one, since ids in a set of single
  // pictures may have gaps.
  if (found && found->tileCount > 0) {
    int local = int(gid) - found->firstGid;
    if (local >= found->tileCount && !found->tiles.count(local)) return nullptr;
  }
  return found;
}

// Where names repeat, the lowest layer in drawing order wins.
const Layer* Map::layerNamed(const std::string& name) const {
  for (auto& l : layers)
    if (l.name == name) return &l;
  return nullptr;
}

namespace {

// Being noreturn, it lets callers go on after a failed check without a return or an else branch.
[[noreturn]] void fail(const std::string& where, const std::string& what) { throw LoadError(where + ": " + what); }

std::string readText(const std::string& path, const std::string& what) {
  std::ifstream in(path, std::ios::binary);
  if (!in) fail(path, "cannot open " + what);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The document keeps its own copy of the text, so the caller may drop the string afterwards while
// still using the nodes.
void parseXml(pugi::xml_document& doc, const std::string& text, const std::string& path) {
  auto r = doc.load_buffer(text.data(), text.size());
  if (!r) {
    int line = 1 + int(std::count(text.begin(), text.begin() + std::min<ptrdiff_t>(r.offset, ptrdiff_t(text.size())), '\n'));
    fail(path, std::string("XML error at line ") + std::to_string(line) + ": " + r.description());
  }
}

// Paths are normalised as text, without touching the disk: "../tiles/a.tsx" named by
// "maps/one/level.tmx" becomes "maps/tiles/a.tsx". An empty name stays empty, as joining it would
// yield the folder itself.
std::string resolve(const std::string& baseFile, const std::string& name) {
  if (name.empty()) return name;
  fs::path p(name);
  if (p.is_absolute()) return p.lexically_normal().string();
  return (fs::path(baseFile).parent_path() / p).lexically_normal().string();
}

// An integer attribute within [lo, hi]; anything else is refused, naming
// the file, rather than truncated into an int.
int intAttr(const pugi::xml_node& n, const char* name, const std::string& where, bool required, int def, long lo,
            long hi) {
  auto a = n.attribute(name);
  if (!a) {
    if (required) fail(where, std::string("<") + n.name() + "> lacks the attribute \"" + name + "\"");
    return def;
  }
  const char* s = a.value();
  char* end = nullptr;
  // strtol sets errno on overflow but does not clear it on success, so a stale ERANGE would make a
  // good number look out of range.
  errno = 0;
  long v = std::strtol(s, &end, 10);
  // The first test catches an empty value or one with no digits, the second catches trailing text
  // such as "32px".
  if (end == s || *end != '\0')
    fail(where, std::string("<") + n.name() + "> attribute \"" + name + "\" is not a number: " + s);
  if (errno == ERANGE || v < lo || v > hi)
    fail(where, std::string("<") + n.name() + "> attribute \"" + name + "\" is out of range (" + std::to_string(lo) +
                    " to " + std::to_string(hi) + "): " + s);
  return int(v);
}

// A node without <properties> gives an empty set, because a missing child is a null node with
// nothing to iterate. If a name occurs twice, the later value wins.
Properties readProperties(const pugi::xml_node& n) {
  Properties p;
  for (auto prop : n.child("properties").children("property")) {
    // Long texts sit in the element's body rather than in "value".
    std::string v = prop.attribute("value") ? prop.attribute("value").value() : prop.text().get();
    p.values[prop.attribute("name").value()] = v;
  }
  return p;
}

// No <image> is a normal result, not an error, but an <image> without a source is refused. A
// missing width or height becomes 0, so users of the size must allow for that.
std::optional<Image> readImage(const pugi::xml_node& n, const std::string& file, const LoadOptions& opt) {
  auto img = n.child("image");
  if (!img) return std::nullopt;
  Image out;
  out.source = img.attribute("source").value();
  out.path = resolve(file, out.source);
  if (out.source.empty()) fail(file, "an <image> names no picture");
  out.width = intAttr(img, "width", file, false, 0, 0, MAX_IMAGE_SIDE);
  out.height = intAttr(img, "height", file, false, 0, 0, MAX_IMAGE_SIDE);
  if (opt.requireImages && !fs::exists(out.path)) fail(out.path, "missing picture (named by " + file + ")");
  return out;
}

// Shared by embedded and external sets. The file argument must be the one that holds this element,
// as picture paths are resolved against it and errors name it.
void readTileSetBody(const pugi::xml_node& n, TileSet& ts, const std::string& file, const LoadOptions& opt) {
  ts.name = n.attribute("name").value();
  ts.tileWidth = intAttr(n, "tilewidth", file, true, 0, 1, MAX_TILE_SIDE);
  ts.tileHeight = intAttr(n, "tileheight", file, true, 0, 1, MAX_TILE_SIDE);
  ts.spacing = intAttr(n, "spacing", file, false, 0, 0, MAX_TILE_SIDE);
  ts.margin = intAttr(n, "margin", file, false, 0, 0, MAX_TILE_SIDE);
  ts.tileCount = intAttr(n, "tilecount", file, false, 0, 0, MAX_TILE_COUNT);
  ts.columns = intAttr(n, "columns", file, false, 0, 0, MAX_TILE_COUNT);
  ts.properties = readProperties(n);
  ts.image = readImage(n, file, opt);
  // Works out the columns when the file leaves them out. Adding one spacing makes up for the last
  // tile having no gap after it: a picture 138 wide with margin 2, spacing 2 and tiles of 32 gives
  // (138 - 4 + 2) / 34 = 4. An undeclared width of 0 ends up as 1 column.
  if (ts.image && ts.columns <= 0 && ts.tileWidth > 0)
    ts.columns = std::max(1, (ts.image->width - 2 * ts.margin + ts.spacing) / (ts.tileWidth + ts.spacing));
  for (auto t : n.children("tile")) {
    TileInfo info;
    info.properties = readProperties(t);
    info.image = readImage(t, file, opt);
    // Keyed by the id local to the set, not by gid; a repeated id replaces the earlier entry.
    ts.tiles[t.attribute("id").as_int()] = std::move(info);
  }
}

TileSet readTileSet(const pugi::xml_node& n, const std::string& mapFile, const LoadOptions& opt) {
  TileSet ts;
  // Taken from the map's element even for an external set, since the first gid is assigned by the
  // map and two maps may place the same set differently.
  ts.firstGid = intAttr(n, "firstgid", mapFile, true, 0, 1, long(GID_MASK));
  std::string source = n.attribute("source").value();
  if (source.empty()) {
    readTileSetBody(n, ts, mapFile, opt);
    return ts;
  }
  ts.sourceFile = resolve(mapFile, source);
  std::string text;
  {
    // Opened here rather than through readText so that the error can also name the map that asked
    // for it.
    std::ifstream in(ts.sourceFile, std::ios::binary);
    if (!in) fail(ts.sourceFile, "cannot open tile set (named by " + mapFile + ")");
    std::ostringstream ss;
    ss << in.rdbuf();
    text = ss.str();
  }
  pugi::xml_document doc;
  parseXml(doc, text, ts.sourceFile);
  auto root = doc.child("tileset");
  if (!root) fail(ts.sourceFile, "not a tile set (no <tileset> element)");
  readTileSetBody(root, ts, ts.sourceFile, opt);
  return ts;
}

int b64value(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// Gathers six bits per character and emits a byte whenever eight are ready. For "AQ==", A gives 0
// and Q gives 16, so 12 bits are held, 16 >> 4 yields the byte 1, and the 4 bits left over are
// dropped at the first "=". Old bits shifted out of the top of acc have already been emitted.
std::string base64Decode(const std::string& in, const std::string& where) {
  std::string out;
  out.reserve(in.size() * 3 / 4);
  uint32_t acc = 0;
  int bits = 0;
  for (unsigned char c : in) {
    if (std::isspace(c)) continue;
    if (c == '=') break;
    int v = b64value(c);
    if (v < 0) fail(where, "invalid Base64 data");
    acc = (acc << 6) | uint32_t(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(char((acc >> bits) & 0xFF));
    }
  }
  return out;
}

std::string inflateData(const std::string& in, bool gzip, size_t expected, const std::string& where) {
  z_stream zs{};
  // A window size of 15 expects a zlib header; adding 16 makes zlib expect a gzip header and
  // trailer instead.
  if (inflateInit2(&zs, gzip ? 15 + 16 : 15) != Z_OK) fail(where, "cannot start decompression");
  // The buffer is exactly the size the layer needs, so memory use follows the layer's checked size
  // and not what the stream unpacks to.
  std::string out(expected, '\0');
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  zs.avail_in = uInt(in.size());
  zs.next_out = reinterpret_cast<Bytef*>(out.data());
  zs.avail_out = uInt(out.size());
  // All input and output space is offered in one call, so anything but Z_STREAM_END is a failure:
  // either the output filled up first or the stream is damaged or cut short.
  int r = inflate(&zs, Z_FINISH);
  size_t got = zs.total_out;
  inflateEnd(&zs);
  if (r != Z_STREAM_END) {
    if (r == Z_BUF_ERROR && zs.avail_out == 0) fail(where, "layer data is longer than the layer");
    fail(where, std::string(gzip ? "gzip" : "zlib") + " data is corrupt");
  }
  // A stream that ends early is not refused here; it is cut to its real length and decodeData then
  // reports the wrong tile count.
  out.resize(got);
  return out;
}

}  // namespace

std::vector<uint32_t> decodeData(const std::string& text, const std::string& encoding, const std::string& compression,
                                 size_t expected, const std::string& where) {
  // Comes first because expected sets the size of the inflate buffer. At the limit of 4194304
  // tiles, expected * 4 is 16 MiB.
  if (expected > size_t(MAX_LAYER_TILES))
    fail(where, "layer of " + std::to_string(expected) + " tiles is larger than " + std::to_string(MAX_LAYER_TILES) +
                    " tiles");
  std::vector<uint32_t> gids;
  auto tooLong = [&] { fail(where, "layer data is longer than the layer"); };
  if (encoding == "csv") {
    if (!compression.empty()) fail(where, "compressed CSV data is not defined");
    const char* p = text.c_str();
    while (*p) {
      while (*p && (std::isspace(static_cast<unsigned char>(*p)) || *p == ',')) ++p;
      if (!*p) break;
      char* end = nullptr;
      unsigned long long v = std::strtoull(p, &end, 10);
      if (end == p) fail(where, std::string("invalid CSV value near \"") + std::string(p, std::min<size_t>(8, std::strlen(p))) + "\"");
      // Tested before the push, so an overlong list stops at the first extra value instead of
      // growing the vector.
      if (gids.size() == expected) tooLong();
      gids.push_back(uint32_t(v));
      // Parsing resumes right after the digits, so in "12x" the 12 is stored and the next round
      // fails on the "x".
      p = end;
    }
  } else if (encoding == "base64") {
    std::string bytes = base64Decode(text, where);
    if (compression == "zlib" || compression == "gzip") bytes = inflateData(bytes, compression == "gzip", expected * 4, where);
    else if (!compression.empty()) fail(where, "unsupported compression \"" + compression + "\"");
    if (bytes.size() % 4) fail(where, "layer data is not a whole number of tile ids");
    gids.resize(bytes.size() / 4);
    for (size_t i = 0; i < gids.size(); ++i) {
      // Goes through unsigned char because a plain char may be signed, and 0xFF would then widen
      // to 0xFFFFFFFF and spoil the bytes above it.
      auto b = [&](size_t k) { return uint32_t(static_cast<unsigned char>(bytes[i * 4 + k])); };
      // Assembles the id low byte first, whatever the host's byte order. Bytes 05 00 00 80 give
      // 0x80000005, which is tile 5 with FLIP_H set.
      gids[i] = b(0) | (b(1) << 8) | (b(2) << 16) | (b(3) << 24);
    }
  } else {
    fail(where, "unsupported encoding \"" + encoding + "\"");
  }
  // Catches data that is too short in either encoding, and uncompressed Base64 that is too long,
  // which no earlier test stops.
  if (gids.size() != expected)
    fail(where, "layer data holds " + std::to_string(gids.size()) + " tiles, the layer has " + std::to_string(expected));
  return gids;
}

namespace {

Object readObject(const pugi::xml_node& n) {
  Object o;
  o.id = n.attribute("id").as_int();
  o.name = n.attribute("name").value();
  o.type = n.attribute("type") ? n.attribute("type").value() : n.attribute("class").value();
  o.x = n.attribute("x").as_float();
  o.y = n.attribute("y").as_float();
  o.width = n.attribute("width").as_float();
  o.height = n.attribute("height").as_float();
  o.rotation = n.attribute("rotation").as_float();
  o.visible = n.attribute("visible").as_int(1) != 0;
  // Read as unsigned 64-bit because a flip bit such as 0x80000000 lies beyond the range of a
  // signed int.
  o.gid = uint32_t(n.attribute("gid").as_ullong());
  o.properties = readProperties(n);
  auto points = [&](const pugi::xml_node& pn) {
    std::istringstream ss(pn.attribute("points").value());
    std::string pair;
    // Splits on white space, then on the comma: "0,0 16,8" gives two points. strtof stops at the
    // comma by itself, so the x part needs no copy. A piece without a comma is skipped.
    while (ss >> pair) {
      auto comma = pair.find(',');
      if (comma == std::string::npos) continue;
      o.points.push_back({std::strtof(pair.c_str(), nullptr), std::strtof(pair.c_str() + comma + 1, nullptr)});
    }
  };
  // A gid decides before any child element does. When nothing matches, kind keeps its default,
  // Rect.
  if (o.gid) o.kind = Object::Kind::Tile;
  else if (n.child("ellipse")) o.kind = Object::Kind::Ellipse;
  else if (n.child("point")) o.kind = Object::Kind::Point;
  else if (n.child("text")) o.kind = Object::Kind::Text;
  else if (auto pg = n.child("polygon")) { o.kind = Object::Kind::Polygon; points(pg); }
  else if (auto pl = n.child("polyline")) { o.kind = Object::Kind::Polyline; points(pl); }
  return o;
}

// The last four arguments are what the enclosing groups add up to. Offsets add and parallax
// multiplies: a group at offset 10 and parallax 0.5 holding a layer at 5 and 0.5 gives 15 and
// 0.25.
void readLayerCommon(const pugi::xml_node& n, Layer& l, float ox, float oy, float px, float py) {
  l.id = n.attribute("id").as_int();
  l.name = n.attribute("name").value();
  l.visible = n.attribute("visible").as_int(1) != 0;
  l.opacity = n.attribute("opacity").as_float(1);
  l.offsetX = ox + n.attribute("offsetx").as_float();
  l.offsetY = oy + n.attribute("offsety").as_float();
  l.parallaxX = px * n.attribute("parallaxx").as_float(1);
  l.parallaxY = py * n.attribute("parallaxy").as_float(1);
  l.properties = readProperties(n);
}

// Appends layers in document order, which is the drawing order, and passes over elements it does
// not know. m.path and m.tileSets must be filled in beforehand.
void readLayers(const pugi::xml_node& parent, Map& m, const LoadOptions& opt, float ox, float oy, float px, float py) {
  for (auto n : parent.children()) {
    std::string kind = n.name();
    if (kind == "layer") {
      Layer l;
      l.kind = Layer::Kind::Tiles;
      readLayerCommon(n, l, ox, oy, px, py);
      std::string where = m.path + ", layer \"" + l.name + "\"";
      l.width = intAttr(n, "width", where, true, 0, 1, MAX_MAP_SIDE);
      l.height = intAttr(n, "height", where, true, 0, 1, MAX_MAP_SIDE);
      // Checked before any data is decoded or inflated.
      if (long(l.width) * l.height > MAX_LAYER_TILES)
        fail(where, "layer of " + std::to_string(l.width) + " x " + std::to_string(l.height) + " tiles is larger than " +
                        std::to_string(MAX_LAYER_TILES) + " tiles");
      auto data = n.child("data");
      if (!data) fail(where, "no <data>");
      if (data.child("chunk")) fail(where, "chunked (infinite) data is not supported");
      std::string enc = data.attribute("encoding").value();
      size_t count = size_t(l.width) * size_t(l.height);
      // Without an encoding the ids are <tile> child elements, so decodeData is bypassed and its
      // length checks are repeated here.
      if (enc.empty()) {
        for (auto t : data.children("tile")) {
          if (l.gids.size() == count) fail(where, "layer data is longer than the layer");
          l.gids.push_back(uint32_t(t.attribute("gid").as_ullong()));
        }
        if (l.gids.size() != count)
          fail(where, "layer data holds " + std::to_string(l.gids.size()) + " tiles, the layer has " + std::to_string(count));
      } else {
        l.gids = decodeData(data.text().get(), enc, data.attribute("compression").value(), count, where);
      }
      // Refusing unknown ids at load time means that tileSetOf finds a set for each non-empty
      // cell. An id of 0 marks an empty cell and is let through.
      for (uint32_t g : l.gids)
        if ((g & GID_MASK) && !m.tileSetOf(g)) fail(where, "tile id " + std::to_string(g & GID_MASK) + " has no tile set");
      m.layers.push_back(std::move(l));
    } else if (kind == "objectgroup") {
      Layer l;
      l.kind = Layer::Kind::Objects;
      readLayerCommon(n, l, ox, oy, px, py);
      for (auto o : n.children("object")) l.objects.push_back(readObject(o));
      m.layers.push_back(std::move(l));
    } else if (kind == "imagelayer") {
      Layer l;
      l.kind = Layer::Kind::Image;
      readLayerCommon(n, l, ox, oy, px, py);
      l.image = readImage(n, m.path, opt);
      m.layers.push_back(std::move(l));
    } else if (kind == "group") {
      // The recursion pushes into the same list, so a group's layers take the group's place
      // between its neighbours.
      readLayers(n, m, opt, ox + n.attribute("offsetx").as_float(), oy + n.attribute("offsety").as_float(),
                 px * n.attribute("parallaxx").as_float(1), py * n.attribute("parallaxy").as_float(1));
    }
  }
}

}  // namespace

Map parse(const std::string& xml, const std::string& path, const LoadOptions& opt) {
  pugi::xml_document doc;
  parseXml(doc, xml, path);
  auto root = doc.child("map");
  if (!root) fail(path, "not a map (no <map> element)");
  Map m;
  m.path = path;
  m.orientation = root.attribute("orientation").value();
  if (m.orientation != "orthogonal") fail(path, "orientation \"" + m.orientation + "\" is not supported (orthogonal only)");
  if (root.attribute("infinite").as_int() != 0) fail(path, "infinite maps are not supported");
  m.width = intAttr(root, "width", path, true, 0, 1, MAX_MAP_SIDE);
  m.height = intAttr(root, "height", path, true, 0, 1, MAX_MAP_SIDE);
  m.tileWidth = intAttr(root, "tilewidth", path, true, 0, 1, MAX_TILE_SIDE);
  m.tileHeight = intAttr(root, "tileheight", path, true, 0, 1, MAX_TILE_SIDE);
  // Each side is tested by itself, and the largest product, 65536 * 16384 = 2^30, still fits a
  // 32-bit long. Passing this keeps pixelWidth and pixelHeight within an int.
  if (long(m.width) * m.tileWidth > MAX_MAP_PIXELS || long(m.height) * m.tileHeight > MAX_MAP_PIXELS)
    fail(path, "map of " + std::to_string(m.width) + " x " + std::to_string(m.height) + " tiles of " +
                   std::to_string(m.tileWidth) + " x " + std::to_string(m.tileHeight) + " pixels is larger than " +
                   std::to_string(MAX_MAP_PIXELS) + " pixels a side");
  m.properties = readProperties(root);
  for (auto ts : root.children("tileset")) m.tileSets.push_back(readTileSet(ts, path, opt));
  // A file may list its sets in any order, but tileSetOf needs them ascending, so this must come
  // before readLayers checks ids.
  std::sort(m.tileSets.begin(), m.tileSets.end(), [](auto& a, auto& b) { return a.firstGid < b.firstGid; });
  // Offset 0 and parallax 1 are the neutral values for layers outside any group.
  readLayers(root, m, opt, 0, 0, 1, 1);
  return m;
}

Map load(const std::string& path, const LoadOptions& opt) { return parse(readText(path, "map"), path, opt); }

}  // namespace eng::tmx
