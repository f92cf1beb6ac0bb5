/*
 * Runs the engine one frame at a time and can write its state as JSON. frame() moves a virtual
 * clock on, polls events, runs the pumps, steps timers, tweens and sprites, calls the listeners,
 * renders, then spends what is left of the frame waiting. The pumps and the event and render hooks
 * go through the error hook's guard. run() repeats this until an exit is requested or its stop
 * function returns true.
 */
#include "engine/runtime.hpp"

#include <chrono>
#include <cmath>
#include <thread>

namespace engine {

namespace {
std::shared_ptr<TimeSource> makeSource(const RuntimeOptions& o) {
  if (o.virtualClock) return std::make_shared<VirtualTimeSource>(o.startWallSecond, o.startPhaseMs);
  return std::make_shared<RealTimeSource>();
}
}  // namespace

// Members are built in the order the class declares them. The clock and error hook must stay ahead
// of the schedulers that use them, and the services ahead of scenes, which is handed their
// addresses.
Runtime::Runtime(RuntimeOptions opts)
    : options(opts),
      clock(makeSource(opts)),
      timers([this] { return clock.ms(); }, errors),
      tweens([this] { return clock.ms(); }, errors),
      manager(timers, tweens),
      display(area),
      input(*display.stage().root, errors),
      frames(errors),
      scenes(display, input, errors, ScopeServices{&timers, &tweens, &manager, &frames, &input}) {
  area.setWindowSize(opts.pixelWidth, opts.pixelHeight);
}

int Runtime::addPump(Pump p) {
  pumps_.push_back({nextPumpId_, std::move(p)});
  return nextPumpId_++;
}

void Runtime::removePump(int id) {
  std::erase_if(pumps_, [id](const PumpEntry& e) { return e.id == id; });
}

int Runtime::runPumps(int maxWaitMs) {
  int inFlight = 0;
  // A pump may add or remove pumps while it runs, so the loop walks a copy; the change shows from
  // the next pass.
  auto copy = pumps_;
  for (auto& p : copy) {
    int n = 0;
    errors.guard([&] { n = p.fn(maxWaitMs); });
    inFlight += n;
  }
  return inFlight;
}

double Runtime::frameTimeMs(long frame) const { return static_cast<double>(frame) * kFrameMs; }

void Runtime::frame() {
  ++frameCount_;
  auto realStart = std::chrono::steady_clock::now();
  // Virtual time comes from the frame number rather than a running sum, so frame 24 is at 1000 ms;
  // the max keeps a clock that is already ahead from going back.
  if (auto* v = clock.virtualSource()) v->setAppMs(std::max(v->appMs(), frameTimeMs(frameCount_)));
  if (pollEvents) errors.guard([&] { pollEvents(); });
  int inFlight = runPumps(0);
  timers.step();
  tweens.step();
  display.stepSprites(clock.ms());
  frames.dispatch(FrameEvent{clock.ms(), frameCount_});
  if (render) errors.guard([&] { render(); });
  // Rest of the frame: wait on transfers' sockets rather than sleeping, so a
  // download is not throttled by the frame rate. A virtual-clock run without
  // transfers does not wait at all.
  auto spent = [&] {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - realStart).count();
  };
  const bool virtualRun = clock.isVirtual();
  while (!exitRequested_ && (!virtualRun || inFlight > 0)) {
    // After 10 ms of work about 31.7 ms remain, and the pumps may wait 32: rounding up keeps a
    // last fraction from becoming a wait of 0 and a busy loop.
    double remaining = kFrameMs - spent();
    if (remaining <= 0) break;
    if (inFlight > 0)
      inFlight = runPumps(static_cast<int>(std::ceil(remaining)));
    else
      std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(remaining));
  }
}

void Runtime::run(const std::function<bool()>& stop) {
  while (!exitRequested_) {
    if (stop && stop()) break;
    frame();
  }
}

nlohmann::ordered_json dumpTree(const DisplayObject& o) {
  nlohmann::ordered_json j;
  j["kind"] = DisplayObject::kindName(o.kind());
  if (!o.name.empty()) j["name"] = o.name;
  j["x"] = o.x;
  j["y"] = o.y;
  j["visible"] = o.isVisible;
  j["alpha"] = static_cast<double>(o.alpha);
  if (o.kind() == DisplayObject::Kind::Text) j["text"] = static_cast<const TextObject&>(o).text;
  if (o.kind() == DisplayObject::Kind::Image) j["file"] = static_cast<const ImageObject&>(o).file;
  if (o.isGroup()) {
    auto& arr = j["children"] = nlohmann::ordered_json::array();
    for (auto& c : static_cast<const Group&>(o).children()) arr.push_back(dumpTree(*c));
  }
  return j;
}

nlohmann::ordered_json Runtime::dumpState() const {
  nlohmann::ordered_json j;
  j["frame"] = frameCount_;
  j["appMs"] = clock.ms();
  j["scene"] = scenes.currentName();
  auto& req = j["sceneRequests"] = nlohmann::ordered_json::array();
  for (auto& r : scenes.requests())
    req.push_back({{"name", r.name}, {"effect", r.effect}, {"time", r.time}, {"params", r.params}, {"done", r.done}});
  j["errors"] = errors.errorCount();
  // A section named like an earlier key replaces that key's value.
  for (auto& [name, fn] : dumpSections) j[name] = fn();
  j["display"] = dumpTree(*display.stage().root);
  return j;
}

}  // namespace engine
