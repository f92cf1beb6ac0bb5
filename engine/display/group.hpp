#pragma once
#include <optional>
#include <string_view>
#include <vector>

#include "engine/display/display_object_base.hpp"

namespace engine {

class Group : public DisplayObject {
 public:
  Group() : DisplayObject(Kind::Group) { anchorX = anchorY = 0; }

  void insert(const ObjectPtr& child);
  // Index from 1 (as the app counts); out-of-range indexes clamp to the ends.
  void insertAt(int index, const ObjectPtr& child);
  void remove(const ObjectPtr& child);
  void removeAt(int index);  // from 1
  int numChildren() const { return static_cast<int>(children_.size()); }
  const std::vector<ObjectPtr>& children() const { return children_; }
  ObjectPtr child(int index) const;           // from 1
  int indexOf(const DisplayObject* o) const;  // from 1, 0 when absent
  void raise(DisplayObject* o);
  void lower(DisplayObject* o);
  void clear();  // removes every child

  Affine localTransform() const override;
  Bounds contentBounds() const override;
  double contentWidth() const override { return contentBounds().width(); }
  double contentHeight() const override { return contentBounds().height(); }
  bool containsLocal(Point p) const override;
  // Depth-first search by label.
  ObjectPtr findByName(std::string_view label) const;

  // Optional clip rectangle in the group's own frame: children are drawn and
  // hit only inside it (scroll views).
  std::optional<Bounds> clipRect;

 private:
  std::vector<ObjectPtr> children_;
};
using GroupPtr = std::shared_ptr<Group>;

}  // namespace engine
