#pragma once
#include "engine/core/result.hpp"

namespace engine {

// Outcome of a file operation: ok, or the reason it failed.
using IoResult = Result<>;

}  // namespace engine
