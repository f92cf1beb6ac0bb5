/*
 * Unpacks a tar archive into a directory through a private staging folder, so that a bad archive
 * is refused before the target's own files change. extractTar checks each entry's name, kind and
 * size, then writeEntry stores its bytes under the staging path. checkMerge looks for clashes with
 * an existing target, and Merge renames the staged tree into place while recording its moves. If a
 * move fails, extractTar calls rollBack and adds what that reports to the error. Failure reasons
 * travel as strings, where empty means success.
 */
#include "engine/archive/tar_extract.hpp"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <set>
#include <system_error>

#include "engine/io/file_ops.hpp"
#include "engine/io/files.hpp"

namespace engine {
namespace fs = std::filesystem;

namespace {

// archive_read_free also closes the file, so an early return needs no clean-up of its own.
struct ArchiveCloser {
  void operator()(archive* a) const { archive_read_free(a); }
};
using ArchivePtr = std::unique_ptr<archive, ArchiveCloser>;

// Removes the staging directory on every way out.
struct Staging {
  // Empty means nothing to remove; extractTar clears it once the folder itself has become the
  // target.
  fs::path path;
  ~Staging() {
    if (!path.empty()) removeTree(path);
  }
};

// The entry's path relative to the target, or why it is refused.
std::optional<fs::path> safeRelativePath(const char* name, std::string& why) {
  // The name can be null as well as empty. Ruling both out here also makes s.front() below valid.
  if (!name || !*name) {
    why = "entry without a name";
    return std::nullopt;
  }
  std::string_view s(name);
  if (s.find('\\') != std::string_view::npos) {
    why = "backslash in path";
    return std::nullopt;
  }
  if (s.front() == '/') {
    why = "absolute path";
    return std::nullopt;
  }
  // An empty path is a valid result, as for "./"; the caller decides what it means. Only nullopt
  // is a refusal.
  auto rel = containedRelativePath(s);
  if (!rel) why = "\"..\" in path";
  return rel;
}

// Kinds of entry that never reach the disk; empty when the entry is allowed.
std::string refusedKind(archive_entry* e) {
  // Asked before the switch, because a tar hard link has no file type of its own that the switch
  // could tell apart.
  if (archive_entry_hardlink(e)) return "hard link";
  switch (archive_entry_filetype(e)) {
    case AE_IFREG: break;
    // Directories carry no data, so they skip the sparse test that regular files go on to.
    case AE_IFDIR: return {};
    case AE_IFLNK: return "symbolic link";
    case AE_IFCHR:
    case AE_IFBLK: return "device";
    case AE_IFIFO: return "fifo";
    case AE_IFSOCK: return "socket";
    default: return "entry of unknown type";
  }
  // writeEntry counts only the bytes of the blocks it receives, so the holes of a sparse file
  // would escape its total.
  if (archive_entry_sparse_count(e) > 0) return "sparse file";
  return {};
}

// `total` runs on across the entries of one archive, so the limit holds for their sum. A file left
// half written on failure goes away with the staging folder.
std::string writeEntry(archive* a, const fs::path& dest, std::uint64_t& total, const TarLimits& limits) {
  // O_TRUNC lets a later entry of the same name replace the earlier one, and O_NOFOLLOW refuses a
  // link as the last path component. The mode is fixed; the one in the archive is not applied.
  int fd = ::open(dest.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return std::string("cannot create: ") + std::strerror(errno);
  const void* buf = nullptr;
  size_t size = 0;
  la_int64_t offset = 0;
  std::string why;
  for (;;) {
    int r = archive_read_data_block(a, &buf, &size, &offset);
    if (r == ARCHIVE_EOF) break;
    // Codes below ARCHIVE_WARN are failures; a mere warning still delivers its block.
    if (r < ARCHIVE_WARN) {
      why = std::string("damaged data: ") + (archive_error_string(a) ? archive_error_string(a) : "");
      break;
    }
    // Counted before the write, so the block that passes the limit never reaches the disk: with a
    // limit of 1000 and 900 written, a block of 200 makes 1100 and is refused. Exactly 1000 is
    // allowed.
    total += size;
    if (total > limits.maxTotalBytes) {
      why = "archive larger than " + std::to_string(limits.maxTotalBytes) + " bytes";
      break;
    }
    const char* p = static_cast<const char*>(buf);
    while (size > 0) {
      // pwrite may take only part of the block, so pointer, size and offset advance together. Zero
      // counts as failure, as retrying it could loop forever.
      ssize_t n = ::pwrite(fd, p, size, offset);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        why = std::string("cannot write: ") + std::strerror(errno);
        break;
      }
      p += n;
      size -= static_cast<size_t>(n);
      offset += n;
    }
    // The break inside the write loop leaves only that loop; this one ends the reading too.
    if (!why.empty()) break;
  }
  // close can report a write error that came late. An earlier reason is kept, since it is the
  // first cause.
  if (::close(fd) != 0 && why.empty()) why = std::string("cannot write: ") + std::strerror(errno);
  return why;
}

// Checks that moving the staged tree into the target replaces only files
// with files and enters only real directories.
std::string checkMerge(const fs::path& staged, const fs::path& target) {
  std::error_code ec;
  for (fs::recursive_directory_iterator it(staged, ec), end; !ec && it != end; it.increment(ec)) {
    fs::path rel = it->path().lexically_relative(staged);
    fs::file_status there = fs::symlink_status(target / rel, ec);
    // A path that is merely missing may also set ec, and left set it would end the walk at the
    // first new file.
    ec.clear();
    if (!fs::exists(there)) {
      it.disable_recursion_pending();  // moved whole; nothing below can clash
      continue;
    }
    // Tested before the kinds are compared: a link to a directory would lead the merge out of the
    // target.
    if (fs::is_symlink(there)) return "'" + rel.string() + "' is a link in the target";
    bool stagedDir = it->is_directory(ec);
    if (stagedDir != fs::is_directory(there))
      return "'" + rel.string() + "' clashes with " + (stagedDir ? "a file" : "a directory") + " in the target";
  }
  if (ec) return "cannot read the staging directory: " + ec.message();
  return {};
}

// Moves a staged tree into the target, entry by entry, keeping what it needs
// to undo every move: a file it replaces is first linked (or copied) into a
// backup folder, so that the rename over it stays atomic and can be reversed.
class Merge {
 public:
  // Keeps a reference to `options`, which must outlive this object.
  Merge(fs::path target, fs::path backupParent, const TarOptions& options)
      : target_(std::move(target)), backupParent_(std::move(backupParent)), options_(options) {}
  ~Merge() {
    if (!backups_.empty()) removeTree(backups_);
  }

