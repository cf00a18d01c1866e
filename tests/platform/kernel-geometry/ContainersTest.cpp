/*
 * Checks how the kernel's containers own, copy and resize what they hold, and that rectangles and
 * polylines behave as independent values. The pointer-list tests count live objects through one
 * static counter, so a missed or doubled delete shows up as a wrong number. That counter is
 * shared: each of those tests has to leave it at zero for the next. The remaining tests build a
 * value, copy or change it, and look at both sides.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "interfaces/kernel/TArray.h"
#include "interfaces/kernel/TDPtrList.h"
#include "interfaces/kernel/TGGePoly2D.h"
#include "interfaces/kernel/TGGeRectAngle.h"
#include "interfaces/kernel/TWCString.h"

namespace {

// Counts its living instances. The copy constructor has to count as well, since a deep list copy
// creates objects through it and the destructor would otherwise push the count below the truth.
struct Counted {
  static inline int alive = 0;
  int value;
  explicit Counted(int v) : value(v) { ++alive; }
  Counted(const Counted& o) : value(o.value) { ++alive; }
  ~Counted() { --alive; }
};

TEST(TDPtrList, OwningListDeletesAndCopiesDeeply) {
  {
    // The 1 makes the list the owner of its objects; without it, as in the next test, they are
    // left alone.
    TDPtrList<Counted> list(1);
    list.Append(new Counted(1));
    list.Append(new Counted(2));
    list.InsertAt(0, new Counted(0));
    EXPECT_EQ(Counted::alive, 3);
    TDPtrList<Counted> copy = list;
    EXPECT_EQ(Counted::alive, 6);
    EXPECT_NE(copy.GetAt(0), list.GetAt(0));
    EXPECT_EQ(copy.GetAt(2)->value, 2);
    // Removing from an owning list deletes the object, so the count drops from 6 to 5 and the copy
    // keeps its three.
    list.Remove(1);
    EXPECT_EQ(Counted::alive, 5);
    // Detaching takes the object out without deleting it, and the duty to delete passes to the
    // caller.
    Counted* taken = copy.Detach(0);
    EXPECT_EQ(copy.Length(), 2);
    delete taken;
    EXPECT_EQ(list.GetAt(5), nullptr);
  }
  EXPECT_EQ(Counted::alive, 0);
}

TEST(TDPtrList, NonOwningListLeavesObjectsAndWalksWithItsCursor) {
  Counted a(1), b(2);
  {
    TDPtrList<Counted> list;
    list.Append(&a);
    list.Append(&b);
    TDPtrList<Counted> copy = list;
    EXPECT_EQ(copy.GetAt(1), &b);
    int sum = 0;
    for (list.GoHead(); !list.IsEnd(); list.GoNext()) sum += list.Current()->value;
    EXPECT_EQ(sum, 3);
    list.RemoveAll();
  }
  // Neither RemoveAll nor the end of the two lists touched the objects, which live on the stack
  // and would otherwise be destroyed twice.
  EXPECT_EQ(Counted::alive, 2);
}

TEST(TArray, CountIndexResizeCopy) {
  TArray<std::pair<std::wstring, std::wstring>> attrs;
  EXPECT_EQ(attrs.GetSize(), 0);
  attrs.Add({L"name", L"value"});
  // Growing keeps the first element and fills the new places with empty pairs.
  attrs.SetSize(3);
  EXPECT_EQ(attrs.GetSize(), 3);
  EXPECT_EQ(attrs[0].first, L"name");
  EXPECT_TRUE(attrs[2].first.empty());
  TArray<std::pair<std::wstring, std::wstring>> copy = attrs;
  copy[0].second = L"changed";
  EXPECT_EQ(attrs[0].second, L"value");
  // Asking for more elements than there are removes those that exist and does not fail.
  copy.RemoveAt(0, 10);
  EXPECT_EQ(copy.GetSize(), 0);
}

TEST(TWCString, CapacityAndText) {
  TWCString name(256);
  EXPECT_TRUE(name.IsEmpty());
  EXPECT_GE(name.GetCapacity(), 256);
  name = L"CMDECHO";
  EXPECT_EQ(name.Compare(L"CMDECHO"), 0);
  EXPECT_EQ(std::wstring(static_cast<const wchar_t*>(name)), L"CMDECHO");
  name += L'1';
  EXPECT_EQ(name.GetLength(), 8);
  // The cast picks the text constructor over the capacity one; null text gives an empty string.
  EXPECT_EQ(TWCString(static_cast<const wchar_t*>(nullptr)).GetLength(), 0);
}

TEST(TGGeRectAngle, CornersInAnyOrder) {
  // The corners are mixed in x and y. The nodes still start at the lower left, with the opposite
  // corner at index 2, and the heights 5 and 7 are dropped to 0.
  const TGGePoly2D r = TGGeRectAngle(TADSGePoint3d(100, 0, 5), TADSGePoint3d(0, 50, 7)).AsPoly2D();
  ASSERT_EQ(r.Length(), 4);
  EXPECT_EQ(r.IsClosed(), 1);
  EXPECT_DOUBLE_EQ(r.GetAt(0)->x, 0);
  EXPECT_DOUBLE_EQ(r.GetAt(0)->y, 0);
  EXPECT_DOUBLE_EQ(r.GetAt(2)->x, 100);
  EXPECT_DOUBLE_EQ(r.GetAt(2)->y, 50);
  EXPECT_DOUBLE_EQ(r.GetAt(2)->z, 0);
  EXPECT_DOUBLE_EQ(r.PathArea(), 5000);
}

TEST(TGGePoly2D, CopiesAreIndependent) {
  TGGePoly2D a(1);
  a.AppendNode(TADSGePoint3d(0, 0, 0), 0.5, 0);
  a.AppendNode(TADSGePoint3d(10, 0, 0), 0.0, 0);
  TGGePoly2D b = a;
  // Setting a node replaces its bulge too, which the assignment below then carries over to a.
  b.SetNodeAt(0, TADSGePoint3d(1, 1, 0), 0.0);
  EXPECT_DOUBLE_EQ(a.GetAt(0)->x, 0);
  EXPECT_DOUBLE_EQ(a.GetBulgeAt(0), 0.5);
  a = b;
  EXPECT_DOUBLE_EQ(a.GetBulgeAt(0), 0.0);
  TGGePoly2D c = std::move(a);
  EXPECT_EQ(c.Length(), 2);
  // The closed flag moves along with the nodes.
  EXPECT_EQ(c.IsClosed(), 1);
}

}  // namespace
