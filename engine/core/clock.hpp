#pragma once
#include <cstdint>
#include <memory>

namespace engine {

// Where time comes from. A real source reads the system clocks; a virtual one
// is advanced by the frame loop, so headless runs are exactly repeatable.
class TimeSource {
 public:
  virtual ~TimeSource() = default;
  // Milliseconds since launch (monotonic), with sub-millisecond precision.
  virtual double appMs() const = 0;
  // Wall clock, seconds since the epoch, with fraction.
  virtual double wallSeconds() const = 0;
  virtual bool isVirtual() const = 0;
};

class RealTimeSource final : public TimeSource {
 public:
  RealTimeSource();
  double appMs() const override;
  double wallSeconds() const override;
  bool isVirtual() const override { return false; }

 private:
  int64_t startNs_;
};

// One virtual time line drives both clocks: app time starts at 0 and the wall
// clock starts at a chosen second plus a sub-second phase.
class VirtualTimeSource final : public TimeSource {
 public:
  explicit VirtualTimeSource(int64_t startWallSecond = 1767225600, double phaseMs = 0.0);
  double appMs() const override { return nowMs_; }
  double wallSeconds() const override;
  bool isVirtual() const override { return true; }

  void advance(double ms) { nowMs_ += ms; }
  void setAppMs(double ms) { nowMs_ = ms; }
  void setStart(int64_t startWallSecond, double phaseMs);
  // Moves the wall clock alone (a user setting the device clock).
  void shiftWall(double seconds) { wallShift_ += seconds; }

 private:
  double nowMs_ = 0.0;
  int64_t startWall_;
  double phaseMs_;
  double wallShift_ = 0.0;
};

// The clocks the app reads. Injectable: everything takes time from here.
class Clock {
 public:
  explicit Clock(std::shared_ptr<TimeSource> source) : source_(std::move(source)) {}
  double ms() const { return source_->appMs(); }
  int64_t wholeMs() const { return static_cast<int64_t>(source_->appMs()); }
  double wall() const { return source_->wallSeconds(); }
  int64_t wallWhole() const;
  bool isVirtual() const { return source_->isVirtual(); }
  TimeSource& source() { return *source_; }
  // The virtual source when there is one, else null.
  VirtualTimeSource* virtualSource();

 private:
  std::shared_ptr<TimeSource> source_;
};

}  // namespace engine
