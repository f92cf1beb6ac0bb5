#include "engine/io/log.hpp"

#include <atomic>
#include <cstdio>
#include <string>

namespace engine {
namespace {
std::atomic<bool> silenced{false};
}

void logLine(std::string_view line) {
  if (silenced.load(std::memory_order_relaxed)) return;
  std::string out(line);
  out.push_back('\n');
  std::fwrite(out.data(), 1, out.size(), stderr);
}

void setLogSilenced(bool s) { silenced.store(s, std::memory_order_relaxed); }
bool logSilenced() { return silenced.load(std::memory_order_relaxed); }

}  // namespace engine
