#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/data/json.hpp"

namespace zorpi {

// A fast reader of JSON text for saved tables: the same tables as
// engine::decodeJson (key order kept, the last of repeated keys wins at the
// place of the first), built without the per-key search of an ordered map.
// Numbers it cannot read exactly (beyond a double) are left to
// engine::decodeJson; on every text both give the same answer, nesting limit
// included.
std::optional<engine::Table> parseJsonText(std::string_view text);

// Appends `s` as a JSON string literal, escaped as engine::encodeJson does.
void appendJsonString(std::string& out, std::string_view s);

}  // namespace zorpi
