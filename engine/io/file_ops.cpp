/*
 * Writes, copies, moves and removes files, reporting failures as results with the system's error
 * text. Writing goes through AtomicFileWriter: open a temporary file, write, then commit, which
 * flushes, closes and renames in that order. Whole-file writes and copies across file systems are
 * built on it, so an early return lets the destructor clean up. The sweep recognises temporary
 * names by their pattern and removes what an interrupted run left.
 */
#include "engine/io/file_ops.hpp"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

namespace engine {
namespace fs = std::filesystem;

namespace {

// Takes the error number as a value, so callers can save errno before a cleanup call changes it.
std::string errnoText(std::string_view what, const fs::path& p, int err) {
  std::string s(what);
  s += " ";
  s += p.string();
  s += ": ";
  s += std::strerror(err);
  return s;
}

// write() may accept fewer bytes than asked, so the loop goes on with the rest; a call interrupted
// by a signal is simply repeated.
bool writeAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// Early returns need to close only the source: the writer's destructor removes the unfinished
// copy.
IoResult copyFileAtomic(const fs::path& from, const fs::path& to) {
  int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return IoResult::failure(errnoText("cannot open", from, errno));
  AtomicFileWriter out(to);
  if (!out.isOpen()) {
    ::close(in);
    return IoResult::failure(out.error());
  }
  std::vector<char> buf(1 << 20);
  for (;;) {
    ssize_t n = ::read(in, buf.data(), buf.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // Saved first, since close() may overwrite errno.
      int err = errno;
      ::close(in);
      return IoResult::failure(errnoText("cannot read", from, err));
    }
    if (n == 0) break;
    if (!out.write(buf.data(), static_cast<std::size_t>(n))) {
      ::close(in);
      return IoResult::failure(out.error());
    }
  }
  ::close(in);
  return out.commit();
}

}  // namespace

AtomicFileWriter::AtomicFileWriter(fs::path target, bool durable) : target_(std::move(target)), durable_(durable) {
  fs::path dir = target_.parent_path();
  if (dir.empty()) dir = ".";
  // Being in the target's own folder keeps the rename within one file system. For "data/save.json"
  // the pattern is "data/.save.json.tmp-XXXXXX", which isLeftoverName() must keep matching.
  std::string pattern = (dir / ("." + target_.filename().string() + ".tmp-XXXXXX")).string();
  // mkostemp writes the chosen name back into its argument, so it needs a mutable buffer ending in
  // a null.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  fd_ = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd_ < 0) {
    error_ = errnoText("cannot create a temporary file for", target_, errno);
    return;
  }
  // Set only once the file exists; an empty temp_ tells discard() that there is nothing to unlink.
  temp_ = name.data();
  ::fchmod(fd_, 0644);
}

AtomicFileWriter::~AtomicFileWriter() { discard(); }

bool AtomicFileWriter::write(const void* data, std::size_t size) {
  if (fd_ < 0) return false;
  if (!writeAll(fd_, static_cast<const char*>(data), size)) {
    // The error is remembered, so a later commit() refuses to replace the target with partial
    // data.
    error_ = errnoText("cannot write", temp_, errno);
    return false;
  }
  written_ += size;
  return true;
}

IoResult AtomicFileWriter::commit() {
  // Also the answer to a second commit, or to one after discard().
  if (fd_ < 0) return IoResult::failure(error_.empty() ? "writer is closed" : error_);
  if (!error_.empty()) {
    discard();
    return IoResult::failure(error_);
  }
  // The data has to reach the disk before the rename; otherwise a crash could leave the target's
  // name on incomplete content.
  if (durable_ && ::fsync(fd_) != 0) {
    std::string why = errnoText("cannot flush", temp_, errno);
    discard();
    return IoResult::failure(why);
  }
  if (::close(fd_) != 0) {
    // The descriptor is given up even when close() fails, so that discard() does not close a
    // number that may have been reused.
    fd_ = -1;
    std::string why = errnoText("cannot close", temp_, errno);
    ::unlink(temp_.c_str());
    temp_.clear();
    return IoResult::failure(why);
  }
  fd_ = -1;
  if (::rename(temp_.c_str(), target_.c_str()) != 0) {
    std::string why = errnoText("cannot replace", target_, errno);
    ::unlink(temp_.c_str());
    temp_.clear();
    return IoResult::failure(why);
  }
  // The temporary name is now the target, so the destructor must have nothing left to unlink.
  temp_.clear();
  // The earlier fsync covered the content; this one covers the renamed directory entry.
  if (durable_) syncDirectory(target_.parent_path());
  return IoResult::success();
}

// May be called repeatedly, and after a commit, because both members are reset once released.
void AtomicFileWriter::discard() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  if (!temp_.empty()) {
    ::unlink(temp_.c_str());
    temp_.clear();
  }
}

