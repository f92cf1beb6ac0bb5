#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/display/display_object.hpp"

namespace engine {

class Runtime;

struct PhotoPick {
  bool cancelled = true;
  std::string path;           // the chosen picture
  int width = 0, height = 0;  // its size in pixels, as the picker delivers it
};

// The photo library on the desktop: the pictures (PNG, JPEG) of one folder,
// offered in a chooser that the engine draws over everything, page by page.
// A script or a test answers it with pick() or cancel().
class PhotoPicker {
 public:
  using Listener = std::function<void(const PhotoPick&)>;
  PhotoPicker(Runtime& rt, std::string picturesDir) : rt_(rt), dir_(std::move(picturesDir)) {}
  ~PhotoPicker();
  PhotoPicker(const PhotoPicker&) = delete;
  PhotoPicker& operator=(const PhotoPicker&) = delete;

  // A library exists when the folder is set and is a directory.
  bool hasPhotoLibrary() const;
  std::vector<std::string> pictures() const;  // full paths, sorted by name

  // Opens the chooser; false without a library or while one is open.
  bool show(Listener listener);
  bool isOpen() const { return view_ != nullptr; }
  // Chooses a picture of the folder by its file name (or full path).
  bool pick(const std::string& file);
  bool cancel();
  nlohmann::ordered_json dump() const;

  static constexpr int kPerPage = 12;

 private:
  void drawPage();
  void finish(const PhotoPick& result);

  Runtime& rt_;
  std::string dir_;
  Listener listener_;
  GroupPtr view_;
  std::vector<std::string> shown_;
  int page_ = 0;
};

}  // namespace engine
