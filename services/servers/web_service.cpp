/*
 * Checks the signature at the end of a request's address, turns the path into a call on the user
 * store and wraps the result in a signed JSON reply. answer does the checking, and respond picks
 * the call by verb and number of segments. For new referrals check also hands back a callback,
 * which settles the claim once the outcome of the delivery is known. The store is opened before
 * the host is started and closed after the host is stopped.
 */
#include "services/servers/web_service.hpp"

#include <ctime>

#include "engine/data/crypto.hpp"
#include "services/web_protocol.hpp"

namespace zorpi::servers {

namespace {

constexpr std::string_view kBasePath = "/zorpicuentos/";

// Gives at least one segment, so back() may be used on the result: empty text gives one empty
// segment, and a closing slash adds an empty one at the end. "newID/abc" gives "newID" and "abc".
std::vector<std::string> splitPath(std::string_view rest) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start <= rest.size()) {
    auto slash = rest.find('/', start);
    if (slash == std::string_view::npos) slash = rest.size();
    out.emplace_back(rest.substr(start, slash - start));
    start = slash + 1;
  }
  return out;
}

// The value of a reply that reports nothing.
engine::Table nothingToReport() { return engine::Table{{"responseType", "none"}, {"data", engine::Table::object()}}; }

// One reply serves for every refusal, so the app is not told whether the code was unknown, its own
// or a second one.
engine::Table notApproved() {
  return engine::Table{{"responseType", "referral"}, {"data", engine::Table{{"auth", "no"}}}};
}

std::int64_t now() { return static_cast<std::int64_t>(std::time(nullptr)); }

}  // namespace

WebService::WebService(WebServiceConfig config)
    : config_(std::move(config)),
      host_(
          "webservice", [this](const HttpExchange& ex) { return answer(ex); }, config_.log,
          [](std::string_view path) { return signedAddressForLog(path); }) {}

WebService::~WebService() { stop(); }

bool WebService::start(std::string& error) {
  if (config_.requestSalt.empty()) {
    error = "the web service needs the request salt";
    return false;
  }
  if (!users_.open(config_.databasePath, error)) return false;
  return host_.start(config_.port, error);
}

// The host goes first because its requests and delivery callbacks use the store.
void WebService::stop() {
  host_.stop();
  users_.close();
}

HttpAnswer WebService::answer(const HttpExchange& request) {
  if (request.path.rfind(kBasePath, 0) != 0) return HttpAnswer::text(404, "not found");
  auto segments = splitPath(std::string_view(request.path).substr(kBasePath.size()));
  // The last segment signs everything before it, scheme and host included.
  std::string origin = config_.publicOrigin;
  if (origin.empty()) {
    auto host = request.header("Host");
    if (!host) return HttpAnswer::text(403, "forbidden");
    origin = "http://" + *host;
  }
  // For "/zorpicuentos/checkID/abc/SIG" the signature is "SIG", the segments left are "checkID"
  // and "abc", and the signed part ends up as "/zorpicuentos/checkID/abc", without the slash
  // before the signature.
  std::string signature = segments.back();
  segments.pop_back();
  std::string signedPart = request.path.substr(0, request.path.size() - signature.size());
  // No segments are left when the path holds a signature but no verb. respond reads segments[0],
  // so such a request must end here.
  if (signedPart.empty() || signedPart.back() != '/' || segments.empty()) return HttpAnswer::text(403, "forbidden");
  signedPart.pop_back();
  if (!engine::constantTimeEquals(saltedDigest(config_.requestSalt, origin + signedPart), signature))
    return HttpAnswer::text(403, "forbidden");

  HttpAnswer a;
  a.contentType = "application/json";
  // respond can change the store, so it runs only once the signature has matched. It also fills
  // a.onDelivered when there is a claim to settle.
  a.body = buildSignedReply(config_.requestSalt, respond(segments, a.onDelivered));
  return a;
}

engine::Table WebService::respond(const std::vector<std::string>& segments, std::function<void(bool)>& onDelivered) {
  const std::string& verb = segments[0];
  for (const auto& s : segments)
    if (!isSafeId(s)) return nothingToReport();
  // The placeholder is every unregistered user's id, so no one's.
  for (std::size_t i = 1; i < segments.size(); ++i)
    if (segments[i] == kPlaceholderUserId) return verb == "referral" ? notApproved() : nothingToReport();
  // The number of segments must match exactly: "newID" with anything after it falls through to the
  // last return.
  if (verb == "newID" && segments.size() == 1) {
    if (auto id = users_.issueId(now())) return engine::Table{{"newID", *id}};
    return nothingToReport();
  }
  if (verb == "confirmID" && segments.size() == 2) {
    if (users_.confirm(segments[1])) return engine::Table{{"zorpiID", segments[1]}};
    return nothingToReport();
  }
  if (verb == "checkID" && segments.size() == 2) return check(segments[1], onDelivered);
  if (verb == "referral" && segments.size() == 3) return referral(segments[1], segments[2]);
  return nothingToReport();
}

engine::Table WebService::referral(const std::string& user, const std::string& code) {
  auto outcome = users_.redeem(user, code, now());
  if (outcome != UserStore::Redeem::Approved) return notApproved();
  return engine::Table{
      {"responseType", "referral"},
      {"data", engine::Table{
                   {"auth", "yes"}, {"refID", code}, {"pointsType", "magicInk"}, {"quantity", config_.referralPrize}}}};
}

engine::Table WebService::check(const std::string& user, std::function<void(bool)>& onDelivered) {
  auto claim = users_.claimNewReferrals(user);
  // onDelivered stays unset here, as there is no claim to settle. When it is set below, it
  // captures this, so the service must outlive the callback.
  if (!claim) return nothingToReport();
  // Reported once the reply carrying them is out in full; else offered again
  // at the next check.
  onDelivered = [this, id = claim->id](bool delivered) { users_.settleClaim(id, delivered); };
  return engine::Table{{"responseType", "referralRewards"},
                       {"data", engine::Table{{"newReferrals", claim->count},
                                              {"pointsType", "magicInk"},
                                              {"quantity", rewardFor(claim->count, config_.referralPrize)}}}};
}

bool parsePublicOrigin(std::string_view text, std::string& origin) {
  std::string_view rest;
  for (std::string_view scheme : {"https://", "http://"})
    if (text.substr(0, scheme.size()) == scheme) rest = text.substr(scheme.size());
  if (!rest.empty() && rest.back() == '/') rest.remove_suffix(1);
  if (rest.empty()) return false;
  for (char c : rest) {
    // The colon allows a port, and with the brackets an IPv6 host such as "[::1]:8080".
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
              c == ':' || c == '[' || c == ']';
    if (!ok) return false;
  }
  if (!text.empty() && text.back() == '/') text.remove_suffix(1);
  origin = std::string(text);
  return true;
}

long long rewardFor(long long referrals, long long prize) {
  long long total = 0;
  // With zero and negative values gone, an overflow can only be upward, so the cap is the right
  // answer for it. Three referrals at 200 give 600.
  if (referrals <= 0 || prize <= 0) return 0;
  if (__builtin_mul_overflow(referrals, prize, &total) || total > kMaxWholeAmount) return kMaxWholeAmount;
  return total;
}

}  // namespace zorpi::servers
