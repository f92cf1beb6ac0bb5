// Fonts by name, layout inside boxes, the paragraph layout and drawn glyphs.
#include <SDL2/SDL_ttf.h>

#include "engine/io/log.hpp"
#include "engine/text/paragraph.hpp"
#include "tests/engine/render/render_fixture.hpp"

using rendertest::Scene;

namespace {

const char* kSpanish = "¡Érase una vez, señor búho! ¿Quién canta? áéíóúüñ ÁÉÍÓÚÑ";

// Decodes UTF-8 into code points. The input must be well formed, because the lead byte alone
// decides how many bytes are read.
std::vector<uint32_t> codePoints(const std::string& s) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = s[i];
    // For "ñ", bytes C3 B1: C3 >> 5 is 6, so the length is 2. The mask 0xFF >> 3 keeps 3 from the
    // lead byte, and (3 << 6) | 0x31 gives U+00F1.
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
    uint32_t cp = len == 1 ? c : c & (0xFF >> (len + 1));
    for (int k = 1; k < len; ++k) cp = (cp << 6) | (s[i + k] & 0x3F);
    out.push_back(cp);
    i += len;
  }
  return out;
}

TEST(FontTable, NamesAndAliasesResolveToReadableFonts) {
  engine::setLogSilenced(true);
  engine::FontTable fonts(ZC_RESOURCE_DIR);
  struct Case {
    const char* name;
    const char* family;
    const char* ownFile;  // in the resources, when the fonts were fetched
  };
  const Case cases[] = {
      {"McLaren", "McLaren", "McLaren-Regular.woff"},
      {"Aclonica", "Aclonica", "Aclonica-Regular.woff"},
      {"aclonica", "Aclonica", "Aclonica-Regular.woff"},
      {"Bubblegum Sans", "Bubblegum Sans", "BubblegumSans-Regular.woff"},
      {"Bubblegum+Sans+Regular", "Bubblegum Sans", "BubblegumSans-Regular.woff"},
      {"Helvetica", "Helvetica", nullptr},
      {"", "", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Lookup ignores case, reads "+" as a space and drops a trailing "Regular", so
    // "Bubblegum+Sans+Regular" gives "Bubblegum Sans".
    EXPECT_EQ(engine::FontTable::familyOf(c.name), c.family);
    std::string file = fonts.fileFor(c.name);
    ASSERT_TRUE(std::filesystem::exists(file)) << file;
    // The exact file is checked only where it is present, so the test also passes on a checkout
    // without the fetched fonts.
    if (c.ownFile && std::filesystem::exists(std::string(ZC_RESOURCE_DIR) + "/fonts/" + c.ownFile)) {
      EXPECT_EQ(std::filesystem::path(file).filename(), c.ownFile);
    }
  }
  // Aliases must agree on the file whether it is the font's own or a fallback.
  EXPECT_EQ(fonts.fileFor("aclonica"), fonts.fileFor("Aclonica"));
  EXPECT_EQ(fonts.fileFor("Bubblegum+Sans+Regular"), fonts.fileFor("Bubblegum Sans"));
  EXPECT_TRUE(std::filesystem::exists(fonts.fileFor("No Such Font"))) << "unknown names fall back";
}

TEST(FontTable, MissingOwnFontFallsBackToASystemFont) {
  engine::setLogSilenced(true);
  engine::FontTable fonts("/nonexistent");
  std::string file = fonts.fileFor("McLaren");
  ASSERT_TRUE(std::filesystem::exists(file));
  // Ties the test to a system that keeps its fonts under this directory.
  EXPECT_NE(file.find("/usr/share/fonts/"), std::string::npos);
}

// Every named font has real glyphs for the Spanish letters, and drawing a
// line of them leaves ink.
TEST(Text, AccentedLineRendersGlyphsInEveryNamedFont) {
  Scene scene(1170, 827, true, ZC_RESOURCE_DIR);
  ASSERT_TRUE(scene.renderer);
  int y = 80;
  for (const char* name : {"McLaren", "Aclonica", "Bubblegum Sans", "Helvetica", ""}) {
    SCOPED_TRACE(name);
    std::string file = scene.text->fonts().fileFor(name);
    // The file is opened directly to ask the font itself which glyphs it has. Ink alone would not
    // prove this, since fonts commonly draw a box for a missing glyph.
    TTF_Font* f = TTF_OpenFont(file.c_str(), 24);
    ASSERT_TRUE(f) << file;
    for (uint32_t cp : codePoints(kSpanish))
      if (cp != ' ') {
        EXPECT_TRUE(TTF_GlyphIsProvided32(f, cp)) << "U+" << std::hex << cp;
      }
    TTF_CloseFont(f);

    auto t = scene.display->newText(scene.root(), kSpanish, 585, y, name, 32);
    t->fill = engine::Paint::solid({1, 1, 1, 1});
    auto b = t->contentBounds();
    EXPECT_GT(b.width(), 300);
    EXPECT_GT(b.height(), 30);
    scene.redraw();
    // Counts bright pixels in every second column, so the threshold of 200 is in samples, about
    // half the real ink.
    int ink = 0;
    for (int py = int(b.yMin); py < int(b.yMax); ++py)
      for (int px = int(b.xMin); px < int(b.xMax); px += 2) ink += scene.pixel(px, py).r > 128;
    EXPECT_GT(ink, 200);
    // Lines go at y 80, 200, 320, 440 and 560, which keeps each font's ink apart from that of the
    // lines already in the scene.
    y += 120;
  }
}

TEST(Text, EmbossedTextDrawsItsLightAndDarkEdges) {
  Scene scene(1170, 827, true, ZC_RESOURCE_DIR);
  auto t = scene.display->newEmbossedText(scene.root(), "Cargando...", 585, 400, "Aclonica", 70);
  // Fill, highlight and shadow each get a colour channel of their own, so a pixel's colour tells
  // which layer drew it.
  t->fill = engine::Paint::solid({0, 0.392f, 0, 1});
  t->highlight = {1, 0, 0, 1};
  t->shadow = {0, 0, 1, 1};
  auto b = t->contentBounds();
  int red = 0, blue = 0, green = 0;
  // The scan reaches 2 pixels beyond the bounds on each side, to take in edges drawn just outside
  // them.
  for (int py = int(b.yMin) - 2; py < int(b.yMax) + 2; ++py)
    for (int px = int(b.xMin) - 2; px < int(b.xMax) + 2; ++px) {
      auto p = scene.pixel(px, py);
      red += p.r > 150 && p.b < 80;
      blue += p.b > 150 && p.r < 80;
      // The fill's green of 0.392 comes to about 100 of 255, hence a lower threshold than the 150
      // used for the full-strength edges.
      green += p.g > 60 && p.r < 40 && p.b < 40;
    }
  EXPECT_GT(red, 50);
  EXPECT_GT(blue, 50);
  EXPECT_GT(green, 500);
}

class Layout : public ::testing::Test {
 protected:
  engine::TextEngine text{ZC_RESOURCE_DIR};
};

TEST_F(Layout, BoxWidthWrapsAtSpacesAndKeepsNoBreakSpaces) {
  auto l = text.layout("uno dos tres cuatro cinco seis siete ocho nueve diez", "McLaren", 30, 200);
  ASSERT_GT(l.lines.size(), 2u);
  for (double w : l.lineWidths) EXPECT_LE(w, 200.0);
  // With a box, the reported width is the box's own, even when every line is narrower.
  EXPECT_EQ(l.width, 200);
  EXPECT_DOUBLE_EQ(l.height, l.lineSkip * l.lines.size());

  // "uno\u00A0dos" never breaks, and is drawn with a plain space.
  double pair = text.layout("uno dos", "McLaren", 30).width;
  // The 4 extra pixels let the pair fit but not "tres" as well, so there is one break and it must
  // fall at the plain space. The literal is split because a hex escape swallows every hex digit
  // after it, and the "d" of "dos" is one.
  auto nb = text.layout(
      "uno\xC2\xA0"
      "dos tres",
      "McLaren", 30, pair + 4);
  ASSERT_EQ(nb.lines.size(), 2u);
  EXPECT_EQ(nb.lines[0], "uno dos");
  auto narrow = text.layout(
      "uno\xC2\xA0"
      "dos uno dos",
      "McLaren", 30, pair * 0.8);
  EXPECT_EQ(narrow.lines[0].find("uno dos"), std::string::npos) << "too narrow: the pair breaks between letters";
}

TEST_F(Layout, NewlinesStartLinesAndBoxHeightCutsTheRest) {
  // Without a box only newlines break lines. The empty line between two of them is kept, and the
  // width is that of the widest line.
  auto l = text.layout("primera\nsegunda\n\ncuarta", "Aclonica", 20);
  ASSERT_EQ(l.lines.size(), 4u);
  EXPECT_EQ(l.lines[2], "");
  EXPECT_DOUBLE_EQ(l.width, *std::max_element(l.lineWidths.begin(), l.lineWidths.end()));
  // A height of 2.5 steps has room for two whole lines; the third is dropped rather than cut
  // through, and the reported height stays that of the box.
  auto cut = text.layout("a\nb\nc\nd", "Aclonica", 20, 100, l.lineSkip * 2.5);
  EXPECT_EQ(cut.lines.size(), 2u);
  EXPECT_DOUBLE_EQ(cut.height, l.lineSkip * 2.5);
}

TEST_F(Layout, AWordWiderThanTheBoxBreaksBetweenLetters) {
  auto l = text.layout("supercalifragilísticoespialidoso", "McLaren", 30, 120);
  ASSERT_GT(l.lines.size(), 1u);
  // Joining the lines must give the word back exactly, so no hyphen may be added at a break.
  std::string joined;
  for (auto& s : l.lines) {
    joined += s;
    EXPECT_FALSE(s.empty());
  }
  EXPECT_EQ(joined, "supercalifragilísticoespialidoso") << "no letter lost or split mid-sequence";
}

TEST_F(Layout, TextObjectsMeasureWithTheInstalledEngine) {
  // The local named engine does not get in the way of engine:: below, because a name before :: is
  // looked up only among namespaces and types.
  auto engine = engine::installTextEngine(ZC_RESOURCE_DIR);
  engine::ContentArea area;
  engine::Display display(area);
  auto t = display.newText(nullptr, "Hola niños", 0, 0, "McLaren", 40);
  auto l = engine->layout("Hola niños", "McLaren", 40);
  EXPECT_DOUBLE_EQ(t->contentWidth(), l.width);
  EXPECT_DOUBLE_EQ(t->contentHeight(), l.height);
  // A box of 90 is too narrow for the text on one line, so it wraps: the width becomes the box's
  // and the height grows.
  auto boxed = display.newText(nullptr, "Hola niños", 0, 0, "McLaren", 40, 90);
  EXPECT_DOUBLE_EQ(boxed->contentWidth(), 90);
  EXPECT_GT(boxed->contentHeight(), l.height);
}

// Unlike the pixel layout, this wrapping never splits a word: one longer than the limit gets a
// line to itself.
TEST(Paragraph, WrapsByCodePointsOnWordBoundaries) {
  struct Case {
    const char* text;
    int limit;
    std::vector<std::string> lines;
  };
  // The limit is inclusive: "abc def" is exactly 7 long and stays whole. Spaces at the ends of a
  // line that fits are kept, and empty text gives one empty line, not none.
  const Case cases[] = {
      {"abc def ghi", 7, {"abc def", "ghi"}},
      {"ñññ ñññ", 7, {"ñññ ñññ"}},  // 7 code points, 13 bytes
      {"ñññ ñññ x", 7, {"ñññ ñññ", "x"}},
      {"supercalifragilistic a", 5, {"supercalifragilistic", "a"}},
      {"a\nb c", 10, {"a", "b c"}},
      {" · · · \nuno", 48, {" · · · ", "uno"}},
      {"", 10, {""}},
  };
  for (const auto& c : cases) EXPECT_EQ(engine::wrapByCharacters(c.text, c.limit), c.lines) << c.text;
}

TEST(Paragraph, OneTextObjectPerLineAtTheLineStep) {
  engine::ContentArea area;
  engine::Display display(area);
  engine::ParagraphStyle style;
  style.charsPerLine = 10;
  style.size = 20;
  style.lineHeight = 1.6;
  style.font = "McLaren";
  style.color = {0.5f, 0.5f, 0.5f, 1};
  for (const char* align : {"left", "center", "right"}) {
    style.align = align;
    auto g = engine::newParagraph(display, nullptr, "había una vez\nun búho", style);
    // At 10 characters a line, "había una vez" (13) wraps to "había una" and "vez"; the newline
    // then starts "un búho", the third line.
    ASSERT_EQ(g->numChildren(), 3);
    // Alignment is done by the anchor alone: x stays 0 for every line, so the group's origin is
    // the left edge, the middle or the right edge of the text.
    double anchor = style.align == "left" ? 0 : style.align == "right" ? 1 : 0.5;
    for (int k = 1; k <= 3; ++k) {
      auto t = std::static_pointer_cast<engine::TextObject>(g->child(k));
      // Children count from 1 and the step is 20 * 1.6 = 32, so the lines lie at 32, 64 and 96;
      // the first is one step below the group's origin, not on it.
      EXPECT_DOUBLE_EQ(t->y, k * 20 * 1.6);
      EXPECT_DOUBLE_EQ(t->x, 0);
      EXPECT_DOUBLE_EQ(t->anchorX, anchor);
      EXPECT_EQ(t->fill.color, style.color);
      EXPECT_EQ(t->font, "McLaren");
    }
    EXPECT_EQ(std::static_pointer_cast<engine::TextObject>(g->child(3))->text, "un búho");
    EXPECT_NE(g->name.find("text_test.cpp"), std::string::npos) << "the group is labelled after its caller";
  }
}

}  // namespace
