#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine::audio {

// The mixer's format: interleaved stereo float frames at one rate.
constexpr int kMixRate = 44100;
constexpr int kMixChannels = 2;

inline int64_t msToFrames(double ms) { return static_cast<int64_t>(ms * kMixRate / 1000.0 + 0.5); }
inline double framesToMs(int64_t frames) { return frames * 1000.0 / kMixRate; }

// Audio as the mixer reads it: stereo frames at kMixRate, whatever the file held.
class FrameSource {
 public:
  virtual ~FrameSource() = default;
  // Writes up to `frames` frames into out (2 floats each); fewer only at the end.
  virtual int read(float* out, int frames) = 0;
  // Moves to a frame counted from the start; false when that is not possible.
  virtual bool seek(int64_t frame) = 0;
  virtual int64_t position() const = 0;
  // Frames from start to end, or -1 when the file does not say.
  virtual int64_t length() const = 0;
};

// Frames held in memory (a sound decoded whole), shared by every channel playing it.
class BufferSource final : public FrameSource {
 public:
  explicit BufferSource(std::shared_ptr<const std::vector<float>> frames) : data_(std::move(frames)) {}
  int read(float* out, int frames) override;
  bool seek(int64_t frame) override;
  int64_t position() const override { return pos_; }
  int64_t length() const override { return static_cast<int64_t>(data_->size() / kMixChannels); }

 private:
  std::shared_ptr<const std::vector<float>> data_;
  int64_t pos_ = 0;
};

// A file read progressively through libsndfile (WAV, OGG, MP3, ...), turned to
// stereo and resampled to kMixRate by linear interpolation as it is read.
class FileDecoder final : public FrameSource {
 public:
  // Opens the file; on failure returns null and sets *error.
  static std::unique_ptr<FileDecoder> open(const std::string& path, std::string* error);
  ~FileDecoder() override;
  FileDecoder(const FileDecoder&) = delete;
  FileDecoder& operator=(const FileDecoder&) = delete;

  int read(float* out, int frames) override;
  bool seek(int64_t frame) override;
  int64_t position() const override { return outPos_; }
  int64_t length() const override { return length_; }
  int sourceRate() const { return rate_; }

 private:
  FileDecoder() = default;
  // Makes source frames [base_, base_ + needed) available in in_; false at the end of the file.
  bool fill(int64_t upTo);
  void resetBuffer(int64_t srcFrame);

  void* file_ = nullptr;  // SNDFILE*
  int rate_ = kMixRate;
  int fileChannels_ = 2;
  int64_t srcFrames_ = -1;
  int64_t length_ = -1;
  std::vector<float> in_;  // stereo source frames starting at base_
  int64_t base_ = 0;       // source frame index of in_[0]
  bool eof_ = false;
  double srcPos_ = 0;  // source position of the next output frame
  int64_t outPos_ = 0;
  std::vector<float> raw_;  // one block as the file holds it
};

// Decodes a whole file into memory at the mixer's format.
bool decodeWhole(const std::string& path, std::vector<float>& out, std::string* error);

}  // namespace engine::audio
