#pragma once
// TADSGePointList: an owning list of points (the vertex list of polylines).

#include "interfaces/kernel/TADSGePoint3d.h"
#include "interfaces/kernel/TDPtrList.h"

struct resbuf;
class AcGeMatrix3d;

class TADSGePointList : public TDPtrList<TADSGePoint3d> {
 public:
  TADSGePointList() : TDPtrList<TADSGePoint3d>(1) {}

  using TDPtrList<TADSGePoint3d>::Append;
  using TDPtrList<TADSGePoint3d>::InsertAt;
  // Appends / inserts a copy of a point.
  int Append(const TADSGePoint3d& pt) { return Append(new TADSGePoint3d(pt)); }
  int InsertAt(int index, const TADSGePoint3d& pt) { return InsertAt(index, new TADSGePoint3d(pt)); }

  // Converts every point between the host's coordinate systems, as the
  // host's point translation does: from and to are result buffers naming a
  // system by code (0 world, 1 current UCS, 2 display). Returns the host's
  // status (5100 on success); on failure the points are left as they were.
  int TransUCS(const resbuf* from, const resbuf* to);
  // The same with the codes given directly.
  int TransUCS(int fromCode, int toCode);

  // Applies a host transformation to every point.
  void TransformBy(const AcGeMatrix3d& mat);

  // A host result-buffer chain of the points (type 5002, point), as the host's
  // crossing-polygon selection takes it. The caller releases it with
  // acutRelRb. nullptr for an empty list.
  resbuf* AsResbufChain() const;
};
