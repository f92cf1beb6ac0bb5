#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/data/json.hpp"
#include "engine/net/http_client.hpp"
#include "services/network_timeouts.hpp"

namespace zorpi {

struct AppContext;

// The app's side of the signed web service: signing requests, checking the
// signed replies, turning approved referral replies into the pending server
// event, and redeeming referral links of the "zorpicuentos://" scheme.
class WebServiceClient {
 public:
  using ReplyHandler = std::function<void(const engine::HttpResponse&)>;

  WebServiceClient(AppContext& ctx, engine::HttpClient& http);
  ~WebServiceClient();
  WebServiceClient(const WebServiceClient&) = delete;
  WebServiceClient& operator=(const WebServiceClient&) = delete;

  // SHA-1 of the request salt followed by `text`, lower-case hex.
  std::string hashMe(std::string_view text) const;
  // True when the reply body is a signed envelope whose digest matches.
  bool checkSecretHash(std::string_view body) const;

  // GET of zorpiBaseUrl + `path`, signed: "/" and hashMe of the whole
  // address are appended; logged without the signature. Nothing is sent
  // (and 0 returned, the handler never called) after an unauthorised change.
  engine::RequestId sendSigned(const std::string& path, ReplyHandler onReply, int timeoutMs = timeouts::kWebServiceMs);
  // The value of a reply that arrived, is JSON and passes the check.
  std::optional<engine::Table> acceptedValue(const engine::HttpResponse& reply) const;
  // The text under `key` of a value when it is a usable id (isSafeId).
  static std::optional<std::string> idIn(const engine::Table& value, const char* key);

  // The listener of "checkID" and "referral": an approved reply becomes the
  // pending serverResponse; anything else changes nothing.
  void genericServerResponseListener(const engine::HttpResponse& reply);
  // Puts the empty event in serverResponse.
  void resetServerResponse();
  // A link of the app's scheme: with exactly one path segment (the referral
  // code), a connection reported by the probe and a registered user without
  // a referrer, sends the signed "referral" request. Before the start-up's
  // registration has ended, a user without a real id (none yet, or the
  // placeholder) is waited for; after an unauthorised change nothing is sent.
  void processUrlScheme(const std::string& link);

 private:
  std::string requestSalt() const;
  void holdUntilRegistered(const std::string& link);

  AppContext& ctx_;
  engine::HttpClient& http_;
  std::string heldLink_;  // a link waiting for the registration
  int heldListener_ = 0;
};

// A count or an amount of points as the service sends it: a whole number
// that is not negative, as a number or as a numeral text.
std::optional<long long> wholeNumberIn(const engine::Table& value);

}  // namespace zorpi
