/*
 * Renders a nested table as indented text lines by recursion; printRLines returns them and print_r
 * sends them to the detail log.
 */
#include "services/print_r.hpp"

#include "engine/io/log.hpp"
#include "services/language.hpp"

namespace zorpi {

namespace {

void dump(const engine::Table& t, const std::string& indent, std::vector<std::string>& out) {
  auto entry = [&](const std::string& key, const engine::Table& value) {
    const std::string head = indent + "[" + key + "]";
    if (value.is_structured()) {
      out.push_back(head + " => Table {");
      // The braces line up just past the closing bracket: key "ab" adds four blanks, two for the
      // key and two for its brackets, and its entries sit two further in.
      const std::string wider = indent + std::string(key.size() + 2, ' ');
      out.push_back(wider + "{");
      dump(value, wider + "  ", out);
      out.push_back(wider + "}");
    } else {
      out.push_back(head + " => " + (value.is_null() ? std::string("nil") : plainText(value)));
    }
  };
  // A top-level value that is neither list nor object produces no lines.
  if (t.is_array()) {
    for (size_t i = 0; i < t.size(); ++i) entry(std::to_string(i + 1), t[i]);
  } else if (t.is_object()) {
    for (auto& [k, v] : t.items()) entry(k, v);
  }
}

}  // namespace

std::vector<std::string> printRLines(const engine::Table& table, const std::string& indent) {
  std::vector<std::string> out;
  dump(table, indent, out);
  return out;
}

void print_r(const engine::Table& table, const std::string& indent) {
  for (auto& line : printRLines(table, indent)) engine::logDetail(line);
}

}  // namespace zorpi
