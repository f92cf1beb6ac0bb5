/*
 * Holds pending notifications in memory and mirrors them, with the badge and the next id, in a
 * JSON file. The constructor loads the file and hooks deliverDue into the frame loop. schedule and
 * cancel change the list, save it, and undo the change when saving fails. deliverDue moves due
 * entries out of the list, saves, and only then shows and reports them; the delivered list is not
 * written to the file.
 */
#include "engine/native/notifications.hpp"

#include <algorithm>
#include <filesystem>

#include "engine/io/file_ops.hpp"
#include "engine/io/log.hpp"
#include "engine/native/drawing.hpp"
#include "engine/runtime.hpp"

namespace engine {

using json = nlohmann::ordered_json;

namespace {

json toJson(const LocalNotification& n) {
  return {{"id", n.id},       {"fireAt", n.fireAt}, {"alert", n.alert},
          {"badge", n.badge}, {"sound", n.sound},   {"custom", n.custom}};
}

bool fromJson(const json& j, LocalNotification& n) {
  // Only id and fireAt are required; an entry without them is skipped by load and the rest still
  // loads.
  if (!j.is_object() || !j.contains("id") || !j["id"].is_number_integer() || !j.contains("fireAt") ||
      !j["fireAt"].is_number())
    return false;
  n.id = j["id"].get<int>();
  n.fireAt = j["fireAt"].get<double>();
  n.alert = j.value("alert", "");
  n.badge = j.contains("badge") && j["badge"].is_number_integer() ? j["badge"].get<int>() : 0;
  n.sound = j.value("sound", "");
  if (j.contains("custom") && j["custom"].is_object()) n.custom = j["custom"];
  return true;
}

}  // namespace

LocalNotifications::LocalNotifications(Runtime& rt, std::string storePath) : rt_(rt), path_(std::move(storePath)) {
  // Loaded before the frame listener is added, so the first frame already sees overdue entries.
  load();
  frameListener_ = rt_.frames.add([this](const FrameEvent&) { deliverDue(); });
}

// The frame callback captures this and must not outlive it.
LocalNotifications::~LocalNotifications() { rt_.frames.remove(frameListener_); }

void LocalNotifications::load() {
  auto text = readWholeFile(path_);
  if (!text) return;  // no store yet
  // With exceptions off, broken JSON parses to a discarded value, which is not an object and so
  // takes the error branch below.
  json j = json::parse(*text, nullptr, false);
  if (!j.is_object() || !j.contains("notifications") || !j["notifications"].is_array()) {
    storeError_ = "unreadable notification store " + path_;
    logLine("notifications: " + storeError_ + "; starting empty");
    return;
  }
  for (const auto& item : j["notifications"]) {
    LocalNotification n;
    if (fromJson(item, n)) {
      pending_.push_back(n);
      nextId_ = std::max(nextId_, n.id + 1);
    }
  }
  // The larger value wins: ids 3 and 7 with a stored nextId of 5 give 8, while a stored 12 gives
  // 12, so ids already used by cancelled or delivered entries do not come back.
  if (j.contains("nextId") && j["nextId"].is_number_integer()) nextId_ = std::max(nextId_, j["nextId"].get<int>());
  if (j.contains("badge") && j["badge"].is_number_integer()) badge_ = j["badge"].get<int>();
}

bool LocalNotifications::save() {
  json list = json::array();
  for (const auto& n : pending_) list.push_back(toJson(n));
  json j{{"nextId", nextId_}, {"badge", badge_}, {"notifications", list}};
  std::error_code ec;
  // The error is not checked here, because a directory that could not be made shows up as a failed
  // write.
  std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), ec);
  IoResult r = writeFileAtomic(path_, j.dump(2));
  // A successful write also clears an error left by load.
  storeError_ = r ? "" : r.error();
  if (!r) logLine("notifications: cannot write " + path_ + ": " + r.error());
  return bool(r);
}

int LocalNotifications::schedule(double delaySeconds, const std::string& alert, int badge, const std::string& sound,
                                 json custom) {
  LocalNotification n;
  n.id = nextId_++;
  // Wall time keeps its meaning across runs. A negative delay counts as zero, which makes the
  // entry due at the next check.
  n.fireAt = rt_.clock.wall() + std::max(0.0, delaySeconds);
  n.alert = alert;
  n.badge = badge;
  n.sound = sound;
  // Anything but an object is replaced by {}, the only kind fromJson reads back.
  n.custom = custom.is_object() ? std::move(custom) : json::object();
  pending_.push_back(n);
  // save writes pending_ as it stands, so the entry is added first and taken back on failure. Its
  // id is spent either way, and 0 is free to mean failure because numbering starts at 1.
  if (!save()) {
    pending_.pop_back();
    return 0;
  }
  return n.id;
}

bool LocalNotifications::cancel(int id) {
  auto it = std::find_if(pending_.begin(), pending_.end(), [&](const LocalNotification& n) { return n.id == id; });
  if (it == pending_.end()) return false;
  LocalNotification kept = *it;
  // The position is kept as an index, since erase invalidates the iterator; a failed save can then
  // restore the old order.
  size_t at = static_cast<size_t>(it - pending_.begin());
  pending_.erase(it);
  if (!save()) {
    // Still in the store on disk, it would show on the next run: not cancelled.
    pending_.insert(pending_.begin() + static_cast<std::ptrdiff_t>(at), kept);
    return false;
  }
  return true;
}

void LocalNotifications::cancelAll() {
  if (pending_.empty()) return;
  pending_.clear();
  save();
}

void LocalNotifications::deliverDue() {
  const double now = rt_.clock.wall();
  // Due entries are collected apart from pending_, because the listeners called below may schedule
  // or cancel and so change that vector.
  std::vector<LocalNotification> due;
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (it->fireAt <= now) {
      due.push_back(*it);
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  if (due.empty()) return;
  // Oldest first, so the badge loop below ends on the latest one: badges 3, 0, 5 leave 5, and a 0
  // changes nothing.
  std::sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.fireAt < b.fireAt; });
  for (const auto& n : due)
    if (n.badge > 0) badge_ = n.badge;
  save();  // gone from the store before anyone hears of them, so none shows twice
  for (const auto& n : due) {
    // Recorded before the hooks run, so a listener already finds it in delivered().
    delivered_.push_back(n);
    if (notice_ && !n.alert.empty()) native_drawing::showNotice(rt_, n.alert, 4000);
    if (sound_ && !n.sound.empty()) rt_.errors.guard([&] { sound_(n.sound); });
    if (listener_) rt_.errors.guard([&] { listener_(n); });
  }
}

json LocalNotifications::dump() const {
  json scheduled = json::array(), delivered = json::array();
  for (const auto& n : pending_) scheduled.push_back(toJson(n));
  for (const auto& n : delivered_) delivered.push_back(toJson(n));
  return {{"badge", badge_}, {"scheduled", scheduled}, {"delivered", delivered}};
}

}  // namespace engine
