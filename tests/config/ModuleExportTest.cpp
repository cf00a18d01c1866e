// The reader and the text functions are reached through the module
// qob_common.arx, as the package's other modules reach them.

#include <gtest/gtest.h>

#include "check/QobChkFuncExport.h"
#include "config/ParaseCfgFile.h"
#include "tests/config/ConfigFiles.h"

namespace {

TEST(ModuleExports, ConfigurationReaderAndTextFunctions) {
  qob::test::ConfigFolder folder;
  CParaseCfgFile cfg(folder.Write("rooms.ini", "[RoomType]\nBedroom=bed|sleep\n"));
  CParaseCfgFile copy = cfg;
  CString type;
  EXPECT_TRUE(copy.GetMainType(L"roomtype", L"master bedroom", type, false));
  EXPECT_EQ(type.str(), L"Bedroom");
  EXPECT_EQ(cfg.GetTypeValue(L"RoomType", L"Bedroom").str(), L"bed|sleep");

  EXPECT_EQ(QobChkFuncExport::GetFloorRectNum(L"1-5"), 5);
  CString initials;
  QobChkFuncExport::GetWord1stLetter(L"卧室", initials);
  EXPECT_EQ(initials.str(), L"WS");
}

}  // namespace
