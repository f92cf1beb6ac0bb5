/*
 * Loads a sound into shared memory or checks a stream by opening it once, and later hands out a
 * separate reader for each play.
 */
#include "engine/audio/clip.hpp"

namespace engine::audio {

std::shared_ptr<Clip> Clip::loadSound(const std::string& path, std::string* error) {
  auto frames = std::make_shared<std::vector<float>>();
  if (!decodeWhole(path, *frames, error)) return nullptr;
  std::shared_ptr<Clip> c(new Clip(Kind::sound, path));
  // The buffer counts samples, so 2000 stereo samples are 1000 frames. This must precede the move,
  // which empties the pointer.
  c->lengthFrames_ = static_cast<int64_t>(frames->size() / kMixChannels);
  c->frames_ = std::move(frames);
  return c;
}

std::shared_ptr<Clip> Clip::loadStream(const std::string& path, std::string* error) {
  // Opening once checks that the file decodes and tells its length.
  auto probe = FileDecoder::open(path, error);
  if (!probe) return nullptr;
  std::shared_ptr<Clip> c(new Clip(Kind::stream, path));
  c->lengthFrames_ = probe->length();
  return c;
}

// A sound's readers share its frames without copying; a stream reopens its file, which can fail
// even after a good load.
std::unique_ptr<FrameSource> Clip::makeSource(std::string* error) const {
  if (kind_ == Kind::sound) return std::make_unique<BufferSource>(frames_);
  return FileDecoder::open(path_, error);
}

}  // namespace engine::audio
