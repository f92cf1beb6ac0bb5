/*
 * Turns canvases and float samples into PNG, JPEG, WAV and MP3 files, with failures reported as
 * text. The picture writers flatten the canvas to 8-bit pixels and pass them to the engine's file
 * writers. The sound writers make the parent folders, convert to 16-bit samples, write a temporary
 * file beside the target and let commit() move it into place once the closed stream shows no
 * error.
 */
#include "tools/assetgen/encode.hpp"

#include <lame/lame.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/render/image_file.hpp"

namespace assetgen {

namespace {

// Writes to "<path>.part" and renames at the end, so no half-written file is ever seen.
std::string partName(const std::string& path) { return path + ".part"; }
std::string commit(const std::string& path) {
  std::error_code ec;
  std::filesystem::rename(partName(path), path, ec);
  return ec ? "cannot rename " + partName(path) + ": " + ec.message() : "";
}

}  // namespace

// The error code decides, not the result of create_directories, which is also false when the
// folder already exists. A bare file name has no parent and succeeds at once.
bool makeParents(const std::string& path) {
  std::error_code ec;
  auto parent = std::filesystem::path(path).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  return !ec;
}

std::string writePng(const std::string& path, const Canvas& c, PngMode mode, int level) {
  const std::vector<uint8_t> data = mode == PngMode::Grey ? c.grey8() : c.rgba8();
  // The channel count must match the layout chosen above, and `data` has to outlive the call
  // because its pointer is handed over.
  return engine::writePngFile(path, {data.data(), c.width(), c.height(), mode == PngMode::Grey ? 1 : 4}, level);
}

std::string writeJpeg(const std::string& path, const Canvas& c, int quality, bool grey, RGBA bg) {
  const std::vector<uint8_t> data = grey ? c.grey8() : c.rgb8(bg);
  return engine::writeJpegFile(path, {data.data(), c.width(), c.height(), grey ? 1 : 3}, quality);
}

// Clamps before scaling, since louder samples could overflow 16 bits. The cast drops the fraction:
// 0.5 gives 16383, and -1 gives -32767.
static std::vector<int16_t> pcm16(const std::vector<float>& s) {
  std::vector<int16_t> out(s.size());
  for (size_t i = 0; i < s.size(); ++i) out[i] = int16_t(std::clamp(s[i], -1.f, 1.f) * 32767.f);
  return out;
}

std::string writeWav(const std::string& path, const std::vector<float>& samples, int rate) {
  if (!makeParents(path)) return "cannot create folder for " + path;
  std::ofstream out(partName(path), std::ios::binary);
  if (!out) return "cannot open " + path;
  auto pcm = pcm16(samples);
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };  // little-endian host
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  uint32_t bytes = uint32_t(pcm.size() * 2);
  out.write("RIFF", 4);
  // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the format chunk and 8 for
  // the data header make 36. With 100 samples, `bytes` is 200 and this writes 236.
  u32(36 + bytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(bytes);
  out.write(reinterpret_cast<const char*>(pcm.data()), bytes);
  // Closing flushes the buffered bytes, so a late write error shows in the stream state before the
  // rename.
  out.close();
  if (!out) return "write failed: " + path;
  return commit(path);
}

std::string writeMp3(const std::string& path, const std::vector<float>& samples, int rate, int kbps) {
  return writeMp3(path, samples, rate, Mp3Encoding::constant(kbps));
}

std::string writeMp3(const std::string& path, const std::vector<float>& samples, int rate, Mp3Encoding encoding) {
  if (!makeParents(path)) return "cannot create folder for " + path;
  lame_global_flags* gf = lame_init();
  if (!gf) return "lame init failed";
  lame_set_num_channels(gf, 1);
  lame_set_in_samplerate(gf, rate);
  lame_set_out_samplerate(gf, rate);
  lame_set_mode(gf, MONO);
  lame_set_quality(gf, 5);
  const bool vbr = encoding.kbps <= 0;
  if (vbr) {
    lame_set_VBR(gf, vbr_default);
    lame_set_VBR_q(gf, encoding.vbrQuality);
  } else {
    lame_set_brate(gf, encoding.kbps);
  }
  // With the tag, the encoder reserves the stream's first frame for it.
  lame_set_bWriteVbrTag(gf, vbr ? 1 : 0);
  if (lame_init_params(gf) < 0) {
    lame_close(gf);
    return "lame params rejected";
  }
  auto pcm = pcm16(samples);
  // LAME's worst case for one encode call is 1.25 bytes a sample plus 7200; the rest leaves room
  // for the flush, which appends to the same buffer.
  std::vector<unsigned char> buf(pcm.size() * 5 / 4 + 7200 + 16384);
  int n = lame_encode_buffer(gf, pcm.data(), nullptr, int(pcm.size()), buf.data(), int(buf.size()));
  if (n < 0) {
    lame_close(gf);
    return "lame encode failed";
  }
  int m = lame_encode_flush(gf, buf.data() + n, int(buf.size()) - n);
  if (m < 0) {
    lame_close(gf);
    return "lame flush failed";
  }
  if (vbr) {
    // The tag (frame count, delay, padding) is known only now; it replaces
    // the placeholder frame at the start.
    unsigned char tag[2880];
    // Has to come after the flush and before lame_close, which frees the encoder.
    const size_t tagBytes = lame_get_lametag_frame(gf, tag, sizeof tag);
    if (tagBytes == 0 || tagBytes > size_t(n + m)) {
      lame_close(gf);
      return "lame tag missing";
    }
    std::memcpy(buf.data(), tag, tagBytes);
  }
  lame_close(gf);
  std::ofstream out(partName(path), std::ios::binary);
  out.write(reinterpret_cast<const char*>(buf.data()), n + m);
  out.close();
  if (!out) return "write failed: " + path;
  return commit(path);
}

std::string mp3EncoderVersion() { return std::string("LAME ") + get_lame_version(); }

}  // namespace assetgen
