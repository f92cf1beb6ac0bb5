/*
 * Runs the real binary once per row of a table of gallery styles, each time in its own temporary
 * directory, and judges the run by its exit status, state dump and screenshot. The style goes in
 * as a setting; the dump's display tree is then searched for that style's message group and,
 * inside it, for its buttons. A failed ASSERT ends the whole test, so later styles are not run,
 * while a failed EXPECT lets the loop go on.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "tests/support/run_binary.hpp"

namespace {
using Json = nlohmann::ordered_json;

// Depth first, a node before its children, so the first match in tree order wins; null when
// nothing matches. The result points into the given tree, which must outlive it.
const Json* findNamed(const Json& node, const std::string& name) {
  if (node.value("name", "") == name) return &node;
  if (node.contains("children"))
    for (auto& c : node["children"])
      if (auto* f = findNamed(c, name)) return f;
  return nullptr;
}
}  // namespace

// The showcase scene in the real binary, headless: each style on screen, in
// the state dump and in a screenshot.
TEST(Gallery, EachStyleInTheBinary) {
  struct Case {
    std::string step, group, status;
    std::vector<std::string> buttons;
  };
  for (const Case& c : {Case{"flying", "zorpiMessage:flying", "waiting", {"okButton"}},
                        Case{"showAndHide", "zorpiMessage:showAndHide", "waiting", {"okButton"}},
                        Case{"confirm", "zorpiMessage:confirm", "waiting", {"confirmButton", "cancelButton"}},
                        Case{"notEnough", "zorpiMessage:notEnough", "waiting", {"confirmButton", "cancelButton"}},
                        Case{"large", "zorpiMessage:large", "cancel", {}}}) {
    testsupport::TempDir dir;
    std::string shot = dir.str("gallery-" + c.step + ".png"), dump = dir.str("dump.json");
    auto r = testsupport::runApp({"--headless", "--data-dir", dir.str("data"), "--temp-dir", dir.str("tmp"), "--set",
                                  "firstScene=messageGallery", "--set", "galleryStyle=" + c.step, "--seconds", "1.2",
                                  "--screenshot", "1000:" + shot, "--dump-state", dump});
    ASSERT_EQ(r.status, 0) << r.output;
    Json d = testsupport::readJson(dump);
    ASSERT_FALSE(d.is_discarded()) << r.output;
    EXPECT_EQ(d["scene"], "messageGallery");
    EXPECT_EQ(d["globalState"]["messageStatus"], c.status) << c.step;
    // The probe asked the closed loopback port, never a public address.
    EXPECT_EQ(d["globalState"]["networkConnected"], false) << c.step;
    // An empty list would let the loop below pass without comparing a single address.
    ASSERT_FALSE(d["requestsSent"].empty()) << c.step;
    for (auto& sent : d["requestsSent"]) EXPECT_EQ(sent["url"], testsupport::kClosedProbeUrl) << c.step;
    // The dump says what the run held in memory.
    EXPECT_GT(d["memory"]["peakKB"].get<double>(), 0) << c.step;
    EXPECT_GE(d["memory"]["peakKB"].get<double>(), d["memory"]["residentKB"].get<double>()) << c.step;
    const Json* msg = findNamed(d["display"], c.group);
    ASSERT_TRUE(msg) << c.step;
    // The search starts at the message group, so a button elsewhere on screen does not count.
    // "large" lists no buttons and gets no check here.
    for (auto& b : c.buttons) EXPECT_TRUE(findNamed(*msg, "widgetButton:" + b)) << c.step << " " << b;
    std::error_code ec;
    EXPECT_GT(std::filesystem::file_size(shot, ec), 1000u) << c.step << ": " << r.output;
  }
}
