/*
 * Sends signed requests to the web service, checks the signed replies and turns an approved
 * referral or its rewards into a pending response in the app state. A link goes through
 * processUrlScheme to sendSigned; the reply comes back to genericServerResponseListener, which
 * leaves its result in serverResponse. A link that arrives before the start-up registration has
 * ended may be held and run again from a frame listener. The salt and the base address are read
 * afresh for each use, from the settings and the state.
 */
#include "services/web_service_client.hpp"

#include <cmath>
#include <utility>
#include <vector>

#include "engine/io/log.hpp"
#include "engine/net/url_log.hpp"
#include "services/network_timeouts.hpp"
#include "services/profile.hpp"
#include "services/saved_tables.hpp"
#include "services/texts.hpp"
#include "services/web_protocol.hpp"
#include "state/app_context.hpp"
#include "state/global_state.hpp"
#include "state/settings.hpp"

namespace zorpi {

namespace {

constexpr std::string_view kScheme = "zorpicuentos://";

// Gives null for a table that is not an object as well as for a missing key, so callers need no
// type test first. The pointer goes into t and lasts only as long as t does.
const engine::Table* member(const engine::Table& t, const char* key) {
  if (!t.is_object()) return nullptr;
  auto it = t.find(key);
  return it == t.end() ? nullptr : &*it;
}

std::string textMember(const engine::Table& t, const char* key) {
  auto* m = member(t, key);
  return m && m->is_string() ? m->get<std::string>() : std::string();
}

// Empty pieces are dropped: "/AB12/" gives only "AB12".
std::vector<std::string> nonEmptySegments(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start <= text.size()) {
    auto slash = text.find('/', start);
    if (slash == std::string::npos) slash = text.size();
    if (slash > start) out.push_back(text.substr(start, slash - start));
    start = slash + 1;
  }
  return out;
}

}  // namespace

std::optional<long long> wholeNumberIn(const engine::Table& value) {
  // Numbers take the bound of a 15-digit numeral text, so that no form of
  // the same amount is read differently (nor wraps round to a negative one).
  if (value.is_number_unsigned()) {
    auto n = value.get<unsigned long long>();
    return n <= static_cast<unsigned long long>(kMaxWholeAmount) ? std::optional<long long>(static_cast<long long>(n))
                                                                 : std::nullopt;
  }
  // is_number_integer is also true for unsigned values, so the unsigned case has to come first;
  // read as signed, a huge one could turn negative.
  if (value.is_number_integer()) {
    long long n = value.get<long long>();
    return n >= 0 && n <= kMaxWholeAmount ? std::optional<long long>(n) : std::nullopt;
  }
  if (value.is_number_float()) {
    double d = value.get<double>();
    // Whole numbers below 1e15 are exact in a double, so the cast loses nothing; 2.5 fails the
    // floor test and NaN the first comparison.
    if (d >= 0 && d < 1e15 && std::floor(d) == d) return static_cast<long long>(d);
    return std::nullopt;
  }
  if (value.is_string()) {
    const auto& s = value.get_ref<const std::string&>();
    // Fifteen digits cannot overflow n. Leading zeros are accepted: "007" gives 7.
    if (s.empty() || s.size() > 15) return std::nullopt;
    long long n = 0;
    for (char c : s) {
      if (c < '0' || c > '9') return std::nullopt;
      n = n * 10 + (c - '0');
    }
    return n;
  }
  return std::nullopt;
}

WebServiceClient::WebServiceClient(AppContext& ctx, engine::HttpClient& http) : ctx_(ctx), http_(http) {}
WebServiceClient::~WebServiceClient() {
  // The listener captures this, so it must not outlive the client.
  if (heldListener_) ctx_.rt.frames.remove(heldListener_);
}

std::string WebServiceClient::requestSalt() const { return ctx_.rt.settings.get(setting::kRequestSalt); }

std::string WebServiceClient::hashMe(std::string_view text) const { return saltedDigest(requestSalt(), text); }

bool WebServiceClient::checkSecretHash(std::string_view body) const { return checkSignedReply(requestSalt(), body); }

engine::RequestId WebServiceClient::sendSigned(const std::string& path, ReplyHandler onReply, int timeoutMs) {
  if (ctx_.state.tamperDetected) {
    // The app is about to end; a request now would only leave traces on
    // the service (an orphan id).
    engine::logLine("web service: nothing is sent after an unauthorised change");
    // The caller gets 0 and onReply is never called.
    return 0;
  }
  std::string address = ctx_.state.zorpiBaseUrl + path;
  engine::HttpRequest request;
  request.url = signAddress(requestSalt(), address);
  request.logUrl = signedAddressForLog(request.url);
  request.timeoutMs = timeoutMs;
  request.maxBodyBytes = limits::kWebServiceReplyBytes;
  return http_.send(std::move(request), std::move(onReply));
}

std::optional<engine::Table> WebServiceClient::acceptedValue(const engine::HttpResponse& reply) const {
  if (reply.isError()) {
    engine::logLine("web service: no answer (" + reply.error->message + ")");
    return std::nullopt;
  }
  auto decoded = engine::decodeJson(reply.body);
  if (!decoded) {
    engine::logLine("web service: the reply is not JSON (status " + std::to_string(reply.status) + ")");
    return std::nullopt;
  }
  if (!checkSignedReply(requestSalt(), reply.body, *decoded)) {
    engine::logLine("web service: the reply's signature does not match");
    return std::nullopt;
  }
  auto* value = member(*decoded, "value");
  if (!value || !value->is_object()) return std::nullopt;
  // This is a copy, because value points into decoded, which ends with this call.
  return *value;
}

