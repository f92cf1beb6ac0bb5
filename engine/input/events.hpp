#pragma once
#include <string>

namespace engine {

class DisplayObject;

struct TouchEvent {
  std::string phase;    // "began", "moved", "ended", "cancelled"
  double x = 0, y = 0;  // content coordinates
  double xStart = 0, yStart = 0;
  double time = 0;  // app ms
  long id = 0;      // touch id (mouse: 0)
  DisplayObject* target = nullptr;
  bool focused = false;  // delivered through a touch focus
};

struct TapEvent {
  double x = 0, y = 0;
  int numTaps = 1;
  double time = 0;
  DisplayObject* target = nullptr;
};

struct KeyEvent {
  std::string phase;    // "down" or "up"
  std::string keyName;  // "back", "menu", "volumeUp", "volumeDown", or SDL's name in lower case
};

}  // namespace engine
