#pragma once
#include <string>
#include <string_view>

namespace engine {

// `text` fit for one segment of a URL path: every byte but the unreserved
// letters, digits, "-", ".", "_" and "~" as "%XX", so that a name from
// outside can neither add segments nor a query.
std::string percentEncoded(std::string_view text);

}  // namespace engine
