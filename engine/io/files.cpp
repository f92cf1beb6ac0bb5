/*
 * Turns a name and a base directory into a full path and runs file operations on it. Queries, list
 * and createDirectory resolve names through pathFor, which gives an empty path for a name that is
 * refused; write, move, remove and removeTree go through entryPath, which also turns away the base
 * directory itself. Each of them tests for the empty path before it uses the disk. Filesystem
 * errors are taken through error_code and come back as false, an empty optional or a failed
 * IoResult.
 */
#include "engine/io/files.hpp"

#include <unistd.h>

#include <algorithm>
#include <system_error>

#include "engine/io/file_ops.hpp"

namespace engine {
namespace fs = std::filesystem;

namespace {
IoResult refused(std::string_view name) { return IoResult::failure("name leaves its directory: " + std::string(name)); }

// Full path of an entry that may be changed: empty for a name that leaves its
// directory and for the directory itself.
fs::path entryPath(const Files& files, std::string_view name, BaseDir base) {
  fs::path p = files.pathFor(name, base);
  // Names such as "" and "." resolve to the base directory itself; this comparison keeps write,
  // move and the removals off it.
  return p == files.dir(base) ? fs::path() : p;
}
}  // namespace

std::optional<fs::path> containedRelativePath(std::string_view name) {
  fs::path p{std::string(name)};
  // The root name test matters on Windows, where "C:x" has a drive but is not absolute.
  if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return std::nullopt;
  fs::path out;
  for (const auto& part : p) {
    // Refused wherever it stands, so "a/../b" fails although it would end up inside.
    if (part == "..") return std::nullopt;
    // A trailing slash yields an empty last part: "a/" is walked as "a" and "", and comes out as
    // "a".
    if (part == "." || part.empty()) continue;
    out /= part;
  }
  // May be an empty path, which means the base directory; only nullopt means refused.
  return out;
}

Files::Files(fs::path documents, fs::path temporary, fs::path resource)
    : documents_(std::move(documents)), temporary_(std::move(temporary)), resource_(std::move(resource)) {}

IoResult Files::createBaseDirectories() const {
  // The resource directory is left out, and the first failure ends the loop.
  for (const fs::path* d : {&documents_, &temporary_}) {
    std::error_code ec;
    fs::create_directories(*d, ec);
    if (ec) return IoResult::failure("cannot create " + d->string() + ": " + ec.message());
  }
  return IoResult::success();
}

const fs::path& Files::dir(BaseDir base) const {
  switch (base) {
    case BaseDir::Temporary: return temporary_;
    case BaseDir::Resource: return resource_;
    case BaseDir::Documents: break;
  }
  return documents_;
}

fs::path Files::pathFor(std::string_view name, BaseDir base) const {
  auto rel = containedRelativePath(name);
  if (!rel) return {};
  // Joining an empty path would append a separator, and "docs/" does not compare equal to "docs",
  // which entryPath relies on.
  return rel->empty() ? dir(base) : dir(base) / *rel;
}

bool Files::exists(std::string_view name, BaseDir base) const {
  fs::path p = pathFor(name, base);
  std::error_code ec;
  return !p.empty() && fs::exists(p, ec);
}

bool Files::isFile(std::string_view name, BaseDir base) const {
  fs::path p = pathFor(name, base);
  std::error_code ec;
  // Stricter than exists: a file that is there but cannot be read by this process gives false.
  return !p.empty() && fs::is_regular_file(p, ec) && ::access(p.c_str(), R_OK) == 0;
}

bool Files::isDirectory(std::string_view name, BaseDir base) const {
  fs::path p = pathFor(name, base);
  std::error_code ec;
  return !p.empty() && fs::is_directory(p, ec);
}

std::optional<std::uint64_t> Files::size(std::string_view name, BaseDir base) const {
  fs::path p = pathFor(name, base);
  if (p.empty()) return std::nullopt;
  std::error_code ec;
  auto n = fs::file_size(p, ec);
  // On failure file_size returns the largest possible value, so ec has to be checked before n is
  // used.
  if (ec) return std::nullopt;
  return n;
}

std::optional<std::string> Files::read(std::string_view name, BaseDir base) const {
  fs::path p = pathFor(name, base);
  if (p.empty()) return std::nullopt;
  return readWholeFile(p);
}

IoResult Files::write(std::string_view name, std::string_view data, BaseDir base) const {
  fs::path p = entryPath(*this, name, base);
  if (p.empty()) return refused(name);
  return writeFileAtomic(p, data);
}

IoResult Files::move(std::string_view from, BaseDir fromBase, std::string_view to, BaseDir toBase) const {
  // Both names are resolved before anything moves, so a bad destination leaves the source
  // untouched.
  fs::path a = entryPath(*this, from, fromBase), b = entryPath(*this, to, toBase);
  if (a.empty()) return refused(from);
  if (b.empty()) return refused(to);
  return moveFile(a, b);
}

IoResult Files::remove(std::string_view name, BaseDir base) const {
  fs::path p = entryPath(*this, name, base);
  if (p.empty()) return refused(name);
  std::error_code ec;
  // False means either an error or that nothing was there; ec tells the two apart.
  if (!fs::remove(p, ec)) {
    if (ec) return IoResult::failure("cannot remove " + p.string() + ": " + ec.message());
    return IoResult::failure("no such file: " + p.string());
  }
  return IoResult::success();
}

IoResult Files::removeTree(std::string_view name, BaseDir base) const {
  fs::path p = entryPath(*this, name, base);
  if (p.empty()) return refused(name);
  // Qualified because the plain name would find this member function first.
  return engine::removeTree(p);
}

std::optional<std::vector<std::string>> Files::list(std::string_view name, BaseDir base) const {
  fs::path p = pathFor(name, base);
  std::error_code ec;
  if (p.empty() || !fs::is_directory(p, ec)) return std::nullopt;
  std::vector<std::string> names;
  // Stepping with increment(ec) avoids the exception ++ could throw. An error ends the loop, and
  // the check below then gives up the partial list.
  for (fs::directory_iterator it(p, ec), end; !ec && it != end; it.increment(ec))
    names.push_back(it->path().filename().string());
  if (ec) return std::nullopt;
  std::sort(names.begin(), names.end());
  return names;
}

IoResult Files::createDirectory(std::string_view name, BaseDir base) const {
  fs::path p = pathFor(name, base);
  if (p.empty()) return refused(name);
  std::error_code ec;
  fs::create_directories(p, ec);
  // The return value of create_directories is no guide, since it is also false for a directory
  // that already exists; the outcome is checked instead.
  if (ec || !fs::is_directory(p, ec))
    return IoResult::failure("cannot create " + p.string() + (ec ? ": " + ec.message() : ""));
  return IoResult::success();
}

// Normalised here and in the lookup, so "a/./b" and "a/b" are the same mark.
void Files::excludeFromBackup(const fs::path& fullPath) { excluded_.insert(fullPath.lexically_normal().string()); }

bool Files::isExcludedFromBackup(const fs::path& fullPath) const {
  return excluded_.count(fullPath.lexically_normal().string()) > 0;
}

}  // namespace engine
