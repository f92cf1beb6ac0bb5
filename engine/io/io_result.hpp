#pragma once
#include <string>
#include <utility>

namespace engine {

// Outcome of a file operation: ok, or the reason it failed.
struct IoResult {
  bool ok = true;
  std::string error;

  explicit operator bool() const { return ok; }
  static IoResult success() { return {}; }
  static IoResult failure(std::string why) { return {false, std::move(why)}; }
};

}  // namespace engine
