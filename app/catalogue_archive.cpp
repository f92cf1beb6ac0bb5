#include "app/catalogue_archive.hpp"

#include <archive.h>
#include <archive_entry.h>
#include <jpeglib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/authoring.hpp"
#include "engine/io/file_ops.hpp"
#include "services/saved_tables.hpp"
#include "services/zorpi_library.hpp"

namespace zorpi {

namespace {

struct Entry {
  std::string path;
  std::string data;
  bool directory = false;
};

// Fixed times and owners, so that the same inputs give the same archive.
constexpr time_t kEntryTime = 1262304000;  // 2010-01-01

bool writeTar(const std::string& target, const std::vector<Entry>& entries, std::string& error) {
  std::unique_ptr<archive, decltype(&archive_write_free)> a(archive_write_new(), archive_write_free);
  archive_write_set_format_ustar(a.get());
  const std::string partial = target + ".partial";
  if (archive_write_open_filename(a.get(), partial.c_str()) != ARCHIVE_OK) {
    error = archive_error_string(a.get()) ? archive_error_string(a.get()) : "cannot open " + partial;
    return false;
  }
  for (auto& e : entries) {
    std::unique_ptr<archive_entry, decltype(&archive_entry_free)> entry(archive_entry_new(), archive_entry_free);
    archive_entry_set_pathname(entry.get(), e.path.c_str());
    archive_entry_set_filetype(entry.get(), e.directory ? AE_IFDIR : AE_IFREG);
    archive_entry_set_perm(entry.get(), e.directory ? 0755 : 0644);
    archive_entry_set_size(entry.get(), e.directory ? 0 : la_int64_t(e.data.size()));
    archive_entry_set_mtime(entry.get(), kEntryTime, 0);
    archive_entry_set_uid(entry.get(), 0);
    archive_entry_set_gid(entry.get(), 0);
    if (archive_write_header(a.get(), entry.get()) != ARCHIVE_OK ||
        (!e.directory && archive_write_data(a.get(), e.data.data(), e.data.size()) != la_ssize_t(e.data.size()))) {
      error = std::string("cannot write ") + e.path + ": " +
              (archive_error_string(a.get()) ? archive_error_string(a.get()) : "?");
      return false;
    }
  }
  if (archive_write_close(a.get()) != ARCHIVE_OK) {
    error = "cannot finish " + partial;
    return false;
  }
  auto moved = engine::moveFile(partial, target);
  if (!moved) {
    error = moved.error();
    return false;
  }
  return true;
}

}  // namespace

CatalogueArchiveResult buildCatalogueArchive(const std::string& archivePath, const std::string& recordsDir,
                                             const std::string& stampKey, const std::string& version,
                                             const CoverMaker& covers) {
  CatalogueArchiveResult out;
  std::vector<Entry> entries;
  const engine::Table list = builtInStoriesList();
  entries.push_back({libraryFileName(version), encodeSavedTable(engine::Table{{"storiesList", list}}, stampKey)});

  AuthoringResult records;
  writeStoryRecords(
      list, recordsDir,
      [&](const std::string& name, const engine::Table& t) {
        entries.push_back({name, encodeSavedTable(t, stampKey)});
        return true;
      },
      [](const std::string&) {}, records);
  out.warnings = records.warnings;
  if (!records.ok()) {
    out.error = records.errors.front();
    return out;
  }
  for (auto& id : builtInStoryIds()) {
    const std::string folder = "img" + id;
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
  std::filesystem::create_directories(std::filesystem::path(archivePath).parent_path(), ec);
  if (!writeTar(archivePath, entries, out.error)) return out;
  for (auto& e : entries) out.entries.push_back(e.path);
  out.ok = true;
  return out;
}

std::optional<std::string> plainCover(const std::string& storyId, bool english, std::string& error) {
  const int w = 390, h = 276;
  // A soft tint per story, a little cooler for the English cover.
  unsigned seed = 0;
  for (char c : storyId) seed = seed * 31 + unsigned(c);
  const unsigned char r = 150 + seed % 80, g = 170 + (seed / 7) % 60, b = english ? 230 : 200;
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
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 80, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW p = row.data();
    jpeg_write_scanlines(&cinfo, &p, 1);
  }
  jpeg_finish_compress(&cinfo);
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
