#pragma once
// The peer of the route benchmark: the visibility table built with GEOS
// prepared geometry, one covers test of each pair's segment, as a user
// without this library would build it.

#include <memory>
#include <vector>

#include "interfaces/kernel/TADSGePoint3d.h"
#include "interfaces/kernel/TGGePoly2D.h"

namespace QobRoute::Bench {

class GeosPeer {
 public:
  explicit GeosPeer(const TGGePoly2D& area);
  ~GeosPeer();
  GeosPeer(const GeosPeer&) = delete;
  GeosPeer& operator=(const GeosPeer&) = delete;

  // 1 when the prepared area covers the segment a-b, else -1.
  int Covers(const TADSGePoint3d& a, const TADSGePoint3d& b) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

}  // namespace QobRoute::Bench
