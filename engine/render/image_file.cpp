/*
 * Encodes a pixel view as PNG or JPEG through libpng and libjpeg. Both writers take the same path:
 * check the view, open a part file next to the target, encode row by row, flush, close, and only
 * then give the file its final name. The general entry point merely picks a writer by extension.
 */
#include "engine/render/image_file.hpp"

#include <png.h>
#include <stdio.h>
// jpeglib needs FILE and size_t declared first.
#include <jpeglib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <filesystem>
#include <memory>
#include <vector>

namespace engine {

namespace {

struct FileCloser {
  void operator()(FILE* f) const {
    if (f) fclose(f);
  }
};
using File = std::unique_ptr<FILE, FileCloser>;

// The file is written under a name of its own (unique per process and call)
// and renamed at the end, so readers and concurrent writers never see half a file.
std::string partName(const std::string& path) {
  static std::atomic<unsigned> counter{0};
  // The suffix keeps the part in the target's directory and so on the same file system, where a
  // rename can replace the target in one step.
  return path + ".part-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
}

std::string finish(const std::string& part, const std::string& path, std::string err) {
  std::error_code ec;
  // An error from encoding wins: the part is removed, the target stays as it was, and the message
  // is handed back.
  if (!err.empty()) {
    std::filesystem::remove(part, ec);
    return err;
  }
  std::filesystem::rename(part, path, ec);
  if (ec) std::filesystem::remove(part, ec);
  return ec ? "cannot rename to " + path + ": " + ec.message() : "";
}

std::string openPart(const std::string& path, const std::string& part, File& f) {
  std::error_code ec;
  auto parent = std::filesystem::path(path).parent_path();
  // A failure here is not reported by itself; fopen then fails for lack of the directory, and its
  // message names the target instead of the part.
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  f.reset(fopen(part.c_str(), "wb"));
  return f ? "" : "cannot open " + path + " for writing";
}

// The writers rely on this check: they treat any channel count other than 1 or 3 as RGBA, or other
// than 1 as colour, and use the sizes as unsigned values.
bool validView(const PixelView& px) {
  return px.data && px.width > 0 && px.height > 0 && (px.channels == 1 || px.channels == 3 || px.channels == 4);
}

// libpng reports errors by longjmp; keep everything that must survive it outside.
std::string pngBody(FILE* f, const PixelView& px, int level, const std::vector<png_bytep>& rows) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // Covers both failures, since info stays null when png could not be created.
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return "libpng could not start";
  }
  // The first pass returns 0 and goes on; a later libpng error jumps back here with a non-zero
  // value. The rows and the file belong to the caller, so the jump skips no destructor of theirs.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return "libpng failed";
  }
  int type = px.channels == 1 ? PNG_COLOR_TYPE_GRAY : px.channels == 3 ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA;
  png_init_io(png, f);
  // zlib's levels run from 0 to 9.
  png_set_compression_level(png, std::clamp(level, 0, 9));
  if (level <= 2) png_set_filter(png, 0, PNG_FILTER_SUB);  // cheap filter for fast writes
  png_set_IHDR(png, info, px.width, px.height, 8, type, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, const_cast<png_bytepp>(rows.data()));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return "";
}

}  // namespace

std::string writePngFile(const std::string& path, const PixelView& px, int level) {
  if (!validView(px)) return "no pixels to write";
  File f;
  const std::string part = partName(path);
  if (auto err = openPart(path, part, f); !err.empty()) return err;
  std::vector<png_bytep> rows(px.height);
  // Rows are found through rowBytes(), so padded rows work: with a stride of 16, row 2 starts at
  // byte 32. libpng asks for writable pointers but only reads them here.
  for (int y = 0; y < px.height; ++y) rows[y] = const_cast<png_bytep>(px.data + y * px.rowBytes());
  std::string err = pngBody(f.get(), px, level, rows);
  // stdio buffers its output, so a full disk may not show until this flush.
  if (err.empty() && fflush(f.get()) != 0) err = "write failed";
  // Closed before finish() renames or removes the part.
  f.reset();
  return finish(part, path, err);
}

std::string writeJpegFile(const std::string& path, const PixelView& px, int quality, uint32_t bg) {
  if (!validView(px)) return "no pixels to write";
  File f;
  const std::string part = partName(path);
  if (auto err = openPart(path, part, f); !err.empty()) return err;
  // JPEG has no alpha, so RGBA goes out as three channels.
  int outChannels = px.channels == 1 ? 1 : 3;
  std::vector<uint8_t> row(size_t(px.width) * outChannels);
  // For 0xFF8000 this gives 255, 128 and 0.
  float br = ((bg >> 16) & 255), bgc = ((bg >> 8) & 255), bb = (bg & 255);
  jpeg_compress_struct cinfo;
  jpeg_error_mgr jerr;
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, f.get());
  cinfo.image_width = px.width;
  cinfo.image_height = px.height;
  cinfo.input_components = outChannels;
  cinfo.in_color_space = outChannels == 1 ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, std::clamp(quality, 1, 100), TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  // jpeg_write_scanlines advances next_scanline, which both ends this loop and selects the source
  // row.
  while (cinfo.next_scanline < cinfo.image_height) {
    const uint8_t* src = px.data + cinfo.next_scanline * px.rowBytes();
    if (px.channels == 4) {
      for (int x = 0; x < px.width; ++x) {
        float a = src[x * 4 + 3] / 255.f;
        // Adding 0.5 rounds, as the cast cuts off: 201 at alpha 128 over black is 100.89 and
        // becomes 101, not 100.
        row[x * 3] = uint8_t(src[x * 4] * a + br * (1 - a) + 0.5f);
        row[x * 3 + 1] = uint8_t(src[x * 4 + 1] * a + bgc * (1 - a) + 0.5f);
        row[x * 3 + 2] = uint8_t(src[x * 4 + 2] * a + bb * (1 - a) + 0.5f);
      }
    } else {
      // Copies just the pixels, leaving out any padding at the end of the source row.
      std::copy(src, src + row.size(), row.begin());
    }
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&cinfo, &r, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::string err = fflush(f.get()) != 0 ? "write failed" : "";
  f.reset();
  return finish(part, path, err);
}

std::string writeImageFile(const std::string& path, const PixelView& px, int quality, uint32_t bg) {
  // The extension includes its dot and is lower-cased, so "shot.PNG" matches ".png".
  std::string ext = std::filesystem::path(path).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  // quality and bg do not apply to PNG, which keeps its alpha channel.
  if (ext == ".png") return writePngFile(path, px, 1);
  if (ext == ".jpg" || ext == ".jpeg") return writeJpegFile(path, px, quality, bg);
  return "unknown picture type: " + path;
}

}  // namespace engine
