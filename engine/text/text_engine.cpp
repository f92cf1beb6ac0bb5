#include "engine/text/text_engine.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

const std::string kNoBreakSpace = "\xC2\xA0";

std::string spacesForNoBreak(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s.compare(i, kNoBreakSpace.size(), kNoBreakSpace) == 0) {
      out += ' ';
      i += kNoBreakSpace.size() - 1;
    } else {
      out += s[i];
    }
  }
  return out;
}

std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> out;
  size_t start = 0;
  for (size_t p; (p = s.find(sep, start)) != std::string::npos; start = p + 1)
    out.push_back(s.substr(start, p - start));
  out.push_back(s.substr(start));
  return out;
}

// Byte length of the UTF-8 sequence that starts with `c`.
size_t sequenceLength(unsigned char c) {
  return c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
}

}  // namespace

size_t utf8Length(std::string_view s) {
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

TextEngine::TextEngine(std::string resourceDir) : fonts_(std::move(resourceDir)) {
  ready_ = TTF_WasInit() > 0 || TTF_Init() == 0;
}

TextEngine::~TextEngine() {
  for (auto& [key, f] : open_) TTF_CloseFont(f);
  // TTF stays initialised: other engines may still hold fonts.
}

TTF_Font* TextEngine::font(const std::string& name, int px) {
  px = std::clamp(px, 1, 1000);
  std::string file = fonts_.fileFor(name);
  auto key = std::make_pair(file, px);
  if (auto it = open_.find(key); it != open_.end()) return it->second;
  TTF_Font* f = file.empty() || !ready_ ? nullptr : TTF_OpenFont(file.c_str(), px);
  // One hinting mode everywhere, so layout does not depend on the machine's defaults.
  if (f) TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
  open_[key] = f;
  return f;
}

double TextEngine::widthOf(TTF_Font* f, const std::string& s) {
  int w = 0, h = 0;
  if (!f || s.empty() || TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return 0;
  return w;
}

TextLayout TextEngine::layout(const std::string& text, const std::string& fontName, double size, double boxW,
                              double boxH) {
  std::lock_guard<std::mutex> g(lock_);
  TextLayout out;
  TTF_Font* f = font(fontName, int(std::lround(size)));
  double scale = size / std::max(1L, std::lround(size));  // fractional sizes scale the whole-pixel font
  out.lineSkip = (f ? TTF_FontLineSkip(f) : size * 1.2) * scale;
  auto width = [&](const std::string& s) { return widthOf(f, spacesForNoBreak(s)) * scale; };

  std::vector<std::string> lines;
  for (const std::string& para : split(text, '\n')) {
    if (boxW <= 0) {
      lines.push_back(para);
      continue;
    }
    std::string cur;
    bool started = false;
    auto breakLongWord = [&](std::string word) {
      // Letters that do not fit go on the next line.
      while (!word.empty() && width(word) > boxW) {
        size_t cut = 0, next = 0;
        while (next < word.size()) {
          size_t len = sequenceLength(static_cast<unsigned char>(word[next]));
          if (cut > 0 && width(word.substr(0, next + len)) > boxW) break;
          next += len;
          cut = next;
        }
        if (cut >= word.size()) break;
        lines.push_back(word.substr(0, cut));
        word = word.substr(cut);
      }
      return word;
    };
    for (const std::string& word : split(para, ' ')) {
      std::string candidate = started ? cur + " " + word : word;
      if (!started || width(candidate) <= boxW) {
        cur = candidate;
        started = true;
        if (width(cur) > boxW) cur = breakLongWord(cur);
        continue;
      }
      lines.push_back(cur);
      cur = breakLongWord(word);
    }
    lines.push_back(cur);
  }
  if (boxH > 0) {
    size_t fit = std::max<size_t>(1, size_t(std::floor(boxH / out.lineSkip + 1e-6)));
    if (lines.size() > fit) lines.resize(fit);
  }
  for (auto& l : lines) {
    out.lineWidths.push_back(width(l));
    out.lines.push_back(spacesForNoBreak(l));
  }
  double widest = out.lineWidths.empty() ? 0 : *std::max_element(out.lineWidths.begin(), out.lineWidths.end());
  out.width = boxW > 0 ? boxW : widest;
  out.height = boxH > 0 ? boxH : out.lineSkip * double(out.lines.size());
  return out;
}

void TextEngine::measure(const TextObject& t, double& w, double& h) {
  TextLayout l = layout(t.text, t.font, t.fontSize, t.boxWidth, t.boxHeight);
  w = l.width;
  h = l.height;
}

SDL_Surface* TextEngine::renderWhite(const TextObject& t, double pixelScale, SDL_Point* origin) {
  // Lines break where they break at the object's own size, so the look does
  // not change with the window; the glyphs are drawn at the pixel size.
  TextLayout l = layout(t.text, t.font, t.fontSize, t.boxWidth, t.boxHeight);
  std::lock_guard<std::mutex> g(lock_);
  double pxSize = t.fontSize * pixelScale;
  TTF_Font* f = font(t.font, int(std::lround(pxSize)));
  if (!f) return nullptr;
  // The scaled box, and where each drawn line lands in it.
  const int W = std::max(1, int(std::ceil(l.width * pixelScale))),
            H = std::max(1, int(std::ceil(l.height * pixelScale)));
  const double skip = l.lineSkip * pixelScale;
  struct Drawn {
    SDL_Surface* surface;
    int x, y;
  };
  std::vector<Drawn> drawn;
  int left = 0, top = 0, right = W, bottom = H;
  for (size_t i = 0; i < l.lines.size(); ++i) {
    if (l.lines[i].empty()) continue;
    SDL_Surface* line = TTF_RenderUTF8_Blended(f, l.lines[i].c_str(), SDL_Color{255, 255, 255, 255});
    if (!line) continue;
    int x = 0;
    if (t.align == "center")
      x = (W - line->w) / 2;
    else if (t.align == "right")
      x = W - line->w;
    const int y = int(std::lround(double(i) * skip));
    drawn.push_back({line, x, y});
    left = std::min(left, x);
    right = std::max(right, x + line->w);
    bottom = std::max(bottom, y + line->h);
  }
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, right - left, bottom - top, 32, SDL_PIXELFORMAT_RGBA32);
  if (out) SDL_FillRect(out, nullptr, SDL_MapRGBA(out->format, 255, 255, 255, 0));
  for (auto& d : drawn) {
    if (out) {
      SDL_Rect dst{d.x - left, d.y - top, d.surface->w, d.surface->h};
      SDL_SetSurfaceBlendMode(d.surface, SDL_BLENDMODE_BLEND);
      SDL_BlitSurface(d.surface, nullptr, out, &dst);
    }
    SDL_FreeSurface(d.surface);
  }
  if (origin) *origin = SDL_Point{-left, -top};
  return out;
}

std::shared_ptr<TextEngine> installTextEngine(const std::string& resourceDir) {
  auto engine = std::make_shared<TextEngine>(resourceDir);
  setTextMeasurer(engine);
  return engine;
}

}  // namespace engine
