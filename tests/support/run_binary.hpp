#pragma once
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/temp_dir.hpp"

namespace testsupport {

inline std::string shellQuote(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

struct RunResult {
  int status = -1;
  std::string output;  // stdout and stderr together
};

// A probe address on loopback where nothing listens: a run's first probe
// answers "not connected" at once, and no test ever asks the public address.
inline const std::string kClosedProbeUrl = "http://127.0.0.1:1/probe";

// Runs the app binary with arguments and collects its exit status and output.
// The probe points at kClosedProbeUrl unless the arguments set probeUrl
// themselves (a later --set wins).
inline RunResult runApp(const std::vector<std::string>& args) {
  std::string cmd = shellQuote(ZC_BINARY) + " --set " + shellQuote("probeUrl=" + kClosedProbeUrl);
  for (auto& a : args) cmd += " " + shellQuote(a);
  cmd += " 2>&1";
  RunResult r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
  int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

inline nlohmann::ordered_json readJson(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return nlohmann::ordered_json::parse(ss.str(), nullptr, false);
}

}  // namespace testsupport
