// TMX reading: our own maps, maps made by the standard editor, and the
// errors of broken or missing files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <numeric>

#include "engine/tilemap/tmx.h"

using namespace eng::tmx;

namespace {

// Drives the TMX reader through parse, load and decodeData, then compares the resulting Map with
// known figures or checks the LoadError that was thrown. A small inline map has values that can be
// counted by hand, the editor's maps are checked by sums over their decoded gids, and the maps
// under assets by the layer order and properties they share. The error tests write small broken
// files or build XML in memory, then look for the file name and a phrase in the message. Both
// directory constants end in a slash because file names are appended to them directly.
const std::string kEditorDir = std::string(QUORVANE_TESTDATA_DIR) + "/tmx/";
const std::string kAssets = std::string(QUORVANE_SOURCE_DIR) + "/assets/";

// The process id in the name keeps test processes that run at the same time out of each other's
// files. A second call in one process returns the same directory, since create_directories accepts
// one that exists. The caller removes it.
std::string tempDir() {
  auto d = std::filesystem::temp_directory_path() / ("quorvane-tmx-" + std::to_string(::getpid()));
  std::filesystem::create_directories(d);
  return d.string() + "/";
}

// The temporary stream dies at the end of the statement, which flushes and closes the file, so a
// load straight afterwards sees the whole text.
void writeFile(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// "hello" flipped horizontally is gid 2 with bit 31; one tile id of each kind.
const char* kInline = R"(<?xml version="1.0"?>
<map orientation="orthogonal" width="3" height="2" tilewidth="16" tileheight="8">
 <properties><property name="cellSize" type="int" value="2048"/><property name="note">long
text</property></properties>
 <tileset firstgid="1" name="rocks" tilewidth="16" tileheight="8" tilecount="4" columns="2">
  <image source="pics/rocks.png" width="32" height="16"/>
  <tile id="1"><properties><property name="solid" type="bool" value="true"/></properties></tile>
 </tileset>
 <tileset firstgid="5" name="single" tilewidth="16" tileheight="8">
  <tile id="0"><image source="one.png" width="16" height="8"/></tile>
 </tileset>
 <layer id="1" name="ground" width="3" height="2" parallaxx="0.5" opacity="0.75">
  <data encoding="csv">1,2147483650,0,
4,5,1073741827</data>
 </layer>
 <group name="g" offsetx="10">
  <layer id="2" name="xml" width="3" height="2" offsety="4">
   <data><tile gid="1"/><tile/><tile gid="3"/><tile/><tile/><tile gid="2"/></data>
  </layer>
 </group>
 <objectgroup id="3" name="things">
  <properties><property name="level" type="int" value="2"/></properties>
  <object id="1" name="base" type="starbase" x="10" y="20" width="30" height="40" rotation="45"/>
  <object id="2" x="1" y="2"><ellipse/></object>
  <object id="3" x="5" y="6"><point/></object>
  <object id="4" x="0" y="0"><polygon points="0,0 10,0 10,5"/></object>
  <object id="5" x="0" y="0"><polyline points="1,1 2,2"/></object>
  <object id="6" gid="2147483653" x="3" y="4" width="16" height="8"/>
 </objectgroup>
 <imagelayer id="4" name="sky"><image source="../sky.png" width="100" height="50"/></imagelayer>
</map>)";

}  // namespace

