#pragma once
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/display/geometry.hpp"

class b2World;
class b2Body;

namespace engine {

// A Box2D world in the app's content units: positions are converted at a fixed
// number of units per metre, rotations are degrees clockwise on screen (y grows
// downwards, so a positive gravity y falls down the screen).
class PhysicsWorld {
 public:
  enum class BodyType { staticBody, dynamicBody, kinematicBody };
  struct BodyDef {
    BodyType type = BodyType::dynamicBody;
    double x = 0, y = 0, rotation = 0;
    double density = 1.0, friction = 0.3, bounce = 0.2;
    bool isSensor = false;
  };
  using BodyId = int;
  // Called after each step with the body's position and rotation.
  using MoveFn = std::function<void(double x, double y, double rotation)>;
  // Called after each step for every pair of bodies that began to touch in it.
  using CollisionFn = std::function<void(BodyId a, BodyId b)>;

  explicit PhysicsWorld(double gravityX = 0, double gravityY = 9.8, double unitsPerMetre = 30);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  BodyId addRect(const BodyDef& def, double width, double height);
  BodyId addCircle(const BodyDef& def, double radius);
  void remove(BodyId id);
  bool has(BodyId id) const { return bodies_.count(id) > 0; }
  size_t bodyCount() const { return bodies_.size(); }

  // Links a body to whatever shows it (usually a display object's x, y, rotation).
  void link(BodyId id, MoveFn fn);
  void onCollision(CollisionFn fn) { collide_ = std::move(fn); }

  void setTransform(BodyId id, double x, double y, double rotation);
  void setLinearVelocity(BodyId id, double vx, double vy);  // units per second
  void applyLinearImpulse(BodyId id, double ix, double iy);
  Point position(BodyId id) const;
  double rotation(BodyId id) const;
  Point linearVelocity(BodyId id) const;

  // Advances the world by dt seconds, then reports moves and new contacts.
  void step(double dtSeconds);

 private:
  class Contacts;
  BodyId add(const BodyDef& def, const void* shape);
  b2Body* body(BodyId id) const;

  double scale_;  // units per metre
  std::unique_ptr<b2World> world_;
  std::unique_ptr<Contacts> contacts_;
  std::map<BodyId, b2Body*> bodies_;
  std::map<BodyId, MoveFn> links_;
  CollisionFn collide_;
  BodyId nextId_ = 1;
};

}  // namespace engine
