#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/frame_source.hpp"

namespace engine::audio {

// A loaded piece of audio. A sound is decoded whole when it is loaded and its
// frames are shared by every channel playing it; a stream keeps only its path
// and each play decodes the file progressively.
class Clip {
 public:
  enum class Kind { sound, stream };

  // Errors are values: on failure the clip is null and *error says why.
  static std::shared_ptr<Clip> loadSound(const std::string& path, std::string* error);
  static std::shared_ptr<Clip> loadStream(const std::string& path, std::string* error);

  Kind kind() const { return kind_; }
  bool isStream() const { return kind_ == Kind::stream; }
  const std::string& path() const { return path_; }
  // Length in ms, or -1 when the file does not tell it.
  double durationMs() const { return lengthFrames_ < 0 ? -1.0 : framesToMs(lengthFrames_); }

  // A fresh reader positioned at the start, or null with *error.
  std::unique_ptr<FrameSource> makeSource(std::string* error) const;

 private:
  Clip(Kind k, std::string path) : kind_(k), path_(std::move(path)) {}
  Kind kind_;
  std::string path_;
  int64_t lengthFrames_ = -1;
  std::shared_ptr<const std::vector<float>> frames_;  // sounds only
};

using ClipPtr = std::shared_ptr<Clip>;

}  // namespace engine::audio
