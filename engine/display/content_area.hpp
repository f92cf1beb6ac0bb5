#pragma once

namespace engine {

// The design frame (1170 by 827 in landscape) letterboxed and centred into the
// window. Screen-edge values are in content units and follow the window size.
struct ContentArea {
  double contentWidth = 1170, contentHeight = 827;
  int pixelWidth = 1170, pixelHeight = 827;

  void setWindowSize(int pw, int ph) {
    pixelWidth = pw > 0 ? pw : 1;
    pixelHeight = ph > 0 ? ph : 1;
  }
  // Pixels per content unit.
  double scale() const {
    double sx = pixelWidth / contentWidth, sy = pixelHeight / contentHeight;
    return sx < sy ? sx : sy;
  }
  double screenWidth() const { return pixelWidth / scale(); }
  double screenHeight() const { return pixelHeight / scale(); }
  double screenLeft() const { return (contentWidth - screenWidth()) / 2; }
  double screenTop() const { return (contentHeight - screenHeight()) / 2; }
  double screenRight() const { return screenLeft() + screenWidth(); }
  double screenBottom() const { return screenTop() + screenHeight(); }
  // Window pixel of a content point and back.
  double toPixelX(double cx) const { return (cx - screenLeft()) * scale(); }
  double toPixelY(double cy) const { return (cy - screenTop()) * scale(); }
  double toContentX(double px) const { return px / scale() + screenLeft(); }
  double toContentY(double py) const { return py / scale() + screenTop(); }
};

}  // namespace engine
