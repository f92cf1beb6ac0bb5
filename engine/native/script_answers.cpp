/*
 * Registers the "alert" and "pick" handlers on a Script, each turning text arguments into a call
 * on the service it captured. A handler that cannot give its answer returns false and puts the
 * reason in `error`. The services are captured as raw pointers, so they must outlive the handlers.
 */
#include "engine/native/script_answers.hpp"

#include <cstdlib>

#include "engine/native/alerts.hpp"
#include "engine/native/photo_picker.hpp"
#include "engine/platform/script.hpp"

namespace engine {

void installScriptAnswers(Script& script, NativeAlerts* alerts, PhotoPicker* picker) {
  if (alerts)
    script.setHandler("alert", [alerts](const std::vector<std::string>& args, std::string& error) {
      char* end = nullptr;
      long n = args.size() == 1 ? std::strtol(args[0].c_str(), &end, 10) : 0;
      // strtol stops at the first character it cannot use, so "2x" is refused by *end, while an
      // empty argument or a wrong count leaves n at 0.
      if (n < 1 || !end || *end) {
        error = "alert needs a button number from 1";
        return false;
      }
      if (!alerts->answer(static_cast<int>(n))) {
        error = alerts->open().empty() ? "no alert is open" : "the open alert has no button " + args[0];
        return false;
      }
      return true;
    });
  if (picker)
    script.setHandler("pick", [picker](const std::vector<std::string>& args, std::string& error) {
      if (args.size() != 1) {
        error = "pick needs one file name";
        return false;
      }
      bool ok = args[0] == "cancel" ? picker->cancel() : picker->pick(args[0]);
      if (!ok) error = picker->isOpen() ? "no such picture: " + args[0] : "the photo picker is not open";
      return ok;
    });
}

}  // namespace engine
