/*
 * Offers the pictures of one folder as a paged grid of thumbnails on the stage's system layer.
 * show copies the folder's listing into shown_, and drawPage rebuilds the whole group for the
 * current page_. A touched thumbnail goes through pick and the Cancel button through cancel; both
 * end in finish, which closes the chooser and calls the listener. view_ doubles as the open flag,
 * so it must be null whenever no chooser is up.
 */
#include "engine/native/photo_picker.hpp"

#include <algorithm>
#include <filesystem>

#include "engine/display/image_info.hpp"
#include "engine/native/drawing.hpp"
#include "engine/runtime.hpp"

namespace engine {

namespace fs = std::filesystem;

namespace {
// Goes by the extension alone, in either case; whether the content can be read shows later, in
// readImageSize.
bool isPicture(const fs::path& p) {
  std::string ext = p.extension().string();
  // tolower is undefined for negative values, hence the unsigned char parameter.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext == ".png" || ext == ".jpg" || ext == ".jpeg";
}

// A plain touch button of the chooser: acts when a touch ends on it.
void onRelease(DisplayObject& o, std::function<void()> fn) {
  // Holding a reference to o works because the listener is stored on o itself.
  o.addTouchListener([&o, fn = std::move(fn)](TouchEvent& e) {
    if (e.phase == "ended" && o.contentBounds().contains({e.x, e.y})) fn();
    return true;
  });
}
}  // namespace

// An open chooser is taken down without a call to its listener.
PhotoPicker::~PhotoPicker() {
  if (view_) view_->removeSelf();
}

bool PhotoPicker::hasPhotoLibrary() const {
  std::error_code ec;
  return !dir_.empty() && fs::is_directory(dir_, ec);
}

std::vector<std::string> PhotoPicker::pictures() const {
  std::vector<std::string> out;
  if (!hasPhotoLibrary()) return out;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir_, ec))
    if (e.is_regular_file(ec) && isPicture(e.path())) out.push_back(e.path().string());
  // Directory order is unspecified; sorting keeps the pages the same from one opening to the next.
  std::sort(out.begin(), out.end());
  return out;
}

bool PhotoPicker::show(Listener listener) {
  if (!hasPhotoLibrary() || isOpen()) return false;
  listener_ = std::move(listener);
  // A snapshot: paging and pick both work on it, so files added later appear only at the next
  // show. An empty folder still opens, with "No photos" and Cancel.
  shown_ = pictures();
  page_ = 0;
  drawPage();
  return true;
}

void PhotoPicker::drawPage() {
  if (view_) view_->removeSelf();
  Display& d = rt_.display;
  const ContentArea& a = rt_.area;
  view_ = d.newGroup(d.stage().system.get());
  view_->name = "photoPicker";
  native_drawing::addTouchBlocker(rt_, *view_, 0.85);
  const double cx = a.contentWidth / 2;
  auto title = d.newText(view_.get(), shown_.empty() ? "No photos" : "Choose a photo", cx, a.screenTop() + 50, "", 32);
  title->fill = Paint::solid({1, 1, 1, 1});

  const int cols = 4;
  // Four columns share five cell widths, leaving a margin at the sides, and three rows hold the 12
  // of a page. A 1000 by 740 screen gives min(200, 180) = 180, and the first column sits at cx -
  // 270.
  const double cell = std::min(a.screenWidth() / (cols + 1), (a.screenHeight() - 200) / 3);
  const double left = cx - cell * (cols - 1) / 2.0, top = a.screenTop() + 110 + cell / 2;
  const int first = page_ * kPerPage;
  // With 30 pictures, page 1 covers indices 12 to 23 and page 2 covers 24 to 29.
  const int last = std::min<int>(static_cast<int>(shown_.size()), first + kPerPage);
  for (int i = first; i < last; ++i) {
    int k = i - first;
    // Row by row: k = 5 is the second column of the second row.
    double x = left + (k % cols) * cell, y = top + (k / cols) * cell;
    const std::string path = shown_[static_cast<size_t>(i)];
    int pw = 0, ph = 0;
    double side = cell * 0.9;
    ObjectPtr thumb;
    if (readImageSize(path, pw, ph) && pw > 0 && ph > 0) {
      // The longer side fills the tile and the shape is kept: 1600 by 1200 in a side of 160
      // becomes 160 by 120.
      double s = side / std::max(pw, ph);
      thumb = d.newImageRect(view_.get(), path, BaseDir::Documents, pw * s, ph * s);
    }
    if (!thumb) thumb = d.newRect(view_.get(), 0, 0, side, side);  // unreadable: a plain tile
    thumb->x = x;
    thumb->y = y;
    thumb->name = fs::path(path).filename().string();
    onRelease(*thumb, [this, path] { pick(path); });
  }

  auto button = [&](const std::string& text, double x, std::function<void()> fn) {
    auto r = d.newRoundedRect(view_.get(), x, a.screenBottom() - 50, 180, 60, 12);
    r->fill = Paint::solid({0.2f, 0.45f, 0.9f, 1});
    auto t = d.newText(view_.get(), text, x, a.screenBottom() - 50, "", 26);
    t->fill = Paint::solid({1, 1, 1, 1});
    onRelease(*r, std::move(fn));
  };
  button("Cancel", cx, [this] { cancel(); });
  // Each arrow is drawn only when there is a page to go to, which is what keeps page_ in range;
  // the handlers do not check it.
  if (page_ > 0)
    button("<", cx - 260, [this] {
      --page_;
      drawPage();
    });
  if (last < static_cast<int>(shown_.size()))
    button(">", cx + 260, [this] {
      ++page_;
      drawPage();
    });
}

bool PhotoPicker::pick(const std::string& file) {
  if (!isOpen()) return false;
  for (const auto& p : shown_) {
    // Thumbnails pass the full path, scripts may pass the bare name; the result carries the full
    // path in both cases.
    if (p == file || fs::path(p).filename().string() == file) {
      PhotoPick r;
      r.cancelled = false;
      r.path = p;
      // The chooser stays open here, so another picture can still be picked.
      if (!readImageSize(p, r.width, r.height)) return false;  // not a readable picture
      finish(r);
      return true;
    }
  }
  return false;
}

bool PhotoPicker::cancel() {
  if (!isOpen()) return false;
  // A default PhotoPick already says cancelled.
  finish(PhotoPick{});
  return true;
}

void PhotoPicker::finish(const PhotoPick& result) {
  // Taken down before the listener runs: it may open the picker again.
  GroupPtr view = std::move(view_);
  view_.reset();
  Listener listener = std::move(listener_);
  // A moved-from std::function has no specified content, so it is cleared explicitly.
  listener_ = nullptr;
  if (view) view->removeSelf();
  if (listener) rt_.errors.guard([&] { listener(result); });
}

nlohmann::ordered_json PhotoPicker::dump() const {
  // shown_ is kept after closing, so the count then is that of the last show.
  return {{"library", dir_}, {"open", isOpen()}, {"pictures", static_cast<int>(shown_.size())}};
}

}  // namespace engine
