#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

class Runtime;

// A timed script of input for headless runs and tests. One command a line,
// "#" starts a comment, times are app milliseconds:
//   MS touch PHASE X Y [ID]        raw touch (began, moved, ended, cancelled)
//   MS tap X Y                     press and release at one point
//   MS swipe X1 Y1 X2 Y2 [MS]      press, move in steps, release
//   MS key NAME [down|up]          a key; without a phase, down then up
//   MS WORD ARGS...                handed to the handler registered for WORD
//                                  (alert answers, photo picks, links...)
class Script {
 public:
  struct Command {
    double atMs = 0;
    std::string word;
    std::vector<std::string> args;
    int line = 0;
  };
  using Handler = std::function<bool(const std::vector<std::string>& args, std::string& error)>;

  // Parses the text; false with a message naming the line on a bad command.
  bool parse(const std::string& text, std::string& error);
  bool load(const std::string& path, std::string& error);
  void setHandler(const std::string& word, Handler h) { handlers_[word] = std::move(h); }
  // Installs itself as a frame listener-like feeder: call once per frame
  // before other input; runs every command that is due.
  void feed(Runtime& rt);
  bool finished() const { return next_ >= commands_.size() && pending_.empty(); }
  const std::vector<Command>& commands() const { return commands_; }
  const std::vector<std::string>& errors() const { return errors_; }

 private:
  void run(Runtime& rt, const Command& c);
  std::vector<Command> commands_;
  size_t next_ = 0;
  std::map<std::string, Handler> handlers_;
  // Expanded sub-steps (the later touches of taps and swipes).
  struct Pending {
    double atMs;
    std::string phase;
    double x, y;
    long id;
  };
  std::vector<Pending> pending_;
  std::vector<std::string> errors_;
};

}  // namespace engine
