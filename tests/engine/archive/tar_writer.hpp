/*
 * Writes the entries in the order given to an uncompressed ustar file through libarchive. Names
 * and link targets go in unchecked, which lets tests build archives that an extractor has to turn
 * down.
 */
#pragma once
#include <archive.h>
#include <archive_entry.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

// Builds ustar archives for tests, including entries a safe extractor must
// refuse.
struct TarEntry {
  enum Kind { File, Dir, Symlink, Hardlink, CharDevice, Fifo };
  // Not explicit and with defaults, so a braced list such as {TarEntry::Fifo, "pipe"} is enough in
  // a test.
  TarEntry(Kind k, std::string n, std::string d = {}, std::string l = {})
      : kind(k), name(std::move(n)), data(std::move(d)), link(std::move(l)) {}
  Kind kind;
  std::string name;
  std::string data;  // file content
  std::string link;  // link target
};

// Returns false if any step fails; the file may then exist in part.
inline bool writeTar(const std::filesystem::path& path, const std::vector<TarEntry>& entries) {
  archive* a = archive_write_new();
  archive_write_set_format_ustar(a);
  if (archive_write_open_filename(a, path.c_str()) != ARCHIVE_OK) {
    archive_write_free(a);
    return false;
  }
  bool ok = true;
  for (const auto& t : entries) {
    archive_entry* e = archive_entry_new();
    archive_entry_set_pathname(e, t.name.c_str());
    archive_entry_set_perm(e, 0644);
    // A fixed time keeps archives of the same entries alike from run to run.
    archive_entry_set_mtime(e, 1700000000, 0);
    switch (t.kind) {
      case TarEntry::File:
        archive_entry_set_filetype(e, AE_IFREG);
        // The header is written before the content and carries its size, so the size must be known
        // here.
        archive_entry_set_size(e, static_cast<la_int64_t>(t.data.size()));
        break;
      case TarEntry::Dir: archive_entry_set_filetype(e, AE_IFDIR); break;
      case TarEntry::Symlink:
        archive_entry_set_filetype(e, AE_IFLNK);
        archive_entry_set_symlink(e, t.link.c_str());
        break;
      case TarEntry::Hardlink:
        archive_entry_set_filetype(e, AE_IFREG);
        archive_entry_set_hardlink(e, t.link.c_str());
        break;
      case TarEntry::CharDevice:
        archive_entry_set_filetype(e, AE_IFCHR);
        archive_entry_set_rdev(e, (1 << 8) | 3);
        break;
      case TarEntry::Fifo: archive_entry_set_filetype(e, AE_IFIFO); break;
    }
    // After a failure nothing more is written, but the loop goes on to free each entry.
    ok = ok && archive_write_header(a, e) == ARCHIVE_OK;
    if (t.kind == TarEntry::File && !t.data.empty())
      ok = ok && archive_write_data(a, t.data.data(), t.data.size()) == static_cast<la_ssize_t>(t.data.size());
    archive_entry_free(e);
  }
  // The close stands on the left so that it runs even after a failure.
  ok = archive_write_close(a) == ARCHIVE_OK && ok;
  archive_write_free(a);
  return ok;
}
