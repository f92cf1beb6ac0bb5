/*
 * Plays frame sequences cut from a sheet. The shown frame is worked out in step() from the time
 * elapsed since a start mark, so a late step skips frames instead of slowing down. A negative
 * start mark means "set it on the next step", which is how playing, pausing and jumping to a frame
 * all resume from the stored elapsed time.
 */
#include "engine/display/sprite.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

void ImageSheet::frameRect(int frame, int& px, int& py) const {
  int perRow = frameWidth > 0 ? std::max(1, sheetWidth / frameWidth) : 1;
  int i = std::max(0, frame - 1);
  // With a 256 pixel sheet and 64 pixel frames, frame 6 has index 5: column 1, row 1, so px is 64.
  px = (i % perRow) * frameWidth;
  py = (i / perRow) * frameHeight;
}

const SpriteSequence* Sprite::sequence() const {
  if (sequences.empty()) return nullptr;
  return &sequences[static_cast<size_t>(std::clamp(seq_, 0, static_cast<int>(sequences.size()) - 1))];
}

// An unknown name changes nothing; a known one rewinds but leaves the playing state alone.
void Sprite::setSequence(const std::string& seqName) {
  for (size_t i = 0; i < sequences.size(); ++i)
    if (sequences[i].name == seqName) {
      seq_ = static_cast<int>(i);
      frameIndex_ = 0;
      loopsDone_ = 0;
      elapsedBeforePause_ = 0;
      startMs_ = -1;
      return;
    }
}

void Sprite::play() {
  if (playing_) return;
  playing_ = true;
  startMs_ = -1;  // picked up on the next step
  if (onSpriteEvent) onSpriteEvent("began");
}

void Sprite::pause() {
  playing_ = false;
  startMs_ = -1;
}

void Sprite::setFrame(int indexInSequence) {
  const SpriteSequence* s = sequence();
  int n = s ? s->frameCount() : 1;
  frameIndex_ = std::clamp(indexInSequence - 1, 0, n - 1);
  // Frame 3 of 4 in a 1000 ms sequence stores 500 ms, so the next step computes the same frame.
  if (s) elapsedBeforePause_ = s->time * frameIndex_ / std::max(1, n);
  startMs_ = -1;
}

int Sprite::sheetFrame() const {
  const SpriteSequence* s = sequence();
  return s ? s->frameAt(frameIndex_) : 1;
}

void Sprite::step(double nowMs) {
  const SpriteSequence* s = sequence();
  if (!playing_ || !s) return;
  if (startMs_ < 0) {
    // Resuming at 5000 ms with 300 ms played puts the start at 4700, which leaves the pause out.
    startMs_ = nowMs - elapsedBeforePause_;
  }
  int n = s->frameCount();
  double elapsed = nowMs - startMs_;
  elapsedBeforePause_ = elapsed;
  double perFrame = s->time / std::max(1, n);
  // One pass: n frames forward, or forward and back (2n - 2) when bouncing.
  int passFrames = s->bounce ? std::max(1, 2 * n - 2) : n;
  int64_t tick = perFrame > 0 ? static_cast<int64_t>(elapsed / perFrame) : 0;
  int64_t pass = tick / passFrames;
  if (s->loopCount > 0 && pass >= s->loopCount) {
    frameIndex_ = s->bounce ? 0 : n - 1;
    playing_ = false;
    if (onSpriteEvent) onSpriteEvent("ended");
    return;
  }
  if (pass > loopsDone_) {
    // A step that jumps several passes reports a single "loop".
    loopsDone_ = static_cast<int>(pass);
    if (onSpriteEvent) onSpriteEvent("loop");
  }
  int inPass = static_cast<int>(tick % passFrames);
  // With n = 4 a bounce has 6 ticks showing 0 1 2 3 2 1; tick 4 gives 6 - 4 = 2.
  frameIndex_ = (s->bounce && inPass >= n) ? (2 * n - 2 - inPass) : inPass;
}

}  // namespace engine
