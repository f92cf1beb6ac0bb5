// The resource directory holds every picture and sound that the code names,
// under exactly those names, and the generated files are what their names say.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct ManifestEntry {
  std::string name;
  int width = 0, height = 0;
  std::string recipe;
};

// The manifest format: "name size recipe args...", "#" comments, one numbered
// range "{0001..0024}" per name.
std::vector<ManifestEntry> readManifest() {
  std::vector<ManifestEntry> out;
  std::ifstream in(std::string(ZC_SOURCE_DIR) + "/tools/assetgen/manifest.txt");
  static const std::regex range(R"(\{(\d+)\.\.(\d+)\})");
  for (std::string line; std::getline(in, line);) {
    line = line.substr(0, line.find('#'));
    std::istringstream words(line);
    ManifestEntry e;
    std::string size;
    if (!(words >> e.name >> size >> e.recipe)) continue;
    if (size != "-") std::sscanf(size.c_str(), "%dx%d", &e.width, &e.height);
    std::smatch m;
    if (std::regex_search(e.name, m, range)) {
      std::string prefix = m.prefix(), suffix = m.suffix();
      for (int i = std::stoi(m[1]); i <= std::stoi(m[2]); ++i) {
        std::string num = std::to_string(i);
        size_t digits = size_t(m[1].length());
        if (num.size() < digits) num.insert(0, digits - num.size(), '0');
        out.push_back({prefix + num + suffix, e.width, e.height, e.recipe});
      }
    } else {
      out.push_back(e);
    }
  }
  return out;
}

std::string resourcePath(const std::string& name) { return std::string(ZC_RESOURCE_DIR) + "/" + name; }

std::string head(const std::string& path, size_t n) {
  std::ifstream f(path, std::ios::binary);
  std::string s(n, '\0');
  f.read(s.data(), n);
  s.resize(f.gcount());
  return s;
}

std::string extension(const std::string& name) { return name.substr(name.rfind('.') + 1); }

// Whether the first bytes are those of the format the extension names.
bool looksLike(const std::string& path) {
  std::string ext = extension(path), h = head(path, 12);
  if (h.size() < 4) return false;
  auto u = [&](size_t i) { return static_cast<unsigned char>(h[i]); };
  if (ext == "png") return h.substr(0, 8) == "\x89PNG\r\n\x1a\n";
  if (ext == "jpg") return u(0) == 0xFF && u(1) == 0xD8;
  if (ext == "wav") return h.substr(0, 4) == "RIFF" && h.substr(8, 4) == "WAVE";
  if (ext == "mp3") return h.substr(0, 3) == "ID3" || (u(0) == 0xFF && (u(1) & 0xE0) == 0xE0);
  return false;
}

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

