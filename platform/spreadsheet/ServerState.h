#pragma once
// What the automation objects of one application share: the open
// workbooks, each held so that objects handed out for it notice when it is
// closed, and the application's own settings.

#include <memory>
#include <string>
#include <vector>

#include "platform/spreadsheet/Workbook.h"

namespace qob::spreadsheet {

// One open workbook. book is null once the workbook was closed; objects
// that still refer to it then raise "disconnected" errors.
struct OpenBook {
  std::unique_ptr<Workbook> book;
};

struct AppState {
  std::vector<std::shared_ptr<OpenBook>> books;  // in the order they were opened
  std::shared_ptr<OpenBook> active;
  unsigned newBookCounter = 0;
  bool visible = false;
  bool displayAlerts = true;
  bool quit = false;

  void close(const std::shared_ptr<OpenBook>& book);  // forgets and disconnects it
  void closeAll();
};

}  // namespace qob::spreadsheet
