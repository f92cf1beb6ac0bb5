#pragma once

namespace zorpi {

struct AppContext;

// The entry module's data steps: the launch values of the app-wide state
// (launch time, web-service prefix, language variant and interface
// language), the text and tips tables, and the authoring switch. True when
// the authoring mode ran, which ends the app.
bool startDataLayer(AppContext& ctx);

}  // namespace zorpi
