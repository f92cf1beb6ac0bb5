/*
 * Checks curve evaluation against sums worked out by hand, and a small physics world against
 * distances in content units. The curve tests compare points at chosen parameters, then the number
 * and position of samples. The physics tests add bodies, advance time with step() and read results
 * either from callbacks registered beforehand or straight from the world. Gravity is on in the
 * falling test and zero in the transform test, so there only set velocities and impulses move the
 * box.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/bezier.hpp"
#include "engine/physics/physics_world.hpp"

using engine::BezierCurve;
using engine::PhysicsWorld;
using engine::Point;

namespace {

TEST(Bezier, CubicMatchesTheBernsteinFormAndEndsExactly) {
  Point p0{0.1, 0.3}, p1{40, -7}, p2{-13.7, 90}, p3{100.3, 0.7};
  auto c = BezierCurve::cubic(p0, p1, p2, p3);
  for (double t : {0.1, 0.25, 0.5, 0.9}) {
    double u = 1 - t;
    double x = u * u * u * p0.x + 3 * u * u * t * p1.x + 3 * u * t * t * p2.x + t * t * t * p3.x;
    double y = u * u * u * p0.y + 3 * u * u * t * p1.y + 3 * u * t * t * p2.y + t * t * t * p3.y;
    EXPECT_NEAR(c.at(t).x, x, 1e-9);
    EXPECT_NEAR(c.at(t).y, y, 1e-9);
  }
  // The ends are compared with EXPECT_EQ, so a sum that only comes close to p0 or p3 fails.
  EXPECT_EQ(c.at(0).x, p0.x);
  EXPECT_EQ(c.at(1).x, p3.x);
  EXPECT_EQ(c.at(1).y, p3.y);
  EXPECT_EQ(c.at(7).x, p3.x);  // clamped
}

TEST(Bezier, DegreeFollowsTheNumberOfControlPoints) {
  // Five points make a quartic: check t = 0.5 against its binomial weights 1 4 6 4 1 / 16.
  BezierCurve q({{0, 0}, {16, 0}, {0, 16}, {32, 32}, {16, 0}});
  EXPECT_EQ(q.degree(), 4);
  // The weighted sums are 208 / 16 = 13 for x and 224 / 16 = 14 for y.
  EXPECT_NEAR(q.at(0.5).x, (0 + 4 * 16 + 6 * 0 + 4 * 32 + 16) / 16.0, 1e-12);
  EXPECT_NEAR(q.at(0.5).y, (0 + 0 + 6 * 16 + 4 * 32 + 0) / 16.0, 1e-12);
  BezierCurve line({{0, 0}, {10, 20}});
  auto s = line.samples(4);
  ASSERT_EQ(s.size(), 4u);
  // Samples leave out the start: four of them sit at t = 0.25, 0.5, 0.75 and 1, so the first x is
  // 2.5. Passing true adds the start as a fifth.
  EXPECT_NEAR(s[0].x, 2.5, 1e-12);
  EXPECT_EQ(s[3].y, 20);
  EXPECT_EQ(line.samples(4, true).size(), 5u);
  EXPECT_TRUE(line.samples(0).empty());
  EXPECT_EQ(BezierCurve({}).at(0.5).x, 0);
}

TEST(Physics, BodiesFallRestOnTheGroundAndReportMoves) {
  PhysicsWorld world;  // 9.8 m/s² down the screen, 30 units a metre
  PhysicsWorld::BodyDef ground;
  ground.type = PhysicsWorld::BodyType::staticBody;
  ground.x = 500;
  ground.y = 800;
  auto floor = world.addRect(ground, 1000, 20);

  PhysicsWorld::BodyDef ball;
  ball.x = 500;
  ball.y = 100;
  ball.bounce = 0;
  auto b = world.addCircle(ball, 25);
  Point shown{};
  int moves = 0;
  world.link(b, [&](double x, double y, double) {
    shown = {x, y};
    ++moves;
  });
  int contacts = 0;
  world.onCollision([&](PhysicsWorld::BodyId a, PhysicsWorld::BodyId c) {
    // The pair may arrive in either order, so both are accepted.
    if ((a == b && c == floor) || (a == floor && c == b)) ++contacts;
  });

  world.step(1.0 / 24);
  EXPECT_GT(shown.y, 100);
  EXPECT_EQ(moves, 1);
  // Four seconds at 24 steps a second, enough to fall 665 units and settle.
  for (int i = 0; i < 24 * 4; ++i) world.step(1.0 / 24);
  // Resting on the floor's top edge (790) with its radius.
  EXPECT_NEAR(shown.y, 790 - 25, 1.5);
  EXPECT_NEAR(shown.x, 500, 0.5);
  EXPECT_GE(contacts, 1);
  EXPECT_EQ(world.position(b).y, shown.y);

  world.remove(b);
  EXPECT_FALSE(world.has(b));
  world.step(1.0 / 24);
  // One first step plus 96 more gives 97 reports, resting steps included; the step after the
  // removal adds none.
  EXPECT_EQ(moves, 24 * 4 + 1);  // removed bodies report nothing
}

TEST(Physics, TransformsVelocitiesAndImpulsesUseContentUnits) {
  PhysicsWorld world(0, 0);
  PhysicsWorld::BodyDef d;
  auto box = world.addRect(d, 60, 60);
  world.setTransform(box, 300, 200, 90);
  EXPECT_NEAR(world.position(box).x, 300, 1e-3);
  EXPECT_NEAR(world.rotation(box), 90, 1e-3);
  world.setLinearVelocity(box, 120, 0);
  world.step(0.5);
  // 120 units a second for half a second is 60 units, so 300 becomes 360.
  EXPECT_NEAR(world.position(box).x, 360, 0.1);
  world.setLinearVelocity(box, 0, 0);
  world.applyLinearImpulse(box, 0, 30);
  EXPECT_GT(world.linearVelocity(box).y, 0);
}

}  // namespace
