#pragma once
// Touches, taps and keys. Touch events are hit-tested against the display
// tree topmost first; a listener that returns true consumes the event, else
// it falls through to what lies beneath and finally to the app-wide touch
// listeners. A focused touch goes only to its focus object. A tap is reported
// when a touch ends close to where it began; it is dispatched apart from the
// touch, so consuming the touch does not stop the tap.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/display.h"
#include "engine/lifetime.h"

namespace eng {

enum class TouchPhase { Began, Moved, Ended, Cancelled };
const char* phaseName(TouchPhase p);

struct TouchEvent {
  TouchPhase phase = TouchPhase::Began;
  float x = 0, y = 0;            // content units
  float xStart = 0, yStart = 0;  // where the touch began
  int64_t id = 0;
  DisplayObject* target = nullptr;  // the object receiving the event (null for app-wide listeners)
  double timeMs = 0;
};

struct TapEvent {
  float x = 0, y = 0;
  int numTaps = 1;
  DisplayObject* target = nullptr;
};

// A turn of the mouse wheel at a content point; notches > 0 are turned away
// from the player (zoom in), < 0 towards (zoom out).
struct WheelEvent {
  float x = 0, y = 0;
  float notches = 0;
};

struct KeyEvent {
  std::string keyName;  // "back", "a".."z", "0".."9", "space", "enter", "left", "buttonA", ...
  std::string phase;    // "down" or "up"
};

using KeyListener = std::function<bool(const KeyEvent&)>;
using AppTouchListener = std::function<bool(const TouchEvent&)>;
using AppTapListener = std::function<bool(const TapEvent&)>;
using WheelListener = std::function<bool(const WheelEvent&)>;

class Input {
public:
  explicit Input(Group& root) : root_(root) {}

  // Delivery of raw events (from SDL or from the test harness).
  void touch(TouchPhase phase, float x, float y, int64_t id, double nowMs);
  // Returns true when a listener handled the key.
  bool key(const std::string& name, const std::string& phase);
  // Returns true when a listener handled the turn. Not subject to
  // setEnabled: nothing starts or ends with a wheel turn.
  bool wheel(float x, float y, float notches);

  void setFocus(const DisplayPtr& obj, int64_t touchId);
  void clearFocus(int64_t touchId);
  void setMultitouch(bool on) { multitouch_ = on; }
  bool multitouch() const { return multitouch_; }

  // App-wide listeners; the newest key listener is asked first.
  void addKeyListener(KeyListener l, Owners owners);
  // Asked before every ordinary key listener, whenever those were added
  // (a focused text input takes the keys this way).
  void addPriorityKeyListener(KeyListener l, Owners owners);
  void addTouchListener(AppTouchListener l, Owners owners);
  void addTapListener(AppTapListener l, Owners owners);
  // The newest wheel listener is asked first.
  void addWheelListener(WheelListener l, Owners owners);

  // Objects under a content point, topmost first (visible, attached).
  std::vector<DisplayPtr> hitTest(float x, float y) const;

  // Touches may be switched off while a scene fades in or out.
  void setEnabled(bool on) { enabled_ = on; }
  float tapSlop = 10;  // content units a touch may move and still be a tap

private:
  struct ActiveTouch {
    float xStart, yStart;
    std::weak_ptr<DisplayObject> focus;
    bool hasFocus = false;
    bool ignored = false;
  };
  bool deliver(const TouchEvent& base, const DisplayPtr& obj);
  void dispatchTap(float x, float y);
  Group& root_;
  std::map<int64_t, ActiveTouch> active_;
  bool multitouch_ = false;
  bool enabled_ = true;
  template <class L>
  struct Reg {
    L fn;
    Owners owners;
  };
  std::vector<Reg<KeyListener>> keys_;
  std::vector<Reg<KeyListener>> priorityKeys_;
  std::vector<Reg<AppTouchListener>> touches_;
  std::vector<Reg<AppTapListener>> taps_;
  std::vector<Reg<WheelListener>> wheels_;
};

}  // namespace eng
