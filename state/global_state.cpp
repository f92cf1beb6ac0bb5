/*
 * Turns the app-wide values into JSON for the state dump and stores the launch values.
 * GlobalState::toJson expands the shared field list, and overload resolution picks the dumpValue
 * that suits each member's type.
 */
#include "state/global_state.hpp"

namespace zorpi {

using Json = nlohmann::ordered_json;

Json ServerResponse::toJson() const {
  return Json{{"pending", pending},       {"responseType", responseType}, {"message", message},
              {"pointsType", pointsType}, {"quantity", quantity},         {"data", data}};
}

namespace {

// How each kind of member shows in the dump.
template <class T>
Json dumpValue(const T& v) {
  return Json(v);
}
template <class T>
Json dumpValue(const std::optional<T>& v) {
  // An unset value shows as null, which keeps it distinct from false or 0.
  return v ? Json(*v) : Json(nullptr);
}
template <class T>
Json dumpValue(const std::shared_ptr<T>& p) {
  return bool(p);
}
Json dumpValue(const std::function<void()>& f) { return bool(f); }
Json dumpValue(const engine::TimerHandle& t) { return t.isActive(); }
Json dumpValue(const ServerResponse& r) { return r.toJson(); }
template <class H>
Json dumpValue(const std::vector<H>& handles) {
  // Three handles of which one is active give {"entries": 3, "active": 1}.
  int n = 0;
  for (auto& h : handles) n += h.isActive() ? 1 : 0;
  return Json{{"entries", handles.size()}, {"active", n}};
}

}  // namespace

Json GlobalState::toJson() const {
  Json j;
// The member's name becomes the JSON key; `start` is needed only where the list declares the
// members.
#define ZC_DUMP_FIELD(type, name, start) j[#name] = dumpValue(name);
  ZC_GLOBAL_STATE_FIELDS(ZC_DUMP_FIELD)
#undef ZC_DUMP_FIELD
  return j;
}

void setLaunchValues(GlobalState& s, int64_t wallSecond, const std::string& baseUrl, const std::string& zorpiLang,
                     const std::string& interfaceLang) {
  s.zorpiInitTime = wallSecond;
  s.zorpiBaseUrl = baseUrl;
  s.zorpiLang = zorpiLang;
  s.interfaceLang = interfaceLang;
}

}  // namespace zorpi
