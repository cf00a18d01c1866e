// GetWord1stLetter: the initials of a whole text.

#include <stdexcept>

#include <gtest/gtest.h>

#include "check/QobChkFuncExport.h"
#include "interfaces/win32/CodePage.h"

namespace {

struct WordCase {
  const wchar_t* text;
  const wchar_t* initials;
};

class WordInitialsTest : public testing::TestWithParam<WordCase> {};

TEST_P(WordInitialsTest, Initials) {
  CString initials = L"old content";
  QobChkFuncExport::GetWord1stLetter(GetParam().text, initials);
  EXPECT_EQ(initials.str(), GetParam().initials) << "text '" << GetParam().text << "'";
}

INSTANTIATE_TEST_SUITE_P(
    Texts, WordInitialsTest,
    testing::Values(
        WordCase{L"中国", L"ZG"}, WordCase{L"A中b", L"AZb"}, WordCase{L"中，国", L"ZG"},
        WordCase{L"", L""}, WordCase{L"Room 101", L"Room 101"},
        WordCase{L"卧室", L"WS"}, WordCase{L"楼梯间", L"LTJ"}, WordCase{L"厨房/餐厅", L"CF/CT"},
        // Level-2 characters and radical components.
        WordCase{L"亍丌兀", L"CJW"}, WordCase{L"讴廨砘齄", L"OXDZ"}, WordCase{L"氵扌", L"[["},
        // Full-width forms and symbols of GB2312 have no letter.
        WordCase{L"\xFF21\xFF11\x3001", L""},
        // A character GBK cannot hold becomes its default character '?'.
        WordCase{L"中\x0E01国", L"Z?G"},
        // GBK characters outside GB2312 give nothing and leave the next
        // character whole: 丂 (0x81 0x40), 國 (0x87 0xF8), 們 (0x82 0x83).
        WordCase{L"丂中", L"Z"}, WordCase{L"國家", L"J"}, WordCase{L"我們的", L"WD"}));

TEST(WordInitialsCodePage, FollowsTheAnsiCodePage) {
  // In a Western code page the Chinese characters cannot be represented.
  const UINT previous = qob::win32::SetAnsiCodePage(1252);
  CString initials;
  QobChkFuncExport::GetWord1stLetter(L"A中b", initials);
  qob::win32::SetAnsiCodePage(previous);
  EXPECT_EQ(initials.str(), L"A?b");
}

}  // namespace

namespace {

TEST(WordInitialsCodePage, FailedConversionThrows) {
  const UINT previous = qob::win32::SetAnsiCodePage(12345);  // no such code page
  CString initials = L"old";
  EXPECT_THROW(QobChkFuncExport::GetWord1stLetter(L"中国", initials), std::runtime_error);
  // An empty text needs no conversion.
  EXPECT_NO_THROW(QobChkFuncExport::GetWord1stLetter(L"", initials));
  EXPECT_TRUE(initials.IsEmpty());
  qob::win32::SetAnsiCodePage(previous);
}

}  // namespace
