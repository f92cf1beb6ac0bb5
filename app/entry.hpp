#pragma once
#include <cstdint>

#include "services/downloads.hpp"

namespace zorpi {

struct AppContext;
class MessageService;

// The entry module: runs once at launch, before the first frame. Gives the
// app-wide state its start values, registers the listeners that live for the
// whole run (the connectivity probe, links opening the running app), seeds
// the random generator and enters the first scene. True when the authoring
// mode ran instead (it ends the app).
bool runEntryModule(AppContext& ctx);

// The seed of the random generator: the wall clock in whole seconds times the
// milliseconds since launch, folded into 64 bits.
uint64_t launchSeed(int64_t wallSeconds, double msSinceLaunch);

// The offline notice of media lookups as a "showAndHide" mascot message of `messages`.
MediaDownloads::Notice messageNotice(MessageService& messages);

}  // namespace zorpi
