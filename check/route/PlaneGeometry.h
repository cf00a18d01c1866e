#pragma once
// Plain 2-D geometry for the route search's visibility engine: points,
// vectors and the few predicates it needs. Coordinates are drawing units.

#include <cmath>

namespace QobRoute {

struct Vec2 {
  double x = 0.0;
  double y = 0.0;
};

inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 operator*(Vec2 a, double k) { return {a.x * k, a.y * k}; }
inline double Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
inline double Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
inline double Norm(Vec2 a) { return std::hypot(a.x, a.y); }
// Twice the signed area of the triangle a, b, c (positive counter-clockwise).
inline double Orient(Vec2 a, Vec2 b, Vec2 c) { return Cross(b - a, c - a); }

// Distance from p to the segment a-b.
inline double DistPointSegment(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 d = b - a;
  const double len2 = Dot(d, d);
  double t = len2 > 0.0 ? Dot(p - a, d) / len2 : 0.0;
  if (t < 0.0) t = 0.0;
  if (t > 1.0) t = 1.0;
  return Norm(p - (a + d * t));
}

// True when the closed segments a-b and c-d share a point (robust enough
// for the validity check of an outline: touching counts).
bool SegmentsMeet(Vec2 a, Vec2 b, Vec2 c, Vec2 d);

// Distance between the segments a-b and c-d (0 when they meet).
double DistSegmentSegment(Vec2 a, Vec2 b, Vec2 c, Vec2 d);

}  // namespace QobRoute
