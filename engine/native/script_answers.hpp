#pragma once

namespace engine {

class Script;
class NativeAlerts;
class PhotoPicker;

// Lets a run's script answer the engine's dialogs:
//   MS alert N      presses button N (from 1) of the newest open alert
//   MS pick FILE    chooses FILE in the open photo picker ("cancel" cancels it)
// Either may be null when the run has no such service.
void installScriptAnswers(Script& script, NativeAlerts* alerts, PhotoPicker* picker);

}  // namespace engine
