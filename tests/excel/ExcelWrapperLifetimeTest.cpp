// The lifetime rules shared by the seven Excel wrappers.

#include <gtest/gtest.h>

#include "excel/ExcelDispatch.h"
#include "tests/excel/RecordingDispatch.h"

using qob::test::RecordingDispatch;

template <class Wrapper, class Holder>
void CheckLifetime() {
  RecordingDispatch object;
  object.AddRef();  // the reference the wrapper takes over
  {
    Wrapper first(&object);
    EXPECT_EQ(object.refs, 2u);
    {
      Wrapper copy(first);  // copy, then destroy: the source stays usable
      EXPECT_EQ(object.refs, 3u);
    }
    EXPECT_EQ(object.refs, 2u);
    EXPECT_EQ(first.m_lpDispatch, &object);

    first = first;  // self-assignment keeps the object
    EXPECT_EQ(object.refs, 2u);
    EXPECT_EQ(first.m_lpDispatch, &object);

    Holder holder(first);  // the type library's holder of the same interface
    Wrapper converted(holder);
    EXPECT_EQ(object.refs, 4u);

    RecordingDispatch other;
    Wrapper second(&other);
    other.AddRef();
    second = first;  // adds to the new object, releases the old one
    EXPECT_EQ(other.refs, 1u);
    EXPECT_EQ(object.refs, 5u);
  }
  // The last holder released Excel's object; nothing was released twice.
  EXPECT_EQ(object.refs, 1u);
  EXPECT_EQ(object.overReleased, 0);

  Wrapper empty;
  EXPECT_EQ(empty.m_lpDispatch, nullptr);
  Wrapper fromEmpty(empty);
  EXPECT_EQ(fromEmpty.m_lpDispatch, nullptr);
}

TEST(ExcelWrappers, LifetimeOfEveryWrapper) {
  CheckLifetime<Ex_Application, _Application>();
  CheckLifetime<Ex_Workbooks, TEXCEL9::Workbooks>();
  CheckLifetime<Ex_Workbook, TEXCEL9::_Workbook>();
  CheckLifetime<Ex_Sheets, TEXCEL9::Sheets>();
  CheckLifetime<Ex_Worksheets, TEXCEL9::Worksheets>();
  CheckLifetime<Ex_Worksheet, TEXCEL9::_Worksheet>();
  CheckLifetime<Ex_Range, Range>();
}

TEST(ExcelWrappers, HaveNoDataOfTheirOwn) {
  static_assert(sizeof(Ex_Range) == sizeof(COleDispatchDriver));
  static_assert(sizeof(Ex_Application) == sizeof(COleDispatchDriver));
  static_assert(!std::is_polymorphic_v<Ex_Worksheet>);
  SUCCEED();
}

TEST(ExcelWrappers, AFailedCallKeepsTheReference) {
  RecordingDispatch object;
  qob::test::Answer failed;
  failed.hr = E_FAIL;
  object.On(0x76, failed);
  Ex_Range range;
  range.AttachDispatch(&object, FALSE);
  EXPECT_THROW(range.GetCount(), COleException);
  EXPECT_EQ(range.m_lpDispatch, &object);
  EXPECT_EQ(object.refs, 1u);
}
