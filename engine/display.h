#pragma once
// The display tree: groups of named objects drawn in order, later children on
// top. Objects are shared handles; the tree holds its children, a child knows
// its parent weakly. Removing an object ends its lifetime (so whatever it owns
// is cancelled), takes it and its children out of the tree and makes it report
// no position from then on; further calls on it are harmless and draw nothing.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/lifetime.h"

struct SDL_Texture;
struct SDL_Surface;

namespace eng {

class Group;
class DisplayObject;
class RenderContext;
struct TouchEvent;
struct TapEvent;

using DisplayPtr = std::shared_ptr<DisplayObject>;
using GroupPtr = std::shared_ptr<Group>;

// A touch or tap listener returns true to consume the event.
using TouchListener = std::function<bool(const TouchEvent&)>;
using TapListener = std::function<bool(const TapEvent&)>;

class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
public:
  virtual ~DisplayObject();

  std::string name;
  float x = 0, y = 0;
  float rotation = 0;  // degrees, clockwise on screen
  float xScale = 1, yScale = 1;
  float alpha = 1;
  bool isVisible = true;
  bool isHitTestable = false;  // receive touches even while invisible
  float anchorX = 0.5f, anchorY = 0.5f;

  // Game fields carried by the object (kind, slot, strength...). Numbers and
  // texts by name; the game wraps them in named accessors.
  std::map<std::string, double> num;
  std::map<std::string, std::string> str;

  bool removed() const { return removed_; }
  // Position in the parent's frame, or nothing once removed.
  std::optional<Vec2> position() const;
  Group* parent() const;
  void removeSelf();
  void toFront();
  void toBack();
  void setScale(float sx, float sy) { xScale = sx; yScale = sy; }

  // Lifetime token: ends when the object is removed.
  const OwnerRef& lifetime() const { return lifetime_; }

  // Size in the object's own units before scaling (0 for groups).
  virtual float width() const { return 0; }
  virtual float height() const { return 0; }
  virtual void setSize(float, float) {}

  // Local rectangle of the content, anchor applied, in the object's frame.
  virtual RectF localBounds() const;
  // Axis-aligned bounds in content coordinates (nothing when removed or not on the stage).
  std::optional<RectF> contentBounds() const;
  // Local-to-content transform.
  Affine worldTransform() const;
  Affine localTransform() const;
  Vec2 contentToLocal(float cx, float cy) const;
  Vec2 localToContent(float lx, float ly) const;
  // Visible on the stage: this and every ancestor visible and attached.
  bool isShown() const;

  void addTouchListener(TouchListener l) { touchListeners_.push_back(std::move(l)); }
  void addTapListener(TapListener l) { tapListeners_.push_back(std::move(l)); }
  void clearListeners() { touchListeners_.clear(); tapListeners_.clear(); }
  bool hasTouchListeners() const { return !touchListeners_.empty(); }
  bool hasTapListeners() const { return !tapListeners_.empty(); }
  bool dispatchTouch(const TouchEvent& e);
  bool dispatchTap(const TapEvent& e);

  virtual void draw(RenderContext& rc, const Affine& world, float alpha) const;
  virtual bool isGroup() const { return false; }

protected:
  friend class Group;
  virtual void onRemoved();
  std::weak_ptr<Group> parent_;
  bool removed_ = false;
  OwnerRef lifetime_ = Lifetime::make();
  std::vector<TouchListener> touchListeners_;
  std::vector<TapListener> tapListeners_;
};

