#pragma once
// Triangle lists for SDL_RenderGeometry: filled and stroked outlines, lines
// and textured quads, transformed into pixels.
#include <SDL2/SDL.h>

#include <functional>
#include <vector>

#include "engine/display/geometry.hpp"

namespace engine {

struct Mesh {
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  void clear() {
    vertices.clear();
    indices.clear();
  }
  bool empty() const { return indices.empty(); }
};

// Closed outlines in local coordinates, clockwise on screen.
std::vector<Point> roundedRectOutline(double x0, double y0, double w, double h, double r, int segmentsPerCorner);
std::vector<Point> circleOutline(double cx, double cy, double r, int segments);
// Segments that keep a curve of `pixelRadius` smooth.
int arcSegments(double pixelRadius, double turnFraction);

using ColourAt = std::function<SDL_Color(Point local)>;
using TexCoordAt = std::function<SDL_FPoint(Point local)>;

// A convex outline filled as a fan from its middle. With `antialias` a one
// pixel fringe fading to transparent smooths the edge.
void addFill(Mesh& mesh, const std::vector<Point>& outline, const Affine& toPixels, const ColourAt& colour,
             bool antialias, const TexCoordAt& texCoord = nullptr);
// The band between two outlines with the same number of points.
void addBand(Mesh& mesh, const std::vector<Point>& outer, const std::vector<Point>& inner, const Affine& toPixels,
             SDL_Color colour);
// An open polyline `width` local units wide, with round-ish joins.
void addPolyline(Mesh& mesh, const std::vector<Point>& points, double width, const Affine& toPixels, SDL_Color colour);
// A textured rectangle (local x0,y0 to x1,y1) with texture coordinates u0,v0 to u1,v1.
void addQuad(Mesh& mesh, const Affine& toPixels, double x0, double y0, double x1, double y1, float u0, float v0,
             float u1, float v1, SDL_Color colour);

// The part of a convex outline where `side(p) >= 0` (`side` affine in p).
std::vector<Point> clipConvex(const std::vector<Point>& outline, const std::function<double(Point)>& side);

// Pixel bounds of a local rectangle.
Bounds pixelRect(const Affine& toPixels, double x0, double y0, double x1, double y1);

}  // namespace engine
