// Every generated Excel member, called on a recording dispatch object: one
// Invoke with the member's DISPID and kind, the arguments in order and
// converted by type, the named put argument, the result coerced to the
// member's type and owned by the caller, and the two exceptions.

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "tests/excel/MemberCall.h"

using qob::test::Answer;
using qob::test::MemberCall;
using qob::test::MemberRow;
using qob::test::MemberRows;
using qob::test::RecordingDispatch;

namespace {

// Empty parts are skipped, so an empty parameter list gives no entries rather than one empty
// entry, and a trailing semicolon adds nothing.
std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> parts;
  std::stringstream in(text);
  for (std::string part; std::getline(in, part, ';');)
    if (!part.empty()) parts.push_back(part);
  return parts;
}

// Whatever is neither a method nor a get counts as a put. The test of the totals makes sure that
// the table has no fourth kind.
WORD FlagsOf(const std::string& kind) {
  if (kind == "method") return DISPATCH_METHOD;
  if (kind == "get") return DISPATCH_PROPERTYGET;
  return DISPATCH_PROPERTYPUT;
}

// Names the failing member in traces and also serves as the key when the table is searched for
// duplicates.
std::string Label(const MemberRow& row) { return std::string(row.cls) + "::" + row.name; }

// The answer a member gets, of another type than its result where a
// conversion is due.
_variant_t AnswerFor(const std::string& result, RecordingDispatch& child) {
  // The answer is text, so the member yields 77 only if it really converts the result to its own
  // type.
  if (result == "long") return _variant_t(L"77");
  if (result == "double") return _variant_t(L"2.5");
  // Three is neither 0 nor 1, so the expected 1 shows that the value went through a logical
  // conversion and was not copied.
  if (result == "int") return _variant_t(LONG{3});
  if (result == "CString") return _variant_t(1.5);
  // The variant takes a reference of its own on the child. The child must therefore live longer
  // than the answer, and its count is one higher while the answer is stored.
  if (result == "IDispatch*") return _variant_t(static_cast<IDispatch*>(&child));
  if (result == "IUnknown*") return _variant_t(static_cast<IUnknown*>(&child));
  if (result == "VARIANT") return _variant_t(L"as is");
  return _variant_t();
}

// The expected value depends on the type and the position alone and has to agree with what
// MemberCall passes. Positions give different numbers, so swapped arguments of the same type are
// noticed: a long at position 2 must be 1002, at position 3 it must be 1003.
void CheckArgument(const std::string& type, int i, const _variant_t& arg, MemberCall& c) {
  SCOPED_TRACE("parameter " + std::to_string(i) + " " + type);
  if (type == "long") {
    EXPECT_EQ(arg.vt, VT_I4);
    EXPECT_EQ(arg.lVal, 1000 + i);
  } else if (type == "int") {
    // An int parameter stands for a logical value and travels as VT_BOOL. Even positions are true
    // and odd ones false, and true has to be VARIANT_TRUE, which is -1 and not 1.
    EXPECT_EQ(arg.vt, VT_BOOL);
    EXPECT_EQ(arg.boolVal, i % 2 ? VARIANT_FALSE : VARIANT_TRUE);
  } else if (type == "double") {
    EXPECT_EQ(arg.vt, VT_R8);
    // A quarter has an exact binary form, so comparing for equality is sound.
    EXPECT_EQ(arg.dblVal, i + 0.25);
  } else if (type == "const wchar_t*") {
    // This must stop the check, since bstrVal is a valid pointer only if the variant holds a
    // string.
    ASSERT_EQ(arg.vt, VT_BSTR);
    EXPECT_STREQ(arg.bstrVal, c.texts[i].c_str());
  } else if (type == "IDispatch*") {
    EXPECT_EQ(arg.vt, VT_DISPATCH);
    EXPECT_EQ(arg.pdispVal, &c.argument);
  } else if (type == "IUnknown*") {
    EXPECT_EQ(arg.vt, VT_UNKNOWN);
    EXPECT_EQ(arg.punkVal, static_cast<IUnknown*>(&c.argument));
  } else {
    // Also catches a type name in the table that no branch above handles.
    ASSERT_EQ(type, "const VARIANT&");
    // Odd positions are passed as left out: an error variant with DISP_E_PARAMNOTFOUND is how
    // Automation marks an omitted optional argument. Position 2 carries the number 102, position 3
    // is omitted.
    if (i % 2) {
      EXPECT_EQ(arg.vt, VT_ERROR);
      EXPECT_EQ(arg.scode, DISP_E_PARAMNOTFOUND);
    } else {
      EXPECT_EQ(arg.vt, VT_I4);
      EXPECT_EQ(arg.lVal, 100 + i);
    }
  }
}

