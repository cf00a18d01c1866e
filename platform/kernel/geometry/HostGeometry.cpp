// The kernel geometry's meeting points with the host: transformation
// matrices, coordinate-system conversion, point chains and polylines.

#include <cmath>

#include "interfaces/host/AcDbCurve.h"
#include "interfaces/host/AcGe.h"
#include "interfaces/host/AdeskTypes.h"
#include "interfaces/host/Editor.h"
#include "interfaces/host/ResultBuffer.h"
#include "interfaces/kernel/QobExport2.h"
#include "interfaces/kernel/TADSGePointList.h"
#include "interfaces/kernel/TGGeLine.h"
#include "interfaces/kernel/TGGePoly2D.h"

namespace {

// True when the matrix turns the XY plane over (a mirror as seen from +z).
bool Mirrors(const AcGeMatrix3d& mat) {
  AcGeVector3d x = AcGeVector3d::kXAxis;
  AcGeVector3d y = AcGeVector3d::kYAxis;
  x.transformBy(mat);
  y.transformBy(mat);
  // The cross product of the images of X and Y is negative when their order is reversed: mirroring
  // x gives (-1, 0) and (0, 1), hence -1.
  return x.x * y.y - x.y * y.x < 0.0;
}

// A new chain of RT3DPOINT buffers for the points; nullptr for none.
resbuf* PointChain(const TADSGePointList& points) {
  // The chain belongs to whoever asked for it and is released with acutRelRb.
  resbuf* head = nullptr;
  resbuf* tail = nullptr;
  for (const TADSGePoint3d* p : points) {
    resbuf* rb = acutNewRb(RT3DPOINT);
    if (!rb) break;
    rb->resval.rpoint[0] = p->x;
    rb->resval.rpoint[1] = p->y;
    rb->resval.rpoint[2] = p->z;
    if (tail) {
      tail->rbnext = rb;
    } else {
      head = rb;
    }
    tail = rb;
  }
  return head;
}

}  // namespace

TADSGePoint3d& TADSGePoint3d::TransformBy(const AcGeMatrix3d& mat) {
  AcGePoint3d p(x, y, z);
  p.transformBy(mat);
  Set(p.x, p.y, p.z);
  return *this;
}

void TGGeLine::TransformBy(const AcGeMatrix3d& mat) {
  m_ptStart.TransformBy(mat);
  m_ptEnd.TransformBy(mat);
}

void TADSGePointList::TransformBy(const AcGeMatrix3d& mat) {
  for (TADSGePoint3d* p : *this) p->TransformBy(mat);
}

int TADSGePointList::TransUCS(const resbuf* from, const resbuf* to) {
  // The results are collected apart, so a point that fails to convert leaves the whole list
  // unchanged.
  std::vector<TADSGePoint3d> converted;
  converted.reserve(static_cast<std::size_t>(Length()));
  for (const TADSGePoint3d* p : *this) {
    const ads_point in = {p->x, p->y, p->z};
    ads_point out = {0.0, 0.0, 0.0};
    // The 0 has acedTrans treat the values as points and not as displacements.
    const int status = acedTrans(in, from, to, 0, out);
    if (status != RTNORM) return status;
    converted.emplace_back(out[0], out[1], out[2]);
  }
  for (int i = 0; i < Length(); ++i) *GetAt(i) = converted[static_cast<std::size_t>(i)];
  return RTNORM;
}

int TADSGePointList::TransUCS(int fromCode, int toCode) {
  resbuf from{};
  resbuf to{};
  // acedTrans reads an RTSHORT buffer as the code of a coordinate system, such as 0 for world and
  // 1 for the current UCS.
  from.restype = RTSHORT;
  from.resval.rint = static_cast<short>(fromCode);
  to.restype = RTSHORT;
  to.resval.rint = static_cast<short>(toCode);
  return TransUCS(&from, &to);
}

// Each call builds a new chain that the caller has to release, unlike the one Polygon keeps.
resbuf* TADSGePointList::AsResbufChain() const { return PointChain(*this); }

void TGGePoly2D::TransformBy(const AcGeMatrix3d& mat) {
  TADSGePointList::TransformBy(mat);
  // A mirror reverses the sense of rotation, so without the sign change the arcs would bend to the
  // wrong side.
  if (Mirrors(mat))
    for (NodeData& node : m_nodes) node.bulge = -node.bulge;
  // The kept chain still holds the old points. Dropping it means a pointer obtained from Polygon
  // earlier must not be used any more.
  m_chain.reset();
}

resbuf* TGGePoly2D::Polygon(int nArcSegments) const {
  // m_chain owns the buffers, so the caller must not release them, and the next call of Polygon
  // replaces them.
  m_chain.reset(PointChain(PolygonPoints(nArcSegments)), [](resbuf* rb) { acutRelRb(rb); });
  return m_chain.get();
}

AcDbCurve* TGGePoly2D::AsAcDbCurve() const {
  const int n = Length();
  // This also guards the read of the first node's z further down.
  if (n == 0) return nullptr;
  // The caller takes over the new polyline.
  auto* pline = new AcDbPolyline(static_cast<unsigned int>(n));
  for (int i = 0; i < n; ++i) {
    const TADSGePoint3d& p = *GetAt(i);
    pline->addVertexAt(static_cast<unsigned int>(i), AcGePoint2d(p.x, p.y), GetBulgeAt(i));
  }
  // The polyline is flat and has a single elevation, so the first node's z stands for all nodes.
  pline->setElevation(GetAt(0)->z);
  pline->setClosed(IsClosed() != 0);
  return pline;
}

namespace QobExport2 {

int PolyConvert(const AcDbPolyline* pline, TGGePoly2D& poly) {
  if (!pline) return 0;
  // Vertices in world coordinates; seen from +z a polyline whose normal
  // points down runs the other way round its arcs.
  const double side = pline->normal().z < 0.0 ? -1.0 : 1.0;
  // The result is built apart and moved into poly at the end; a null pline returns 0 and leaves
  // poly as it was.
  TGGePoly2D out(pline->isClosed() ? 1 : 0);
  for (unsigned int i = 0; i < pline->numVerts(); ++i) {
    AcGePoint3d p;
    double bulge = 0.0;
    pline->getPointAt(i, p);
    pline->getBulgeAt(i, bulge);
    out.AppendNode(TADSGePoint3d(p.x, p.y, p.z), side * bulge, 0);
  }
  poly = std::move(out);
  return 1;
}

}  // namespace QobExport2
