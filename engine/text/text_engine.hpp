#pragma once
// Text with SDL2_ttf: layout (wrapping inside a box), measurement for the
// display tree, and rendering of text objects to pictures.
#include <SDL2/SDL_ttf.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/display/display_object.hpp"
#include "engine/text/font_table.hpp"

namespace engine {

struct TextLayout {
  std::vector<std::string> lines;  // ready to draw (no-break spaces already turned into spaces)
  std::vector<double> lineWidths;
  double width = 0, height = 0;  // of the object: the box when one is given
  double lineSkip = 0;
};

class TextEngine : public TextMeasurer {
 public:
  explicit TextEngine(std::string resourceDir);
  ~TextEngine() override;
  TextEngine(const TextEngine&) = delete;
  TextEngine& operator=(const TextEngine&) = delete;

  bool ready() const { return ready_; }
  FontTable& fonts() { return fonts_; }

  // Lays the text out at `size` pixels per em: "\n" starts a line; with a box
  // width, lines wrap at spaces (a no-break space never breaks) and a word
  // wider than the box breaks between letters; with a box height, lines that
  // do not fit are left out.
  TextLayout layout(const std::string& text, const std::string& font, double size, double boxWidth = 0,
                    double boxHeight = 0);
  void measure(const TextObject& t, double& w, double& h) override;

  // The text drawn in white on transparent at `pixelScale` pixels per unit, for
  // colouring at draw time; null when no font can be opened. The caller frees it.
  // Lines break as at the object's own size, but glyphs at a rounded pixel size
  // may come out wider or taller than the scaled box: the surface then grows
  // to hold every glyph, and `origin` (when given) receives the pixel of the
  // surface where the object's own top-left corner lies.
  SDL_Surface* renderWhite(const TextObject& t, double pixelScale, SDL_Point* origin = nullptr);

 private:
  TTF_Font* font(const std::string& name, int pixelSize);
  double widthOf(TTF_Font* f, const std::string& s);

  FontTable fonts_;
  bool ready_ = false;
  std::map<std::pair<std::string, int>, TTF_Font*> open_;
  std::mutex lock_;
};

// Makes a text engine the display tree's measurer and returns it (the renderer
// draws with it). Safe to call again: the newest engine wins.
std::shared_ptr<TextEngine> installTextEngine(const std::string& resourceDir);

// Code points of a UTF-8 text.
size_t utf8Length(std::string_view s);

}  // namespace engine
