#pragma once
// The widget kit: retained widgets drawn with the display layer, in
// namespace gui.
//
// Names. Every widget, window and box lives under a name unique in the whole
// app. Creating under a name in use destroys the old widget first; every
// operation on an absent name does nothing (readers give an empty value).
// A widget created without a name gets a hidden one and is reached through
// the pointer the factory returns; it dies with its display group.
//
// Parents. A widget sits in a scene's group, in a display group of the game
// (a play scene's map group), inside a named window, or on the stage when no
// parent is given (the stage overlay outlives scene changes). Destroying a
// window destroys its children and frees their names. A widget whose display
// group is removed by anyone is dropped from the registry as well: its name is
// free again and its handlers never run, because they are owned by its group.
//
// Geometry. Sizes and positions are Len values: content units, "N%" of the
// parent (the window's inner area, else the content area), or the words
// "left"/"center"/"right" (x) and "top"/"center"/"bottom" (y). A position
// places the widget's top-left corner. A size left unset takes the kind's
// natural size; an unset height is fitted to the content. The kit-wide
// GUIScale multiplies sizes given in units, font sizes and icon sizes, never
// % values or positions; a widget's own `scale` replaces GUIScale for it.
//
// Events. Buttons, cells and images report press (touch down) and release
// (touch up inside the widget) separately; a disabled widget reports
// nothing. Handlers run with the widget still registered, so they may
// destroy it.
//
// Modality. A touch that begins while a modal window or box is open reaches
// only that window or box and what lies above it; a touch that began earlier
// keeps its focus; frame loop, timers and keys go on.
//
// Texts. "|" starts a new line and "||" leaves an empty line. Long texts wrap
// at the widget's width, CJK text included.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/display.h"

