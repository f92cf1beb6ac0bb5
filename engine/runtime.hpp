#pragma once
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/clock.hpp"
#include "engine/core/errors.hpp"
#include "engine/core/frame_listeners.hpp"
#include "engine/core/manager.hpp"
#include "engine/core/settings.hpp"
#include "engine/core/timers.hpp"
#include "engine/core/tweens.hpp"
#include "engine/display/display.hpp"
#include "engine/input/input.hpp"
#include "engine/scene/scene_manager.hpp"

namespace engine {

struct RuntimeOptions {
  bool headless = false;
  bool virtualClock = false;
  int64_t startWallSecond = 1767225600;  // 2026-01-01, for virtual runs
  double startPhaseMs = 0;
  int pixelWidth = 1170, pixelHeight = 827;
};

// Owns the engine's core services and runs the frame loop on the one thread.
// The order inside a frame is fixed:
//   1. input events           (pollEvents hook: window events, scripted input)
//   2. network callbacks      (every pump: HTTP transfers, audio completions)
//   3. due timers
//   4. tween steps and their completion callbacks, then sprite animation
//   5. per-frame listeners
//   6. render                 (render hook)
class Runtime {
 public:
  static constexpr int kFps = 24;
  static constexpr double kFrameMs = 1000.0 / kFps;

  explicit Runtime(RuntimeOptions opts);
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  const RuntimeOptions options;
  Clock clock;
  ErrorHook errors;
  Settings settings;
  TimerScheduler timers;
  TweenScheduler tweens;
  TimerTweenManager manager;
  ContentArea area;
  Display display;
  Input input;
  FrameListeners frames;
  SceneManager scenes;

  // A pump runs in step 2; it gets how long it may wait for sockets and
  // returns how much work it still has in flight.
  using Pump = std::function<int(int maxWaitMs)>;
  int addPump(Pump p);
  void removePump(int id);
  std::function<void()> pollEvents;
  std::function<void()> render;
  // Bytes of picture memory the renderer holds (0 without one).
  std::function<size_t()> textureMemory;
  // Sections added to the state dump by the services that own them.
  std::vector<std::pair<std::string, std::function<nlohmann::ordered_json()>>> dumpSections;

  // Runs one frame. In a virtual-clock run the clock moves one frame first.
  void frame();
  long frameCount() const { return frameCount_; }
  // Runs frames until the app asks to exit or `stop` says so.
  void run(const std::function<bool()>& stop = nullptr);

  void requestExit(int code = 0) {
    exitRequested_ = true;
    exitCode_ = code;
  }
  bool exitRequested() const { return exitRequested_; }
  int exitCode() const { return exitCode_; }

  nlohmann::ordered_json dumpState() const;

 private:
  double frameTimeMs(long frame) const;
  int runPumps(int maxWaitMs);

  long frameCount_ = 0;
  bool exitRequested_ = false;
  int exitCode_ = 0;
  struct PumpEntry {
    int id;
    Pump fn;
  };
  std::vector<PumpEntry> pumps_;
  int nextPumpId_ = 1;
};

// JSON of the display tree: kind, label, position, visibility, alpha, text.
nlohmann::ordered_json dumpTree(const DisplayObject& o);

}  // namespace engine
