#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/data/json.hpp"
#include "services/servers/http_host.hpp"
#include "services/servers/user_store.hpp"

namespace zorpi::servers {

struct WebServiceConfig {
  std::string databasePath = ":memory:";  // SQLite file of users and referrals
  std::string requestSalt;                // shared with the app; never logged
  int referralPrize = 200;                // magic ink for each approved referral
  // The scheme and host the app signs its addresses with; empty: "http://"
  // followed by the request's Host header.
  std::string publicOrigin;
  int port = 0;  // 0: a free port
  LogSink log;   // empty: no log
};

// The app's web service under "/zorpicuentos/": "newID", "confirmID/ID",
// "checkID/ID" and "referral/ID/CODE", each followed by the signature of the
// whole address. A wrong or missing signature gets 403; every other request
// gets a signed reply. The placeholder id "zorpiid0" is no one's: a request
// naming it reports nothing. Signatures never reach the log.
class WebService {
 public:
  explicit WebService(WebServiceConfig config);
  ~WebService();

  bool start(std::string& error);
  void stop();
  int port() const { return host_.port(); }
  // The base address the app is given: "http://127.0.0.1:PORT/zorpicuentos/".
  std::string baseUrl() const { return host_.baseUrl() + "zorpicuentos/"; }
  UserStore& users() { return users_; }

  // The answer to one request; the transport-free core of the service. A
  // caller other than the server must call its onDelivered, when set.
  HttpAnswer answer(const HttpExchange& request);

 private:
  // The value of the reply; `onDelivered` is set when something must wait
  // for the reply to be out.
  engine::Table respond(const std::vector<std::string>& segments, std::function<void(bool)>& onDelivered);
  engine::Table referral(const std::string& user, const std::string& code);
  engine::Table check(const std::string& user, std::function<void(bool)>& onDelivered);

  WebServiceConfig config_;
  UserStore users_;
  HttpHost host_;
};

// A public origin as given on a command line: "http://" or "https://" and a
// host (with a port when needed), nothing after it but an optional "/".
// False when it is not of that form.
bool parsePublicOrigin(std::string_view text, std::string& origin);

// The magic ink of `referrals` approved referrals at `prize` each, in 64 bits
// and capped where the app stops reading amounts (kMaxWholeAmount).
long long rewardFor(long long referrals, long long prize);

}  // namespace zorpi::servers
