#pragma once
#include <functional>
#include <memory>
#include <source_location>
#include <string>

#include "engine/display/content_area.hpp"
#include "engine/display/display_object.hpp"

namespace engine {

// The stage: one root group with fixed layers. The underlay lies below every
// scene (a splash picture that outlives scenes), scene views sit in the middle,
// free objects go to the overlay, and native dialogs to the system layer.
class Stage {
 public:
  Stage();
  GroupPtr root, underlay, scenes, overlay, system;
};

// Creates display objects. An object made without a parent lands in the
// stage's overlay, as free objects do on the device.
class Display {
 public:
  using PathResolver = std::function<std::string(const std::string& file, BaseDir dir)>;

  explicit Display(ContentArea& area);

  Stage& stage() { return stage_; }
  const Stage& stage() const { return stage_; }
  ContentArea& area() { return area_; }
  void setPathResolver(PathResolver r) { resolve_ = std::move(r); }
  std::string resolve(const std::string& file, BaseDir dir) const;

  GroupPtr newGroup(Group* parent = nullptr, std::source_location loc = std::source_location::current());
  // A picture at its own pixel size; null when the file is missing or unreadable.
  std::shared_ptr<ImageObject> newImage(Group* parent, const std::string& file, BaseDir dir = BaseDir::Resource);
  // A picture drawn at a given size.
  std::shared_ptr<ImageObject> newImageRect(Group* parent, const std::string& file, BaseDir dir, double w, double h);
  ImageSheetPtr newImageSheet(const std::string& file, BaseDir dir, int frameWidth, int frameHeight, int numFrames);
  std::shared_ptr<Sprite> newSprite(Group* parent, ImageSheetPtr sheet, std::vector<SpriteSequence> seqs);
  std::shared_ptr<TextObject> newText(Group* parent, const std::string& text, double x, double y,
                                      const std::string& font, double size, double boxW = 0, double boxH = 0,
                                      const std::string& align = "left");
  std::shared_ptr<TextObject> newEmbossedText(Group* parent, const std::string& text, double x, double y,
                                              const std::string& font, double size, double boxW = 0, double boxH = 0,
                                              const std::string& align = "left");
  std::shared_ptr<ShapeObject> newRect(Group* parent, double x, double y, double w, double h);
  std::shared_ptr<ShapeObject> newRoundedRect(Group* parent, double x, double y, double w, double h, double r);
  std::shared_ptr<ShapeObject> newCircle(Group* parent, double x, double y, double radius);
  std::shared_ptr<LineObject> newLine(Group* parent, double x1, double y1, double x2, double y2);

  // Group label: short source file name, a colon and the line of the creator.
  static std::string labelFor(const std::source_location& loc);

  // Every live sprite is stepped once a frame.
  void stepSprites(double nowMs);

  // Puts an object into `parent`, or into the stage's overlay without one.
  void place(Group* parent, const ObjectPtr& o);

 private:
  ContentArea& area_;
  Stage stage_;
  PathResolver resolve_;
  std::vector<std::weak_ptr<Sprite>> sprites_;
};

}  // namespace engine