// The got field tells which kind of result the row stored, so a member with the wrong return type
// fails even if the value would compare equal.
void CheckResult(const std::string& result, MemberCall& c, RecordingDispatch& child) {
  using Got = MemberCall::Got;
  if (result == "void") {
    EXPECT_EQ(c.got, Got::Void);
  } else if (result == "long") {
    EXPECT_EQ(c.got, Got::Long);
    EXPECT_EQ(c.longValue, 77);
  } else if (result == "double") {
    EXPECT_EQ(c.got, Got::Real);
    EXPECT_EQ(c.realValue, 2.5);
  } else if (result == "int") {
    EXPECT_EQ(c.got, Got::Bool);
    EXPECT_EQ(c.boolValue, 1);
  } else if (result == "CString") {
    EXPECT_EQ(c.got, Got::Text);
    EXPECT_EQ(c.textValue, CString(L"1.5"));
  } else if (result == "IDispatch*" || result == "IUnknown*") {
    const bool dispatch = result == "IDispatch*";
    EXPECT_EQ(c.got, dispatch ? Got::Dispatch : Got::Unknown);
    // Both kinds are compared as IUnknown, so one comparison serves dispatch and unknown results.
    IUnknown* got = dispatch ? static_cast<IUnknown*>(c.dispatchValue.GetInterfacePtr())
                             : c.unknownValue.GetInterfacePtr();
    EXPECT_EQ(got, static_cast<IUnknown*>(&child));
    // The test's own, the programmed answer's and the caller's reference.
    EXPECT_EQ(child.refs, 3u);
  } else {
    // A result type without a branch of its own fails here instead of passing unchecked.
    ASSERT_EQ(result, "VARIANT");
    EXPECT_EQ(c.got, Got::Variant);
    ASSERT_EQ(c.variantValue.vt, VT_BSTR);
    EXPECT_STREQ(c.variantValue.bstrVal, L"as is");
  }
}

}  // namespace

// The totals of Excel's version 9 object model: members per class, per kind
// and result type, and parameter uses per type.
TEST(ExcelMembers, TheTableHasEveryMember) {
  // The class counts below add up to the same number: 272 + 11 + 133 + 19 + 19 + 92 + 196 = 742.
  EXPECT_EQ(MemberRows().size(), 742u);
  std::map<std::string, int> perClass, perShape, perParameter;
  for (const MemberRow& row : MemberRows()) {
    ++perClass[row.cls];
    ++perShape[std::string(row.kind) + " " + row.result];
    for (const std::string& type : Split(row.params)) ++perParameter[type];
  }
  EXPECT_EQ(perClass, (std::map<std::string, int>{{"Ex_Application", 272}, {"Ex_Workbooks", 11},
                                                  {"Ex_Workbook", 133}, {"Ex_Sheets", 19},
                                                  {"Ex_Worksheets", 19}, {"Ex_Worksheet", 92},
                                                  {"Ex_Range", 196}}));
  // The same members by shape: 215 methods, 380 gets and 147 puts, again 742. A member that
  // changes its kind or result moves between two entries and fails here although the total stays.
  EXPECT_EQ(perShape, (std::map<std::string, int>{{"method void", 108}, {"method VARIANT", 71},
                                                  {"method IDispatch*", 21}, {"method int", 7},
                                                  {"method long", 3}, {"method CString", 3},
                                                  {"method double", 2}, {"get IDispatch*", 134},
                                                  {"get int", 87}, {"get long", 57},
                                                  {"get VARIANT", 53}, {"get CString", 35},
                                                  {"get double", 10}, {"get IUnknown*", 4},
                                                  {"put void", 147}}));
  EXPECT_EQ(perParameter, (std::map<std::string, int>{{"const VARIANT&", 613}, {"long", 90},
                                                      {"int", 65}, {"const wchar_t*", 42},
                                                      {"double", 9}, {"IDispatch*", 8},
                                                      {"IUnknown*", 1}}));
  // One member per name and class.
  std::map<std::string, int> names;
  // A second member with the same label raises a count instead of adding a key, so the map would
  // end up smaller than the table.
  for (const MemberRow& row : MemberRows()) ++names[Label(row)];
  EXPECT_EQ(names.size(), MemberRows().size());
}

