/*
 * Runs bodies in a Box2D world that works in metres and radians, converting lengths and angles on
 * the way in and out. Callers hold integer ids: a map leads from id to body, and the body's user
 * data leads back from a contact to the id. A step simulates first, then calls the move links,
 * then the collision callback, so callbacks run when Box2D is no longer stepping.
 */
#include "engine/physics/physics_world.hpp"

#include <box2d/box2d.h>

#include <cmath>

namespace engine {

namespace {
constexpr double kDegPerRad = 180.0 / M_PI;
}

// Box2D reports contacts in the middle of its step, when the world may not be
// changed; they are kept here and handed out once the step is over.
class PhysicsWorld::Contacts final : public b2ContactListener {
 public:
  // Runs inside the world's Step. It stores ids rather than body pointers, so a pair can still be
  // checked after one of its bodies has been destroyed.
  void BeginContact(b2Contact* c) override {
    began.emplace_back(static_cast<BodyId>(c->GetFixtureA()->GetBody()->GetUserData().pointer),
                       static_cast<BodyId>(c->GetFixtureB()->GetBody()->GetUserData().pointer));
  }
  std::vector<std::pair<BodyId, BodyId>> began;
};

// A scale of zero or less falls back to 30, since conversions divide by it. Gravity is passed on
// unscaled, in Box2D's metres per second squared.
PhysicsWorld::PhysicsWorld(double gravityX, double gravityY, double unitsPerMetre)
    : scale_(unitsPerMetre > 0 ? unitsPerMetre : 30),
      world_(std::make_unique<b2World>(b2Vec2(static_cast<float>(gravityX), static_cast<float>(gravityY)))),
      contacts_(std::make_unique<Contacts>()) {
  world_->SetContactListener(contacts_.get());
}

// contacts_ is declared after world_ and so destroyed before it; detaching keeps the world from
// holding a dangling listener.
PhysicsWorld::~PhysicsWorld() { world_->SetContactListener(nullptr); }

PhysicsWorld::BodyId PhysicsWorld::add(const BodyDef& def, const void* shape) {
  b2BodyDef bd;
  bd.type = def.type == BodyType::staticBody      ? b2_staticBody
            : def.type == BodyType::kinematicBody ? b2_kinematicBody
                                                  : b2_dynamicBody;
  bd.position.Set(static_cast<float>(def.x / scale_), static_cast<float>(def.y / scale_));
  bd.angle = static_cast<float>(def.rotation / kDegPerRad);
  // Ids count up and are not reused, so the id of a removed body finds nothing instead of a newer
  // body.
  BodyId id = nextId_++;
  bd.userData.pointer = static_cast<uintptr_t>(id);
  b2Body* b = world_->CreateBody(&bd);
  b2FixtureDef fd;
  // The pointer must have been a b2Shape* before it became void*, which is why the callers cast
  // first. CreateFixture clones the shape, so their local variables suffice.
  fd.shape = static_cast<const b2Shape*>(shape);
  fd.density = static_cast<float>(def.density);
  fd.friction = static_cast<float>(def.friction);
  fd.restitution = static_cast<float>(def.bounce);
  fd.isSensor = def.isSensor;
  b->CreateFixture(&fd);
  bodies_[id] = b;
  return id;
}

PhysicsWorld::BodyId PhysicsWorld::addRect(const BodyDef& def, double width, double height) {
  b2PolygonShape s;
  // SetAsBox takes half extents: a width of 60 at 30 units per metre gives 1.
  s.SetAsBox(static_cast<float>(width / 2 / scale_), static_cast<float>(height / 2 / scale_));
  return add(def, static_cast<const b2Shape*>(&s));
}

PhysicsWorld::BodyId PhysicsWorld::addCircle(const BodyDef& def, double radius) {
  b2CircleShape s;
  s.m_radius = static_cast<float>(radius / scale_);
  return add(def, static_cast<const b2Shape*>(&s));
}

void PhysicsWorld::remove(BodyId id) {
  auto it = bodies_.find(id);
  if (it == bodies_.end()) return;
  world_->DestroyBody(it->second);
  bodies_.erase(it);
  links_.erase(id);
}

b2Body* PhysicsWorld::body(BodyId id) const {
  auto it = bodies_.find(id);
  return it == bodies_.end() ? nullptr : it->second;
}

void PhysicsWorld::link(BodyId id, MoveFn fn) {
  if (has(id)) links_[id] = std::move(fn);
}

void PhysicsWorld::setTransform(BodyId id, double x, double y, double rotation) {
  if (b2Body* b = body(id))
    b->SetTransform(b2Vec2(static_cast<float>(x / scale_), static_cast<float>(y / scale_)),
                    static_cast<float>(rotation / kDegPerRad));
}

void PhysicsWorld::setLinearVelocity(BodyId id, double vx, double vy) {
  if (b2Body* b = body(id))
    b->SetLinearVelocity(b2Vec2(static_cast<float>(vx / scale_), static_cast<float>(vy / scale_)));
}

void PhysicsWorld::applyLinearImpulse(BodyId id, double ix, double iy) {
  // The last argument wakes a sleeping body, which would otherwise ignore the impulse.
  if (b2Body* b = body(id))
    b->ApplyLinearImpulseToCenter(b2Vec2(static_cast<float>(ix / scale_), static_cast<float>(iy / scale_)), true);
}

Point PhysicsWorld::position(BodyId id) const {
  b2Body* b = body(id);
  if (!b) return {};
  return {b->GetPosition().x * scale_, b->GetPosition().y * scale_};
}

double PhysicsWorld::rotation(BodyId id) const {
  b2Body* b = body(id);
  // The angle is not wrapped: two full turns read as 720.
  return b ? b->GetAngle() * kDegPerRad : 0.0;
}

Point PhysicsWorld::linearVelocity(BodyId id) const {
  b2Body* b = body(id);
  if (!b) return {};
  return {b->GetLinearVelocity().x * scale_, b->GetLinearVelocity().y * scale_};
}

void PhysicsWorld::step(double dtSeconds) {
  if (dtSeconds <= 0) return;
  contacts_->began.clear();
  world_->Step(static_cast<float>(dtSeconds), 8, 3);
  // Copies: a callback may add or remove bodies.
  auto links = links_;
  for (auto& [id, fn] : links)
    if (has(id) && fn) {
      Point p = position(id);
      fn(p.x, p.y, rotation(id));
    }
  // Moved out so that a collision callback that calls step() again cannot change the list being
  // walked.
  auto began = std::move(contacts_->began);
  contacts_->began.clear();
  if (collide_)
    for (auto& [a, b] : began)
      if (has(a) && has(b)) collide_(a, b);
}

}  // namespace engine
