/*
 * Supplies stereo float frames at the mix rate, from memory or from a file. FileDecoder keeps its
 * read position in mix frames, maps it to a source frame, has fill() bring that frame into a
 * sliding buffer, and interpolates between neighbours. decodeWhole runs the same decoder to its
 * end.
 */
#include "engine/audio/frame_source.hpp"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine::audio {

namespace {
constexpr int kBlockFrames = 4096;
SNDFILE* sf(void* p) { return static_cast<SNDFILE*>(p); }
}  // namespace

// Returns fewer frames than asked near the end and 0 once there; the rest of `out` is left
// unwritten.
int BufferSource::read(float* out, int frames) {
  int64_t left = length() - pos_;
  int n = static_cast<int>(std::max<int64_t>(0, std::min<int64_t>(frames, left)));
  if (n > 0) std::memcpy(out, data_->data() + pos_ * kMixChannels, sizeof(float) * n * kMixChannels);
  pos_ += n;
  return n;
}

bool BufferSource::seek(int64_t frame) {
  // The length itself is a valid position: the next read returns 0.
  if (frame < 0 || frame > length()) return false;
  pos_ = frame;
  return true;
}

std::unique_ptr<FileDecoder> FileDecoder::open(const std::string& path, std::string* error) {
  SF_INFO info{};
  SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
  if (!f) {
    if (error) *error = "cannot decode " + path + ": " + sf_strerror(nullptr);
    return nullptr;
  }
  if (info.channels < 1 || info.samplerate < 1) {
    sf_close(f);
    if (error) *error = "cannot decode " + path + ": no audio";
    return nullptr;
  }
  std::unique_ptr<FileDecoder> d(new FileDecoder());
  d->file_ = f;
  d->rate_ = info.samplerate;
  d->fileChannels_ = info.channels;
  // An unknown length becomes -1, and length_ is then not computed. Otherwise it is rounded up:
  // 1001 frames at twice the mix rate give 501.
  d->srcFrames_ = (info.frames > 0 && info.frames < SF_COUNT_MAX) ? info.frames : -1;
  if (d->srcFrames_ >= 0)
    d->length_ = static_cast<int64_t>(std::ceil(static_cast<double>(d->srcFrames_) * kMixRate / d->rate_));
  d->raw_.resize(static_cast<size_t>(kBlockFrames) * info.channels);
  return d;
}

FileDecoder::~FileDecoder() {
  if (file_) sf_close(sf(file_));
}

// The caller must have placed the file at srcFrame, because base_ is the source frame number of
// the buffer's first entry.
void FileDecoder::resetBuffer(int64_t srcFrame) {
  in_.clear();
  base_ = srcFrame;
  eof_ = false;
}

// Reads blocks until source frame `upTo` is buffered, and returns false if the file ends first. It
// may drop old frames and shift base_, so indexes into in_ must be worked out again afterwards.
bool FileDecoder::fill(int64_t upTo) {
  while (base_ + static_cast<int64_t>(in_.size() / 2) <= upTo) {
    if (eof_) return false;
    // Drop what lies behind the read position so the buffer stays one block or two.
    int64_t keepFrom = static_cast<int64_t>(static_cast<double>(outPos_) * rate_ / kMixRate);
    if (keepFrom - base_ >= kBlockFrames) {
      // When the read position has passed everything buffered, only what is held can be dropped.
      int64_t drop = std::min<int64_t>(keepFrom - base_, static_cast<int64_t>(in_.size() / 2));
      in_.erase(in_.begin(), in_.begin() + drop * 2);
      base_ += drop;
    }
    sf_count_t n = sf_readf_float(sf(file_), raw_.data(), kBlockFrames);
    if (n <= 0) {
      eof_ = true;
      return false;
    }
    size_t at = in_.size();
    in_.resize(at + static_cast<size_t>(n) * 2);
    for (sf_count_t i = 0; i < n; ++i) {
      const float* s = raw_.data() + i * fileChannels_;
      in_[at + i * 2] = s[0];
      // Mono is copied to both sides; of more than two channels, the first two are kept.
      in_[at + i * 2 + 1] = fileChannels_ > 1 ? s[1] : s[0];
    }
  }
  return true;
}

// Resamples linearly. For a file at half the mix rate the step is 0.5, so output frame 3 falls at
// 1.5 and is the midpoint of source frames 1 and 2.
int FileDecoder::read(float* out, int frames) {
  const double step = static_cast<double>(rate_) / kMixRate;
  int done = 0;
  while (done < frames) {
    double srcPos = static_cast<double>(outPos_) * step;
    int64_t i = static_cast<int64_t>(srcPos);
    double frac = srcPos - static_cast<double>(i);
    if (!fill(i)) break;
    size_t k = static_cast<size_t>(i - base_) * 2;
    float l = in_[k], r = in_[k + 1];
    // On a whole position the next frame is not needed. At the last source frame there is none,
    // and its value is used as it is.
    if (frac > 1e-9 && fill(i + 1)) {
      k = static_cast<size_t>(i - base_) * 2;  // fill may have moved the buffer
      l += static_cast<float>((in_[k + 2] - l) * frac);
      r += static_cast<float>((in_[k + 3] - r) * frac);
    }
    out[done * 2] = l;
    out[done * 2 + 1] = r;
    ++outPos_;
    ++done;
  }
  return done;
}

bool FileDecoder::seek(int64_t frame) {
  if (frame < 0 || (length_ >= 0 && frame > length_)) return false;
  int64_t src = static_cast<int64_t>(static_cast<double>(frame) * rate_ / kMixRate);
  // The rounded-up length can map past the end: frame 501 in the 1001-frame case gives 1002, cut
  // to 1001.
  if (srcFrames_ >= 0) src = std::min(src, srcFrames_);
  if (sf_seek(sf(file_), src, SEEK_SET) < 0) return false;
  // Position and buffer change only after the file seek has succeeded.
  outPos_ = frame;
  resetBuffer(src);
  return true;
}

bool decodeWhole(const std::string& path, std::vector<float>& out, std::string* error) {
  auto d = FileDecoder::open(path, error);
  if (!d) return false;
  out.clear();
  // The length serves only to reserve memory; the loop runs until a read returns nothing, so files
  // of unknown length work too.
  if (d->length() > 0) out.reserve(static_cast<size_t>(d->length()) * kMixChannels);
  std::vector<float> block(static_cast<size_t>(kBlockFrames) * kMixChannels);
  for (;;) {
    int n = d->read(block.data(), kBlockFrames);
    if (n <= 0) break;
    out.insert(out.end(), block.begin(), block.begin() + n * kMixChannels);
  }
  return true;
}

}  // namespace engine::audio
