/*
 * Scans the process's own status text line by line and keeps the two sizes it finds; a field stays
 * zero if the file cannot be opened or its line does not parse.
 */
#include "engine/device/process_memory.hpp"

#include <cstdio>
#include <cstring>

namespace engine {

ProcessMemory processMemory() {
  ProcessMemory m;
  FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return m;
  char line[256];
  while (std::fgets(line, sizeof line, f)) {
    unsigned long kb = 0;
    if (std::strncmp(line, "VmRSS:", 6) == 0 && std::sscanf(line + 6, "%lu", &kb) == 1) m.residentKB = kb;
    if (std::strncmp(line, "VmHWM:", 6) == 0 && std::sscanf(line + 6, "%lu", &kb) == 1) m.peakKB = kb;
  }
  std::fclose(f);
  return m;
}

}  // namespace engine
