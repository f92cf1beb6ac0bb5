/*
 * Walks the stage's object tree and turns each visible leaf into SDL draw calls, carrying a
 * transform and an opacity down from parent to child. Leaves share one scratch mesh that is filled
 * and flushed for one texture at a time, and the current target and clip are mirrored in members
 * so that nested drawing can cull, clip and restore. Textures, baked text and masked composites
 * are kept in a slot on each object and rebuilt when their key changes. Masked objects and object
 * captures are first drawn into a texture of their own and read back. Captures must be read after
 * the stage is drawn and before it is presented.
 */
#include "engine/render/renderer.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <string_view>

#include "engine/render/image_file.hpp"
#include "engine/text/text_engine.hpp"

namespace engine {

namespace {

// Starts at 1 because a fresh slot carries 0, so an unclaimed slot never matches a renderer.
std::atomic<uint64_t> nextRendererId{1};

// Clamps first, then rounds to nearest: 0.5 becomes 127.5 + 0.5 and so 128, and anything above 1
// stays 255.
uint8_t byte(double v) { return uint8_t(std::clamp(v, 0.0, 1.0) * 255.0 + 0.5); }
// Opacity scales the alpha channel alone, since colours stay straight: alpha 0.5 drawn at opacity
// 0.5 gives 64.
SDL_Color sdlColour(Color c, double alpha) { return {byte(c.r), byte(c.g), byte(c.b), byte(c.a * alpha)}; }

// Where along a gradient a local point lies, 0 at the start colour.
double gradientT(const Paint& p, Point q, double w, double h) {
  // Any direction other than the three tested runs top to bottom. With "up", a point at y 25 in a
  // height of 100 gives 0.75, so the start colour sits at the bottom edge.
  double t = p.direction == "up"      ? 1 - q.y / h
             : p.direction == "right" ? q.x / w
             : p.direction == "left"  ? 1 - q.x / w
                                      : q.y / h;
  // Points outside the box keep the nearest end colour instead of running past it.
  return std::clamp(t, 0.0, 1.0);
}

// Does not limit t itself; it relies on gradientT having clamped it.
Color lerp(Color a, Color b, double t) {
  return {float(a.r + (b.r - a.r) * t), float(a.g + (b.g - a.g) * t), float(a.b + (b.b - a.b) * t),
          float(a.a + (b.a - a.a) * t)};
}

// FNV-1a over the values that change what a subtree looks like.
struct Hasher {
  uint64_t h = 1469598103934665603ull;
  // Each call continues from the previous state, so the order in which values are fed is part of
  // the result.
  void bytes(const void* p, size_t n) {
    auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  }
  // Integers and flags are widened to double by the callers, so each number adds the same count of
  // bytes.
  void num(double v) { bytes(&v, sizeof v); }
  // The length follows the bytes so that neighbouring strings cannot run together: "ab" then "c"
  // hashes a different sequence from "a" then "bc".
  void str(const std::string& s) {
    bytes(s.data(), s.size());
    num(double(s.size()));
  }
  void colour(const Color& c) {
    num(c.r);
    num(c.g);
    num(c.b);
    num(c.a);
  }
};

// Recurses through the whole subtree, since drawMasked redraws its composite only when this hash
// or the placement changes. A property that is newly made to affect drawing has to be fed in here
// too, or a masked object will go on showing its old picture.
void hashLook(Hasher& h, const DisplayObject& o) {
  h.num(double(int(o.kind())));
  for (double v : {o.x, o.y, o.anchorX, o.anchorY, o.xScale, o.yScale, o.rotation, double(o.alpha), o.width, o.height})
    h.num(v);
  h.num(o.isVisible);
  h.num(double(int(o.fill.kind)));
  h.colour(o.fill.color);
  h.colour(o.fill.colorTo);
  h.str(o.fill.direction);
  h.str(o.fill.imageFile);
  for (double v : {o.fill.scaleX, o.fill.scaleY, o.fill.offsetX, o.fill.offsetY, o.strokeWidth}) h.num(v);
  h.colour(o.strokeColor);
  if (o.mask) {
    h.str(o.mask->file);
    for (double v : {o.mask->x, o.mask->y, o.mask->scaleX, o.mask->scaleY, o.mask->rotation}) h.num(v);
  }
  switch (o.kind()) {
    case DisplayObject::Kind::Group: {
      auto& g = static_cast<const Group&>(o);
      if (g.clipRect)
        for (double v : {g.clipRect->xMin, g.clipRect->yMin, g.clipRect->xMax, g.clipRect->yMax}) h.num(v);
      // Children are hashed in drawing order, so swapping two overlapping children changes the
      // key.
      for (auto& c : g.children()) hashLook(h, *c);
      break;
    }
    case DisplayObject::Kind::Image: h.str(static_cast<const ImageObject&>(o).path); break;
    case DisplayObject::Kind::Sprite: {
      auto& s = static_cast<const Sprite&>(o);
      if (s.sheet) h.str(s.sheet->path);
      // An animated sprite below a mask forces a new composite when its sheet frame changes, not
      // on every draw.
      h.num(s.sheetFrame());
      break;
    }
    case DisplayObject::Kind::Text: {
      auto& t = static_cast<const TextObject&>(o);
      h.str(t.text);
      h.str(t.font);
      h.str(t.align);
      for (double v : {t.fontSize, t.boxWidth, t.boxHeight}) h.num(v);
      h.num(t.embossed);
      h.colour(t.highlight);
      h.colour(t.shadow);
      break;
    }
    case DisplayObject::Kind::Line:
      for (auto& p : static_cast<const LineObject&>(o).points) {
        h.num(p.x);
        h.num(p.y);
      }
      break;
    case DisplayObject::Kind::Rect:
    case DisplayObject::Kind::RoundedRect:
    case DisplayObject::Kind::Circle: {
      auto& s = static_cast<const ShapeObject&>(o);
      h.num(s.cornerRadius);
      h.num(s.radius);
      break;
    }
  }
}

// Straight alpha from the premultiplied colour that blending into a clear target leaves.
void unpremultiply(Capture& c) {
  for (size_t i = 0; i < c.rgba.size(); i += 4) {
    uint8_t a = c.rgba[i + 3];
    // Alpha 0 holds no colour to recover and would divide by zero; at 255 both forms are equal.
    if (a == 0 || a == 255) continue;
    // Half the alpha is added to round to nearest: 64 at alpha 128 gives (16320 + 64) / 128 = 128.
    // The cap matters when blending has rounded a channel above its alpha, where 130 at alpha 128
    // would give 259 and wrap in a byte.
    for (int k = 0; k < 3; ++k) c.rgba[i + k] = uint8_t(std::min(255, (c.rgba[i + k] * 255 + a / 2) / a));
  }
}

// Embossed text baked into one picture: the light edge one unit below-right,
// the dark edge one unit above-left, the text itself on top (straight alpha).
// `white` is the text's coverage; `o` is one unit in pixels.
SDL_Surface* bakeEmbossed(SDL_Surface* white, int o, Color body, Color light, Color dark) {
  // One margin of `o` on every side makes room for both edges: the dark copy starts at 0, the text
  // at `o` and the light copy at 2 * `o`. A 100 by 20 text with `o` 2 becomes 104 by 24.
  int W = white->w + 2 * o, H = white->h + 2 * o;
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_RGBA32);
  if (!out) return nullptr;
  SDL_FillRect(out, nullptr, 0);
  // Reads the fourth byte of a four-byte pixel, so `white` must have its alpha there. The shifted
  // copies look beyond the text's edges, where coverage is zero.
  auto coverage = [&](int x, int y) -> float {
    if (x < 0 || y < 0 || x >= white->w || y >= white->h) return 0;
    return static_cast<const uint8_t*>(white->pixels)[y * white->pitch + x * 4 + 3] / 255.f;
  };
  for (int y = 0; y < H; ++y) {
    uint8_t* row = static_cast<uint8_t*>(out->pixels) + y * out->pitch;
    for (int x = 0; x < W; ++x) {
      float r = 0, g = 0, b = 0, a = 0;  // premultiplied while layering
      // Source-over blending on premultiplied values, so the order of the three calls below
      // decides which layer hides which.
      auto over = [&](Color c, float cov) {
        float sa = c.a * cov;
        r = c.r * sa + r * (1 - sa);
        g = c.g * sa + g * (1 - sa);
        b = c.b * sa + b * (1 - sa);
        a = sa + a * (1 - sa);
      };
      // Subtracting from the lookup position moves the copy the other way: the text's pixel (0, 0)
      // shows up at (2 * o, 2 * o).
      over(light, coverage(x - 2 * o, y - 2 * o));
      over(dark, coverage(x, y));
      over(body, coverage(x - o, y - o));
      // Nothing covers this pixel, so it stays at the cleared zero and the divisions below never
      // see a zero alpha.
      if (a <= 0) continue;
      row[x * 4] = byte(r / a);
      row[x * 4 + 1] = byte(g / a);
      row[x * 4 + 2] = byte(b / a);
      row[x * 4 + 3] = byte(a);
    }
  }
  return out;
}

}  // namespace

