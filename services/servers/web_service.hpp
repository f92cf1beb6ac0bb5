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
// gets a signed reply.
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

  // The answer to one request; the transport-free core of the service.
  HttpAnswer answer(const HttpExchange& request);

 private:
  engine::Table respond(const std::vector<std::string>& segments);
  engine::Table referral(const std::string& user, const std::string& code);
  engine::Table check(const std::string& user);

  WebServiceConfig config_;
  UserStore users_;
  HttpHost host_;
};

}  // namespace zorpi::servers
