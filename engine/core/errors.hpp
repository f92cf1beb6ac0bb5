#pragma once
#include <functional>
#include <string>

namespace engine {

// The app-wide hook for run-time errors thrown by callbacks. Every callback the
// engine runs goes through guard(), so an exception never crosses a frame.
class ErrorHook {
 public:
  // The handler returns true to swallow the error (nothing is logged).
  using Handler = std::function<bool(const std::string& message)>;

  void setHandler(Handler h) { handler_ = std::move(h); }
  void setSwallowAll(bool on) { swallowAll_ = on; }
  bool swallowAll() const { return swallowAll_; }
  int errorCount() const { return errors_; }
  const std::string& lastError() const { return last_; }

  void report(const std::string& message);

  // Runs fn, routing anything it throws to report(). Returns false when it threw.
  template <class F>
  bool guard(F&& fn) {
    try {
      fn();
      return true;
    } catch (const std::exception& e) {
      report(e.what());
    } catch (...) {
      report("unknown error");
    }
    return false;
  }

 private:
  Handler handler_;
  bool swallowAll_ = false;
  int errors_ = 0;
  std::string last_;
};

}  // namespace engine
