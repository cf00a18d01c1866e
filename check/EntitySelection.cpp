#include "check/EntitySelection.h"

#include "check/SelectionPass.h"
#include "interfaces/host/AdeskTypes.h"

namespace QobChkFuncExport {

int SelectEnts(CString strFirstPrompt, CString strNextPrompt, TPickEntSet& result, TRBList& filter) {
  CString prompt = strFirstPrompt;
  bool first = true;
  TPickEntSet picked(2);  // the pass's set, reused by every pass
  for (;;) {
    bool userActed = false;
    const int status = SelectionPass(picked, prompt, filter, L"", &userActed);
    // A selection that fails before the user did anything (a filter the
    // host refuses, no drawing) would fail again on every further pass:
    // end with -5001, the picks so far staying in result, highlighted.
    if (status == RTERROR && !userActed) return status;
    if (first) {
      if (status == RTNORM) {
        prompt = strNextPrompt;
        first = false;
        picked.Redraw(3);
        result += picked;
      } else if (status == RTCAN || status == RTNONE) {
        picked.Redraw(4);
        return status;
      }
      // Anything else (nothing picked): the same prompt again.
    } else if (status == RTNORM) {
      picked.Redraw(3);
      result += picked;
    } else if (status == RTCAN) {
      result.Redraw(4);
      result.Free();
      return status;
    } else if (status != RTERROR) {
      return status;  // ended by the user; the picks stay highlighted
    }
  }
}

}  // namespace QobChkFuncExport
