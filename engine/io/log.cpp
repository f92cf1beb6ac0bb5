/*
 * Writes lines to stderr behind two process-wide flags: silenced stops both kinds of line, and
 * verbose must also be set for detail lines.
 */
#include "engine/io/log.hpp"

#include <atomic>
#include <cstdio>
#include <string>

namespace engine {
namespace {
// Relaxed order is enough for both flags, as no other data is published through them.
std::atomic<bool> silenced{false};
std::atomic<bool> verbose{false};

void write(std::string_view line) {
  // Text and newline go out in one fwrite rather than two that other output could separate.
  std::string out(line);
  out.push_back('\n');
  std::fwrite(out.data(), 1, out.size(), stderr);
}
}  // namespace

void logLine(std::string_view line) {
  if (!silenced.load(std::memory_order_relaxed)) write(line);
}

void logDetail(std::string_view line) {
  if (verbose.load(std::memory_order_relaxed) && !silenced.load(std::memory_order_relaxed)) write(line);
}

void setLogSilenced(bool s) { silenced.store(s, std::memory_order_relaxed); }
bool logSilenced() { return silenced.load(std::memory_order_relaxed); }
void setLogVerbose(bool v) { verbose.store(v, std::memory_order_relaxed); }
bool logVerbose() { return verbose.load(std::memory_order_relaxed); }

}  // namespace engine
