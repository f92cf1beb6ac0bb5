// The fast reader of saved tables against the general decoder: on every text
// both give the same answer, the same table with the same key order and
// number kinds, or nothing. A table read back from its own encoding is the
// same table.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/data/json.hpp"
#include "fuzz_support.hpp"
#include "services/json_text.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto fast = zorpi::parseJsonText(text);
  auto general = engine::decodeJson(text);
  FUZZ_EXPECT(fast.has_value() == general.has_value());
  if (!fast) return 0;
  FUZZ_EXPECT(*fast == *general);
  const std::string encoded = engine::encodeJson(*fast);
  FUZZ_EXPECT(encoded == engine::encodeJson(*general));
  auto again = zorpi::parseJsonText(encoded);
  FUZZ_EXPECT(again && *again == *fast);
  return 0;
}
