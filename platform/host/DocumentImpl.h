#pragma once
// The inside of AcApDocument: the state of one open drawing.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "interfaces/host/Host.h"

struct AcApDocument::Impl {
  std::wstring fileName;
  std::wstring title;
  std::unique_ptr<AcDbDatabase> database;
  AcTransactionManager transactions;
  qob::host::ViewRect view;
  std::vector<qob::host::ViewRect> previousViews;  // most recent last, at most 10
  AcGeMatrix3d ucs;
  std::map<std::wstring, qob::host::ResultValue> variables;  // by upper-cased name
  struct LispFunction {
    std::wstring name;
    int code = 0;
    void* app = nullptr;
  };
  std::vector<LispFunction> lispFunctions;
  int undoDepth = 0;
  int undoCount = 0;
};

namespace qob::host::detail {
// The default view of a new drawing: the limits (0,0)-(420,297).
ViewRect DefaultView();
void RemoveLispFunctionsOf(void* app);
}  // namespace qob::host::detail