  std::string run(const fs::path& staged) { return into(staged, target_, {}); }

  // Undoes every move, newest first; what cannot be put back is reported.
  std::string rollBack() {
    // Newest first, so that files are taken out of a directory before the directory itself is
    // removed. Each trouble starts with "; " because the caller appends it to the reason for the
    // failure.
    std::string trouble;
    for (auto it = done_.rbegin(); it != done_.rend(); ++it) {
      if (it->backup.empty()) {
        if (IoResult r = removeTree(it->path); !r) trouble += "; " + r.error();
      } else if (::rename(it->backup.c_str(), it->path.c_str()) != 0) {
        trouble += "; cannot put back " + it->path.string() + ": " + std::strerror(errno);
        keepBackups_ = true;
      }
    }
    done_.clear();
    if (keepBackups_) backups_.clear();  // the only copy of what could not be put back
    return trouble;
  }

 private:
  struct Done {
    fs::path path;    // added or replaced in the target
    fs::path backup;  // the replaced file; empty when `path` was added
  };

  // The injected failure of the next move, if any.
  std::string nextMove() { return options_.failMove ? options_.failMove(++moves_) : std::string(); }

  // A missing destination takes the whole entry in one rename, a file over a file goes to
  // replace(), and a directory over a directory is merged child by child. The first failure stops
  // the recursion and leaves the undoing to rollBack.
  std::string into(const fs::path& from, const fs::path& to, const fs::path& rel) {
    std::error_code ec;
    const bool isDir = fs::is_directory(fs::symlink_status(from, ec));
    if (!fs::exists(fs::symlink_status(to, ec))) {
      if (std::string why = nextMove(); !why.empty()) return why;
      if (::rename(from.c_str(), to.c_str()) == 0) {
        done_.push_back({to, {}});
        return {};
      }
      // EXDEV means two file systems, where rename cannot work: a file goes through moveFile, a
      // directory is created anew and filled below.
      if (errno != EXDEV) return "cannot move into place: " + to.string() + ": " + std::strerror(errno);
      if (!isDir) {
        IoResult r = moveFile(from, to);
        if (!r) return r.error();
        done_.push_back({to, {}});
        return {};
      }
      fs::create_directory(to, ec);
      if (ec) return "cannot create " + to.string() + ": " + ec.message();
      // Recorded before its children, so that the reverse order of rollBack reaches it after them.
      done_.push_back({to, {}});
    } else if (!isDir) {
      return replace(from, to, rel);
    }
    // Listed first: the moves take the entries out of the folder being read.
    std::vector<fs::path> names;
    for (const auto& child : fs::directory_iterator(from, ec)) names.push_back(child.path().filename());
    if (ec) return "cannot read " + from.string() + ": " + ec.message();
    for (const auto& name : names)
      if (std::string why = into(from / name, to / name, rel / name); !why.empty()) return why;
    return {};
  }