// What the renderer keeps on an object between frames.
struct Renderer::Slot {
  uint64_t renderer = 0;
  // Serves images and sprites alike, as an object is only one of the two; it names the file that
  // `image` was asked for.
  std::string imagePath;
  TexturePtr image;
  std::string textKey;
  TexturePtr text;
  SDL_Point textOrigin{0, 0};  // the text's own corner in the texture's pixels
  // Hash of the look, transform and pixel rectangle that `composite` was built from.
  uint64_t compositeKey = 0;
  TexturePtr composite;
  // Where the composite goes, in pixels of the target it was built for.
  SDL_Rect compositeRect{0, 0, 0, 0};
  std::string maskPath;
  MaskPtr mask;
  std::string fillPath;
  TexturePtr fillImage;
};

std::unique_ptr<Renderer> Renderer::create(SDL_Window* window, Display& display, RendererOptions opts,
                                           std::string& error) {
  if (!window) {
    error = "no window to draw in";
    return nullptr;
  }
  Uint32 vsync = opts.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
  SDL_Renderer* r = nullptr;
  // Target textures are requested in both attempts because masks and object captures draw into
  // textures.
  if (!opts.software) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | vsync);
  // Reached both when software was asked for and when the accelerated attempt failed; vsync is not
  // requested here.
  if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  if (!r) {
    error = std::string("cannot create a renderer: ") + SDL_GetError();
    return nullptr;
  }
  // The constructor is private, so std::make_unique could not call it.
  return std::unique_ptr<Renderer>(new Renderer(r, display, opts));
}

