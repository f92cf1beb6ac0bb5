/*
 * Streams the members through one libarchive handle, a header and then the bytes for each, and
 * passes the finished file to moveFile. A failed member or a failed close ends the run with an
 * error and removes the partial file.
 */
#include "engine/archive/tar_write.hpp"

#include <archive.h>
#include <archive_entry.h>

#include <memory>

#include "engine/io/file_ops.hpp"

namespace engine {

namespace {

// Fixed times and owners, so that the same inputs give the same archive.
constexpr time_t kEntryTime = 1262304000;  // 2010-01-01

// libarchive gives a null text when it has recorded no error, hence the fallback.
std::string reasonOf(archive* a, const std::string& fallback) {
  const char* why = archive_error_string(a);
  return why ? std::string(why) : fallback;
}

}  // namespace

IoResult writeTar(const std::filesystem::path& target, const std::vector<TarMember>& members) {
  std::unique_ptr<archive, decltype(&archive_write_free)> a(archive_write_new(), archive_write_free);
  archive_write_set_format_ustar(a.get());
  const std::string partial = target.string() + ".partial";
  if (archive_write_open_filename(a.get(), partial.c_str()) != ARCHIVE_OK)
    return IoResult::failure(reasonOf(a.get(), "cannot open " + partial));
  for (const auto& m : members) {
    std::unique_ptr<archive_entry, decltype(&archive_entry_free)> entry(archive_entry_new(), archive_entry_free);
    archive_entry_set_pathname(entry.get(), m.path.c_str());
    archive_entry_set_filetype(entry.get(), m.directory ? AE_IFDIR : AE_IFREG);
    archive_entry_set_perm(entry.get(), m.directory ? 0755 : 0644);
    // The size goes into the header ahead of the data, so it has to be set before
    // archive_write_header.
    archive_entry_set_size(entry.get(), m.directory ? 0 : la_int64_t(m.data.size()));
    archive_entry_set_mtime(entry.get(), kEntryTime, 0);
    archive_entry_set_uid(entry.get(), 0);
    archive_entry_set_gid(entry.get(), 0);
    if (archive_write_header(a.get(), entry.get()) != ARCHIVE_OK ||
        (!m.directory && archive_write_data(a.get(), m.data.data(), m.data.size()) != la_ssize_t(m.data.size()))) {
      // The reason is copied out while the handle still exists; the reset then frees it and closes
      // the file before the removal.
      IoResult failed = IoResult::failure("cannot write " + m.path + ": " + reasonOf(a.get(), "?"));
      a.reset();
      std::error_code ec;
      std::filesystem::remove(partial, ec);
      return failed;
    }
  }
  // Closing writes the end-of-archive blocks, so the archive is complete only once this succeeds,
  // and the move has to come after it.
  if (archive_write_close(a.get()) != ARCHIVE_OK) {
    std::error_code ec;
    std::filesystem::remove(partial, ec);
    return IoResult::failure("cannot finish " + partial);
  }
  return moveFile(partial, target);
}

}  // namespace engine
