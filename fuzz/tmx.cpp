// A map file, read as a map and as the external tile set of a fixed map.
// Every failure must be a LoadError naming the file; what loads must hold
// the sizes the loader promises.
#include "engine/tilemap/tmx.h"
#include "fuzz/support.h"

namespace {

using namespace eng::tmx;

void checkMap(const Map& m) {
  if (m.width <= 0 || m.height <= 0 || m.tileWidth <= 0 || m.tileHeight <= 0) fuzz::fail("map of no size loaded");
  if (m.pixelWidth() > MAX_MAP_PIXELS || m.pixelHeight() > MAX_MAP_PIXELS) fuzz::fail("map over the pixel limit");
  for (auto& ts : m.tileSets) {
    if (ts.tileWidth <= 0 || ts.tileHeight <= 0 || ts.spacing < 0 || ts.margin < 0) fuzz::fail("bad tile set loaded");
    // Looks up the set's first gid and the one just past its last: a first gid of 1 with 4 tiles
    // asks for 1 and 5. The sum is unsigned, so a huge first gid wraps instead of overflowing a
    // signed number.
    for (uint32_t g : {uint32_t(ts.firstGid), uint32_t(ts.firstGid) + uint32_t(ts.tileCount)}) (void)m.tileSetOf(g);
  }
  for (auto& l : m.layers) {
    if (l.kind != Layer::Kind::Tiles) continue;
    // Both sides are widened before the product, so large layers do not overflow an int.
    if (l.gids.size() != size_t(l.width) * size_t(l.height)) fuzz::fail("layer data does not fill its layer");
    // The last cell is the furthest read a caller may make, (1, 1) in a 2 by 2 layer.
    if (l.width > 0 && l.height > 0) (void)l.gidAt(l.width - 1, l.height - 1);
  }
}

void expectNamed(const LoadError& e, const std::string& file) {
  if (std::string(e.what()).find(file) == std::string::npos) fuzz::fail(std::string("error names no file: ") + e.what());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string dir = fuzz::scratchDir();
  const std::string bytes = fuzz::text(data, size);
  try {
    checkMap(parse(bytes, dir + "/fuzz.tmx"));
  } catch (const LoadError& e) {
    expectNamed(e, "fuzz.tmx");
  }
  // Lies in the same folder as the outer map's path, because the map names the set by a relative
  // source.
  fuzz::writeFile(dir + "/fuzz.tsx", bytes);
  static const std::string withExternalSet =
      "<map orientation=\"orthogonal\" width=\"2\" height=\"2\" tilewidth=\"8\" tileheight=\"8\">"
      "<tileset firstgid=\"1\" source=\"fuzz.tsx\"/>"
      "<layer name=\"L\" width=\"2\" height=\"2\"><data encoding=\"csv\">1,2,0,3</data></layer></map>";
  try {
    checkMap(parse(withExternalSet, dir + "/outer.tmx"));
  } catch (const LoadError& e) {
    std::string msg = e.what();
    // The fault may show in the set or in the map that uses it, so either name will do.
    if (msg.find("fuzz.tsx") == std::string::npos && msg.find("outer.tmx") == std::string::npos)
      fuzz::fail("error names no file: " + msg);
  }
  fuzz::endOfInput();
  return 0;
}
