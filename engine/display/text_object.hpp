#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/display/display_object_base.hpp"

namespace engine {

class TextObject : public DisplayObject {
 public:
  TextObject() : DisplayObject(Kind::Text) {}
  std::string text;
  std::string font;  // a name of the font table; empty = system default
  double fontSize = 14;
  std::string align = "left";          // "left", "center", "right"
  double boxWidth = 0, boxHeight = 0;  // 0 = unbounded
  bool embossed = false;
  Color highlight{1, 1, 1, 0.8f}, shadow{0, 0, 0, 0.6f};

  double contentWidth() const override;
  double contentHeight() const override;
  Affine localTransform() const override;
  bool containsLocal(Point p) const override;
  bool setNumber(std::string_view key, double v) override;
  std::optional<double> getNumber(std::string_view key) const override;
  void measure() const;

 private:
  mutable std::string measuredKey_;
  mutable double mw_ = 0, mh_ = 0;
};

// Text measurement comes from the text renderer; until one is installed an
// estimate keeps bounds sensible.
class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  virtual void measure(const TextObject& t, double& w, double& h) = 0;
};
void setTextMeasurer(std::shared_ptr<TextMeasurer> m);
TextMeasurer* textMeasurer();

}  // namespace engine
