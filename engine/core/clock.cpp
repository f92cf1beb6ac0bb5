/*
 * Supplies app time and wall time from either the system clocks or a virtual time line moved by
 * hand, with Clock passing reads on to its source.
 */
#include "engine/core/clock.hpp"

#include <chrono>
#include <cmath>

namespace engine {

namespace {
int64_t steadyNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
}  // namespace

RealTimeSource::RealTimeSource() : startNs_(steadyNs()) {}

// Subtracting as integers before converting keeps the precision a double would lose on large
// nanosecond counts.
double RealTimeSource::appMs() const { return static_cast<double>(steadyNs() - startNs_) / 1e6; }

double RealTimeSource::wallSeconds() const {
  auto now = std::chrono::system_clock::now().time_since_epoch();
  return std::chrono::duration<double>(now).count();
}

VirtualTimeSource::VirtualTimeSource(int64_t startWallSecond, double phaseMs)
    : startWall_(startWallSecond), phaseMs_(phaseMs) {}

void VirtualTimeSource::setStart(int64_t startWallSecond, double phaseMs) {
  startWall_ = startWallSecond;
  phaseMs_ = phaseMs;
}

double VirtualTimeSource::wallSeconds() const {
  // Start 1000, phase 250 ms and app time 1500 ms give 1001.75.
  return static_cast<double>(startWall_) + (phaseMs_ + nowMs_) / 1000.0 + wallShift_;
}

// floor also rounds down before the epoch: -0.5 gives -1, where a plain cast gives 0.
int64_t Clock::wallWhole() const { return static_cast<int64_t>(std::floor(source_->wallSeconds())); }

VirtualTimeSource* Clock::virtualSource() { return dynamic_cast<VirtualTimeSource*>(source_.get()); }

}  // namespace engine
