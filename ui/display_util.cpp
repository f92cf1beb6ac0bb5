/*
 * Measures an object in its own frame, walking a group's tree and merging the mapped bounds of its
 * leaves, and tests whether an object still hangs under a given root.
 */
#include "ui/display_util.hpp"

namespace zorpi {

using engine::Bounds;
using engine::DisplayObject;

namespace {
// Bounds of `o`'s content mapped by `m` (from o's own frame to some outer frame).
void addMapped(const DisplayObject& o, const engine::Affine& m, Bounds& out) {
  if (o.isGroup()) {
    // The child's own transform applies first, then m. The starting group's transform is left out,
    // as ownBounds passes identity.
    for (auto& c : static_cast<const engine::Group&>(o).children()) addMapped(*c, m * c->localTransform(), out);
    return;
  }
  if (o.kind() == DisplayObject::Kind::Line) {
    // A line's bounds are its points.
    Bounds lb = o.contentBounds();
    if (!lb.empty) {
      // Undoes the line's world transform, since its bounds come in content coordinates.
      engine::Affine toOwn = m * o.worldTransform().inverse();
      out.add(toOwn.mapRect(lb.xMin, lb.yMin, lb.xMax, lb.yMax));
    }
    return;
  }
  out.add(m.mapRect(0, 0, o.contentWidth(), o.contentHeight()));
}
}  // namespace

Bounds ownBounds(const DisplayObject& o) {
  Bounds b;
  if (o.isGroup()) {
    addMapped(o, engine::Affine{}, b);
    return b;
  }
  b.add(engine::Point{0, 0});
  b.add(engine::Point{o.contentWidth(), o.contentHeight()});
  return b;
}

double ownWidth(const DisplayObject& o) { return ownBounds(o).width(); }
double ownHeight(const DisplayObject& o) { return ownBounds(o).height(); }

bool isAttachedTo(const DisplayObject& o, const DisplayObject& root) {
  const DisplayObject* p = &o;
  while (p) {
    // Tested before the root, so a removed root gives false too.
    if (p->isRemoved()) return false;
    if (p == &root) return true;
    p = p->parent();
  }
  return false;
}

}  // namespace zorpi
