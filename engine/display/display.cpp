/*
 * Sets up the stage's layers and makes display objects, which are filled in first and then hung in
 * the tree through place(). For pictures the path is resolved and the size read before anything is
 * built, so a file that cannot be read yields null and leaves the tree as it was. Parent groups
 * hold the objects by shared pointer. Sprites are also noted in a list of weak pointers, which
 * stepSprites() walks to advance them.
 */
#include "engine/display/display.hpp"

#include <filesystem>

#include "engine/display/image_info.hpp"

namespace engine {

Stage::Stage()
    : root(std::make_shared<Group>()),
      underlay(std::make_shared<Group>()),
      scenes(std::make_shared<Group>()),
      overlay(std::make_shared<Group>()),
      system(std::make_shared<Group>()) {
  root->name = "stage";
  underlay->name = "stage:underlay";
  scenes->name = "stage:scenes";
  overlay->name = "stage:overlay";
  system->name = "stage:system";
  // The order of these inserts is the stacking order: insert() appends, and Group::raise() treats
  // the end of the list as the front. Swapping two lines would swap two layers.
  root->insert(underlay);
  root->insert(scenes);
  root->insert(overlay);
  root->insert(system);
}

Display::Display(ContentArea& area) : area_(area) {
  // Until setPathResolver() installs another, names pass through unchanged. The member needs some
  // target from the start, as calling an empty std::function throws.
  resolve_ = [](const std::string& file, BaseDir) { return file; };
}

std::string Display::resolve(const std::string& file, BaseDir dir) const { return resolve_(file, dir); }

void Display::place(Group* parent, const ObjectPtr& o) {
  if (parent)
    parent->insert(o);
  else
    stage_.overlay->insert(o);
}

std::string Display::labelFor(const std::source_location& loc) {
  const char* f = loc.file_name();
  if (!f || !*f || loc.line() == 0) return "unknown";
  std::string shortName = std::filesystem::path(f).filename().string();
  return shortName + ":" + std::to_string(loc.line());
}

// The default for loc is evaluated where the call is written, so the label names the caller's
// line. A helper that wraps this must pass its own caller's location on, or its groups will all
// carry the helper's line.
GroupPtr Display::newGroup(Group* parent, std::source_location loc) {
  auto g = std::make_shared<Group>();
  g->name = labelFor(loc);
  place(parent, g);
  return g;
}

std::shared_ptr<ImageObject> Display::newImage(Group* parent, const std::string& file, BaseDir dir) {
  std::string path = resolve(file, dir);
  int w = 0, h = 0;
  if (!readImageSize(path, w, h)) return nullptr;
  auto img = std::make_shared<ImageObject>();
  img->file = file;
  img->path = path;
  img->dir = dir;
  img->pixelWidth = w;
  img->pixelHeight = h;
  // The drawn size starts at one content unit per pixel. It can change later, while pixelWidth and
  // pixelHeight keep what the file reported.
  img->width = w;
  img->height = h;
  place(parent, img);
  return img;
}

std::shared_ptr<ImageObject> Display::newImageRect(Group* parent, const std::string& file, BaseDir dir, double w,
                                                   double h) {
  auto img = newImage(parent, file, dir);
  if (!img) return nullptr;
  // The picture is already in the tree here; only the drawn size is replaced, so a 64 by 64 file
  // asked for at 32 by 32 still has a pixelWidth of 64.
  img->width = w;
  img->height = h;
  return img;
}

ImageSheetPtr Display::newImageSheet(const std::string& file, BaseDir dir, int frameWidth, int frameHeight,
                                     int numFrames) {
  auto s = std::make_shared<ImageSheet>();
  s->file = file;
  s->dir = dir;
  s->path = resolve(file, dir);
  if (!readImageSize(s->path, s->sheetWidth, s->sheetHeight)) return nullptr;
  s->frameWidth = frameWidth;
  s->frameHeight = frameHeight;
  s->numFrames = numFrames;
  return s;
}

std::shared_ptr<Sprite> Display::newSprite(Group* parent, ImageSheetPtr sheet, std::vector<SpriteSequence> seqs) {
  if (!sheet) return nullptr;
  auto s = std::make_shared<Sprite>();
  s->sheet = sheet;
  s->width = sheet->frameWidth;
  s->height = sheet->frameHeight;
  // A sprite without sequences gets a single one, "default", whose count is the sheet's number of
  // frames.
  if (seqs.empty()) {
    SpriteSequence all;
    all.name = "default";
    all.count = sheet->numFrames;
    seqs.push_back(all);
  }
  s->sequences = std::move(seqs);
  place(parent, s);
  // Held weakly, so the list does not keep a sprite alive once the tree and its other owners let
  // go.
  sprites_.push_back(s);
  return s;
}

std::shared_ptr<TextObject> Display::newText(Group* parent, const std::string& text, double x, double y,
                                             const std::string& font, double size, double boxW, double boxH,
                                             const std::string& align) {
  auto t = std::make_shared<TextObject>();
  t->text = text;
  t->x = x;
  t->y = y;
  t->font = font;
  t->fontSize = size;
  t->boxWidth = boxW;
  t->boxHeight = boxH;
  t->align = align;
  // A Paint starts as Kind::None, so text needs a colour set here; opaque white is the starting
  // one.
  t->fill = Paint::solid({1, 1, 1, 1});
  place(parent, t);
  return t;
}

std::shared_ptr<TextObject> Display::newEmbossedText(Group* parent, const std::string& text, double x, double y,
                                                     const std::string& font, double size, double boxW, double boxH,
                                                     const std::string& align) {
  auto t = newText(parent, text, x, y, font, size, boxW, boxH, align);
  t->embossed = true;
  return t;
}

std::shared_ptr<ShapeObject> Display::newRect(Group* parent, double x, double y, double w, double h) {
  auto r = std::make_shared<ShapeObject>(DisplayObject::Kind::Rect);
  r->x = x;
  r->y = y;
  r->width = w;
  r->height = h;
  place(parent, r);
  return r;
}

std::shared_ptr<ShapeObject> Display::newRoundedRect(Group* parent, double x, double y, double w, double h,
                                                     double radius) {
  auto r = std::make_shared<ShapeObject>(DisplayObject::Kind::RoundedRect);
  r->x = x;
  r->y = y;
  r->width = w;
  r->height = h;
  r->cornerRadius = radius;
  place(parent, r);
  return r;
}

std::shared_ptr<ShapeObject> Display::newCircle(Group* parent, double x, double y, double radius) {
  auto c = std::make_shared<ShapeObject>(DisplayObject::Kind::Circle);
  c->x = x;
  c->y = y;
  c->radius = radius;
  // The box is the circle's bounding square. With the base class's centre anchor, radius 20 at
  // (100, 50) covers 80 to 120 across and 30 to 70 down.
  c->width = c->height = 2 * radius;
  place(parent, c);
  return c;
}

std::shared_ptr<LineObject> Display::newLine(Group* parent, double x1, double y1, double x2, double y2) {
  auto l = std::make_shared<LineObject>();
  l->x = x1;
  l->y = y1;
  // Points are relative to the first end, which x and y hold, so moving the object moves the whole
  // line. From (10, 20) to (40, 60) they are (0, 0) and (30, 40).
  l->points = {{0, 0}, {x2 - x1, y2 - y1}};
  place(parent, l);
  return l;
}

void Display::stepSprites(double nowMs) {
  std::erase_if(sprites_, [](const std::weak_ptr<Sprite>& w) { return w.expired(); });
  // Walk a copy: a step that leads to newSprite() would grow sprites_ and could invalidate the
  // iteration. A sprite made that way waits for the next call. Those removed but still held
  // elsewhere are skipped below, yet stay listed.
  auto copy = sprites_;
  for (auto& w : copy)
    if (auto s = w.lock())
      if (!s->isRemoved()) s->step(nowMs);
}

}  // namespace engine
