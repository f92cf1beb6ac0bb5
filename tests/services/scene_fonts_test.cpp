/*
 * Checks the choice of scene fonts by system version and the random source whose draws a test can
 * set beforehand.
 */
#include "services/scene_fonts.hpp"

#include <gtest/gtest.h>

#include "services/random_source.hpp"

namespace zorpi {
namespace {

// Versions below 3.2 count as old, but never on the simulator. A text without a number, or with
// one too large to hold, counts as new, and "39" is not read as 3.9.
TEST(SceneFonts, OldSystemsTakeHelvetica) {
  struct Case {
    const char* version;
    bool simulator;
    bool old;
  } cases[] = {
      {"3.1.3", false, true},
      {"2.3", false, true},
      {"3.2", false, false},
      {"3.2.1", false, false},
      {"4.0", false, false},
      {"4", false, false},
      {"10.1", false, false},
      {"3.1.3", true, false},
      {"", false, false},
      {"Linux", false, false},
      {"0", false, true},
      {"39", false, false},
      {"99999999999999999999", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(isOldSystem(c.version, c.simulator), c.old) << c.version << " simulator " << c.simulator;
    EXPECT_EQ(sceneFont("Aclonica", c.version, c.simulator), c.old ? "Helvetica" : "Aclonica") << c.version;
  }
}

TEST(RandomSourceForcing, QueuedDrawsComeFirstThenTheGenerator) {
  RandomSource a(7), b(7);
  a.force({0.25, 0.999});
  a.force(0.5);
  EXPECT_EQ(a.uniform(), 0.25);
  EXPECT_EQ(a.range(1, 4), 4);  // 0.999 maps onto the last whole number
  // Ten numbers are possible, so 0.5 gives 10 + 5 = 15.
  EXPECT_EQ(a.range(10, 19), 15);
  EXPECT_EQ(a.forcedLeft(), 0u);
  // Forced draws do not consume the generator.
  EXPECT_EQ(a.uniform(), b.uniform());
  a.force(0.1);
  a.clearForced();
  EXPECT_EQ(a.uniform(), b.uniform());
}

}  // namespace
}  // namespace zorpi
