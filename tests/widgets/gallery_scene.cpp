/*
 * Fills a scene with sample widgets and offers it to the scene manager under the name
 * "widgetgallery". All building happens in create(): header labels and a border go straight onto
 * the scene's view, a window follows, and the controls after it are parented to that window by
 * name, so the window must exist before them. List, text box, paged strip and icon bar are again
 * children of the view. Several option structs are reused from one widget to the next, so a field
 * set for one carries over until it is changed or the struct is cleared.
 */
#include "widgets/gallery_scene.h"

#include <cmath>
#include <cstdio>

#include "engine/widgets/kit.h"

namespace gui {

namespace {

class GalleryScene : public eng::Scene {
public:
  void create() override {
    auto& v = view();
    auto& c = eng::rt().content();
    float W = float(c.width), H = float(c.height);
    // A deep-space backdrop so the panels are seen as they will be in play.
    gradient(&v, 0, 0, W, H, Color{0.03f, 0.05f, 0.12f, 1}, Color{0.0f, 0.0f, 0.02f, 1}, 0, 10);
    auto& rnd = eng::rt().random();
    for (int i = 0; i < 160; ++i) {
      auto st = eng::newCircle(&v, float(rnd.real() * W), float(rnd.real() * H), float(rnd.real() * 1.2 + 0.4));
      st->fill = Color{0.8f, 0.9f, 1, float(rnd.real() * 0.6 + 0.2)};
    }

    // Header: rank badge and currencies.
    LabelOptions lo;
    lo.caption = "12500";
    lo.icon = 244;
    lo.iconSize = 40;
    lo.fontSize = 24;
    lo.align = "right";
    lo.shadow = true;
    lo.x = "1%";
    lo.y = 6;
    newLabel("galPrestige", v, lo);
    // Shadow, alignment, font size and y stay as set for the first label; caption, icon, icon size
    // and x are what changes here.
    lo.caption = "48210";
    lo.icon = 83;
    lo.iconSize = 0;
    lo.x = "19%";
    newLabel("galCredits", v, lo);
    lo.caption = "37.5";
    lo.icon = 84;
    lo.x = "37%";
    newLabel("galCrystals", v, lo);

    // A border group framing two status labels.
    LabelOptions sl;
    sl.caption = "Epoch 2260  Sol (1,1)";
    // Must match the group name handed to newBorder below. Both status labels get it, because sl
    // is reused for the second without being cleared.
    sl.borderGroup = "galGroup";
    sl.x = "52%";
    sl.fontSize = 13;
    sl.y = 10;
    newLabel("galSd", v, sl);
    sl.caption = "Enemies 12  Crystals 4";
    sl.x = "77%";
    newLabel("galKg", v, sl);
    newBorder("galBorder", v, BorderOptions{"galGroup", 6, std::nullopt, Border{"normal", 6, 1.5f, {0.03f, 0.08f, 0.14f, 0.85f}, {0.25f, 0.78f, 1.0f, 0.9f}}});

    WindowOptions wo;
    wo.caption = "Ship Systems";
    wo.x = "2%";
    wo.y = "13%";
    wo.width = "46%";
    wo.height = "64%";
    wo.modal = false;
    wo.closeButton = true;
    newWindow("galWindow", v, wo);
    // The controls below find their parent by this string, so it has to equal the name given to
    // newWindow.
    const char* win = "galWindow";

    ButtonOptions b;
    b.caption = "Launch";
    b.icon = 79;
    b.width = "31%";
    b.x = 0;
    b.y = "0%";
    newButton("galButton", win, b);
    b.caption = "Next";
    b.icon = 80;
    b.iconRight = true;
    b.x = "34%";
    newShapeButton("galShape", win, b);
    b.caption = "Locked";
    b.icon = 0;
    b.iconRight = false;
    b.enabled = false;
    b.x = "68%";
    newShapeButton("galDisabled", win, b);

    // Clears what the disabled button left behind; without it the toggle buttons would also be
    // created with enabled set to false.
    b = {};
    b.caption = "Lances";
    b.toggleGroup = "galWeapons";
    b.selected = true;
    b.width = "31%";
    b.y = "20%";
    b.x = 0;
    newShapeButton("galLances", win, b);
    b.caption = "Torpedoes";
    b.selected = false;
    b.x = "34%";
    newShapeButton("galTorpedoes", win, b);
    SwitchOptions sw;
    sw.on = true;
    sw.x = "right";
    sw.y = "21%";
    newSwitch("galSwitch", win, sw);
    LabelOptions ml;
    ml.caption = "Music";
    ml.x = "67%";
    ml.y = "23%";
    newLabel("galSwitchLabel", win, ml);

    const char* diffs[] = {"Easy", "Normal", "Hard"};
    for (int i = 0; i < 3; ++i) {
      RadioOptions r;
      r.caption = diffs[i];
      r.group = "galDiff";
      r.on = i == 1;
      r.x = Len::percent(float(i) * 33.f);
      r.y = "41%";
      // Gives galDiff1 to galDiff3. Adding to the character '1' works up to i = 8, after which it
      // leaves the digits.
      newRadioButton(std::string("galDiff") + char('1' + i), win, r);
    }

    SliderOptions so;
    so.min = 0;
    so.max = 100;
    so.value = 65;
    so.step = 1;
    so.ticks = 10;
    so.width = "52%";
    so.x = 0;
    so.y = "52%";
    newSlider("galSlider", win, so);
    CheckBoxOptions cb;
    cb.caption = "Show help";
    cb.ticked = true;
    cb.x = "60%";
    cb.y = "54%";
    newCheckBox("galCheck", win, cb);

    ProgressOptions po;
    po.value = 0.62;
    po.formatter = [](double val) { return "Cargo: " + std::to_string(int(std::floor(val * 100))) + "%"; };
    po.width = "100%";
    po.x = 0;
    po.y = "70%";
    newProgressBar("galProgress", win, po);

    TextInputOptions ti;
    ti.text = "Commander Vex";
    ti.width = "48%";
    ti.x = 0;
    ti.y = "bottom";
    ti.allowed = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 -";
    ti.notEmpty = true;
    newTextInput("galName", win, ti);
    // The allowed characters, notEmpty, width and bottom position carry over from the name input;
    // text, mask and x differ.
    ti.text = "secret";
    ti.masked = true;
    ti.x = "right";
    newTextInput("galPassword", win, ti);

    // Right column: list, text box and a paged strip.
    ListOptions li;
    li.caption = "World Ranking";
    li.deletable = true;
    li.x = "49%";
    li.y = "13%";
    li.width = "24%";
    li.height = "38%";
    const char* ranks[] = {"Ensign", "Lieutenant Jr", "Lieutenant Sr", "Commander", "Captain", "Commodore", "Admiral"};
    // Icons run from 241 to 247 and the last field holds the row's place counted from one. The
    // bound 7 must follow the length of ranks.
    for (int i = 0; i < 7; ++i) li.rows.push_back({241 + i, ranks[i], std::to_string(i + 1)});
    newList("galList", v, li);

    TextBoxOptions tb;
    tb.text = "Incoming Message from Star Command||Raiders near the Vega relay.|前哨基地が攻撃を受けています。直ちに救援に向かってください。";
    tb.x = "74.5%";
    tb.y = "13%";
    tb.width = "23.5%";
    tb.border = Border{"shadow", 8, 1.5f, {0.04f, 0.09f, 0.16f, 0.92f}, {0.22f, 0.55f, 0.78f, 1}};
    tb.fontSize = 13;
    newTextBox("galText", v, tb);

    auto strip = std::make_shared<eng::Group>();
    float tile = 150 * GUIScale(), gap = 12 * GUIScale();
    for (int i = 0; i < 8; ++i) {
      auto g = eng::newGroup(strip.get());
      g->name = "galTile" + std::to_string(i + 1);
      // Half a gap precedes the first tile, so pages of two tiles look alike. At scale 1.5 a tile
      // is 225 and a gap 18: tiles start at 9, 252 and 495, and page two begins at 486, again 9
      // before its first tile.
      g->x = float(i) * (tile + gap) + gap / 2;
      g->y = 8 * GUIScale();
      float hue = float(i) / 8.f;
      Color top{0.2f + 0.5f * hue, 0.35f, 0.8f - 0.4f * hue, 1};
      gradient(g.get(), 0, 0, tile, tile * 0.55f, top, Color{0.04f, 0.07f, 0.14f, 1}, 8, 6);
      outline(g.get(), 0, 0, tile, tile * 0.55f, Color{0.45f, 0.75f, 1, 0.8f}, 1.5f, 8);
      auto t = text(g.get(), "Mission " + std::to_string(i + 1), 15 * GUIScale(), Color{1, 1, 1, 1}, "left", 0, true);
      t->x = 10;
      t->y = 8;
      if (auto ic = newIcon(g.get(), 129 + i, 32 * GUIScale())) {
        ic->anchorX = ic->anchorY = 0;
        ic->x = tile - 40 * GUIScale();
        ic->y = tile * 0.55f - 40 * GUIScale();
      }
    }
    ScrollViewOptions sv;
    sv.content = strip;
    sv.direction = "horizontal";
    sv.paged = true;
    // The strip is measured in scaled units, so the scale is divided out again for the page width:
    // 2 * (225 + 18) / 1.5 = 324.
    sv.pageWidth = Len(double(2 * (tile + gap) / GUIScale()));
    sv.startPage = 2;
    sv.margin = 2;
    sv.border = Border{"inset", 6, 1, {0.01f, 0.03f, 0.06f, 0.9f}, {0.22f, 0.55f, 0.78f, 0.8f}};
    sv.x = "49%";
    sv.y = "53%";
    sv.width = "49%";
    sv.height = "22%";
    newScrollView("galScroll", v, sv);

    IconBarOptions ib;
    const char* caps[] = {"UPGRADES", "SHIPYARD", "RANKING", "SETTINGS", "STORE", "HELP", "BATTLE"};
    int icons[] = {72, 87, 75, 76, 90, 77, 79};
    for (int i = 0; i < 7; ++i) ib.cells.push_back({icons[i], caps[i], i != 4});
    ib.iconSize = 40;
    ib.textSize = 14;
    ib.marker = 7;
    ib.width = "100%";
    ib.x = 0;
    ib.y = "bottom";
    newIconBar("galBar", v, ib);
  }
};

}  // namespace

void registerGalleryScene() {
  // Stores a factory, so a GalleryScene is built when the scene manager asks for one. It needs a
  // running runtime and must come before gotoScene names the scene.
  eng::rt().scenes().registerScene("widgetgallery", [] { return std::make_unique<GalleryScene>(); });
}

}  // namespace gui