class Group : public DisplayObject {
public:
  Group() { anchorX = anchorY = 0; }
  void insert(const DisplayPtr& child);
  void insertAt(size_t index, const DisplayPtr& child);
  size_t numChildren() const { return children_.size(); }
  const std::vector<DisplayPtr>& children() const { return children_; }
  DisplayPtr child(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
  // Removes every child (each is removed as by removeSelf).
  void clear();
  // When set, children are drawn and hit only inside this rectangle of the
  // group's own frame (axis-aligned on screen; scroll views use it).
  std::optional<RectF> clip;
  // Content-space clip of this group, intersected with its ancestors'.
  std::optional<RectF> contentClip() const;
  RectF localBounds() const override;
  void draw(RenderContext& rc, const Affine& world, float alpha) const override;
  bool isGroup() const override { return true; }

  // Depth-first search by name, this group's subtree only.
  DisplayPtr findByName(const std::string& name) const;
  void findAllByName(const std::string& name, std::vector<DisplayPtr>& out) const;

private:
  friend class DisplayObject;
  void detach(DisplayObject* child);
  void onRemoved() override;
  std::vector<DisplayPtr> children_;
};

// A loaded picture. `scale` is 2 for an "@2x" variant, so frame and size
// arithmetic stays in the base picture's pixels.
struct Texture {
  SDL_Texture* tex = nullptr;
  SDL_Surface* pixels = nullptr;  // ARGB pixels instead of tex, for the software rasteriser
  // Software: copies of just the pixels a region shows at a size (region x,
  // y, w, h, then the size), made by the render cache.
  mutable std::vector<std::pair<std::array<int, 6>, std::shared_ptr<Texture>>> shown;
  int pixelWidth = 0, pixelHeight = 0;
  float scale = 1;
  bool opaque = false;  // no alpha channel: drawn without blending when fully opaque
  float width() const { return pixelWidth / scale; }
  float height() const { return pixelHeight / scale; }
  ~Texture();
};
using TexturePtr = std::shared_ptr<Texture>;

// Equal frames laid out row by row, numbered from 1.
struct ImageSheet {
  TexturePtr texture;
  std::string path;
  int frameWidth = 0, frameHeight = 0, numFrames = 0;
  RectF frameRect(int frame) const;  // in base pixels
};
using SheetPtr = std::shared_ptr<ImageSheet>;

class ImageRect : public DisplayObject {
public:
  std::string path;
  TexturePtr texture;
  SheetPtr sheet;  // when set, frame of the sheet is drawn
  int frame = 1;
  float w = 0, h = 0;
  Color tint;
  bool additive = false;
  float width() const override { return w; }
  float height() const override { return h; }
  void setSize(float nw, float nh) override { w = nw; h = nh; }
  void setFillColor(float r, float g, float b, float a = 1) { tint = {r, g, b, a}; }
  void draw(RenderContext& rc, const Affine& world, float alpha) const override;
};

// A named run of frames of a sheet.
struct SpriteSequence {
  std::string name;
  int start = 1, count = 1;        // frame range, when `frames` is empty
  std::vector<int> frames;         // explicit frame list
  double time = 0;                 // ms for the whole run; 0 = one frame per app frame
  int loopCount = 0;               // 0 = endless
  bool bounce = false;
  int frameCount() const { return frames.empty() ? count : int(frames.size()); }
  int sheetFrame(int i) const { return frames.empty() ? start + i - 1 : frames[size_t(i - 1)]; }
};

struct SpriteEvent {
  std::string phase;  // "began", "next", "loop", "ended"
  class Sprite* target = nullptr;
};

class Sprite : public DisplayObject {
public:
  SheetPtr sheet;
  std::vector<SpriteSequence> sequences;
  float w = 0, h = 0;
  Color tint;
  bool additive = false;

  void play();
  void pause();
  void setSequence(const std::string& name);
  void setFrame(int indexInSequence);
  bool isPlaying() const { return playing_; }
  int frame() const { return index_; }               // index within the sequence, from 1
  int sheetFrame() const;                            // frame number of the sheet
  const std::string& sequence() const;
  void addSpriteListener(std::function<void(const SpriteEvent&)> l) { spriteListeners_.push_back(std::move(l)); }

  float width() const override { return w; }
  float height() const override { return h; }
  void setSize(float nw, float nh) override { w = nw; h = nh; }
  void setFillColor(float r, float g, float b, float a = 1) { tint = {r, g, b, a}; }
  void draw(RenderContext& rc, const Affine& world, float alpha) const override;

