#pragma once
// What every fuzz target shares: a failed expectation stops the run with a
// message, so that libFuzzer keeps the input that caused it.
#include <cstdio>
#include <cstdlib>

#define FUZZ_EXPECT(cond)                                                        \
  do {                                                                           \
    if (!(cond)) {                                                               \
      std::fprintf(stderr, "%s:%d: expected %s\n", __FILE__, __LINE__, #cond); \
      std::abort();                                                              \
    }                                                                            \
  } while (0)