  // The backup comes first and the record last, so a failed backup or an injected failure returns
  // with the old file still in place and nothing to undo.
  std::string replace(const fs::path& from, const fs::path& to, const fs::path& rel) {
    // Made at the first replacement, so a merge that only adds files creates no backup folder.
    if (backups_.empty()) {
      backups_ = makeUniqueDirectory(backupParent_ / ("." + target_.filename().string() + ".staging-"));
      if (backups_.empty()) return "cannot create a backup directory in " + backupParent_.string();
    }
    // Mirrors the path in the target, so "a/x.png" and "b/x.png" do not collide.
    const fs::path backup = backups_ / rel;
    std::error_code ec;
    fs::create_directories(backup.parent_path(), ec);
    if (ec) return "cannot back up " + to.string() + ": " + ec.message();
    // A second name for the old file costs nothing; another file system
    // (a mount inside the target) needs a copy.
    if (::link(to.c_str(), backup.c_str()) != 0) {
      fs::copy_file(to, backup, ec);
      if (ec) return "cannot back up " + to.string() + ": " + ec.message();
    }
    if (std::string why = nextMove(); !why.empty()) return why;
    if (::rename(from.c_str(), to.c_str()) != 0) {
      if (errno != EXDEV) return "cannot move into place: " + to.string() + ": " + std::strerror(errno);
      if (IoResult r = moveFile(from, to); !r) return r.error();
    }
    done_.push_back({to, backup});
    return {};
  }