TEST(ExcelMembers, EachMakesOneInvokeWithItsShape) {
  for (const MemberRow& row : MemberRows()) {
    SCOPED_TRACE(Label(row));
    RecordingDispatch child;  // outlives the answer that refers to it
    RecordingDispatch object;
    object.OnResult(row.dispid, AnswerFor(row.result, child));
    // Taken after the answer is stored, so it includes the answer's reference: 2 for members that
    // return an object, 1 for the rest.
    const ULONG childRefs = child.refs;
    {
      // Lives in a scope of its own so that the wrapper and the returned pointer release their
      // references before the counts are compared below.
      MemberCall c(&object);
      row.call(c);
      // Has to stop the test on failure, because the first recorded call is read next.
      ASSERT_EQ(object.calls.size(), 1u);
      const auto& call = object.calls[0];
      EXPECT_EQ(call.id, row.dispid);
      EXPECT_EQ(call.flags, FlagsOf(row.kind));
      // A void member must not ask the server for a result; the other members must.
      EXPECT_EQ(call.wantedResult, std::string(row.result) != "void");
      const auto types = Split(row.params);
      ASSERT_EQ(call.args.size(), types.size());
      for (std::size_t i = 0; i < types.size(); ++i)
        CheckArgument(types[i], static_cast<int>(i), call.args[i], c);
      // Automation requires the new value of a property put to be named DISPID_PROPERTYPUT;
      // methods and gets pass their arguments by position alone.
      if (std::string(row.kind) == "put")
        EXPECT_EQ(call.named, std::vector<DISPID>{DISPID_PROPERTYPUT});
      else
        EXPECT_TRUE(call.named.empty());
      CheckResult(row.result, c, child);
      // The recorded arguments may hold references to c's argument object. They go before the
      // count is checked and before c is destroyed, and the reference to the recorded call must
      // not be used after this.
      object.calls.clear();
      EXPECT_EQ(c.argument.refs, 1u);  // arguments are passed without a reference
    }
    EXPECT_EQ(object.refs, 1u);
    EXPECT_EQ(child.refs, childRefs);  // the caller's reference was released by its holder
  }
}

TEST(ExcelMembers, ServerErrorsRaiseTheDispatchException) {
  for (const MemberRow& row : MemberRows()) {
    SCOPED_TRACE(Label(row));
    RecordingDispatch object;
    Answer raised;
    // With this code the details come from the exception record, so the error, source and text set
    // below must reappear in the exception.
    raised.hr = DISP_E_EXCEPTION;
    raised.scode = E_INVALIDARG;
    raised.source = L"Spreadsheet";
    raised.description = L"refused";
    object.On(row.dispid, raised);
    MemberCall c(&object);
    try {
      row.call(c);
      ADD_FAILURE() << "no exception";
    } catch (const COleDispatchException& e) {
      EXPECT_EQ(e.m_scError, E_INVALIDARG);
      EXPECT_EQ(e.m_strSource, CString(L"Spreadsheet"));
      EXPECT_EQ(e.m_strDescription, CString(L"refused"));
    }
    // The exception left the member before a result could be stored.
    EXPECT_EQ(c.got, MemberCall::Got::Nothing);
    object.calls.clear();  // the record refers to c's argument object
  }
}

TEST(ExcelMembers, OtherFailuresRaiseTheComException) {
  for (const MemberRow& row : MemberRows()) {
    SCOPED_TRACE(Label(row));
    RecordingDispatch object;
    Answer failed;
    // A code other than DISP_E_EXCEPTION has no exception record. It raises COleException, which
    // is not related by inheritance to COleDispatchException, so the handler also proves which of
    // the two was thrown.
    failed.hr = DISP_E_BADPARAMCOUNT;
    object.On(row.dispid, failed);
    MemberCall c(&object);
    try {
      row.call(c);
      ADD_FAILURE() << "no exception";
    } catch (const COleException& e) {
      EXPECT_EQ(e.m_sc, DISP_E_BADPARAMCOUNT);
    }
    object.calls.clear();
  }
}