  // Called once a frame by the runtime with the current virtual time.
  void advance(double nowMs);

private:
  const SpriteSequence* seq() const;
  void emit(const char* phase);
  int seqIndex_ = 0;
  int index_ = 1;
  bool playing_ = false;
  double startMs_ = 0;   // time at which the current run began
  int startIndex_ = 1;   // index at which the current run began
  bool needsStart_ = false;
  std::vector<std::function<void(const SpriteEvent&)>> spriteListeners_;
};

class Text : public DisplayObject {
public:
  std::string text;
  std::string font = "default";
  float fontSize = 14;
  float wrapWidth = 0;       // content units; 0 = no wrapping
  std::string align = "left";
  Color color;
  float width() const override;
  float height() const override;
  void setFillColor(float r, float g, float b, float a = 1) { color = {r, g, b, a}; }
  void draw(RenderContext& rc, const Affine& world, float alpha) const override;
};

class Shape : public DisplayObject {
public:
  Color fill{1, 1, 1, 1};
  Color stroke{0, 0, 0, 0};
  float strokeWidth = 0;
  bool additive = false;
  void setFillColor(float r, float g, float b, float a = 1) { fill = {r, g, b, a}; }
  void setStrokeColor(float r, float g, float b, float a = 1) { stroke = {r, g, b, a}; }
};

class RectShape : public Shape {
public:
  float w = 0, h = 0;
  float cornerRadius = 0;
  float width() const override { return w; }
  float height() const override { return h; }
  void setSize(float nw, float nh) override { w = nw; h = nh; }
  void draw(RenderContext& rc, const Affine& world, float alpha) const override;
};

class Circle : public Shape {
public:
  float radius = 1;
  float width() const override { return radius * 2; }
  float height() const override { return radius * 2; }
  void draw(RenderContext& rc, const Affine& world, float alpha) const override;
};

// A closed polygon; vertices relative to the object's centre.
class Polygon : public Shape {
public:
  std::vector<Vec2> vertices;
  float width() const override;
  float height() const override;
  RectF localBounds() const override;
  void draw(RenderContext& rc, const Affine& world, float alpha) const override;
};

// An open polyline; points in the object's frame, the first at the origin.
class Line : public Shape {
public:
  std::vector<Vec2> points;
  Line() { anchorX = anchorY = 0; strokeWidth = 1; stroke = {1, 1, 1, 1}; }
  void append(float px, float py) { points.push_back({px - x, py - y}); }
  RectF localBounds() const override;
  void draw(RenderContext& rc, const Affine& world, float alpha) const override;
};

using ImagePtr = std::shared_ptr<ImageRect>;
using SpritePtr = std::shared_ptr<Sprite>;
using TextPtr = std::shared_ptr<Text>;
using RectPtr = std::shared_ptr<RectShape>;
using CirclePtr = std::shared_ptr<Circle>;
using PolygonPtr = std::shared_ptr<Polygon>;
using LinePtr = std::shared_ptr<Line>;

// Factories. A null parent places the object on the stage's overlay, which
// outlives scene changes. Pictures are looked up in the resource folder with
// the "@2x" variant rule; a missing picture draws nothing and is logged once.
GroupPtr newGroup(Group* parent);
ImagePtr newImageRect(Group* parent, const std::string& path, float w, float h);
// Natural size of the picture.
ImagePtr newImage(Group* parent, const std::string& path);
ImagePtr newImageFromSheet(Group* parent, const SheetPtr& sheet, int frame, float w, float h);
SheetPtr newImageSheet(const std::string& path, int frameWidth, int frameHeight, int numFrames);
SpritePtr newSprite(Group* parent, const SheetPtr& sheet, std::vector<SpriteSequence> sequences);
TextPtr newText(Group* parent, const std::string& text, float x, float y, const std::string& font, float size,
                float wrapWidth = 0, const std::string& align = "left");
RectPtr newRect(Group* parent, float x, float y, float w, float h);
CirclePtr newCircle(Group* parent, float x, float y, float radius);
PolygonPtr newPolygon(Group* parent, float x, float y, std::vector<Vec2> vertices);
LinePtr newLine(Group* parent, float x1, float y1, float x2, float y2);

}  // namespace eng
