#pragma once
// The paragraph layout: text wrapped by a count of characters, one text
// object per line, stacked at a fixed line step.
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include "engine/display/display.hpp"

namespace engine {

struct ParagraphStyle {
  int charsPerLine = 30;  // code points, not bytes
  std::string font;       // a name of the font table
  double size = 14;
  double lineHeight = 1;         // line step = size * lineHeight
  std::string align = "center";  // "left", "center" or "right": where each line stands against x = 0
  Color color{1, 1, 1, 1};
};

// Breaks before a word that would make the line longer than `charsPerLine`
// code points; "\n" always starts a new line; a word longer than the limit
// stands alone on its line. Spaces inside the text are kept.
std::vector<std::string> wrapByCharacters(std::string_view text, int charsPerLine);

// A group holding one text object per line: line k (from 1) at y = k * size * lineHeight,
// at x = 0, anchored by the alignment. The group is inserted into `parent`
// (or the overlay when null) like any new object.
// The group's label names the caller, as every group's does.
GroupPtr newParagraph(Display& display, Group* parent, const std::string& text, const ParagraphStyle& style,
                      std::source_location loc = std::source_location::current());

}  // namespace engine
