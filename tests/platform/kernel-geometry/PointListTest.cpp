#include <gtest/gtest.h>

#include "interfaces/kernel/GeTolerance.h"
#include "interfaces/kernel/TPointList.h"

namespace {

std::vector<double> Xs(const TPointList& list) {
  std::vector<double> xs;
  for (int i = 0; i < list.Length(); ++i) xs.push_back(list[i].x);
  return xs;
}

TEST(PointList, StartsWithTheSegmentEnds) {
  TPointList list(TADSGePoint3d(0, 0, 0), TADSGePoint3d(1000, 0, 0), 0.0);
  ASSERT_EQ(list.Length(), 2);
  EXPECT_EQ(Xs(list), (std::vector<double>{0, 1000}));
  EXPECT_DOUBLE_EQ(list.Tolerance(), GeEps);
  EXPECT_EQ(list.GetAt(2), nullptr);
}

TEST(PointList, KeepsPointsInOrderFromTheStart) {
  TPointList list(TADSGePoint3d(1000, 0, 0), TADSGePoint3d(0, 0, 0), 0.0);  // runs towards -x
  EXPECT_EQ(list.Insert(TADSGePoint3d(200, 0, 0), 0), 1);
  EXPECT_EQ(list.Insert(TADSGePoint3d(700, 0, 0), 0), 1);
  EXPECT_EQ(list.Insert(TADSGePoint3d(500, 0, 0), 0), 2);
  EXPECT_EQ(Xs(list), (std::vector<double>{1000, 700, 500, 200, 0}));
  for (int i = 1; i < list.Length(); ++i) EXPECT_LT(list.ParamAt(i - 1), list.ParamAt(i));
}

TEST(PointList, MergesPointsWithinTheTolerance) {
  TPointList list(TADSGePoint3d(0, 0, 0), TADSGePoint3d(1000, 0, 0), 0.0);
  list.Insert(TADSGePoint3d(500, 0, 0), 0);
  // Near an end or an inserted point: merged, the list does not grow.
  EXPECT_EQ(list.Insert(TADSGePoint3d(GeEps * 0.5, 0, 0), 0), 0);
  EXPECT_EQ(list.Insert(TADSGePoint3d(1000 - GeEps * 0.5, 0, 0), 0), 2);
  EXPECT_EQ(list.Insert(TADSGePoint3d(500 + GeEps * 0.5, 0, 0), 0), 1);
  EXPECT_EQ(list.Length(), 3);
  // Farther than the tolerance: a new point.
  EXPECT_EQ(list.Insert(TADSGePoint3d(500 + GeEps * 3, 0, 0), 0), 2);
  EXPECT_EQ(list.Length(), 4);
}

TEST(PointList, ExplicitToleranceIsUsed) {
  TPointList list(TADSGePoint3d(0, 0, 0), TADSGePoint3d(1000, 0, 0), 10.0);
  EXPECT_EQ(list.Insert(TADSGePoint3d(5, 0, 0), 0), 0);
  EXPECT_EQ(list.Length(), 2);
}

TEST(PointList, PointsOffTheSegmentAreRefused) {
  TPointList list(TADSGePoint3d(0, 0, 0), TADSGePoint3d(1000, 0, 0), 0.0);
  EXPECT_EQ(list.Insert(TADSGePoint3d(500, 10, 0), 0), -1);   // off the line
  EXPECT_EQ(list.Insert(TADSGePoint3d(1500, 0, 0), 0), -1);   // beyond the end
  EXPECT_EQ(list.Insert(TADSGePoint3d(-500, 0, 0), 0), -1);   // before the start
  EXPECT_EQ(list.Length(), 2);
  // With bExtend the line beyond the ends is accepted, still in order.
  EXPECT_EQ(list.Insert(TADSGePoint3d(1500, 0, 0), 1), 2);
  EXPECT_EQ(list.Insert(TADSGePoint3d(-500, 0, 0), 1), 0);
  EXPECT_EQ(Xs(list), (std::vector<double>{-500, 0, 1000, 1500}));
  EXPECT_EQ(list.Insert(TADSGePoint3d(500, 10, 0), 1), -1);
}

TEST(PointList, TouchingAtAnEndDoesNotLengthenTheList) {
  // A segment ending on an outline: the outline's intersection with it is
  // its own end point, which is merged.
  TPointList list(TADSGePoint3d(0, 500, 0), TADSGePoint3d(1000, 500, 0), 0.0);
  list.Insert(TADSGePoint3d(1000, 500, 0), 0);
  list.Insert(TADSGePoint3d(1000, 500 + 1e-7, 0), 0);
  EXPECT_EQ(list.Length(), 2);
}

}  // namespace