Renderer::Renderer(SDL_Renderer* r, Display& d, RendererOptions opts)
    : core_(std::make_shared<GpuCore>()),
      display_(d),
      area_(d.area()),
      opts_(opts),
      textures_(core_),
      masks_(std::make_shared<MaskCache>()),
      id_(nextRendererId++) {
  // The texture cache already shares this core, so storing the renderer here makes it available to
  // the cache as well.
  core_->renderer = r;
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(r, &info) == 0) {
    backend_ = info.name ? info.name : "";
    accelerated_ = (info.flags & SDL_RENDERER_ACCELERATED) && backend_ != "software";
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  // Comparing at position 0 is a prefix test, so "opengles2" matches too. If the lookup finds
  // nothing the pointer is null and renderFrame skips the call.
  if (driver && std::string_view(driver) == "offscreen" && backend_.rfind("opengl", 0) == 0)
    finishFrame_ = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFinish"));
  // Geometry drawn without a texture takes its blend mode from the renderer, so translucent fills,
  // strokes and lines depend on this.
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  // Hit testing shares the mask cache with drawing; the destructor removes the hook again.
  installMaskHitTest(display_, masks_);
  syncArea();
}

Renderer::~Renderer() {
  setMaskHitTest(nullptr);
  // Kept in a local because the shared core is cleared before the renderer is destroyed, and the
  // member texture cache is torn down only after this body ends.
  SDL_Renderer* r = core_->renderer;
  core_->renderer = nullptr;  // textures still held by objects will not touch SDL any more
  SDL_DestroyRenderer(r);
}

// Fetches the object's cache, replacing one that another renderer left, because SDL textures
// belong to the renderer that made them. The cast is unchecked, so renderCache must hold nothing
// but a Slot. Writing through const is limited to this cache.
Renderer::Slot& Renderer::slotOf(const DisplayObject& o) {
  auto& cache = const_cast<DisplayObject&>(o).renderCache;
  auto slot = std::static_pointer_cast<Slot>(cache);
  if (!slot || slot->renderer != id_) {
    slot = std::make_shared<Slot>();
    slot->renderer = id_;
    cache = slot;
  }
  return *slot;
}

// Must run before anything uses contentToPixels or target_. A failed query or a zero size leaves
// the last good area in place.
void Renderer::syncArea() {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(core_->renderer, &w, &h) == 0 && w > 0 && h > 0 &&
      (w != area_.pixelWidth || h != area_.pixelHeight))
    area_.setWindowSize(w, h);
  // A null texture stands for the window itself.
  target_ = {nullptr, area_.pixelWidth, area_.pixelHeight};
}

// The right-hand factor applies first: content is shifted to the screen's corner and then scaled.
// With a left edge of -10 and scale 2, content x 0 lands on pixel 20; the other order would give
// 10.
Affine Renderer::contentToPixels() const {
  return Affine::scale(area_.scale(), area_.scale()) * Affine::translate(-area_.screenLeft(), -area_.screenTop());
}

// ---------------------------------------------------------------- frame

void Renderer::drawStage() {
  syncArea();
  SDL_Renderer* r = core_->renderer;
  SDL_SetRenderTarget(r, nullptr);
  clip_.reset();
  SDL_RenderSetClipRect(r, nullptr);
  // Unpacks 0xRRGGBB, so 0x336699 clears to 51, 102, 153.
  SDL_SetRenderDrawColor(r, (opts_.clearColor >> 16) & 255, (opts_.clearColor >> 8) & 255, opts_.clearColor & 255, 255);
  SDL_RenderClear(r);
  draw(*display_.stage().root, contentToPixels(), 1.0);
  textures_.dropRecentPixels();
}

void Renderer::renderFrame() {
  drawStage();
  SDL_RenderPresent(core_->renderer);
  if (finishFrame_) finishFrame_();
}

// Tests against the current target, so culling also works while drawing into a composite. A box
// that only touches an edge still counts as on target.
bool Renderer::offTarget(const Bounds& b) const {
  return b.empty || b.xMax < 0 || b.yMax < 0 || b.xMin > target_.width || b.yMin > target_.height;
}

// Recursive entry for every object. `parent` excludes the object's own transform and `alpha` its
// own opacity; both are applied here. `skipOwnMask` covers this object alone, so masked children
// are still masked.
void Renderer::draw(const DisplayObject& o, const Affine& parent, double alpha, bool skipOwnMask) {
  if (!o.isVisible || o.alpha <= 0) return;
  // Opacity multiplies down to each leaf, so a 0.5 child in a 0.5 group draws at 0.25, and
  // overlapping children show through one another.
  double a = alpha * o.alpha;
  if (o.mask && !skipOwnMask) {
    drawMasked(o, parent, a);
    return;
  }
  Affine m = parent * o.localTransform();
  switch (o.kind()) {
    case DisplayObject::Kind::Group: drawGroup(static_cast<const Group&>(o), m, a); break;
    case DisplayObject::Kind::Image: drawImage(static_cast<const ImageObject&>(o), m, a); break;
    case DisplayObject::Kind::Sprite: drawSprite(static_cast<const Sprite&>(o), m, a); break;
    case DisplayObject::Kind::Text: drawText(static_cast<const TextObject&>(o), m, a); break;
    case DisplayObject::Kind::Line: drawLine(static_cast<const LineObject&>(o), m, a); break;
    case DisplayObject::Kind::Rect:
    case DisplayObject::Kind::RoundedRect:
    case DisplayObject::Kind::Circle: drawShape(static_cast<const ShapeObject&>(o), m, a); break;
  }
}