// parse takes the XML from memory. The path passed with it serves to resolve relative picture
// sources, so nothing has to exist under /maps.
TEST(UnitTmx, InlineMapReadsEveryKindOfLayer) {
  Map m = parse(kInline, "/maps/inline.tmx");
  // 3 cells of 16 pixels make 48 across and 2 cells of 8 make 16 down, so swapping the two tile
  // sizes would show.
  EXPECT_EQ(m.pixelWidth(), 48);
  EXPECT_EQ(m.pixelHeight(), 16);
  EXPECT_EQ(m.properties.num("cellSize"), 2048);
  // This value is the element's text instead of a value attribute, and its line break has to
  // survive.
  EXPECT_EQ(m.properties.str("note"), "long\ntext");
  ASSERT_EQ(m.tileSets.size(), 2u);
  EXPECT_EQ(m.tileSets[0].image->path, "/maps/pics/rocks.png");
  EXPECT_TRUE(m.tileSets[0].tiles.at(1).properties.flag("solid"));
  EXPECT_EQ(m.tileSets[1].tiles.at(0).image->path, "/maps/one.png");
  // The first set covers gids 1 to 4 and the second starts at 5, so 4 and 5 test both sides of the
  // border. The lookup has to ignore flip bits, and gid 0, the empty cell, belongs to no set.
  EXPECT_EQ(m.tileSetOf(4)->name, "rocks");
  EXPECT_EQ(m.tileSetOf(5 | FLIP_H)->name, "single");
  EXPECT_EQ(m.tileSetOf(0), nullptr);

  // The group is not a layer of its own: its child is listed in document order, which gives
  // ground, xml, things and sky.
  ASSERT_EQ(m.layers.size(), 4u);
  const Layer& ground = m.layers[0];
  // 2147483650 is 2^31 + 2, tile 2 flipped horizontally, and 1073741827 is 2^30 + 3, tile 3
  // flipped vertically. The stored gids keep these bits.
  EXPECT_EQ(ground.gids, (std::vector<uint32_t>{1, 2 | FLIP_H, 0, 4, 5, 3 | FLIP_V}));
  // gidAt strips the flip bits: this cell is stored as 2 | FLIP_H but reads as plain 2.
  EXPECT_EQ(ground.gidAt(1, 0), 2u);
  EXPECT_FLOAT_EQ(ground.parallaxX, 0.5f);
  // The layer gives no vertical parallax, so this is the default.
  EXPECT_FLOAT_EQ(ground.parallaxY, 1);
  EXPECT_FLOAT_EQ(ground.opacity, 0.75f);

  const Layer& xml = m.layers[1];
  EXPECT_EQ(xml.name, "xml");
  // A tile element without a gid stands for an empty cell and must still take up its place, or the
  // later tiles would move forward.
  EXPECT_EQ(xml.gids, (std::vector<uint32_t>{1, 0, 3, 0, 0, 2}));
  // The 10 comes from the enclosing group and the 4 from the layer itself, so a group's offset has
  // to reach its children.
  EXPECT_FLOAT_EQ(xml.offsetX, 10);
  EXPECT_FLOAT_EQ(xml.offsetY, 4);

  const Layer& things = m.layers[2];
  EXPECT_EQ(things.kind, Layer::Kind::Objects);
  EXPECT_EQ(things.properties.num("level"), 2);
  ASSERT_EQ(things.objects.size(), 6u);
  EXPECT_EQ(things.objects[0].type, "starbase");
  EXPECT_FLOAT_EQ(things.objects[0].rotation, 45);
  EXPECT_FLOAT_EQ(things.objects[0].height, 40);
  std::vector<Object::Kind> kinds;
  for (auto& o : things.objects) kinds.push_back(o.kind);
  // An object without a shape element or gid is a Rect, and one with a gid is a Tile although it
  // also has a width and height.
  EXPECT_EQ(kinds, (std::vector<Object::Kind>{Object::Kind::Rect, Object::Kind::Ellipse, Object::Kind::Point,
                                              Object::Kind::Polygon, Object::Kind::Polyline, Object::Kind::Tile}));
  EXPECT_EQ(things.objects[3].points.size(), 3u);
  EXPECT_FLOAT_EQ(things.objects[3].points[2].y, 5);
  // 2147483653 is 2^31 + 5: objects keep their flip bits just as layer cells do.
  EXPECT_EQ(things.objects[5].gid, 5 | FLIP_H);

  EXPECT_EQ(m.layers[3].kind, Layer::Kind::Image);
  // "../sky.png" seen from /maps has to come out normalized, not as "/maps/../sky.png".
  EXPECT_EQ(m.layers[3].image->path, "/sky.png");
}

