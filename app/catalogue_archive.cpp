/*
 * Packs the catalogue, the story records and the covers into one tar archive, and can draw a
 * single-colour JPEG as a cover. All members are gathered in memory and the archive is written
 * last, so a record or cover that fails leaves the archive path untouched. The records come from
 * the same routine as in the authoring mode, with a sink that appends members instead of saving
 * files.
 */
#include "app/catalogue_archive.hpp"

#include <jpeglib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/authoring.hpp"
#include "engine/archive/tar_write.hpp"
#include "engine/io/file_ops.hpp"
#include "services/saved_tables.hpp"
#include "services/zorpi_library.hpp"

namespace zorpi {

CatalogueArchiveResult buildCatalogueArchive(const std::string& archivePath, const std::string& recordsDir,
                                             const std::string& stampKey, const std::string& version,
                                             const CoverMaker& covers) {
  CatalogueArchiveResult out;
  std::vector<engine::TarMember> entries;
  const engine::Table list = builtInStoriesList();
  entries.push_back({libraryFileName(version), encodeSavedTable(engine::Table{{"storiesList", list}}, stampKey)});

  AuthoringResult records;
  writeStoryRecords(
      list, recordsDir,
      [&](const std::string& name, const engine::Table& t) {
        // This sink cannot fail, so any record error comes from reading the source.
        entries.push_back({name, encodeSavedTable(t, stampKey)});
        return true;
      },
      [](const std::string&) {}, records);
  // Copied before the check so that a failed build still hands over its warnings.
  out.warnings = records.warnings;
  if (!records.ok()) {
    out.error = records.errors.front();
    return out;
  }
  for (auto& id : builtInStoryIds()) {
    const std::string folder = "img" + id;
    // Story "1234" adds img1234/, then img1234/low-01.jpg and img1234/low-en-01.jpg.
    entries.push_back({folder + "/", "", true});
    for (bool english : {false, true}) {
      std::string error;
      auto jpeg = covers(id, english, error);
      if (!jpeg) {
        out.error = "cover of " + id + ": " + error;
        return out;
      }
      entries.push_back({folder + (english ? "/low-en-01.jpg" : "/low-01.jpg"), std::move(*jpeg)});
    }
  }
  std::error_code ec;
  // The overload with an error code does not throw, so an archive path without a folder passes
  // through to the write.
  std::filesystem::create_directories(std::filesystem::path(archivePath).parent_path(), ec);
  if (auto written = engine::writeTar(archivePath, entries); !written) {
    out.error = written.error();
    return out;
  }
  for (auto& e : entries) out.entries.push_back(e.path);
  out.ok = true;
  return out;
}

std::optional<std::string> plainCover(const std::string& storyId, bool english, std::string& error) {
  const int w = 390, h = 276;
  // A soft tint per story, a little cooler for the English cover.
  unsigned seed = 0;
  // The remainders keep red within 150 to 229 and green within 170 to 229, so both fit a byte. For
  // "0001" the seed is 1477633, which gives red 183 and green 180.
  for (char c : storyId) seed = seed * 31 + unsigned(c);
  const unsigned char r = 150 + seed % 80, g = 170 + (seed / 7) % 60, b = english ? 230 : 200;
  // The picture has one colour, so a single row is built and written for every line.
  std::vector<unsigned char> row(size_t(w) * 3);
  for (int x = 0; x < w; ++x) {
    row[size_t(x) * 3] = r;
    row[size_t(x) * 3 + 1] = g;
    row[size_t(x) * 3 + 2] = b;
  }
  jpeg_compress_struct cinfo;
  jpeg_error_mgr jerr;
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = w;
  cinfo.image_height = h;
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  // The defaults depend on the input colour space set above, and would overwrite a quality chosen
  // before them.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 80, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW p = row.data();
    jpeg_write_scanlines(&cinfo, &p, 1);
  }
  jpeg_finish_compress(&cinfo);
  // The library allocates the buffer, and its pointer and size are final only after the
  // compression is finished. The bytes are copied out before it is freed.
  std::string bytes(reinterpret_cast<char*>(buffer), size);
  jpeg_destroy_compress(&cinfo);
  std::free(buffer);
  if (bytes.empty()) {
    error = "empty JPEG";
    return std::nullopt;
  }
  return bytes;
}

}  // namespace zorpi
