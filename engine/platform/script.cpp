/*
 * Turns a text of timed commands into input calls. Parsing checks the lines and sorts the commands
 * by time; each feed then compares them with the runtime's clock, sending queued touches that are
 * due before running due commands. A tap or swipe sends its first touch at once and queues the
 * rest, so a gesture spreads over several feeds. Words that are not built in go to registered
 * handlers, whose failures are collected as messages while the script goes on.
 */
#include "engine/platform/script.hpp"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/runtime.hpp"

namespace engine {

namespace {
// True only when the whole word was read: "12" passes, while "12px" stops at "p" and fails.
bool toNumber(const std::string& s, double& out) {
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return end && *end == '\0' && !s.empty();
}
}  // namespace

bool Script::parse(const std::string& text, std::string& error) {
  std::istringstream in(text);
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    ++n;
    // Comments go first, so a line holding nothing else ends up without words and is skipped,
    // though it still counts in n.
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream ls(line);
    std::vector<std::string> words;
    for (std::string w; ls >> w;) words.push_back(w);
    if (words.empty()) continue;
    Command c;
    c.line = n;
    if (words.size() < 2 || !toNumber(words[0], c.atMs)) {
      error = "script line " + std::to_string(n) + ": expected 'MS COMMAND ...'";
      return false;
    }
    c.word = words[1];
    c.args.assign(words.begin() + 2, words.end());
    // Only numeric arguments are counted: "touch began 10 20" has two, as the phase is not a
    // number.
    std::vector<double> nums;
    for (auto& a : c.args) {
      double d;
      if (toNumber(a, d)) nums.push_back(d);
    }
    auto need = [&](size_t count) {
      if (nums.size() >= count) return true;
      error = "script line " + std::to_string(n) + ": '" + c.word + "' needs " + std::to_string(count) + " numbers";
      return false;
    };
    if (c.word == "touch") {
      static const char* phases[] = {"began", "moved", "ended", "cancelled"};
      if (c.args.empty() || std::find(std::begin(phases), std::end(phases), c.args[0]) == std::end(phases)) {
        error = "script line " + std::to_string(n) + ": touch needs a phase";
        return false;
      }
      if (!need(2)) return false;
    } else if (c.word == "tap") {
      if (!need(2)) return false;
    } else if (c.word == "swipe") {
      if (!need(4)) return false;
    } else if (c.word == "key") {
      if (c.args.empty()) {
        error = "script line " + std::to_string(n) + ": key needs a name";
        return false;
      }
    }
    commands_.push_back(std::move(c));
  }
  // Stable, so commands with the same time run in the order they were written.
  std::stable_sort(commands_.begin(), commands_.end(), [](auto& a, auto& b) { return a.atMs < b.atMs; });
  return true;
}

bool Script::load(const std::string& path, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "cannot read script " + path;
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return parse(ss.str(), error);
}

void Script::run(Runtime& rt, const Command& c) {
  double now = rt.clock.ms();
  auto num = [&](size_t i) { return std::strtod(c.args[i].c_str(), nullptr); };
  if (c.word == "touch") {
    long id = c.args.size() > 3 ? std::strtol(c.args[3].c_str(), nullptr, 10) : 0;
    rt.input.touch(c.args[0], num(1), num(2), id, now);
  } else if (c.word == "tap") {
    rt.input.touch("began", num(0), num(1), 0, now);
    pending_.push_back({now + 60, "ended", num(0), num(1), 0});
  } else if (c.word == "swipe") {
    double dur = c.args.size() > 4 ? num(4) : 300;
    double x1 = num(0), y1 = num(1), x2 = num(2), y2 = num(3);
    rt.input.touch("began", x1, y1, 0, now);
    const int steps = 6;
    // For "swipe 0 0 60 0" the default 300 ms gives a move every 50 ms, at x = 10, 20 and so on up
    // to 60. The release comes 1 ms after the last move, so that it sorts behind it.
    for (int i = 1; i <= steps; ++i) {
      double f = static_cast<double>(i) / steps;
      pending_.push_back({now + dur * f, "moved", x1 + (x2 - x1) * f, y1 + (y2 - y1) * f, 0});
    }
    pending_.push_back({now + dur + 1, "ended", x2, y2, 0});
  } else if (c.word == "key") {
    if (c.args.size() > 1) {
      rt.input.key(c.args[1], c.args[0]);
    } else {
      rt.input.key("down", c.args[0]);
      rt.input.key("up", c.args[0]);
    }
  } else {
    auto it = handlers_.find(c.word);
    std::string err;
    if (it == handlers_.end()) {
      errors_.push_back("script line " + std::to_string(c.line) + ": nothing answers '" + c.word + "'");
    } else if (!it->second(c.args, err)) {
      errors_.push_back("script line " + std::to_string(c.line) + ": " + err);
    }
  }
}

void Script::feed(Runtime& rt) {
  double now = rt.clock.ms();
  // Later touches of taps and swipes first: they were started earlier.
  std::stable_sort(pending_.begin(), pending_.end(), [](auto& a, auto& b) { return a.atMs < b.atMs; });
  // After a slow frame several touches may be due together; they go out in order, stamped with the
  // current time instead of the planned one.
  while (!pending_.empty() && pending_.front().atMs <= now) {
    Pending p = pending_.front();
    pending_.erase(pending_.begin());
    rt.input.touch(p.phase, p.x, p.y, p.id, now);
  }
  while (next_ < commands_.size() && commands_[next_].atMs <= now) {
    // next_ moves on before the command runs, so a failing command is not started again. The copy
    // stays valid even if a handler parses more script and commands_ reallocates. Touches queued
    // here wait for the next feed, because the pending loop has already run.
    Command c = commands_[next_++];
    rt.errors.guard([&] { run(rt, c); });
  }
}

}  // namespace engine
