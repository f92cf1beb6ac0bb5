#pragma once
// Checks the content tests share.
#include <gtest/gtest.h>

#include <string>

namespace contenttest {

inline size_t countOf(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

// Spanish opens questions and exclamations with "¿" and "¡".
inline void expectSpanishMarksBalanced(const std::string& text, const std::string& where) {
  EXPECT_EQ(countOf(text, "\xC2\xBF"), countOf(text, "?")) << where << ": " << text;
  EXPECT_EQ(countOf(text, "\xC2\xA1"), countOf(text, "!")) << where << ": " << text;
}

}  // namespace contenttest
