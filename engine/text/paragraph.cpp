#include "engine/text/paragraph.hpp"

#include "engine/text/text_engine.hpp"

namespace engine {

std::vector<std::string> wrapByCharacters(std::string_view text, int limit) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (true) {
    size_t nl = text.find('\n', start);
    std::string_view para = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    std::string cur;
    bool first = true;
    size_t wordStart = 0;
    while (true) {
      size_t sp = para.find(' ', wordStart);
      std::string_view word =
          para.substr(wordStart, sp == std::string_view::npos ? std::string_view::npos : sp - wordStart);
      if (first) {
        cur = std::string(word);
        first = false;
      } else if (utf8Length(cur) > 0 && int(utf8Length(cur) + 1 + utf8Length(word)) > limit) {
        lines.push_back(cur);
        cur = std::string(word);
      } else {
        cur += " ";
        cur += word;
      }
      if (sp == std::string_view::npos) break;
      wordStart = sp + 1;
    }
    lines.push_back(cur);
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  return lines;
}

GroupPtr newParagraph(Display& display, Group* parent, const std::string& text, const ParagraphStyle& style,
                      std::source_location loc) {
  GroupPtr group = display.newGroup(parent, loc);
  double anchor = style.align == "left" ? 0 : style.align == "right" ? 1 : 0.5;
  int k = 1;
  for (const std::string& line : wrapByCharacters(text, style.charsPerLine)) {
    auto t = display.newText(group.get(), line, 0, k * style.size * style.lineHeight, style.font, style.size);
    t->anchorX = anchor;
    t->align = style.align;
    t->fill = Paint::solid(style.color);
    ++k;
  }
  return group;
}

}  // namespace engine
