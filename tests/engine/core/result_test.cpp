/*
 * Checks the two states of a result, a value or a reason for failure, through a small parity
 * function, a payload that cannot be copied, and the variant that carries no value.
 */
#include "engine/core/result.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/io/io_result.hpp"

namespace {

using engine::Result;

Result<int> half(int n) {
  if (n % 2) return Result<int>::failure(std::to_string(n) + " is odd");
  return n / 2;
}

TEST(Result, HoldsTheValueOrTheReason) {
  struct Case {
    int n;
    bool ok;
    int valueOr;
    std::string error;
  };
  // Zero is in the list because a held 0 must still count as success: the bool conversion tells
  // whether there is a value, not what it is.
  for (const Case& c : {Case{8, true, 4, ""}, Case{0, true, 0, ""}, Case{7, false, -1, "7 is odd"}}) {
    auto r = half(c.n);
    EXPECT_EQ(r.ok(), c.ok) << c.n;
    EXPECT_EQ(bool(r), c.ok) << c.n;
    EXPECT_EQ(r.valueOr(-1), c.valueOr) << c.n;
    EXPECT_EQ(r.error(), c.error) << c.n;
    if (c.ok) {
      EXPECT_EQ(*r, c.valueOr);
    }
  }
}

TEST(Result, CarriesValuesThatOnlyMove) {
  Result<std::unique_ptr<std::string>> r = std::make_unique<std::string>("kept");
  ASSERT_TRUE(r);
  EXPECT_EQ(**r, "kept");
  EXPECT_EQ(r->get()->size(), 4u);
  // A unique_ptr cannot be copied, so value() has to be called on an rvalue to hand over
  // ownership.
  std::unique_ptr<std::string> taken = std::move(r).value();
  EXPECT_EQ(*taken, "kept");
}

TEST(Result, WithoutAValueIsSuccessOrFailure) {
  engine::IoResult done;
  EXPECT_TRUE(done);
  EXPECT_TRUE(engine::IoResult::success().ok());
  EXPECT_TRUE(done.error().empty());
  auto failed = engine::IoResult::failure("no such file: x");
  EXPECT_FALSE(failed);
  EXPECT_EQ(failed.error(), "no such file: x");
}

}  // namespace