  fs::path target_, backupParent_;
  const TarOptions& options_;
  fs::path backups_;
  bool keepBackups_ = false;
  int moves_ = 0;
  std::vector<Done> done_;
};

}  // namespace

TarResult extractTar(const fs::path& archivePath, const fs::path& targetDir, const TarFileHook& onFile,
                     const TarLimits& limits) {
  TarOptions options;
  options.onFile = onFile;
  options.limits = limits;
  return extractTar(archivePath, targetDir, options);
}

TarResult extractTar(const fs::path& archivePath, const fs::path& targetDir, const TarOptions& options) {
  TarResult result;
  const TarLimits& limits = options.limits;
  // "docs/img0015/" names the same directory as "docs/img0015".
  const fs::path target = targetDir.has_filename() ? targetDir : targetDir.parent_path();
  // Failures leave through here, so a failed result lists no files and no bytes, even if some were
  // staged.
  auto refuse = [&](std::string why) {
    result.ok = false;
    result.error = std::move(why);
    result.files.clear();
    result.bytes = 0;
    return result;
  };

  // Catches an empty path and "/", which has no file name to build the staging name from.
  if (target.empty() || !target.has_filename()) return refuse("no target directory");
  fs::path parent = target.parent_path();
  if (parent.empty()) parent = ".";
  std::error_code ec;
  // Does not follow links, so a target that is a link to a directory is refused as well.
  const fs::file_status targetStatus = fs::symlink_status(target, ec);
  const bool targetExists = fs::exists(targetStatus);
  if (targetExists && !fs::is_directory(targetStatus)) return refuse(target.string() + " is not a directory");
  if (!targetExists) {
    fs::create_directories(parent, ec);
    if (ec) return refuse("cannot create " + parent.string() + ": " + ec.message());
  }

  // Inside an existing target the staging folder stays among the app's own
  // files, where a start-up sweep finds what a killed run left.
  const fs::path stagingParent = targetExists ? target : parent;
  Staging staging;
  // Kept next to or within the target so that the final move can normally be a plain rename. A new
  // "docs/img0015" is staged in "docs/.img0015.staging-" plus a unique ending.
  staging.path = makeUniqueDirectory(stagingParent / ("." + target.filename().string() + ".staging-"));
  if (staging.path.empty()) return refuse("cannot create a staging directory in " + stagingParent.string());
  // mkdtemp makes it private; it may become the target itself, so it gets
  // the usual directory permissions.
  fs::permissions(staging.path,
                  fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                      fs::perms::others_exec,
                  ec);

  ArchivePtr a(archive_read_new());
  // Only the tar format is enabled and no decompression filter, so a compressed tar is refused as
  // unreadable.
  archive_read_support_format_tar(a.get());
  if (archive_read_open_filename(a.get(), archivePath.c_str(), 1 << 20) != ARCHIVE_OK)
    return refuse("cannot open " + archivePath.string() + ": " +
                  (archive_error_string(a.get()) ? archive_error_string(a.get()) : ""));

  std::set<std::string> seen;
  std::size_t entries = 0;
  // `declared` sums the sizes the headers claim and stops an oversized archive before its data is
  // written; `written` counts the bytes that really arrive. Each is held to maxTotalBytes.
  std::uint64_t declared = 0, written = 0;
  for (;;) {
    archive_entry* e = nullptr;
    int r = archive_read_next_header(a.get(), &e);
    if (r == ARCHIVE_EOF) break;
    if (r < ARCHIVE_WARN)
      return refuse(std::string("not a readable tar archive: ") +
                    (archive_error_string(a.get()) ? archive_error_string(a.get()) : ""));
    const char* name = archive_entry_pathname(e);
    const std::string shown = name ? name : "";
    // Directories and "./" count too. With a limit of 3, the fourth header is refused.
    if (++entries > limits.maxEntries) return refuse("more than " + std::to_string(limits.maxEntries) + " entries");
    std::string why;
    auto rel = safeRelativePath(name, why);
    if (!rel) return refuse("entry '" + shown + "': " + why);
    if (std::string kind = refusedKind(e); !kind.empty()) return refuse("entry '" + shown + "': " + kind);

    const bool isDir = archive_entry_filetype(e) == AE_IFDIR;
    if (rel->empty()) {
      if (isDir) continue;  // "./" itself
      return refuse("entry '" + shown + "': file without a name");
    }
    if (options.rules.refuse) {
      if (std::string no = options.rules.refuse(*rel, isDir); !no.empty())
        return refuse("entry '" + shown + "': " + no);
    }
    fs::path dest = staging.path / *rel;
    if (isDir) {
      fs::create_directories(dest, ec);
      if (ec || !fs::is_directory(dest)) return refuse("entry '" + shown + "': cannot create directory");
      continue;
    }
    // The test for a positive size guards the cast: -1 would become 18446744073709551615.
    if (archive_entry_size_is_set(e) && archive_entry_size(e) > 0)
      declared += static_cast<std::uint64_t>(archive_entry_size(e));
    if (declared > limits.maxTotalBytes)
      return refuse("archive larger than " + std::to_string(limits.maxTotalBytes) + " bytes");
    // An archive may hold a file without an entry for its directory.
    fs::create_directories(dest.parent_path(), ec);
    if (ec) return refuse("entry '" + shown + "': cannot create its directory");
    if (std::string err = writeEntry(a.get(), dest, written, limits); !err.empty())
      return refuse("entry '" + shown + "': " + err);
    // A repeated name is listed once, at its first place. Only files enter `seen`, so a directory
    // cannot satisfy a required name.
    if (seen.insert(rel->string()).second) result.files.push_back(rel->string());
  }
  for (const auto& needed : options.rules.required)
    if (!seen.count(needed)) return refuse("the archive does not hold '" + needed + "'");

  // Done before the first move, so a clash found here needs no rollback.
  if (targetExists) {
    if (std::string clash = checkMerge(staging.path, target); !clash.empty()) return refuse(clash);
  }
  Merge merge(target, targetExists ? target : parent, options);
  if (std::string why = merge.run(staging.path); !why.empty()) return refuse(why + merge.rollBack());
  // With a new target the rename takes the staging folder itself. With an existing one the folder
  // remains, and Staging removes it.
  if (!fs::exists(staging.path, ec)) staging.path.clear();  // moved whole

  result.ok = true;
  result.bytes = written;
  // Called after the last move has succeeded, so the hook never sees a file that is later rolled
  // back.
  if (options.onFile)
    for (const auto& f : result.files) options.onFile(target / f);
  return result;
}

}  // namespace engine