void Renderer::drawGroup(const Group& g, const Affine& m, double alpha) {
  if (!g.clipRect) {
    for (const auto& c : g.children()) draw(*c, m, alpha);
    return;
  }
  // The clip is the pixel box of the group's rectangle (exact while the group is not turned),
  // inside any clip already active.
  Bounds b = m.mapRect(g.clipRect->xMin, g.clipRect->yMin, g.clipRect->xMax, g.clipRect->yMax);
  // Both edges are rounded and the size is taken from them, so neighbouring groups meet without a
  // gap. Edges at 10.4 and 20.6 give x 10 and width 11, while rounding the width alone would give
  // 10.
  SDL_Rect r{int(std::lround(b.xMin)), int(std::lround(b.yMin)), 0, 0};
  r.w = std::max(0, int(std::lround(b.xMax)) - r.x);
  r.h = std::max(0, int(std::lround(b.yMax)) - r.y);
  std::optional<SDL_Rect> outer = clip_;
  if (outer) {
    SDL_Rect both;
    // Clips that do not meet become an empty box, which the size test below turns into drawing
    // nothing.
    if (!SDL_IntersectRect(&*outer, &r, &both)) both = {r.x, r.y, 0, 0};
    r = both;
  }
  // Returns before clip_ is touched, so there is nothing to restore.
  if (r.w <= 0 || r.h <= 0) return;
  // Mirrors SDL's clip so that nested groups can intersect with it and renderAlone can put it
  // back.
  clip_ = r;
  SDL_RenderSetClipRect(core_->renderer, &r);
  for (const auto& c : g.children()) draw(*c, m, alpha);
  clip_ = outer;
  SDL_RenderSetClipRect(core_->renderer, outer ? &*outer : nullptr);
}

// Every user fills the shared mesh and flushes at once, which keeps vertices paired with their
// texture and leaves the mesh empty before drawMasked starts a nested drawing. A null texture
// means vertex colours alone.
void Renderer::flush(SDL_Texture* texture) {
  if (mesh_.empty()) return;
  SDL_RenderGeometry(core_->renderer, texture, mesh_.vertices.data(), int(mesh_.vertices.size()), mesh_.indices.data(),
                     int(mesh_.indices.size()));
  mesh_.clear();
}