TEST(ExcelMembers, ResultsThatCannotBeConvertedRaiseTheComException) {
  for (const MemberRow& row : MemberRows()) {
    const std::string result = row.result;
    if (result == "void" || result == "VARIANT") continue;  // nothing to convert
    SCOPED_TRACE(Label(row));
    RecordingDispatch object;
    // Text for numbers and logical values, a number for objects; a null for text.
    _variant_t wrong = result == "CString" ? _variant_t() : _variant_t(L"not a value");
    // A plain number cannot be turned into an interface pointer.
    if (result == "IDispatch*" || result == "IUnknown*") wrong = _variant_t(LONG{5});
    // The type is set by hand because a default variant is VT_EMPTY, which converts to an empty
    // string, whereas VT_NULL does not convert to text.
    if (result == "CString") wrong.vt = VT_NULL;
    object.OnResult(row.dispid, wrong);
    MemberCall c(&object);
    try {
      row.call(c);
      ADD_FAILURE() << "no exception";
    } catch (const COleException& e) {
      EXPECT_EQ(e.m_sc, DISP_E_TYPEMISMATCH);
    }
    object.calls.clear();
  }
}

TEST(ExcelMembers, AWrapperWithoutObjectDoesNotCall) {
  for (const MemberRow& row : MemberRows()) {
    SCOPED_TRACE(Label(row));
    // Without an object the call must return normally with the neutral value of its type: zero, a
    // null pointer, an empty variant or an empty text. An exception would fail the test.
    MemberCall c(nullptr);
    row.call(c);
    const std::string result = row.result;
    if (result == "long") {
      EXPECT_EQ(c.longValue, 0);
    } else if (result == "IDispatch*") {
      EXPECT_FALSE(c.dispatchValue);
    } else if (result == "VARIANT") {
      EXPECT_EQ(c.variantValue.vt, VT_EMPTY);
    } else if (result == "CString") {
      EXPECT_TRUE(c.textValue.IsEmpty());
    }
  }
}

// The members the table reader and writer relies on, as Excel numbers them.
TEST(ExcelMembers, TheMembersOfTheTableReaderHaveExcelsShape) {
  struct Expected {
    const char* cls;
    const char* name;
    DISPID dispid;
    const char* kind;
    const char* result;
    std::size_t params;
  };
  // A DISPID alone does not identify a row: GetValue and SetValue share 0x6, being the get and put
  // of one property, and GetCount has 0x76 in two classes. The search below therefore goes by
  // class and name, and the kind is checked separately.
  const Expected expected[] = {
      {"Ex_Application", "GetWorkbooks", 0x23C, "get", "IDispatch*", 0},
      {"Ex_Application", "Quit", 0x12E, "method", "void", 0},
      {"Ex_Workbooks", "Open", 0x2AA, "method", "IDispatch*", 13},
      {"Ex_Workbooks", "Close", 0x115, "method", "void", 0},
      {"Ex_Workbook", "GetWorksheets", 0x1EE, "get", "IDispatch*", 0},
      {"Ex_Workbook", "Save", 0x11B, "method", "void", 0},
      {"Ex_Worksheets", "GetCount", 0x76, "get", "long", 0},
      {"Ex_Worksheets", "GetItem", 0xAA, "get", "IDispatch*", 1},
      {"Ex_Worksheet", "GetRange", 0xC5, "get", "IDispatch*", 2},
      {"Ex_Worksheet", "GetUsedRange", 0x19C, "get", "IDispatch*", 0},
      {"Ex_Range", "GetValue", 0x6, "get", "VARIANT", 0},
      {"Ex_Range", "SetValue", 0x6, "put", "void", 1},
      {"Ex_Range", "GetRows", 0x102, "get", "IDispatch*", 0},
      {"Ex_Range", "GetColumns", 0xF1, "get", "IDispatch*", 0},
      {"Ex_Range", "GetCount", 0x76, "get", "long", 0},
      {"Ex_Range", "Show", 0x1F0, "method", "VARIANT", 0},
      {"Ex_Application", "GetActivePrinter", 0x132, "get", "CString", 0},
      {"Ex_Application", "SetVisible", 0x22E, "put", "void", 1},
  };
  for (const Expected& e : expected) {
    SCOPED_TRACE(std::string(e.cls) + "::" + e.name);
    const MemberRow* found = nullptr;
    for (const MemberRow& row : MemberRows())
      if (std::string(row.cls) == e.cls && std::string(row.name) == e.name) found = &row;
    // Stops here if the member is absent, since the checks below read through the pointer.
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->dispid, e.dispid);
    EXPECT_STREQ(found->kind, e.kind);
    EXPECT_STREQ(found->result, e.result);
    // The table stores the parameters as one text, so they are split before counting; an empty
    // text counts as 0.
    EXPECT_EQ(Split(found->params).size(), e.params);
  }
}
