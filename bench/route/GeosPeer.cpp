/*
 * Converts the outline to a GEOS polygon and prepares it once in the constructor, so that each
 * Covers call builds just a two-point line and tests it against the prepared form.
 */
#include "bench/route/GeosPeer.h"

#include <geos_c.h>

namespace QobRoute::Bench {

struct GeosPeer::Impl {
  GEOSContextHandle_t ctx = nullptr;
  GEOSGeometry* poly = nullptr;
  const GEOSPreparedGeometry* prepared = nullptr;
};

GeosPeer::GeosPeer(const TGGePoly2D& area) : m_impl(std::make_unique<Impl>()) {
  Impl& m = *m_impl;
  m.ctx = GEOS_init_r();
  const unsigned n = static_cast<unsigned>(area.Length());
  GEOSCoordSequence* seq = GEOSCoordSeq_create_r(m.ctx, n + 1, 2);
  // GEOS wants a closed ring, so i % n repeats the first point: 4 vertices become 5 coordinates.
  for (unsigned i = 0; i <= n; ++i) {
    const TADSGePoint3d& p = *area.GetAt(static_cast<int>(i % n));
    GEOSCoordSeq_setXY_r(m.ctx, seq, i, p.x, p.y);
  }
  GEOSGeometry* ring = GEOSGeom_createLinearRing_r(m.ctx, seq);
  m.poly = GEOSGeom_createPolygon_r(m.ctx, ring, nullptr, 0);
  m.prepared = GEOSPrepare_r(m.ctx, m.poly);
}

GeosPeer::~GeosPeer() {
  Impl& m = *m_impl;
  // The prepared form refers to the polygon and goes first; the polygon owns its ring and
  // coordinates.
  if (m.prepared) GEOSPreparedGeom_destroy_r(m.ctx, m.prepared);
  if (m.poly) GEOSGeom_destroy_r(m.ctx, m.poly);
  GEOS_finish_r(m.ctx);
}

int GeosPeer::Covers(const TADSGePoint3d& a, const TADSGePoint3d& b) const {
  const Impl& m = *m_impl;
  GEOSCoordSequence* seq = GEOSCoordSeq_create_r(m.ctx, 2, 2);
  GEOSCoordSeq_setXY_r(m.ctx, seq, 0, a.x, a.y);
  GEOSCoordSeq_setXY_r(m.ctx, seq, 1, b.x, b.y);
  GEOSGeometry* line = GEOSGeom_createLineString_r(m.ctx, seq);
  const char r = GEOSPreparedCovers_r(m.ctx, m.prepared, line);
  GEOSGeom_destroy_r(m.ctx, line);
  // GEOS returns 0 for false and 2 for an exception; both become -1.
  return r == 1 ? 1 : -1;
}

}  // namespace QobRoute::Bench
