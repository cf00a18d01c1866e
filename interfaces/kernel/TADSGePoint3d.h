#pragma once
// TADSGePoint3d: a point (or vector) of the drawing, x, y and z in
// millimetres.

class TGGeLine;
class AcGeMatrix3d;

class TADSGePoint3d {
 public:
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;

  TADSGePoint3d() = default;
  TADSGePoint3d(double dx, double dy, double dz = 0.0) : x(dx), y(dy), z(dz) {}

  void Set(double dx, double dy, double dz = 0.0) {
    x = dx;
    y = dy;
    z = dz;
  }

  // Distance to another point (three-dimensional).
  double Distance(const TADSGePoint3d& other) const;
  // Distance to the unbounded straight line through a and b; the distance
  // to a when a and b coincide.
  double Distance(const TADSGePoint3d& a, const TADSGePoint3d& b) const;
  // Distance to a line: to the segment between its points when its line
  // flag is 1, to the unbounded line through them when it is 0.
  double Distance(const TGGeLine& line) const;
  // Distance in the XY plane only.
  double Distance2d(const TADSGePoint3d& other) const;

  // Foot of the perpendicular onto the unbounded line through the line's
  // two points (whatever its line flag); the start point when the line has
  // no length.
  TADSGePoint3d Project(const TGGeLine& line) const;
  TADSGePoint3d Project(const TADSGePoint3d& a, const TADSGePoint3d& b) const;

  // Angle in the XY plane of the direction from this point to another,
  // radians in [0, 2*pi).
  double Angle(const TADSGePoint3d& to) const;
  // This point moved by dist in direction angle (XY plane), z kept.
  TADSGePoint3d Polar(double angle, double dist) const;
  // Rotated in the XY plane about base by angle (radians), z kept.
  TADSGePoint3d RotateBy(double angle, const TADSGePoint3d& base) const;
  // Moved by a vector.
  TADSGePoint3d& Move(double dx, double dy, double dz = 0.0);

  // Applies a host transformation matrix (defined with the host geometry).
  TADSGePoint3d& TransformBy(const AcGeMatrix3d& mat);

  // Vector arithmetic.
  TADSGePoint3d operator+(const TADSGePoint3d& v) const { return {x + v.x, y + v.y, z + v.z}; }
  TADSGePoint3d operator-(const TADSGePoint3d& v) const { return {x - v.x, y - v.y, z - v.z}; }
  TADSGePoint3d operator*(double k) const { return {x * k, y * k, z * k}; }
  TADSGePoint3d& operator+=(const TADSGePoint3d& v) {
    x += v.x;
    y += v.y;
    z += v.z;
    return *this;
  }
  TADSGePoint3d& operator-=(const TADSGePoint3d& v) {
    x -= v.x;
    y -= v.y;
    z -= v.z;
    return *this;
  }
  double Length() const;

  // The kernel's point equality: closer than GeEps (three-dimensional).
  bool IsEqualTo(const TADSGePoint3d& other, double tol) const;
  bool operator==(const TADSGePoint3d& other) const;
  bool operator!=(const TADSGePoint3d& other) const { return !(*this == other); }
};
