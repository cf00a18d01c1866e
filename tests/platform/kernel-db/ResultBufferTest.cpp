// Result-buffer builders.

#include <gtest/gtest.h>

#include "interfaces/host/Editor.h"
#include "interfaces/host/HostControl.h"
#include "interfaces/kernel/ResultBuffer.h"

namespace {

TEST(ResultBufferTest, GroupsTakeTheTypeOfTheirValue) {
  // A literal 0 could also pass for a null pointer; the type shows that it is taken as an integer.
  EXPECT_EQ(TGroups(0).GetType(), RTSHORT);
  EXPECT_EQ(TGroups(0).Get()->resval.rint, 0);
  // The largest 16-bit value is 32767, so this one moves to the long field. Readers have to look
  // at the type before choosing a field of the union.
  TGroups big(100000);
  EXPECT_EQ(big.GetType(), RTLONG) << "does not fit 16 bits";
  EXPECT_EQ(big.Get()->resval.rlong, 100000);
  EXPECT_EQ(TGroups(2.5).Get()->resval.rreal, 2.5);
  EXPECT_STREQ(TGroups(L"abc").Get()->resval.rstring, L"abc");
  TGroups pt(TADSGePoint3d(1, 2, 3));
  EXPECT_EQ(pt.GetType(), RT3DPOINT);
  EXPECT_EQ(pt.Get()->resval.rpoint[2], 3);
  // The two-argument form names the code itself instead of deriving it from the value.
  TGroups handle(160, 7);
  EXPECT_EQ(handle.Get()->resval.mnInt64, 7);
}

TEST(ResultBufferTest, GroupsSetSystemVariables) {
  // These tests have no fixture, so the session is reset here.
  qob::host::ResetSession();
  ASSERT_EQ(acedSetVar(L"CMDECHO", TGroups(0)), RTNORM);
  resbuf value{};
  ASSERT_EQ(acedGetVar(L"CMDECHO", &value), RTNORM);
  EXPECT_EQ(value.resval.rint, 0);
  // Leaves CMDECHO at 1 for whatever runs next in the same session.
  ASSERT_EQ(acedSetVar(L"CMDECHO", TGroups(1)), RTNORM);
}

TEST(ResultBufferTest, ListsChainTheirPairsAndCopyDeeply) {
  TRBList list(RTDXF0, L"QOB_SPACE");
  // The constructor supplies the first pair and the four chained calls the rest, in order.
  list.Append(8, L"0").Append(62, 1).Append(40, 2.5).Append(10, TADSGePoint3d(1, 2, 3));
  ASSERT_EQ(list.Length(), 5);
  std::vector<qob::host::ResultValue> values = qob::host::ToValues(list);
  EXPECT_EQ(values[0].code, RTDXF0);
  EXPECT_EQ(values[0].text, L"QOB_SPACE");
  EXPECT_EQ(values[2].integer, 1);
  EXPECT_EQ(values[3].real, 2.5);
  EXPECT_EQ(values[4].point[1], 2);

  TRBList copy = list;
  EXPECT_NE(copy.Get(), list.Get());
  EXPECT_TRUE(qob::host::ChainsEqual(copy, list));
  list.Free();
  EXPECT_TRUE(list.IsEmpty());
  EXPECT_EQ(copy.Length(), 5) << "the copy does not share the chain";

  // The list still compares equal after the call, so detaching does not empty it. The returned
  // chain is the caller's to release.
  resbuf* detached = copy.Detach();
  EXPECT_TRUE(qob::host::ChainsEqual(detached, copy));
  acutRelRb(detached);
}

}  // namespace