TEST(UnitTmx, EditorMapsMatchTheirDecodedFigures) {
  // first5 and sum are taken with the flip bits masked off, while flipped counts the cells that
  // have such a bit. The sum covers the whole layer but cannot notice cells that changed places,
  // so first5 also pins the order at the start.
  struct Figures {
    const char* file;
    const char* layer;
    size_t cells;
    std::vector<uint32_t> first5;
    uint64_t sum;
    int flipped;
  };
  // The two desert files carry identical figures, so both have to decode to the same numbers.
  const Figures cases[] = {
      {"desert-gzip.tmx", "Ground", 1600, {30, 30, 30, 30, 30}, 47054, 0},
      {"desert.tmx", "Ground", 1600, {30, 30, 30, 30, 30}, 47054, 0},
      {"forest.tmx", "platforms", 640, {0, 0, 0, 0, 0}, 22, 0},
      {"island.tmx", "Ground", 2726, {149, 149, 149, 149, 149}, 504927, 4},
      {"island.tmx", "Fringe", 2726, {0, 0, 0, 0, 0}, 41483, 0},
      {"island.tmx", "Over", 2726, {0, 0, 0, 0, 0}, 40929, 0},
      {"orthogonal-outside.tmx", "Ground", 1395, {223, 271, 199, 1, 6}, 222518, 3},
      {"orthogonal-outside.tmx", "Fringe", 1395, {0, 93, 94, 0, 0}, 39757, 48},
      {"sewers-gzip.tmx", "Bottom", 2500, {13, 14, 34, 34, 12}, 68261, 0},
      {"sewers-gzip.tmx", "Top", 2500, {0, 0, 0, 0, 0}, 916, 0},
  };
  for (const Figures& f : cases) {
    SCOPED_TRACE(std::string(f.file) + " " + f.layer);
    Map m = load(kEditorDir + f.file);
    const Layer* l = m.layerNamed(f.layer);
    // A fatal assertion leaves the whole test, so a missing layer or a wrong size stops here,
    // before the null pointer or the first five cells are used.
    ASSERT_TRUE(l);
    ASSERT_EQ(l->gids.size(), f.cells);
    std::vector<uint32_t> first;
    for (int i = 0; i < 5; ++i) first.push_back(l->gids[size_t(i)] & GID_MASK);
    EXPECT_EQ(first, f.first5);
    uint64_t sum = 0;
    int flipped = 0;
    for (uint32_t g : l->gids) {
      // Without the mask a single cell with FLIP_H would add 2147483648 and drown the real total.
      sum += g & GID_MASK;
      // The comparison yields 0 or 1, so a cell with several flip bits still counts once.
      flipped += (g & ~GID_MASK) != 0;
    }
    EXPECT_EQ(sum, f.sum);
    EXPECT_EQ(flipped, f.flipped);
  }

  const std::pair<const char*, std::vector<std::pair<std::string, size_t>>> groups[] = {
      {"forest.tmx", {{"bg0", 4}, {"bg1", 4}, {"bg2", 4}, {"characters", 1}}},
      {"island.tmx", {{"Objects", 3}}},
      {"orthogonal-outside.tmx", {{"Objects", 29}}},
  };
  for (auto& [file, expected] : groups) {
    SCOPED_TRACE(file);
    Map m = load(kEditorDir + file);
    for (auto& [name, count] : expected) {
      const Layer* l = m.layerNamed(name);
      ASSERT_TRUE(l) << name;
      EXPECT_EQ(l->kind, Layer::Kind::Objects);
      EXPECT_EQ(l->objects.size(), count) << name;
    }
  }
  // External tile sets come with their geometry.
  Map desert = load(kEditorDir + "desert.tmx");
  ASSERT_EQ(desert.tileSets.size(), 1u);
  EXPECT_EQ(desert.tileSets[0].name, "Desert");
  EXPECT_EQ(desert.tileSets[0].spacing, 1);
  EXPECT_EQ(desert.tileSets[0].columns, 8);
  // The loader's path is normalized, so the expected one is too; a plain concatenation could
  // differ by a doubled slash or a ".." in the configured directory.
  EXPECT_EQ(desert.tileSets[0].image->path,
            std::filesystem::path(kEditorDir + "tmw_desert_spacing.png").lexically_normal().string());
}

