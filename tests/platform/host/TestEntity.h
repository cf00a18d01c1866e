#pragma once
// A custom entity as another library defines one: a square room-like
// entity that draws its outline only when asked to, and always a label box.

#include "interfaces/host/Host.h"

class TestRoom : public AcDbEntity {
 public:
  TestRoom() = default;
  TestRoom(const AcGePoint3d& corner, double size) : m_corner(corner), m_size(size) {}
  static AcRxClass* desc() {
    static AcRxClass cls(L"TestRoom", AcDbEntity::desc(), L"QOB_TESTROOM", L"tests", []() -> AcRxObject* { return new TestRoom; });
    return &cls;
  }
  static TestRoom* cast(const AcRxObject* obj) { return AcRxCast<TestRoom>(obj); }
  AcRxClass* isA() const override { return desc(); }
  AcRxObject* clone() const override { return new TestRoom(*this); }

  void setShowOutline(bool show) {
    assertWriteEnabled();
    m_showOutline = show;
  }
  AcGePoint3d corner() const { return m_corner; }

 protected:
  bool subWorldDraw(AcGiWorldDraw* wd) const override {
    if (m_showOutline) {
      AcGePoint3d pts[4] = {m_corner, m_corner + AcGeVector3d(m_size, 0, 0), m_corner + AcGeVector3d(m_size, m_size, 0),
                            m_corner + AcGeVector3d(0, m_size, 0)};
      wd->geometry().polygon(4, pts);
    }
    // The label: a text box in the middle.
    AcGePoint3d mid = m_corner + AcGeVector3d(m_size / 2, m_size / 2, 0);
    wd->geometry().text(mid, AcGeVector3d::kZAxis, AcGeVector3d::kXAxis, 10, 1, 0, L"R1");
    return true;
  }
  Acad::ErrorStatus subTransformBy(const AcGeMatrix3d& m) override {
    m_corner.transformBy(m);
    m_size *= m.scale();
    return Acad::eOk;
  }

 private:
  AcGePoint3d m_corner;
  double m_size = 100;
  bool m_showOutline = true;
};
