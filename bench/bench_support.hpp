#pragma once
// What the benchmarks share: bytes that do not compress, a scratch folder,
// tar entries, running a command-line tool to compare against, and the
// alternation of the app's way with its peers inside one run.
#include <archive.h>
#include <archive_entry.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/io/file_ops.hpp"

extern char** environ;

namespace benchsupport {

// Bytes that do not compress, like the JPEG pictures of a story; the same for the same seed.
inline std::string noise(std::size_t n, unsigned seed) {
  std::string s(n, '\0');
  unsigned x = seed * 2654435761u + 1;
  for (auto& c : s) {
    x = x * 1103515245u + 12345u;
    c = static_cast<char>(x >> 24);
  }
  return s;
}

// A fresh folder under `under` (the system's temporary folder unless given),
// removed with everything in it at the end; nothing stays in the build tree.
class ScratchDir {
 public:
  explicit ScratchDir(const std::filesystem::path& under = std::filesystem::temp_directory_path())
      : path_(engine::makeUniqueDirectory(under / "zc-bench-")) {}
  ~ScratchDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// One regular file in a tar archive being written.
inline void addTarFile(archive* a, const std::string& name, const std::string& data) {
  archive_entry* e = archive_entry_new();
  archive_entry_set_pathname(e, name.c_str());
  archive_entry_set_filetype(e, AE_IFREG);
  archive_entry_set_perm(e, 0644);
  archive_entry_set_size(e, static_cast<la_int64_t>(data.size()));
  archive_write_header(a, e);
  archive_write_data(a, data.data(), data.size());
  archive_entry_free(e);
}

// Runs a program found on the PATH and waits for it: its exit status, or -1
// when it could not start or did not exit.
inline int run(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  int status = 0;
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);  // the programs' chatter
  const int spawned = posix_spawnp(&pid, argv[0], &quiet, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&quiet);
  if (spawned != 0) return -1;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// Runs a program and waits until it writes `line` (a whole line) to its
// standard error, then lets it end: the seconds from the start to that line,
// or -1 when it ended without writing it.
inline double secondsUntilLine(std::vector<std::string> args, const std::string& line) {
  int fds[2];
  if (::pipe(fds) != 0) return -1;
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t io;
  posix_spawn_file_actions_init(&io);
  posix_spawn_file_actions_adddup2(&io, fds[1], 2);
  posix_spawn_file_actions_addclose(&io, fds[0]);
  pid_t pid = 0;
  const auto begin = std::chrono::steady_clock::now();
  const int spawned = posix_spawnp(&pid, argv[0], &io, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&io);
  ::close(fds[1]);
  double seconds = -1;
  std::string seen;
  char buf[4096];
  for (ssize_t n; spawned == 0 && (n = ::read(fds[0], buf, sizeof buf)) > 0;) {
    seen.append(buf, size_t(n));
    if (seconds < 0 && (seen.rfind(line + "\n", 0) == 0 || seen.find("\n" + line + "\n") != std::string::npos))
      seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  }
  ::close(fds[0]);
  int status = 0;
  if (spawned == 0) waitpid(pid, &status, 0);
  return seconds;
}

// One way of doing the measured work: `prepare` (not timed) sets the stage,
// `work` does it and says whether it succeeded.
struct Contestant {
  std::string name;
  std::function<bool()> work;
  std::function<void()> prepare = [] {};
};

// The app's way and its peers, alternated pair by pair in one run: every
// iteration times each contestant once, in an order that turns round each
// time, so that each meets the same machine (caches, disk, clock) as the
// others. The benchmark's time is the first contestant's (the app's); the
// counters give every contestant's median in ms and, for each but the last,
// the ratio of its median to the last one's (the peer's): "NAME/PEER", below
// 1 when faster. Medians keep a disk stall of another program on the machine
// from deciding the ratio. With `measured`, a contestant's time is what it
// returns after the work (a clock the work kept itself) instead of the
// work's whole duration.
inline void alternate(benchmark::State& state, std::vector<Contestant> contestants,
                      const std::function<double()>& measured = nullptr) {
  using Clock = std::chrono::steady_clock;
  const size_t n = contestants.size();
  std::vector<std::vector<double>> times(n);
  size_t turn = 0;
  for (auto _ : state) {
    double first = 0;
    for (size_t k = 0; k < n; ++k) {
      const size_t i = (turn + k) % n;
      contestants[i].prepare();
      auto begin = Clock::now();
      const bool ok = contestants[i].work();
      const double s = measured ? measured() : std::chrono::duration<double>(Clock::now() - begin).count();
      if (!ok) {
        state.SkipWithError((contestants[i].name + " failed").c_str());
        return;
      }
      times[i].push_back(s);
      if (i == 0) first = s;
    }
    ++turn;
    state.SetIterationTime(first);
  }
  auto median = [](std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
  };
  std::vector<double> med(n);
  for (size_t i = 0; i < n; ++i) {
    med[i] = median(times[i]);
    state.counters[contestants[i].name + "Ms"] = 1000 * med[i];
  }
  for (size_t i = 0; i + 1 < n; ++i)
    if (med[n - 1] > 0) state.counters[contestants[i].name + "/" + contestants[n - 1].name] = med[i] / med[n - 1];
}

}  // namespace benchsupport
