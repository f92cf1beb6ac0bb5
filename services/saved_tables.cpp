/*
 * Turns tables into stamped text files and back, and stops saving once a check fails. A save
 * encodes the table, stamps that text and writes the file; a load opens the envelope, checks the
 * stamp over the stored text and only then parses the text itself. A failed check passes through
 * accept to reactToWrongStamp, which sets tamperDetected in the shared state, the flag saveTable
 * tests first. The AppContext functions build a new SavedTables for each call, so that flag, not
 * the object, carries the refusal from one call to the next.
 */
#include "services/saved_tables.hpp"

#include <fstream>

#include "engine/data/crypto.hpp"
#include "engine/io/files.hpp"
#include "engine/io/log.hpp"
#include "engine/native/alerts.hpp"
#include "services/json_text.hpp"
#include "state/app_context.hpp"
#include "state/global_state.hpp"
#include "state/settings.hpp"

namespace zorpi {

std::string stampOf(std::string_view stampKey, std::string_view valueText) {
  return engine::hmacSha256Hex(stampKey, valueText);
}

std::string encodeSavedTable(const engine::Table& table, std::string_view stampKey) {
  const std::string value = engine::encodeJson(table);
  // The same bytes as encoding {"value": value, "stamp": stamp}, without a
  // second pass of the general encoder over the whole text.
  std::string file = "{\"value\":";
  // The table goes in as a JSON string, not as a nested object, so that reading it back yields the
  // very bytes that were stamped: {"a":1} is stored as "{\"a\":1}".
  appendJsonString(file, value);
  file += ",\"stamp\":\"";
  file += stampOf(stampKey, value);
  file += "\"}";
  return file;
}

OpenedTable decodeSavedTable(std::string_view fileBytes, std::string_view stampKey) {
  OpenedTable out;
  auto envelope = parseJsonText(fileBytes);
  // This return and the one after the field checks leave check at its default, NotAnEnvelope.
  if (!envelope || !envelope->is_object()) return out;
  auto value = envelope->find("value");
  auto stamp = envelope->find("stamp");
  if (value == envelope->end() || stamp == envelope->end() || !value->is_string() || !stamp->is_string()) return out;
  const std::string& text = value->get_ref<const std::string&>();
  // Exact text comparison: an upper-case digest is a different stamp.
  if (!engine::constantTimeEquals(stampOf(stampKey, text), stamp->get_ref<const std::string&>())) {
    out.check = StampCheck::WrongStamp;
    return out;
  }
  auto table = parseJsonText(text);
  if (!table) {
    out.check = StampCheck::BadValue;
    return out;
  }
  out.check = StampCheck::Ok;
  out.table = std::move(*table);
  return out;
}

const char* describe(StampCheck c) {
  switch (c) {
    case StampCheck::Ok: return "ok";
    case StampCheck::NotAnEnvelope: return "not a stamped table";
    case StampCheck::WrongStamp: return "wrong stamp";
    case StampCheck::BadValue: return "value is not JSON";
  }
  return "?";
}

bool SavedTables::saveTable(const engine::Table& table, const std::string& name) const {
  if (state_.tamperDetected) {
    engine::logLine("saveTable: refused \"" + name + "\" after an unauthorised change");
    return false;
  }
  auto result = files_.write(name, encodeSavedTable(table, stampKey_), engine::BaseDir::Documents);
  if (!result) engine::logLine("saveTable: " + result.error());
  return bool(result);
}

std::optional<engine::Table> SavedTables::loadTable(const std::string& name) const {
  auto bytes = files_.read(name, engine::BaseDir::Documents);
  if (!bytes) return std::nullopt;
  return accept(name, decodeSavedTable(*bytes, stampKey_));
}

std::optional<engine::Table> SavedTables::accept(const std::string& name, OpenedTable opened) const {
  if (opened.check == StampCheck::Ok) return std::move(opened.table);
  engine::logLine("loadTable: \"" + name + "\": " + describe(opened.check));
  // Runs for every failed check, not just WrongStamp: a file that is not JSON at all also sets off
  // the tamper reaction.
  if (onWrongStamp_) onWrongStamp_(name);
  return std::nullopt;
}

bool SavedTables::doesFileExist(const std::string& name, engine::BaseDir dir) const {
  auto path = files_.pathFor(name, dir);
  if (path.empty() || !files_.isFile(name, dir)) return false;
  std::ifstream in(path, std::ios::binary);
  return bool(in);
}

SavedTables savedTables(AppContext& ctx) {
  // The result keeps references to the files and state, and its callback one to ctx, so it must
  // not outlive them.
  return SavedTables(ctx.files, ctx.rt.settings.get(setting::kStampKey), ctx.state,
                     [&ctx](const std::string& name) { reactToWrongStamp(ctx, name); });
}

bool saveTable(AppContext& ctx, const engine::Table& table, const std::string& name) {
  return savedTables(ctx).saveTable(table, name);
}

std::optional<engine::Table> loadTable(AppContext& ctx, const std::string& name) {
  return savedTables(ctx).loadTable(name);
}

bool doesFileExist(AppContext& ctx, const std::string& name, engine::BaseDir dir) {
  return savedTables(ctx).doesFileExist(name, dir);
}

void reactToWrongStamp(AppContext& ctx, const std::string& name) {
  engine::logLine("unauthorised change of \"" + name + "\": the app stops after the alert");
  // Set before the alert goes up, so that saves are already refused while it waits for its click.
  ctx.state.tamperDetected = true;
  ++ctx.state.tamperAlerts;
  ctx.rt.errors.setSwallowAll(true);
  if (!ctx.alerts) {
    engine::logLine("no alert service: ending the app");
    ctx.rt.requestExit(0);
    return;
  }
  engine::Runtime& rt = ctx.rt;
  // The callback can run after this function has returned; capturing rt by reference binds the
  // runtime itself, not the local name.
  ctx.alerts->show(kTamperAlertTitle, kTamperAlertText, {"OK"}, [&rt](const engine::AlertEvent& e) {
    if (e.action == "clicked") rt.requestExit(0);
  });
}

}  // namespace zorpi
