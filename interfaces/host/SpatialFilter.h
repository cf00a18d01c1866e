#pragma once
// Clip boundaries of block references.
//
// A reference's filters live in its extension dictionary, in the
// dictionary "ACAD_FILTER" under "SPATIAL" (as a drawing file holds them).
// A spatial filter's boundary is a list of 2D points in clip space (two
// points: opposite corners of a rectangle). getClipSpaceToWCSMatrix maps
// clip space to the world coordinates of the moment the clip was made
// (by default the plane of the normal at the elevation), and
// getOriginalInverseBlockXform is the inverse of the reference's block
// transform of that moment: addFilter records it unless it was set. So a
// boundary point p maps into today's world by
//   blockTransform() * originalInverseBlockXform * clipSpaceToWCS * p.

#include "interfaces/host/AcDbBlockReference.h"
#include "interfaces/host/AcDbObject.h"

// Infinite front and back clip.
inline constexpr double ACDB_INFINITE_XCLIP_DEPTH = 1.0e300;

class AcDbFilter : public AcDbObject {
 public:
  static AcRxClass* desc();
  static AcDbFilter* cast(const AcRxObject* obj) { return AcRxCast<AcDbFilter>(obj); }
  AcRxClass* isA() const override;
  // The key under which the filter is filed ("SPATIAL").
  virtual const wchar_t* filterKey() const = 0;

 protected:
  AcDbFilter() = default;
  AcDbFilter(const AcDbFilter&) = default;
};

class AcDbSpatialFilter : public AcDbFilter {
 public:
  AcDbSpatialFilter() = default;
  AcDbSpatialFilter(const AcGePoint2dArray& points, const AcGeVector3d& normal, double elevation, double frontClip,
                    double backClip, bool enabled);
  static AcRxClass* desc();
  static AcDbSpatialFilter* cast(const AcRxObject* obj) { return AcRxCast<AcDbSpatialFilter>(obj); }
  AcRxClass* isA() const override;
  AcRxObject* clone() const override { return new AcDbSpatialFilter(*this); }
  const wchar_t* filterKey() const override { return L"SPATIAL"; }

  // Fewer than two points, or a zero normal: eInvalidInput.
  Acad::ErrorStatus setDefinition(const AcGePoint2dArray& points, const AcGeVector3d& normal, double elevation, double frontClip,
                                  double backClip, bool enabled);
  Acad::ErrorStatus getDefinition(AcGePoint2dArray& points, AcGeVector3d& normal, double& elevation, double& frontClip,
                                  double& backClip, bool& enabled) const;
  bool isEnabled() const { return m_enabled; }
  Acad::ErrorStatus getClipSpaceToWCSMatrix(AcGeMatrix3d& xform) const;
  Acad::ErrorStatus getOriginalInverseBlockXform(AcGeMatrix3d& xform) const;
  Acad::ErrorStatus setClipSpaceToWCSMatrix(const AcGeMatrix3d& xform);
  Acad::ErrorStatus setOriginalInverseBlockXform(const AcGeMatrix3d& xform);
  bool hasOriginalInverseBlockXform() const { return m_inverseSet; }

 private:
  AcGePoint2dArray m_points;
  AcGeVector3d m_normal{0, 0, 1};
  double m_elevation = 0.0;
  double m_front = ACDB_INFINITE_XCLIP_DEPTH;
  double m_back = ACDB_INFINITE_XCLIP_DEPTH;
  bool m_enabled = true;
  bool m_clipSpaceSet = false;
  AcGeMatrix3d m_clipSpaceToWcs;
  bool m_inverseSet = false;
  AcGeMatrix3d m_originalInverse;
};

namespace AcDbIndexFilterManager {
// The reference must be in a database and open for write; the filter must
// not be in a database yet. A filter of the same key is replaced.
Acad::ErrorStatus addFilter(AcDbBlockReference* reference, AcDbFilter* filter);
Acad::ErrorStatus removeFilter(AcDbBlockReference* reference, const wchar_t* key = L"SPATIAL");
int numFilters(const AcDbBlockReference* reference);
// Opens filter number index (0 ..) in the given mode; the caller closes it.
Acad::ErrorStatus getFilter(const AcDbBlockReference* reference, int index, AcDb::OpenMode mode, AcDbFilter*& filter);
Acad::ErrorStatus getFilter(const AcDbBlockReference* reference, const AcRxClass* filterClass, AcDb::OpenMode mode, AcDbFilter*& filter);
}  // namespace AcDbIndexFilterManager
