#pragma once
#include <cstdint>

#include "engine/net/http_client.hpp"

namespace zorpi {

struct AppContext;

// The connectivity probe: a small GET of the probe address on the first
// frame and then whenever more than 10 whole wall-clock seconds have passed
// since the last one. Its answer sets the app-wide networkConnected: any HTTP
// status means connected, a transport error (the 4 s time-out included)
// means not.
class NetworkProbe {
 public:
  static constexpr std::int64_t kIntervalSeconds = 10;
  static constexpr int kTimeoutMs = 4000;

  NetworkProbe(AppContext& ctx, engine::HttpClient& http);
  ~NetworkProbe();
  NetworkProbe(const NetworkProbe&) = delete;
  NetworkProbe& operator=(const NetworkProbe&) = delete;

  // The per-frame step ("testNetworkConnection").
  void testNetworkConnection();
  // Registers the step as a per-frame listener for the whole run; returns its
  // handle. Registering again returns the same handle.
  int registerListener();

 private:
  AppContext& ctx_;
  engine::HttpClient& http_;
  int listener_ = 0;
  engine::RequestId inFlight_ = 0;
};

}  // namespace zorpi