// Layers are addressed by index here, so inserting or reordering layers in either map file fails
// this test even if the file still loads.
TEST(UnitTmx, AuthoredPlayMapsHaveTheSharedLayout) {
  struct Case {
    const char* file;
    int cells;
  };
  for (Case c : {Case{"stars.tmx", 8}, Case{"g_map.tmx", 32}}) {
    SCOPED_TRACE(c.file);
    Map m = load(kAssets + c.file);
    // The maps are square: 8 cells of 2048 make 16384 pixels a side, and 32 make 65536.
    EXPECT_EQ(m.pixelWidth(), c.cells * 2048);
    EXPECT_EQ(m.pixelHeight(), c.cells * 2048);
    EXPECT_EQ(m.properties.num("cellSize"), 2048);
    ASSERT_EQ(m.layers.size(), 6u);
    EXPECT_EQ(m.layers[0].kind, Layer::Kind::Tiles);
    // Only the first cell is looked up, so it must hold a tile: gid 0 has no set.
    EXPECT_EQ(m.tileSetOf(m.layers[0].gids[0])->name, "background");
    EXPECT_TRUE(m.layers[2].properties.flag("lines"));
    EXPECT_TRUE(m.layers[3].properties.flag("lines"));
    EXPECT_EQ(m.layers[1].properties.num("level"), 3);
    EXPECT_EQ(m.layers[4].properties.num("level"), 2);
    EXPECT_EQ(m.layers[5].properties.num("level"), 1);
  }
}

