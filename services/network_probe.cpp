/*
 * Keeps networkConnected in the global state up to date. A frame listener calls
 * testNetworkConnection, which sends a request when the interval has passed; the response callback
 * stores the outcome. At most one request is tracked at a time, and 0 in either handle means there
 * is none.
 */
#include "services/network_probe.hpp"

#include "engine/io/log.hpp"
#include "services/network_timeouts.hpp"
#include "state/app_context.hpp"
#include "state/global_state.hpp"
#include "state/settings.hpp"

namespace zorpi {

NetworkProbe::NetworkProbe(AppContext& ctx, engine::HttpClient& http) : ctx_(ctx), http_(http) {}

// The request's callback and the frame listener both capture this object, so both must be
// withdrawn before it goes away.
NetworkProbe::~NetworkProbe() {
  if (inFlight_) http_.cancel(inFlight_);
  if (listener_) ctx_.rt.frames.remove(listener_);
}

int NetworkProbe::registerListener() {
  if (!listener_) listener_ = ctx_.rt.frames.add([this](const engine::FrameEvent&) { testNetworkConnection(); });
  return listener_;
}

void NetworkProbe::testNetworkConnection() {
  GlobalState& s = ctx_.state;
  const std::int64_t now = ctx_.rt.clock.wallWhole();
  // A wall clock set backwards would otherwise freeze the probe until it
  // caught up with the last check again.
  const bool due = now > s.lastNetworkCheckTime + kIntervalSeconds || now < s.lastNetworkCheckTime;
  if (!due) return;
  // Stored before the answer is known, so a failed probe waits its turn too. After a check at 100
  // the next is due at 111.
  s.lastNetworkCheckTime = now;
  if (inFlight_) http_.cancel(inFlight_);  // an unanswered probe is superseded

  engine::HttpRequest request;
  request.url = ctx_.rt.settings.get(setting::kProbeUrl);
  request.timeoutMs = kTimeoutMs;
  request.connectTimeoutMs = kTimeoutMs;
  request.maxBodyBytes = limits::kProbeBytes;
  inFlight_ = http_.send(std::move(request), [this](const engine::HttpResponse& r) {
    inFlight_ = 0;
    bool connected = !r.isError() && r.status > 0;
    // Logs only when the state changes, not on every probe.
    if (ctx_.state.networkConnected != connected)
      engine::logLine(connected
                          ? std::string("network: connected")
                          : "network: not connected (" + (r.error ? r.error->message : std::string("no status")) + ")");
    ctx_.state.networkConnected = connected;
  });
}

}  // namespace zorpi
