/*
 * Sizes text through the installed measurer, or through a rough estimate when there is none. The
 * size is cached under a key built from the text, font, font size and box, so the getters, the
 * transform and the hit test can all ask for it freely. Fields may be written directly, since the
 * next query compares the key again.
 */
#include "engine/display/text_object.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// A function-local static is built on first use, so a call during another file's static
// initialisation still finds it ready.
std::shared_ptr<TextMeasurer>& measurerSlot() {
  static std::shared_ptr<TextMeasurer> slot;
  return slot;
}

// Counts code points of UTF-8 text (not bytes).
size_t codePoints(std::string_view s) {
  // UTF-8 continuation bytes have the form 10xxxxxx, so counting the other bytes counts the code
  // points.
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace

void setTextMeasurer(std::shared_ptr<TextMeasurer> m) { measurerSlot() = std::move(m); }
TextMeasurer* textMeasurer() { return measurerSlot().get(); }

namespace {
class EstimateMeasurer : public TextMeasurer {
 public:
  void measure(const TextObject& t, double& w, double& h) override {
    // Rough metrics: half an em per letter, 1.2 em per line.
    size_t lines = 1, longest = 0, cur = 0;
    for (size_t i = 0; i < t.text.size();) {
      unsigned char c = static_cast<unsigned char>(t.text[i]);
      // The top bits of the lead byte give the length of the sequence, so a multi-byte letter
      // counts once.
      size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
      if (c == '\n') {
        ++lines;
        longest = std::max(longest, cur);
        cur = 0;
      } else {
        ++cur;
      }
      i += len;
    }
    longest = std::max(longest, cur);
    w = t.boxWidth > 0 ? t.boxWidth : longest * t.fontSize * 0.5;
    if (t.boxWidth > 0) {
      // A box 100 wide at size 20 holds 10 letters per line, so 25 letters need 3 lines and a
      // height of 72. At least one letter per line is assumed, which keeps the divisor from
      // reaching zero in a narrow box.
      double perLine = std::max(1.0, std::floor(t.boxWidth / (t.fontSize * 0.5)));
      lines = std::max<size_t>(lines, static_cast<size_t>(std::ceil(codePoints(t.text) / perLine)));
    }
    h = t.boxHeight > 0 ? t.boxHeight : lines * t.fontSize * 1.2;
  }
};
}  // namespace

void TextObject::measure() const {
  // The separator keeps neighbouring fields apart: "ab" with "c" must not give the same key as "a"
  // with "bc".
  std::string key = text + '\x1f' + font + '\x1f' + std::to_string(fontSize) + '\x1f' + std::to_string(boxWidth) +
                    '\x1f' + std::to_string(boxHeight);
  if (key == measuredKey_) return;
  // Stored before measuring, so a measurer that asks for the content size gets the cached values
  // and does not recurse.
  measuredKey_ = key;
  TextMeasurer* m = textMeasurer();
  if (m) {
    m->measure(*this, mw_, mh_);
  } else {
    EstimateMeasurer est;
    est.measure(*this, mw_, mh_);
  }
}

double TextObject::contentWidth() const {
  measure();
  return mw_;
}
double TextObject::contentHeight() const {
  measure();
  return mh_;
}

Affine TextObject::localTransform() const {
  // The anchor shift is the innermost step, so the text scales and rotates about its anchor. An
  // anchorX of 0.5 on text 80 wide shifts it by -40.
  return Affine::translate(x, y) * Affine::rotate(rotation) * Affine::scale(xScale, yScale) *
         Affine::translate(-anchorX * contentWidth(), -anchorY * contentHeight());
}

bool TextObject::containsLocal(Point p) const {
  return p.x >= 0 && p.y >= 0 && p.x <= contentWidth() && p.y <= contentHeight();
}

bool TextObject::setNumber(std::string_view key, double v) {
  if (key == "size" || key == "fontSize") {
    fontSize = v;
    return true;
  }
  return DisplayObject::setNumber(key, v);
}

std::optional<double> TextObject::getNumber(std::string_view key) const {
  if (key == "size" || key == "fontSize") return fontSize;
  return DisplayObject::getNumber(key);
}

}  // namespace engine
