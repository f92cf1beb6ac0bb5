// The web service's handling of one request, whatever it asks: 404 outside
// its base path, 403 unless the last segment signs the rest, and otherwise a
// signed reply the app would believe. Half the inputs are signed by the
// target, so that the requests themselves get answered.
#include "services/servers/web_service.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

#include "engine/data/json.hpp"
#include "fuzz_support.hpp"
#include "request_text.hpp"
#include "services/web_protocol.hpp"

namespace {

const std::string kSalt = "fuzzsal";

// Ids of the service's two users, which inputs name as "{user}" and "{friend}".
std::string userId, friendId;

zorpi::servers::WebService& service() {
  static std::unique_ptr<zorpi::servers::WebService> s = [] {
    zorpi::servers::WebServiceConfig config;
    config.requestSalt = kSalt;
    auto made = std::make_unique<zorpi::servers::WebService>(config);
    std::string error;
    if (!made->users().open(":memory:", error)) std::abort();
    // A user with a referral waiting, for the checks to find.
    auto a = made->users().issueId(1), b = made->users().issueId(1);
    made->users().confirm(*a);
    made->users().confirm(*b);
    made->users().redeem(*b, *a, 2);
    userId = *a;
    friendId = *b;
    return made;
  }();
  return *s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The first byte: whether to sign, whether the reply is delivered.
  if (size < 1) return 0;
  const bool sign = data[0] & 1, delivered = data[0] & 2;
  zorpi::servers::WebService& web = service();
  std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  for (auto [name, id] : {std::pair{std::string("{user}"), userId}, std::pair{std::string("{friend}"), friendId}})
    for (auto at = text.find(name); at != std::string::npos; at = text.find(name, at + id.size()))
      text.replace(at, name.size(), id);
  auto ex = exchangeOf(text);
  if (sign) {
    ex.headers.emplace_back("Host", "127.0.0.1:8472");
    ex.path = zorpi::signAddress(kSalt, "http://127.0.0.1:8472" + ex.path)
                  .substr(std::string("http://127.0.0.1:8472").size());
  }
  zorpi::servers::HttpAnswer a = web.answer(ex);
  FUZZ_EXPECT(a.status == 200 || a.status == 403 || a.status == 404);
  if (a.onDelivered) a.onDelivered(delivered);
  if (a.status != 200) return 0;
  FUZZ_EXPECT(zorpi::checkSignedReply(kSalt, a.body));
  auto reply = engine::decodeJson(a.body);
  FUZZ_EXPECT(reply && (*reply)["value"].is_object());
  return 0;
}
