/*
 * Resets the host session before and after each test, so nothing a test leaves in it reaches the
 * next, and offers shortcuts for adding entities to model space.
 */
#pragma once
// A fresh host session for each test.

#include <gtest/gtest.h>

#include "interfaces/host/Host.h"

class HostTest : public ::testing::Test {
 protected:
  void SetUp() override { qob::host::ResetSession(); }
  void TearDown() override { qob::host::ResetSession(); }

  AcDbDatabase* db() const { return acdbHostApplicationServices()->workingDatabase(); }
  static AcDbObjectId Add(AcDbEntity* e) { return qob::host::AddToModelSpace(e); }
  static AcDbObjectId AddLine(double x1, double y1, double x2, double y2) {
    return Add(new AcDbLine(AcGePoint3d(x1, y1, 0), AcGePoint3d(x2, y2, 0)));
  }
};