// Best effort: a folder that cannot be opened or flushed is not reported, and a commit still
// counts as done.
void syncDirectory(const fs::path& dir) {
  int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

fs::path makeUniqueDirectory(const fs::path& prefix) {
  std::string pattern = prefix.string() + "XXXXXX";
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  if (!::mkdtemp(buf.data())) return {};
  return fs::path(buf.data());
}

bool isLeftoverName(std::string_view name) {
  constexpr std::size_t kRandom = 6;  // as mkstemp and mkdtemp fill in
  // The shortest length let through here is a dot, one more character and the six random ones.
  if (name.size() < 2 + kRandom || name[0] != '.') return false;
  for (char c : name.substr(name.size() - kRandom)) {
    bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!alnum) return false;
  }
  // For ".a.tmp-Ab12Cd" this is "a.tmp-", which ends in ".tmp-" with a name before it.
  // "..tmp-Ab12Cd" leaves just ".tmp-" and is refused, since the tail has to follow a name.
  std::string_view rest = name.substr(1, name.size() - 1 - kRandom);  // ".NAME.tmp-" without its dot
  for (std::string_view tail : {std::string_view(".tmp-"), std::string_view(".staging-")})
    if (rest.size() > tail.size() && rest.substr(rest.size() - tail.size()) == tail) return true;
  return false;
}

SweepResult sweepLeftovers(const fs::path& dir) {
  SweepResult out;
  std::error_code ec;
  // Collected first, so that nothing is removed from the folder while it is being iterated.
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(dir, ec))
    if (isLeftoverName(entry.path().filename().string())) found.push_back(entry.path());
  for (const auto& path : found) {
    std::uint64_t bytes = 0;
    // symlink_status looks at the link itself, so a link is neither walked nor measured and adds 0
    // bytes.
    if (fs::is_directory(fs::symlink_status(path, ec))) {
      for (fs::recursive_directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec) && !it->is_symlink(ec)) bytes += it->file_size(ec);
      ec.clear();
    } else if (fs::is_regular_file(fs::symlink_status(path, ec))) {
      bytes = fs::file_size(path, ec);
    }
    // On failure remove_all returns the largest value of its type, which is also above 0, so the
    // error code must be checked too. A result of 0 means the entry was already gone.
    if (fs::remove_all(path, ec) > 0 && !ec) {
      ++out.entries;
      out.bytes += bytes;
    }
  }
  return out;
}

std::optional<std::string> readWholeFile(const fs::path& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  // Checks the opened descriptor, not the path, so the file examined is the one read. Folders and
  // devices give no content.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  std::string out;
  // The size is only a hint for the allocation; reading goes on to the end of the file, even if it
  // has grown.
  out.reserve(static_cast<std::size_t>(st.st_size));
  char buf[1 << 16];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    out.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return out;
}

IoResult writeFileAtomic(const fs::path& target, std::string_view data, bool durable) {
  AtomicFileWriter w(target, durable);
  if (!w.isOpen()) return IoResult::failure(w.error());
  if (!w.write(data)) return IoResult::failure(w.error());
  return w.commit();
}

IoResult moveFile(const fs::path& from, const fs::path& to) {
  if (::rename(from.c_str(), to.c_str()) == 0) return IoResult::success();
  int err = errno;
  // Only a move between file systems is worth retrying as a copy; other errors are final.
  if (err != EXDEV) return IoResult::failure(errnoText("cannot move", from, err));

  std::error_code ec;
  if (fs::is_directory(from, ec)) {
    // A recursive copy would merge into an existing folder, so that is refused.
    if (fs::exists(to, ec)) return IoResult::failure("cannot move " + from.string() + ": " + to.string() + " exists");
    fs::copy(from, to, fs::copy_options::recursive, ec);
    if (ec) {
      fs::remove_all(to, ec);
      return IoResult::failure("cannot copy " + from.string() + ": " + ec.message());
    }
  } else {
    // The copy is committed to disk before the source is removed, so a failure here leaves the
    // source in place.
    IoResult copied = copyFileAtomic(from, to);
    if (!copied) return copied;
  }
  fs::remove_all(from, ec);
  // The finished copy stays, so after this failure the target is complete and the source may be
  // partly removed.
  if (ec) return IoResult::failure("copied, but cannot remove " + from.string() + ": " + ec.message());
  return IoResult::success();
}

IoResult removeTree(const fs::path& path) {
  std::error_code ec;
  fs::remove_all(path, ec);
  if (ec) return IoResult::failure("cannot remove " + path.string() + ": " + ec.message());
  return IoResult::success();
}

}  // namespace engine