namespace gui {

using eng::Color;

// One coordinate or size. Implicit from a number (units) or a text ("40%",
// "left", "center", "right", "top", "bottom").
struct Len {
  enum class Kind { Auto, Units, Percent, Start, Center, End };
  Kind kind = Kind::Auto;
  float value = 0;
  Len() = default;
  Len(double units) : kind(Kind::Units), value(float(units)) {}
  Len(int units) : kind(Kind::Units), value(float(units)) {}
  Len(const char* text);
  Len(const std::string& text) : Len(text.c_str()) {}
  static Len percent(float p) { Len l; l.kind = Kind::Percent; l.value = p; return l; }
  bool isAuto() const { return kind == Kind::Auto; }
  bool operator==(const Len&) const = default;
};

// Where a widget goes: the stage (default), a named window, or a display group.
struct Parent {
  eng::Group* group = nullptr;
  std::string window;
  Parent() = default;
  Parent(eng::Group& g) : group(&g) {}
  Parent(eng::Group* g) : group(g) {}
  Parent(const eng::GroupPtr& g) : group(g.get()) {}
  Parent(const char* windowName) : window(windowName) {}
  Parent(std::string windowName) : window(std::move(windowName)) {}
};

// A widget's frame. kind "normal" (plate and outline), "shadow" (the same
// with a drop shadow) or "inset" (sunken plate). size1 is the corner radius,
// size2 the outline width, both in units before scaling. Reads back exactly
// as it was set.
struct Border {
  std::string kind = "normal";
  float size1 = 0, size2 = 0;
  Color fill{0, 0, 0, 0};
  Color outline{0, 0, 0, 0};
  bool operator==(const Border& o) const;
};

// What a handler is told. Fields a kind does not use stay at their defaults.
struct Event {
  std::string name;    // the widget's name
  std::string phase;   // "press", "release", "change", "leave", "focus", "select"
  int index = 0;       // icon-bar cell, confirm-box button, list place (from 1)
  float x = 0, y = 0;  // content position of the touch
  double value = 0;    // slider, progress bar
  bool on = false;     // switch, radio button, check box, toggle button
  std::string text;    // caption of a list row, text of an input
  std::string data;    // data of a list row
  std::string target;  // scroll view: name of the pressed widget or display object
};
using Handler = std::function<void(const Event&)>;

// Fields every kind takes.
#define GUI_PLACE_FIELDS                                                                      \
  Len x, y;               /* top-left corner; unset: centred */                             \
  Len width, height;      /* unset: the kind's natural size, height fitted to content */     \
  std::optional<float> scale; /* replaces GUIScale for this widget */                        \
  float opacity = 1;                                                                          \
  bool enabled = true;

struct WindowOptions {
  GUI_PLACE_FIELDS
  std::string caption;
  bool titleBar = true;
  bool closeButton = false;
  Handler onClose;           // the close button was released; the window stays until destroyed
  bool modal = true;
  bool draggable = false;
  float margin = -1;         // inner margin in units; -1: the theme's
  bool shadow = true;
  double fadeIn = 0;         // ms
  Handler onPress;           // any press on the window's own area
  std::optional<Border> border;
};

struct BoxButton {
  std::string caption;
  int icon = 0;
};

struct ConfirmOptions {
  Len width = "65%";
  std::optional<float> scale;
  int titleIcon = 14;
  std::string title;
  std::string text;
  double fadeIn = 0;
  std::vector<BoxButton> buttons;  // 0 to 2; none: the box stays until destroyed by name
  std::function<void(int button)> onButton;  // number from 1; the box is already gone
};

struct Cell {
  int icon = 0;
  std::string caption;
  bool enabled = true;
};

struct IconBarOptions {
  GUI_PLACE_FIELDS
  std::vector<Cell> cells;
  float iconSize = 32;
  float textSize = 14;
  int marker = 0;  // cell carrying the marker, 0 none
  Handler onPress, onRelease;  // index = cell number from 1
};

struct LabelOptions {
  GUI_PLACE_FIELDS
  std::string caption;
  float fontSize = 0;  // 0: the theme's
  std::optional<Color> color;
  std::string align = "left";  // "left", "center", "right"
  int icon = 0;
  float iconSize = 0;  // 0: fitted to the font
  bool iconRight = false;
  bool shadow = false;
  bool bold = false;
  // Above 0: the caption keeps to one line; one wider than the label is
  // drawn smaller, down to this size, and below it is cut with an ellipsis.
  float minFontSize = 0;
  std::string borderGroup;  // framed by the border of this group
  std::optional<Border> border;
};

struct ButtonOptions {
  GUI_PLACE_FIELDS
  std::string caption;
  float fontSize = 0;
  int icon = 0;
  float iconSize = 0;
  bool iconRight = false;
  std::string picture;  // a picture file drawn as the button's face
  std::optional<Border> border;
  std::string toggleGroup;  // one button of a group shows pressed
  bool selected = false;
  bool captionEdge = false;  // a dark edge round the caption, so it reads over a picture
  Handler onPress, onRelease;
};

struct ImageOptions {
  GUI_PLACE_FIELDS
  std::string picture;
  eng::SheetPtr sheet;  // when set, `frame` of the sheet is shown
  int frame = 1;
  Handler onPress, onRelease;
};

struct TextBoxOptions {
  GUI_PLACE_FIELDS
  std::string text;
  float fontSize = 0;
  std::optional<Color> color;
  std::string align = "left";
  std::optional<Border> border;
};

// A frame around every label of a border group.
struct BorderOptions {
  std::string group;
  float depth = 4;  // units between the labels and the frame
  std::optional<float> scale;
  Border border{"normal", 6, 1.5f, {0.03f, 0.08f, 0.14f, 0.8f}, {0.22f, 0.55f, 0.78f, 0.9f}};
};

struct ScrollViewOptions {
  GUI_PLACE_FIELDS
  eng::GroupPtr content;             // the caller's group; positioned by the caller
  std::string direction = "vertical";  // "horizontal", "vertical", "both", "none"
  bool scrollBars = true;            // shown while scrolling
  bool paged = false;
  Len pageWidth;                     // unset: the view's width (or height, paging vertically)
  int startPage = 1;
  float margin = 0;
  std::optional<Border> border;
  Handler onPress;  // target = name of the pressed widget or object, x/y = touch
};

struct ListRow {
  int icon = 0;
  std::string caption;
  std::string data;
};

struct ListOptions {
  GUI_PLACE_FIELDS
  std::string caption;
  float fontSize = 0;
  float rowHeight = 0;  // 0: fitted to the font
  std::vector<ListRow> rows;
  bool deletable = false;          // rows can be deleted in edit mode
  std::string doneCaption = "Done";
  bool scrollBar = true;
  Handler onSelect;  // index = place from 1, text = caption, data = data
  Handler onDelete;  // index = place that was deleted
};

struct SliderOptions {
  GUI_PLACE_FIELDS
  double min = 0, max = 100, value = 0, step = 0;  // step 0: continuous
  bool vertical = false;
  bool reversed = false;  // min at the right (bottom when vertical: max at the top)
  bool bubble = true;     // value bubble while dragging
  double ticks = 0;       // a tick mark every so many units of value
  Handler onChange;
};

struct ProgressOptions {
  GUI_PLACE_FIELDS
  double value = 0;  // 1 = full; more is drawn full
  std::function<std::string(double)> formatter;
  float fontSize = 0;
  std::optional<Color> color;
  Handler onPress;
};

struct SwitchOptions {
  GUI_PLACE_FIELDS
  bool on = false;
  Handler onChange;
};

struct RadioOptions {
  GUI_PLACE_FIELDS
  std::string caption;
  std::string group;
  bool on = false;
  float fontSize = 0;
  Handler onChange;
};

struct CheckBoxOptions {
  GUI_PLACE_FIELDS
  std::string caption;
  bool ticked = false;
  float fontSize = 0;
  Handler onPress;  // on = the new state
};

struct TextInputOptions {
  GUI_PLACE_FIELDS
  std::string text;
  float fontSize = 0;
  std::optional<Color> color;
  std::string allowed;   // characters that may be typed; empty: any
  bool notEmpty = false; // leaving with an empty text restores the last one
  bool masked = false;
  Len keyboardHeight = "50%";
  float keyboardFontSize = 20;
  Handler onChange, onLeave, onFocus;  // text = the input's text
};

class Widget;

// ---- kit-wide settings ----
void setGUIScale(float s);
float GUIScale();
// The size, in units, of a share of the content area ("70%" wide is 0.7):
// what a box sized in units must stay within to fit a window sized in %.
eng::Vec2 shareInUnits(float widthShare, float heightShare);
// Loads assets/theme (colours, fonts, sounds, the icon sheet when present).
// Called by start-up; the kit loads it on first use otherwise.
void loadTheme(const std::string& folder = "theme");

// ---- factories (return the widget, valid until it is destroyed) ----
Widget* newWindow(const std::string& name, const Parent& parent, WindowOptions o);
Widget* newConfirmBox(const std::string& name, ConfirmOptions o, const Parent& parent = {});
Widget* newIconBar(const std::string& name, const Parent& parent, IconBarOptions o);
Widget* newLabel(const std::string& name, const Parent& parent, LabelOptions o);
Widget* newButton(const std::string& name, const Parent& parent, ButtonOptions o);
Widget* newShapeButton(const std::string& name, const Parent& parent, ButtonOptions o);
Widget* newImage(const std::string& name, const Parent& parent, ImageOptions o);
Widget* newTextBox(const std::string& name, const Parent& parent, TextBoxOptions o);
Widget* newBorder(const std::string& name, const Parent& parent, BorderOptions o);
Widget* newScrollView(const std::string& name, const Parent& parent, ScrollViewOptions o);
Widget* newList(const std::string& name, const Parent& parent, ListOptions o);
Widget* newSlider(const std::string& name, const Parent& parent, SliderOptions o);
Widget* newProgressBar(const std::string& name, const Parent& parent, ProgressOptions o);
Widget* newSwitch(const std::string& name, const Parent& parent, SwitchOptions o);
Widget* newRadioButton(const std::string& name, const Parent& parent, RadioOptions o);
Widget* newCheckBox(const std::string& name, const Parent& parent, CheckBoxOptions o);
Widget* newTextInput(const std::string& name, const Parent& parent, TextInputOptions o);

// ---- registry ----
bool exists(const std::string& name);
Widget* find(const std::string& name);
void destroy(const std::string& name);
std::vector<std::string> names();  // every live name, sorted
std::vector<std::string> windows();  // the live windows' names, drawn first to drawn last

// ---- common properties by name ----
std::string kind(const std::string& name);  // "window", "label", ...; "" when absent
void setCaption(const std::string& name, const std::string& caption);
std::string caption(const std::string& name);
void setIcon(const std::string& name, int icon);
int icon(const std::string& name);
void setEnabled(const std::string& name, bool on);
bool isEnabled(const std::string& name);
void setOpacity(const std::string& name, float a);
float opacity(const std::string& name);
void setVisible(const std::string& name, bool on);
bool isVisible(const std::string& name);  // this widget and its ancestors shown
void setSize(const std::string& name, Len width, Len height = {});
void setWidth(const std::string& name, Len width);
void setPosition(const std::string& name, Len x, Len y);
void moveBy(const std::string& name, float dx, float dy);
// Top-left corner in the parent's frame; none when absent.
std::optional<eng::Vec2> position(const std::string& name);
// Bounds in content units; none when absent.
std::optional<eng::RectF> bounds(const std::string& name);
void setBorder(const std::string& name, const Border& b);
std::optional<Border> border(const std::string& name);
void toFront(const std::string& name);
// A named window's inner group, for the game's own display objects.
eng::Group* contentGroup(const std::string& name);

// ---- values: slider, progress bar, switch, radio button, check box, toggle button ----
void setValue(const std::string& name, double v);
double value(const std::string& name);
void setOn(const std::string& name, bool on);
bool isOn(const std::string& name);

// ---- text inputs and text boxes (the same as caption for them) ----
void setText(const std::string& name, const std::string& text);
std::string text(const std::string& name);
// Opens the on-screen keyboard for the input (as a press on it does).
void openKeyboard(const std::string& name);
void closeKeyboard();
std::string focusedInput();  // "" when none
// Types into the focused input as its keyboard would: characters outside the
// allowed set are dropped, "\b" deletes the last character.
void typeText(const std::string& text);

// ---- icon bars ----
void setCell(const std::string& bar, int cell, const Cell& c);
std::optional<Cell> cell(const std::string& bar, int cell);
int cellCount(const std::string& bar);
void setMarker(const std::string& bar, int cell);  // 0: none
int marker(const std::string& bar);
// Content bounds of one cell.
std::optional<eng::RectF> cellBounds(const std::string& bar, int cell);

// ---- images ----
void setPicture(const std::string& name, const std::string& picture);
void setFrame(const std::string& name, const eng::SheetPtr& sheet, int frame);

// ---- border groups ----
// Refits the named border around its group's labels as they are now.
void refitBorder(const std::string& name);

// ---- scroll views ----
// Offset of the content, in units (0, 0 at the start).
void setScrollPosition(const std::string& name, float x, float y);
eng::Vec2 scrollPosition(const std::string& name);
void scrollToPage(const std::string& name, int page);
int page(const std::string& name);

// ---- lists ----
void setRows(const std::string& list, std::vector<ListRow> rows);
// Rows that are the game's display groups, each anchored at its top left.
void setCustomRows(const std::string& list, std::vector<eng::GroupPtr> rows);
void deleteRow(const std::string& list, int place);
void clearSelection(const std::string& list);
int selection(const std::string& list);  // 0 none
int rowCount(const std::string& list);
std::optional<ListRow> row(const std::string& list, int place);
std::optional<eng::RectF> rowBounds(const std::string& list, int place);

// ---- texts ----
// "|" to a line break, "||" to an empty line.
std::string lineBreaks(const std::string& text);

// ---- icons ----
// An icon of the theme's sheet as a picture of size x size units (the caller
// scales); nothing for icon 0 or when the sheet is missing.
eng::ImagePtr newIcon(eng::Group* parent, int icon, float size);

}  // namespace gui
