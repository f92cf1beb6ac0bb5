#pragma once
#include <string>
#include <vector>

#include "engine/data/json.hpp"

namespace zorpi {

// The development dump of a table, one line per entry: indent, "[key]",
// " => " and the value; a table value opens " => Table {" and lists its
// entries two blanks further in, between "{" and "}" at a wider indent.
// List positions count from 1.
std::vector<std::string> printRLines(const engine::Table& table, const std::string& indent = "");
// Logs those lines.
void print_r(const engine::Table& table, const std::string& indent = "");

}  // namespace zorpi
