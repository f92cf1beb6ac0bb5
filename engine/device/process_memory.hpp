#pragma once
#include <cstddef>

namespace engine {

// This process's memory as the system counts it, in kilobytes: what is
// resident now and the most that has been resident at once since the
// program started. Zero where the system does not tell.
struct ProcessMemory {
  std::size_t residentKB = 0;
  std::size_t peakKB = 0;
};
ProcessMemory processMemory();

}  // namespace engine