TEST(UnitTmx, BrokenOrMissingFilesGiveErrorsNamingTheFile) {
  std::string dir = tempDir();
  // Wraps its arguments in a valid 2 x 2 map whose one set has four tiles, gids 1 to 4, so that
  // the part passed in is the only thing wrong.
  auto map = [](const std::string& body, const std::string& layerData) {
    return "<map orientation=\"orthogonal\" width=\"2\" height=\"2\" tilewidth=\"8\" tileheight=\"8\">" + body +
           "<tileset firstgid=\"1\" name=\"t\" tilewidth=\"8\" tileheight=\"8\" tilecount=\"4\"/><layer name=\"L\" width=\"2\" height=\"2\">" +
           layerData + "</layer></map>";
  };
  writeFile(dir + "noset.tmx", "<map orientation=\"orthogonal\" width=\"1\" height=\"1\" tilewidth=\"8\" tileheight=\"8\">"
                               "<tileset firstgid=\"1\" source=\"gone.tsx\"/></map>");
  // The layer is still open when the closing map tag arrives on the third line, which is the line
  // the message has to give.
  writeFile(dir + "badxml.tmx", "<map orientation=\"orthogonal\">\n<layer>\n</map>");
  writeFile(dir + "badtsx.tmx", "<map orientation=\"orthogonal\" width=\"1\" height=\"1\" tilewidth=\"8\" tileheight=\"8\">"
                                "<tileset firstgid=\"1\" source=\"bad.tsx\"/></map>");
  // The map that refers to this set is well formed; only the set's own tag is cut off, so the
  // error must name the .tsx and not the map.
  writeFile(dir + "bad.tsx", "<tileset name=\"x\"");
  // Three numbers for 2 x 2 = 4 cells.
  writeFile(dir + "short.tmx", map("", "<data encoding=\"csv\">1,1,1</data>"));
  writeFile(dir + "zlib.tmx", map("", "<data encoding=\"base64\" compression=\"zlib\">AAAAAAAAAAAAAAAA</data>"));
  writeFile(dir + "enc.tmx", map("", "<data encoding=\"hex\">00</data>"));
  // The set ends at gid 4, so 9 lies past its last tile.
  writeFile(dir + "gid.tmx", map("", "<data encoding=\"csv\">1,1,1,9</data>"));
  writeFile(dir + "iso.tmx", "<map orientation=\"isometric\" width=\"1\" height=\"1\" tilewidth=\"8\" tileheight=\"8\"/>");

  // path is what gets loaded, while fileInMessage is the file at fault, which may be another one:
  // loading noset.tmx has to name gone.tsx. The {true} in the last row makes the loader demand
  // that pictures exist.
  struct Case {
    std::string path;
    std::string fileInMessage;
    std::string words;
    LoadOptions opt;
  };
  const Case cases[] = {
      {dir + "absent.tmx", "absent.tmx", "cannot open", {}},
      {dir + "noset.tmx", "gone.tsx", "cannot open tile set", {}},
      {dir + "badxml.tmx", "badxml.tmx", "line 3", {}},
      {dir + "badtsx.tmx", "bad.tsx", "XML error", {}},
      {dir + "short.tmx", "short.tmx", "holds 3 tiles", {}},
      {dir + "zlib.tmx", "zlib.tmx", "zlib data is corrupt", {}},
      {dir + "enc.tmx", "enc.tmx", "unsupported encoding", {}},
      {dir + "gid.tmx", "gid.tmx", "tile id 9 has no tile set", {}},
      {dir + "iso.tmx", "iso.tmx", "orthogonal only", {}},
      {kEditorDir + "desert.tmx", "tmw_desert_spacing.png", "missing picture", {true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Returning normally counts as a failure, and only LoadError is caught, so an exception of
    // another type fails the test as well.
    try {
      load(c.path, c.opt);
      ADD_FAILURE() << "loaded without error";
    } catch (const LoadError& e) {
      std::string msg = e.what();
      EXPECT_NE(msg.find(c.fileInMessage), std::string::npos) << msg;
      EXPECT_NE(msg.find(c.words), std::string::npos) << msg;
    }
  }
  // Without the demand for pictures, the same map reads fine.
  EXPECT_NO_THROW(load(kEditorDir + "desert.tmx"));
  // The checks above are non-fatal, so the directory is removed even when some of them fail.
  std::filesystem::remove_all(dir);
}

TEST(UnitTmx, SizesOutsideTheEngineLimitsAreRefusedNamingTheFile) {
  // map, tileset and layer are attribute text for the three opening tags, and data is the layer's
  // content. Each row swaps in the part under test and keeps the ok strings elsewhere.
  struct Case {
    std::string map, tileset, layer, data;
    std::string words;
  };
  const std::string okMap = R"(width="2" height="2" tilewidth="8" tileheight="8")";
  const std::string okSet = R"(tilewidth="8" tileheight="8" tilecount="4")";
  const std::string okLayer = R"(width="2" height="2")";
  const std::string okData = R"(<data encoding="csv">1,1,1,1</data>)";
  // 65536 x 65536 cells would inflate to 16 GiB: refused before any is decoded.
  const std::string hugeZlib = R"(<data encoding="base64" compression="zlib">eJwDAAAAAAE=</data>)";
  // 2147483648 is one more than an int holds, and the twenty nines exceed 64 bits too. 65536 cells
  // of 1024 pixels make 67108864 pixels a side, although both numbers pass alone. 65536 x 65536 is
  // 2^32, which a 32-bit product would turn into 0 and let through. Where the tile set text
  // contains ">", it closes the first set after a picture and opens a second one at gid 9, so that
  // the bad set gets an image to work out its columns from.
  const Case cases[] = {
      {R"(width="0" height="2" tilewidth="8" tileheight="8")", okSet, okLayer, okData, "\"width\" is out of range"},
      {R"(width="2" height="-3" tilewidth="8" tileheight="8")", okSet, okLayer, okData, "\"height\" is out of range"},
      {R"(width="2147483648" height="2" tilewidth="8" tileheight="8")", okSet, okLayer, okData, "\"width\" is out of range"},
      {R"(width="2" height="2" tilewidth="99999999999999999999" tileheight="8")", okSet, okLayer, okData,
       "\"tilewidth\" is out of range"},
      {R"(width="65536" height="2" tilewidth="1024" tileheight="8")", okSet, okLayer, okData, "pixels a side"},
      // Each of these divided by zero or overflowed an int while working out the columns.
      {okMap, R"(tilewidth="0" tileheight="8")" R"(><image source="a.png" width="64" height="64"/></tileset><tileset firstgid="9" tilewidth="8" tileheight="8")",
       okLayer, okData, "\"tilewidth\" is out of range"},
      {okMap, R"(tilewidth="1" tileheight="8" spacing="-1")" R"(><image source="a.png" width="64" height="64"/></tileset><tileset firstgid="9" tilewidth="8" tileheight="8")",
       okLayer, okData, "\"spacing\" is out of range"},
      {okMap, R"(tilewidth="8" tileheight="8" margin="2000000000")" R"(><image source="a.png" width="64" height="64"/></tileset><tileset firstgid="9" tilewidth="8" tileheight="8")",
       okLayer, okData, "\"margin\" is out of range"},
      {okMap, R"(tilewidth="8" tileheight="8")" R"(><image source="a.png" width="-64" height="64"/></tileset><tileset firstgid="9" tilewidth="8" tileheight="8")",
       okLayer, okData, "\"width\" is out of range"},
      {okMap, R"(tilewidth="8" tileheight="8" tilecount="-1")", okLayer, okData, "\"tilecount\" is out of range"},
      // Found by fuzzing: a height that reads as zero was taken as a tile set of no size.
      {okMap, R"(tilewidth="8" tileheight="0p8")", okLayer, okData, "\"tileheight\" is not a number"},
      {okMap, R"(tilewidth="16p8" tileheight="8")", okLayer, okData, "\"tilewidth\" is not a number"},
      {okMap, okSet, R"(width="65536" height="65536")", hugeZlib, "larger than 4194304 tiles"},
      {okMap, okSet, R"(width="2" height="0")", okData, "\"height\" is out of range"},
      {okMap, okSet, okLayer, R"(<data encoding="csv">1,1,1,1,1</data>)", "longer than the layer"},
      {okMap, okSet, okLayer, R"(<data><tile gid="1"/><tile/><tile/><tile/><tile/></data>)", "longer than the layer"},
  };
  for (const Case& c : cases) {
    // The tile set is closed by a separate end tag, not by "/>", so that a row can put child
    // elements and a further set into its text.
    std::string xml = "<map orientation=\"orthogonal\" " + c.map + "><tileset firstgid=\"1\" name=\"t\" " + c.tileset +
                      "></tileset><layer name=\"L\" " + c.layer + ">" + c.data + "</layer></map>";
    SCOPED_TRACE(xml);
    try {
      parse(xml, "bad-sizes.tmx");
      ADD_FAILURE() << "loaded without error";
    } catch (const LoadError& e) {
      std::string msg = e.what();
      // rfind from position 0 can match only at the start, so the message must begin with the name
      // given to parse, not merely contain it.
      EXPECT_EQ(msg.rfind("bad-sizes.tmx", 0), 0u) << msg;
      EXPECT_NE(msg.find(c.words), std::string::npos) << msg;
    }
  }
}

TEST(UnitTmx, DecodingRefusesAnOversizedLayerBeforeInflating) {
  // Calls the decoder without a map or layer around it, so it has to refuse the count by itself.
  // The cast comes before the shift because shifting a 32-bit int by 32 is undefined.
  EXPECT_THROW(decodeData("eJwDAAAAAAE=", "base64", "zlib", size_t(1) << 32, "m.tmx"), LoadError);
}