Surface loadRgba(const std::string& name) {
  Surface raw(IMG_Load(resourcePath(name).c_str()));
  if (!raw) return nullptr;
  return Surface(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

SDL_Color pixel(SDL_Surface* s, int x, int y) {
  auto* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
  return {p[0], p[1], p[2], p[3]};
}

}  // namespace

TEST(Resources, EveryManifestFileIsGeneratedInItsFormatAndSize) {
  auto entries = readManifest();
  ASSERT_GT(entries.size(), 100u) << "manifest unreadable";
  for (const auto& e : entries) {
    if (e.recipe == "external") continue;
    SCOPED_TRACE(e.name);
    std::string path = resourcePath(e.name);
    ASSERT_TRUE(fs::exists(path));
    EXPECT_GT(fs::file_size(path), 0u);
    EXPECT_TRUE(looksLike(path));
    if (e.width > 0) {
      Surface s(IMG_Load(path.c_str()));
      ASSERT_TRUE(s) << IMG_GetError();
      EXPECT_EQ(s->w, e.width);
      EXPECT_EQ(s->h, e.height);
    }
  }
}

TEST(Resources, SizesWrittenInNamesMatchThePictures) {
  static const std::regex sized(R"((\d+)x(\d+))");
  for (const auto& e : readManifest()) {
    std::smatch m;
    if (e.width == 0 || !std::regex_search(e.name, m, sized)) continue;
    EXPECT_EQ(e.width, std::stoi(m[1])) << e.name;
    EXPECT_EQ(e.height, std::stoi(m[2])) << e.name;
  }
}

// Every quoted picture or sound name in the app's code is a resource file, or a
// known name of the documents or temporary directory.
TEST(Resources, EveryNameInTheCodeExists) {
  std::set<std::string> external;
  for (const auto& e : readManifest())
    if (e.recipe == "external") external.insert(e.name);
  static const std::regex quoted(R"re("([A-Za-z0-9_./-]+\.(png|jpg|jpeg|mp3|wav))")re");
  std::map<std::string, std::string> missing;  // name -> first file using it
  int names = 0;
  for (const char* dir : {"app", "services", "ui", "library", "reader", "menu", "characters"}) {
    fs::path root = fs::path(ZC_SOURCE_DIR) / dir;
    if (!fs::exists(root)) continue;
    for (const auto& f : fs::recursive_directory_iterator(root)) {
      auto ext = f.path().extension();
      if (!f.is_regular_file() || (ext != ".cpp" && ext != ".hpp" && ext != ".h")) continue;
      std::ifstream in(f.path());
      std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      // Names in comments are not uses.
      static const std::regex comments(R"(//[^\n]*|/\*[\s\S]*?\*/)");
      text = std::regex_replace(text, comments, "");
      for (std::sregex_iterator it(text.begin(), text.end(), quoted), end; it != end; ++it) {
        std::string name = (*it)[1];
        // A literal that starts with "/" is the tail of a path built at run time
        // (a story's media folder), never a resource name.
        if (name.front() == '/') continue;
        ++names;
        if (!fs::exists(resourcePath(name)) && !external.count(name)) missing.emplace(name, f.path().string());
      }
    }
  }
  std::string report;
  for (auto& [name, where] : missing) report += "  " + name + " (" + where + ")\n";
  EXPECT_TRUE(missing.empty()) << "names used in the code but missing from the resources:\n" << report;
  RecordProperty("names_checked", names);
}

// A costume and its mask share size and registration: the face opening is
// transparent in the costume and white in the mask; outside the figure the
// costume is transparent and the mask black.
TEST(Resources, CostumeMasksCoverTheCostumeAndItsFaceOpening) {
  ASSERT_EQ(IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG, IMG_INIT_PNG);
  for (int n = 1; n <= 24; ++n) {
    char base[32], mask[32];
    std::snprintf(base, sizeof base, "profile_d%04d.png", n);
    std::snprintf(mask, sizeof mask, "profilemask_d%04d.png", n);
    SCOPED_TRACE(base);
    Surface b = loadRgba(base), m = loadRgba(mask);
    ASSERT_TRUE(b && m);
    ASSERT_EQ(b->w, m->w);
    ASSERT_EQ(b->h, m->h);
    int cx = b->w / 2;
    int faceY = b->h * 94 / 200, bodyY = b->h * 185 / 200;
    EXPECT_EQ(pixel(b.get(), cx, faceY).a, 0) << "face opening must be transparent";
    EXPECT_EQ(pixel(m.get(), cx, faceY).r, 255) << "mask must show the face";
    EXPECT_EQ(pixel(b.get(), cx, bodyY).a, 255) << "costume must be opaque";
    EXPECT_EQ(pixel(m.get(), cx, bodyY).r, 255);
    EXPECT_EQ(pixel(b.get(), 1, 1).a, 0);
    EXPECT_EQ(pixel(m.get(), 1, 1).r, 0) << "mask must hide outside the costume";
    // Wherever the costume is solid the mask shows it.
    for (int y = 0; y < b->h; y += 3)
      for (int x = 0; x < b->w; x += 3)
        if (pixel(b.get(), x, y).a == 255) {
          ASSERT_GT(pixel(m.get(), x, y).r, 200) << x << "," << y;
        }
  }
}
