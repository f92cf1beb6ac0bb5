#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/io/io_result.hpp"

namespace engine {

// Writes a file so that readers see either the old content or the new one,
// never a mix: the data goes to a temporary file beside the target, is
// flushed (and with `durable`, fsynced), and is renamed over the target on
// commit. A writer destroyed without commit removes its temporary file and
// leaves the target untouched.
class AtomicFileWriter {
 public:
  explicit AtomicFileWriter(std::filesystem::path target, bool durable = true);
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  bool isOpen() const { return fd_ >= 0; }
  // Why opening or the last write failed.
  const std::string& error() const { return error_; }
  bool write(const void* data, std::size_t size);
  bool write(std::string_view data) { return write(data.data(), data.size()); }
  IoResult commit();
  void discard();

  const std::filesystem::path& target() const { return target_; }
  const std::filesystem::path& tempPath() const { return temp_; }
  std::uint64_t bytesWritten() const { return written_; }

 private:
  std::filesystem::path target_, temp_;
  bool durable_;
  int fd_ = -1;
  std::uint64_t written_ = 0;
  std::string error_;
};

std::optional<std::string> readWholeFile(const std::filesystem::path& path);
IoResult writeFileAtomic(const std::filesystem::path& target, std::string_view data, bool durable = true);
// Renames `from` to `to`, replacing a file there. Across file systems
// (EXDEV) it copies and then removes the source.
IoResult moveFile(const std::filesystem::path& from, const std::filesystem::path& to);
// Removes a file or a whole directory tree; a missing path is fine.
IoResult removeTree(const std::filesystem::path& path);
// Flushes a directory's entries (after a rename into it) to disk.
void syncDirectory(const std::filesystem::path& dir);
// Makes a new directory, private to the user, named `prefix` followed by six
// random characters (as mkdtemp does); empty when it cannot be made.
std::filesystem::path makeUniqueDirectory(const std::filesystem::path& prefix);

// True for the names of work in progress: AtomicFileWriter's temporary files
// (".NAME.tmp-XXXXXX") and extractTar's staging folders
// (".NAME.staging-XXXXXX"), the X being six letters or digits.
bool isLeftoverName(std::string_view name);

struct SweepResult {
  std::size_t entries = 0;  // files and folders removed
  std::uint64_t bytes = 0;  // the size of the files among them
};
// Removes the entries of `dir` itself (not of its subfolders) whose names are
// leftovers of that kind: what a process killed while writing left behind.
// A link of such a name is removed, never followed.
SweepResult sweepLeftovers(const std::filesystem::path& dir);

}  // namespace engine
