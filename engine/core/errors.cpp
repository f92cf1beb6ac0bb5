/*
 * Counts and remembers every reported error, even a swallowed one, before choosing whether to
 * print it.
 */
#include "engine/core/errors.hpp"

#include <cstdio>

namespace engine {

void ErrorHook::report(const std::string& message) {
  ++errors_;
  last_ = message;
  if (swallowAll_) return;
  if (handler_ && handler_(message)) return;
  std::fprintf(stderr, "run-time error: %s\n", message.c_str());
}

}  // namespace engine
