#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/display_object_base.hpp"

namespace engine {

// A picture cut into equal frames, row by row.
struct ImageSheet {
  std::string file;
  std::string path;
  BaseDir dir = BaseDir::Resource;
  int frameWidth = 0, frameHeight = 0, numFrames = 0;
  int sheetWidth = 0, sheetHeight = 0;
  // Pixel rectangle of a frame (from 1).
  void frameRect(int frame, int& px, int& py) const;
};
using ImageSheetPtr = std::shared_ptr<ImageSheet>;

struct SpriteSequence {
  std::string name;
  int start = 1, count = 1;  // frames from 1
  std::vector<int> frames;   // explicit frame list, overrides start/count
  double time = 1000;        // ms for one pass
  int loopCount = 0;         // 0 = for ever
  bool bounce = false;       // forward then back
  int frameCount() const { return frames.empty() ? count : static_cast<int>(frames.size()); }
  int frameAt(int i) const { return frames.empty() ? start + i : frames[static_cast<size_t>(i)]; }
};

class Sprite : public DisplayObject {
 public:
  Sprite() : DisplayObject(Kind::Sprite) {}
  ImageSheetPtr sheet;
  std::vector<SpriteSequence> sequences;
  void setSequence(const std::string& name);
  void play();
  void pause();
  void setFrame(int indexInSequence);  // from 1
  bool isPlaying() const { return playing_; }
  int sheetFrame() const;  // frame of the sheet now shown (from 1)
  int frameInSequence() const { return frameIndex_ + 1; }
  const SpriteSequence* sequence() const;
  // Advances the animation to app time `nowMs`.
  void step(double nowMs);
  std::function<void(const std::string& phase)> onSpriteEvent;  // "began", "loop", "ended"

 private:
  int seq_ = 0;
  bool playing_ = false;
  int frameIndex_ = 0;
  double startMs_ = -1;
  double elapsedBeforePause_ = 0;
  int loopsDone_ = 0;
};

}  // namespace engine