void Renderer::drawTexture(const Texture& t, const Affine& m, double w, double h, SDL_Color tint, SDL_FRect uv) {
  if (offTarget(pixelRect(m, 0, 0, w, h))) return;
  // Large pictures drawn small use a reduced copy, made once, so they stay smooth.
  double dw = std::hypot(m.a, m.b) * w / std::max(1e-6f, uv.w), dh = std::hypot(m.c, m.d) * h / std::max(1e-6f, uv.h);
  // dw and dh are the on-screen size of the whole texture, not of the part shown: 64 units at
  // scale 0.5 with a uv width of 0.25 give 128. Only a whole picture switches to a reduced level;
  // a part keeps sampling the full texture.
  const Texture& use = uv.w >= 1 && uv.h >= 1 ? const_cast<Texture&>(t).levelFor(dw, dh) : t;
  // Opaque pictures at full opacity skip blending, which saves a read per pixel,
  // and a picture shown pixel for pixel needs no filtering.
  SDL_SetTextureBlendMode(use.sdl(), use.opaque() && tint.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  // For a whole picture the tolerance is 1.5 pixels or half a percent, whichever is larger: at 400
  // pixels wide a difference of 2 still passes. Mirrored or turned pictures never qualify.
  bool oneToOne = std::fabs(m.b) < 1e-6 && std::fabs(m.c) < 1e-6 &&
                  std::fabs(dw - use.width() * uv.w) <= std::max(1.5, dw * 0.005) &&
                  std::fabs(dh - use.height() * uv.h) <= std::max(1.5, dh * 0.005) && m.a > 0 && m.d > 0;
  use.useScaleMode(oneToOne ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  if (std::fabs(m.b) < 1e-9 && std::fabs(m.c) < 1e-9) {
    // Not turned: a plain copy, which the software renderer blits much faster than triangles.
    Point p0 = m.apply({0, 0}), p1 = m.apply({w, h});
    // A negative scale puts the second corner before the first. With scale -1, origin 200 and
    // width 50 the corners are 200 and 150, so the box starts at 150 and the flip below mirrors
    // the pixels.
    SDL_FRect dst{float(std::min(p0.x, p1.x)), float(std::min(p0.y, p1.y)), float(std::fabs(p1.x - p0.x)),
                  float(std::fabs(p1.y - p0.y))};
    // uv values came from dividing whole pixels by the texture size; rounding recovers those
    // pixels exactly instead of cutting one off.
    SDL_Rect src{int(std::lround(uv.x * use.width())), int(std::lround(uv.y * use.height())),
                 int(std::lround(uv.w * use.width())), int(std::lround(uv.h * use.height()))};
    int flip = (m.a < 0 ? SDL_FLIP_HORIZONTAL : 0) | (m.d < 0 ? SDL_FLIP_VERTICAL : 0);
    // Colour and alpha modulation stay on the texture, which objects may share, so both are set
    // again on each copy.
    SDL_SetTextureColorMod(use.sdl(), tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(use.sdl(), tint.a);
    if (flip)
      SDL_RenderCopyExF(core_->renderer, use.sdl(), &src, &dst, 0, nullptr, SDL_RendererFlip(flip));
    else
      SDL_RenderCopyF(core_->renderer, use.sdl(), &src, &dst);
    return;
  }
  // Here the tint travels in the vertices, since SDL's geometry call ignores the texture's
  // modulation.
  addQuad(mesh_, m, 0, 0, w, h, uv.x, uv.y, uv.x + uv.w, uv.y + uv.h, tint);
  flush(use.sdl());
}

void Renderer::drawImage(const ImageObject& o, const Affine& m, double alpha) {
  if (o.path.empty()) return;
  Slot& s = slotOf(o);
  // Also true while no texture is held, so a picture that failed to load is asked for again on the
  // next draw.
  if (s.imagePath != o.path || !s.image) {
    s.imagePath = o.path;
    s.image = textures_.get(o.path);
  }
  // White leaves the picture's colours unchanged, so only the opacity has an effect.
  if (s.image) drawTexture(*s.image, m, o.contentWidth(), o.contentHeight(), sdlColour({1, 1, 1, 1}, alpha));
}

void Renderer::drawSprite(const Sprite& o, const Affine& m, double alpha) {
  if (!o.sheet || o.sheet->path.empty()) return;
  Slot& s = slotOf(o);
  if (s.imagePath != o.sheet->path || !s.image) {
    s.imagePath = o.sheet->path;
    s.image = textures_.get(o.sheet->path);
  }
  if (!s.image) return;
  int px = 0, py = 0;
  o.sheet->frameRect(o.sheetFrame(), px, py);
  float tw = float(s.image->width()), th = float(s.image->height());
  // Turns the frame's pixel box into fractions of the sheet: a 64-pixel frame at x 128 of a
  // 256-pixel sheet gives uv.x 0.5 and uv.w 0.25.
  SDL_FRect uv{px / tw, py / th, o.sheet->frameWidth / tw, o.sheet->frameHeight / th};
  drawTexture(*s.image, m, o.contentWidth(), o.contentHeight(), sdlColour({1, 1, 1, 1}, alpha), uv);
}

// Rounds in log2 space: 1.1 gives 0.55 quarter steps, rounds to 1 and yields about 1.19, while
// 1.05 falls back to 1. The lower limit inside the logarithm keeps a zero scale finite.
double Renderer::textPixelScale(double scale) {
  // Glyphs are drawn at the pixel size they show at, in steps of a quarter
  // octave so that a scale tween does not redraw them every frame.
  return std::clamp(std::exp2(std::round(std::log2(std::max(scale, 1e-3)) * 4) / 4), 0.05, 16.0);
}

void Renderer::drawText(const TextObject& o, const Affine& m, double alpha) {
  if (!text_ || o.text.empty()) return;
  double w = o.contentWidth(), h = o.contentHeight();
  if (offTarget(pixelRect(m, -2, -2, w + 2, h + 2))) return;
  // The root of the determinant is the mean scale when the axes differ: 2 by 8 gives 4.
  double ps = textPixelScale(std::sqrt(std::fabs(m.determinant())));
  Slot& s = slotOf(o);
  Color body = o.fill.kind == Paint::Kind::None ? Color{0, 0, 0, 0} : o.fill.color;
  // At least one pixel, so the embossed edges do not vanish on small text.
  int unit = o.embossed ? std::max(1, int(std::lround(ps))) : 0;
  // Everything that shapes the glyphs goes into the key, with a control character between fields
  // so that one cannot run into the next. Colour is absent for plain text, so a colour tween
  // reuses the texture.
  std::string key = o.text + '\x1f' + o.font + '\x1f' + o.align + '\x1f' + std::to_string(o.fontSize) + '\x1f' +
                    std::to_string(o.boxWidth) + '\x1f' + std::to_string(o.boxHeight) + '\x1f' + std::to_string(ps);
  if (o.embossed)  // embossed text bakes its colours in; plain text is tinted when drawn
    for (const Color& c : {body, o.highlight, o.shadow})
      key += '\x1f' + std::to_string(c.r) + ',' + std::to_string(c.g) + ',' + std::to_string(c.b) + ',' +
             std::to_string(c.a);
  if (key != s.textKey || !s.text) {
    s.textKey = key;
    SDL_Surface* surf = text_->renderWhite(o, ps, &s.textOrigin);
    if (surf && o.embossed) {
      SDL_Surface* baked = bakeEmbossed(surf, unit, body, o.highlight, o.shadow);
      // The white surface is finished with whether or not baking succeeded; the pointer then takes
      // the baked result, which may be null.
      SDL_FreeSurface(surf);
      surf = baked;
    }
    s.text = makeTexture(core_, surf);
    if (surf) SDL_FreeSurface(surf);
  }
  if (!s.text) return;
  // Converts texture pixels back to text units, so `m` can scale them again: 120 pixels at ps 2
  // span 60 units.
  double tw = s.text->width() / ps, th = s.text->height() / ps, shift = unit / ps;
  // Moves the texture so that the text's own corner, not the texture's, lands on the object's
  // origin.
  const Affine at = m * Affine::translate(-s.textOrigin.x / ps, -s.textOrigin.y / ps);
  // The baked picture has `unit` extra pixels on its left and top, which the further shift takes
  // back.
  if (o.embossed)
    drawTexture(*s.text, at * Affine::translate(-shift, -shift), tw, th, sdlColour({1, 1, 1, 1}, alpha));
  else
    drawTexture(*s.text, at, tw, th, sdlColour(body, alpha));
}

void Renderer::drawShape(const ShapeObject& o, const Affine& m, double alpha) {
  double w = o.contentWidth(), h = o.contentHeight();
  double sw = std::max(0.0, o.strokeWidth);
  if (offTarget(pixelRect(m, -sw, -sw, w + sw, h + sw))) return;
  double pxScale = std::sqrt(std::fabs(m.determinant()));
  bool circle = o.kind() == DisplayObject::Kind::Circle;
  double corner = o.kind() == DisplayObject::Kind::RoundedRect ? o.cornerRadius : 0;
  // Outline of the shape grown (d > 0) or shrunk (d < 0) by d units, with a fixed point count.
  int seg = circle       ? arcSegments((o.radius + sw) * pxScale, 1.0)
            : corner > 0 ? arcSegments((corner + sw) * pxScale, 0.25)
                         : 1;
  // `seg` is chosen once from the largest radius, so the inner and outer stroke outlines have
  // matching points for addBand.
  auto outline = [&](double d) {
    if (circle) return circleOutline(w / 2, h / 2, std::max(0.0, w / 2 + d), seg);
    // Growing by 2 turns a 100 by 50 box with corner 8 into 104 by 54 from (-2, -2) with corner
    // 10. A sharp corner stays at 0, so its stroke stays square.
    return roundedRectOutline(-d, -d, w + 2 * d, h + 2 * d, corner > 0 ? std::max(0.0, corner + d) : 0, seg);
  };
  const Paint& f = o.fill;
  if (f.kind == Paint::Kind::Solid || f.kind == Paint::Kind::Gradient) {
    auto colourAt = [&](Point p) {
      Color c = f.kind == Paint::Kind::Solid ? f.color : lerp(f.color, f.colorTo, gradientT(f, p, w, h));
      return sdlColour(c, alpha);
    };
    addFill(mesh_, outline(0), m, colourAt, true);
    flush(nullptr);
  } else if (f.kind == Paint::Kind::Image && !f.imageFile.empty()) {
    Slot& s = slotOf(o);
    std::string path = display_.resolve(f.imageFile, f.imageDir);
    // Compares the resolved path only, so a picture that failed to load is not asked for again
    // until the path changes.
    if (s.fillPath != path) {
      s.fillPath = path;
      s.fillImage = textures_.get(path);
    }
    if (s.fillImage) {
      // The picture spans the shape, scaled about its middle and moved by a fraction of the size.
      auto uv = [&](Point p) {
        // Dividing by the scale makes a larger scale show less of the picture. At x 75 of 100 with
        // no offset, scale 2 gives 0.625, while scale 0.5 gives 1, the picture's edge. A zero
        // scale counts as 1.
        double u = (p.x / w - 0.5 - f.offsetX) / (f.scaleX == 0 ? 1 : f.scaleX) + 0.5;
        double v = (p.y / h - 0.5 - f.offsetY) / (f.scaleY == 0 ? 1 : f.scaleY) + 0.5;
        return SDL_FPoint{float(u), float(v)};
      };
      // Only the part of the shape that the picture covers is filled.
      std::vector<Point> covered = outline(0);
      // Four cuts, one for each side of the unit square in uv space. They are straight lines
      // across the shape because uv is linear in the point.
      covered = clipConvex(covered, [&](Point p) { return uv(p).x; });
      covered = clipConvex(covered, [&](Point p) { return 1 - uv(p).x; });
      covered = clipConvex(covered, [&](Point p) { return uv(p).y; });
      covered = clipConvex(covered, [&](Point p) { return 1 - uv(p).y; });
      addFill(
          mesh_, covered, m,
          [&](Point) {
            return sdlColour({1, 1, 1, 1}, alpha);
          },
          false, uv);
      flush(s.fillImage->sdl());
    }
  }
  // The stroke straddles the edge, half outside and half inside, and comes after the fill so that
  // it lies on top.
  if (sw > 0 && o.strokeColor.a > 0) {
    addBand(mesh_, outline(sw / 2), outline(-sw / 2), m, sdlColour(o.strokeColor, alpha));
    flush(nullptr);
  }
}

void Renderer::drawLine(const LineObject& o, const Affine& m, double alpha) {
  if (o.points.size() < 2 || o.strokeWidth <= 0) return;
  // A hairline stays at least one pixel wide.
  double pxScale = std::sqrt(std::fabs(m.determinant()));
  // At a scale of 0.25 a stroke of 1 unit is widened to 4, which shows as one pixel. A collapsed
  // transform keeps its own width and avoids dividing by zero.
  double width = std::max(o.strokeWidth, pxScale > 0 ? 1.0 / pxScale : o.strokeWidth);
  addPolyline(mesh_, o.points, width, m, sdlColour(o.strokeColor, alpha));
  flush(nullptr);
}

// ---------------------------------------------------------------- masks

Bounds Renderer::pixelBounds(const DisplayObject& o, const Affine& m) const {
  // A hidden object reports empty bounds, so it does not widen its group's box.
  if (!o.isVisible) return {};
  if (o.kind() == DisplayObject::Kind::Group) {
    auto& g = static_cast<const Group&>(o);
    Bounds b;
    for (const auto& c : g.children()) b.add(pixelBounds(*c, m * c->localTransform()));
    if (g.clipRect && !b.empty) {
      Bounds c = m.mapRect(g.clipRect->xMin, g.clipRect->yMin, g.clipRect->xMax, g.clipRect->yMax);
      // Cuts the children's box to the group's clip, as drawGroup does when drawing; no overlap
      // means empty.
      b = {std::max(b.xMin, c.xMin), std::max(b.yMin, c.yMin), std::min(b.xMax, c.xMax), std::min(b.yMax, c.yMax),
           false};
      if (b.xMax <= b.xMin || b.yMax <= b.yMin) return {};
    }
    return b;
  }
  if (o.kind() == DisplayObject::Kind::Line) {
    Bounds b;
    // Pads by the whole stroke width, at least one unit, where half would reach the edge; the box
    // may be generous but must not cut the line.
    double hw = std::max(1.0, o.strokeWidth);
    for (auto& p : static_cast<const LineObject&>(o).points) b.add(m.mapRect(p.x - hw, p.y - hw, p.x + hw, p.y + hw));
    return b;
  }
  // Shapes get a pixel for their smoothed edge, text for its embossing.
  bool picture = o.kind() == DisplayObject::Kind::Image || o.kind() == DisplayObject::Kind::Sprite;
  double sw = o.strokeWidth, e = picture ? 0 : o.kind() == DisplayObject::Kind::Text ? 2 : 1;
  Bounds b = m.mapRect(-sw - e, -sw - e, o.contentWidth() + sw + e, o.contentHeight() + sw + e);
  return b;
}

// `alpha` already includes the object's own opacity, unlike the value draw() expects.
void Renderer::drawMasked(const DisplayObject& o, const Affine& parent, double alpha) {
  Slot& s = slotOf(o);
  std::string maskPath = display_.resolve(o.mask->file, o.mask->dir);
  if (s.maskPath != maskPath) {
    s.maskPath = maskPath;
    s.mask = masks_->get(maskPath);
  }
  if (!s.mask) {  // an unreadable mask masks nothing
    // draw() multiplies by the object's opacity again, so it is divided out here: 0.4 with an own
    // opacity of 0.5 is passed as 0.8. Skipping the own mask stops the two methods from calling
    // each other endlessly.
    draw(o, parent, alpha / std::max(1e-9, double(o.alpha)), true);
    return;
  }
  Affine m = parent * o.localTransform();
  // Only what the mask covers can show.
  Bounds area = pixelBounds(o, m);
  Bounds maskArea = (m * maskToLocal(o, *s.mask)).mapRect(0, 0, s.mask->width, s.mask->height);
  Bounds clip;
  clip.add(Point{std::max({area.xMin, maskArea.xMin, 0.0}), std::max({area.yMin, maskArea.yMin, 0.0})});
  clip.add(Point{std::min({area.xMax, maskArea.xMax, double(target_.width)}),
                 std::min({area.yMax, maskArea.yMax, double(target_.height)})});
  if (area.empty || clip.xMax <= clip.xMin || clip.yMax <= clip.yMin) return;
  // Floor and ceil grow the box to whole pixels so that partly covered edges are kept: 10.3 to
  // 20.2 gives x 10 and width 11.
  SDL_Rect rect{int(std::floor(clip.xMin)), int(std::floor(clip.yMin)), 0, 0};
  rect.w = int(std::ceil(clip.xMax)) - rect.x;
  rect.h = int(std::ceil(clip.yMax)) - rect.y;

  // Rebuilt only when the content, the mask's placement or the object's place on screen changed.
  Hasher h;
  hashLook(h, o);
  // Rounding to steps of 1/1024 hides floating-point noise that would otherwise force rebuilds.
  for (double v : {m.a, m.b, m.c, m.d, m.tx, m.ty}) h.num(std::round(v * 1024) / 1024);
  h.num(rect.x);
  h.num(rect.y);
  h.num(rect.w);
  h.num(rect.h);
  if (h.h != s.compositeKey || !s.composite) {
    // Shifts the drawing so that the rectangle's corner becomes (0, 0) of the new target.
    Capture c = renderAlone(o, Affine::translate(-rect.x, -rect.y) * m, {0, 0, rect.w, rect.h}, {0, 0, 0, 0}, true);
    // Returns before the key is stored, so the next draw tries again.
    if (c.empty()) return;
    // Runs the placement backwards, from a pixel of the target to a position in the mask picture.
    Affine pixelToMask = (m * maskToLocal(o, *s.mask)).inverse();
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) {
        // The half pixel samples at the pixel's centre; rect.x and rect.y turn composite pixels
        // back into target pixels.
        Point p = pixelToMask.apply({rect.x + x + 0.5, rect.y + y + 0.5});
        float k = s.mask->sample(p.x, p.y);
        uint8_t* px = &c.rgba[(size_t(y) * c.width + x) * 4];
        // Only alpha is scaled, because renderAlone returned straight colours: 200 under a
        // coverage of 0.5 becomes 100.
        px[3] = uint8_t(px[3] * k + 0.5f);
      }
    // The surface borrows the capture's memory, so `c` has to live until the texture is made;
    // freeing the surface leaves the pixels alone.
    SDL_Surface* surf =
        SDL_CreateRGBSurfaceWithFormatFrom(c.rgba.data(), c.width, c.height, 32, c.width * 4, SDL_PIXELFORMAT_RGBA32);
    s.composite = makeTexture(core_, surf);
    if (surf) SDL_FreeSurface(surf);
    s.compositeKey = h.h;
    s.compositeRect = rect;
    ++compositesBuilt_;
  }
  if (!s.composite) return;
  // The composite holds the content at full opacity; the object's alpha applies now.
  addQuad(mesh_, Affine::translate(s.compositeRect.x, s.compositeRect.y), 0, 0, s.compositeRect.w, s.compositeRect.h, 0,
          0, 1, 1, sdlColour({1, 1, 1, 1}, alpha));
  flush(s.composite->sdl());
}

// ---------------------------------------------------------------- captures

Capture Renderer::readPixels(SDL_Rect r) {
  Capture c;
  if (r.w <= 0 || r.h <= 0) return c;
  c.width = r.w;
  c.height = r.h;
  c.rgba.resize(size_t(r.w) * r.h * 4);
  // A failed read yields an empty capture rather than a black one, so callers need only test
  // empty().
  if (SDL_RenderReadPixels(core_->renderer, &r, SDL_PIXELFORMAT_RGBA32, c.rgba.data(), r.w * 4) != 0) c = {};
  return c;
}

// Gives straight-alpha pixels of one subtree at full opacity. It can run in the middle of another
// drawing, even inside another renderAlone when masks are nested, so target, clip and SDL's render
// target are all saved and restored.
Capture Renderer::renderAlone(const DisplayObject& o, const Affine& m, SDL_Rect r, Color bg, bool skipOwnMask) {
  SDL_Renderer* sr = core_->renderer;
  SDL_Texture* tex = SDL_CreateTexture(sr, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, r.w, r.h);
  if (!tex) return {};
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  Target saved = target_;
  std::optional<SDL_Rect> savedClip = clip_;
  SDL_Texture* savedTex = SDL_GetRenderTarget(sr);
  SDL_SetRenderTarget(sr, tex);
  target_ = {tex, r.w, r.h};
  // The active clip is in the old target's pixels and would cut the new drawing in the wrong
  // place.
  clip_.reset();
  SDL_RenderSetClipRect(sr, nullptr);
  SDL_SetRenderDrawColor(sr, byte(bg.r), byte(bg.g), byte(bg.b), byte(bg.a));
  SDL_RenderClear(sr);
  // Drawn with the object's own transform already in `m`: undo it for draw(), which applies it.
  Affine parent = m * o.localTransform().inverse();
  // Dividing by the object's opacity cancels the multiplication in draw(), so its own fade is left
  // out.
  draw(o, parent, 1.0 / std::max(1e-9, double(o.alpha)), skipOwnMask);
  // Must come before the target is switched back, since reading takes from the current one.
  Capture c = readPixels({0, 0, r.w, r.h});
  SDL_SetRenderTarget(sr, savedTex);
  target_ = saved;
  clip_ = savedClip;
  SDL_RenderSetClipRect(sr, clip_ ? &*clip_ : nullptr);
  SDL_DestroyTexture(tex);
  if (bg.a < 1) unpremultiply(c);
  return c;
}

// Redraws without presenting, because the back buffer's content is not dependable after a present.
Capture Renderer::captureWindow() {
  drawStage();
  return readPixels({0, 0, target_.width, target_.height});
}

Capture Renderer::captureRegion(Bounds b) {
  drawStage();
  Affine v = contentToPixels();
  Point p0 = v.apply({b.xMin, b.yMin}), p1 = v.apply({b.xMax, b.yMax});
  // A region reaching beyond the window is cut to it; one wholly outside gets a zero size and
  // comes back empty.
  int x0 = std::clamp(int(std::lround(p0.x)), 0, target_.width),
      y0 = std::clamp(int(std::lround(p0.y)), 0, target_.height);
  int x1 = std::clamp(int(std::lround(p1.x)), 0, target_.width),
      y1 = std::clamp(int(std::lround(p1.y)), 0, target_.height);
  return readPixels({x0, y0, x1 - x0, y1 - y0});
}

// Needs no stage drawing, only an up-to-date area. The bounds are not cut to the window, so an
// object partly off screen is captured whole. Ancestors contribute their transforms but not their
// opacity, clips or masks; the object's own mask applies.
Capture Renderer::captureObject(const DisplayObject& o, const SaveOptions& opts) {
  syncArea();
  Affine parent = contentToPixels() * (o.parent() ? o.parent()->worldTransform() : Affine{});
  Affine m = parent * o.localTransform();
  Bounds b = pixelBounds(o, m);
  if (b.empty) return {};
  SDL_Rect r{int(std::floor(b.xMin)), int(std::floor(b.yMin)), 0, 0};
  // A very thin object still gets one pixel, as a zero-sized texture could not be created.
  r.w = std::max(1, int(std::ceil(b.xMax)) - r.x);
  r.h = std::max(1, int(std::ceil(b.yMax)) - r.y);
  return renderAlone(o, Affine::translate(-r.x, -r.y) * m, {0, 0, r.w, r.h}, opts.background, false);
}

static bool writeCapture(const Capture& c, const std::string& path, const SaveOptions& opts, std::string* error) {
  if (c.empty()) {
    if (error) *error = "nothing to save";
    return false;
  }
  // Packs the background as 0xRRGGBB without its alpha: red 1, green 0.5, blue 0 gives 0xFF8000.
  uint32_t bg =
      (uint32_t(byte(opts.background.r)) << 16) | (uint32_t(byte(opts.background.g)) << 8) | byte(opts.background.b);
  std::string err = writeImageFile(path, {c.rgba.data(), c.width, c.height, 4}, opts.jpegQuality, bg);
  // Also runs on success, which clears any older message the caller's string held.
  if (error) *error = err;
  return err.empty();
}

// The window has no transparency: what is read back from it is saved opaque.
static Capture madeOpaque(Capture c) {
  // Starts at 3 and steps by 4, touching only the alpha bytes; an empty capture passes through
  // unchanged.
  for (size_t i = 3; i < c.rgba.size(); i += 4) c.rgba[i] = 255;
  return c;
}

bool Renderer::saveScreenshot(const std::string& path, std::string* error) {
  return writeCapture(madeOpaque(captureWindow()), path, {}, error);
}

bool Renderer::saveRegion(Bounds b, const std::string& path, const SaveOptions& opts, std::string* error) {
  return writeCapture(madeOpaque(captureRegion(b)), path, opts, error);
}

// Unlike the window writers, this keeps the capture's alpha, so a transparent background survives
// into the data handed to the writer.
bool Renderer::saveObject(const DisplayObject& o, const std::string& path, const SaveOptions& opts,
                          std::string* error) {
  return writeCapture(captureObject(o, opts), path, opts, error);
}

}  // namespace engine
