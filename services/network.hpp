#pragma once
#include "services/downloads.hpp"
#include "services/network_probe.hpp"
#include "services/web_service_client.hpp"

namespace zorpi {

// The app's network side, over one HTTP client that the frame loop pumps:
// the connectivity probe, media downloads and the signed web service.
struct NetworkServices {
  NetworkServices(AppContext& ctx, engine::HttpClient& http)
      : probe(ctx, http), downloads(ctx, http), webService(ctx, http) {}

  NetworkProbe probe;
  MediaDownloads downloads;
  WebServiceClient webService;
};

}  // namespace zorpi