std::optional<std::string> WebServiceClient::idIn(const engine::Table& value, const char* key) {
  std::string id = textMember(value, key);
  // A missing or non-text member reads as "", which isSafeId refuses.
  if (!isSafeId(id)) return std::nullopt;
  return id;
}

void WebServiceClient::genericServerResponseListener(const engine::HttpResponse& reply) {
  auto value = acceptedValue(reply);
  if (!value) return;
  const std::string type = textMember(*value, "responseType");
  const engine::Table* data = member(*value, "data");
  if (!data || !data->is_object() || (type != "referral" && type != "referralRewards")) return;

  // Only the two kinds of points and whole amounts can be granted.
  const std::string pointsType = textMember(*data, "pointsType");
  const engine::Table* quantity = member(*data, "quantity");
  if ((pointsType != "fantasy" && pointsType != "magicInk") || !quantity || !wholeNumberIn(*quantity)) {
    engine::logLine("web service: a " + type + " reply with no usable reward");
    return;
  }
  const std::string kindName = zorpiString(ctx_, pointsType);

  // The event is filled aside and stored only at the end, so a reply refused on the way leaves the
  // earlier serverResponse as it was.
  ServerResponse event;
  event.pending = "yes";
  event.responseType = type;
  event.pointsType = pointsType;
  event.quantity = *quantity;
  // The event's data depends on the type: the referrer's id for "referral", the number of new
  // referrals for "referralRewards".
  if (type == "referral") {
    if (textMember(*data, "auth") != "yes") return;
    auto referrer = idIn(*data, "refID");
    if (!referrer) {
      engine::logLine("web service: an approved referral without a usable referrer id");
      return;
    }
    event.message = zorpiString(ctx_, "ownReferralReward", {*quantity, kindName});
    event.data = *referrer;
  } else {
    const engine::Table* fresh = member(*data, "newReferrals");
    auto count = fresh ? wholeNumberIn(*fresh) : std::nullopt;
    if (!count) {
      engine::logLine("web service: referral rewards without a count");
      return;
    }
    event.message = zorpiString(ctx_, "referralReward", {*quantity, kindName});
    event.data = *count;
  }
  ctx_.state.serverResponse = std::move(event);
}

void WebServiceClient::resetServerResponse() { ctx_.state.resetServerResponse(); }

void WebServiceClient::holdUntilRegistered(const std::string& link) {
  heldLink_ = link;  // the latest link is the one the user means
  // One listener is enough: it reads heldLink_ when it fires, so a later link simply replaces the
  // earlier one.
  if (heldListener_) return;
  heldListener_ = ctx_.rt.frames.add([this](const engine::FrameEvent&) {
    if (!ctx_.state.startupRegistrationEnded) return;
    ctx_.rt.frames.remove(heldListener_);
    heldListener_ = 0;
    // The link goes through all the checks again from the start. The registration has ended by
    // now, so processUrlScheme cannot hold it a second time.
    processUrlScheme(std::exchange(heldLink_, std::string()));
  });
}

void WebServiceClient::processUrlScheme(const std::string& link) {
  std::string rest = link;
  for (auto at = rest.find(kScheme); at != std::string::npos; at = rest.find(kScheme, at))
    rest.erase(at, kScheme.size());
  auto segments = nonEmptySegments(rest);
  if (segments.size() != 1) {
    engine::logLine("referral link ignored: it holds " + std::to_string(segments.size()) + " segments");
    return;
  }
  const std::string& code = segments[0];
  if (!isSafeId(code)) {
    engine::logLine("referral link ignored: the code is not a valid code");
    return;
  }
  // This comes before the holding below, so a link opened without a connection is dropped, not
  // kept for later.
  if (ctx_.state.networkConnected != true) {
    engine::logLine("referral link ignored: no connection");
    return;
  }
  if (ctx_.state.tamperDetected) {
    engine::logLine("referral link ignored after an unauthorised change");
    return;
  }
  auto profile = loadTable(ctx_, kProfilesTable);
  if (!profile) {
    engine::logLine("referral link ignored: no profile yet");
    return;
  }
  const engine::Table* settings = member(*profile, "settings");
  const engine::Table* user = settings ? member(*settings, "user") : nullptr;
  auto userId = user && user->is_object() ? idIn(*user, "zorpiID") : std::nullopt;
  // The placeholder is every unregistered user's: the referral would be
  // credited to no one. The start-up's registration may still bring a real id.
  if (!userId || *userId == kPlaceholderUserId) {
    // An id that is missing or malformed waits just like the placeholder; once the registration
    // has ended, the link is dropped instead.
    if (!ctx_.state.startupRegistrationEnded) {
      engine::logLine("referral link waits for the registration");
      holdUntilRegistered(link);
      return;
    }
    engine::logLine("referral link ignored: no registered user id");
    return;
  }
  const engine::Table* referrer = member(*user, "refID");
  // Missing, null and "" all mean no referrer; a value of another type counts as one, and the link
  // is ignored.
  if (referrer && !referrer->is_null() && !(referrer->is_string() && referrer->get_ref<const std::string&>().empty())) {
    engine::logLine("referral link ignored: the user already has a referrer");
    return;
  }
  // Both ids have passed isSafeId, so neither can add a segment to the path.
  sendSigned("referral/" + *userId + "/" + code,
             [this](const engine::HttpResponse& r) { genericServerResponseListener(r); });
}

}  // namespace zorpi
