#pragma once
// One pass of the user's interactive selection: a single pick with the
// caller's prompt, during which a window-message filter turns the keys and
// clicks that end the selection into a pending status.
//
// Used by SelectEnts. Only one pass runs at a time (the host's selection is
// modal); the keyword characters and the pending status are shared with
// the filter while it runs.

#include "interfaces/kernel/ResultBuffer.h"
#include "interfaces/kernel/Selection.h"
#include "interfaces/win32/WinTypes.h"

namespace QobChkFuncExport {

// Runs a single selection (":S:$") into set with prompt (removal prompt
// empty) and filter. Returns 5000 when the user pressed Enter or Space or
// right-clicked, -5005 when he pressed a key among keywords (echoed on the
// command line), else 5100 when something was picked, -5002 when he
// cancelled and -5001 for anything else. The message filter is registered
// for the pass only. *userActed (when given) tells whether any of the
// user's messages reached the filter during the pass: a failure without
// one is the host's, not the user's, and asking again would fail again.
int SelectionPass(TPickEntSet& set, const wchar_t* prompt, const TRBList& filter, const wchar_t* keywords,
                  bool* userActed = nullptr);

// The pass's window-message filter. Enter and Space become Space with the
// pending status 5000; a keyword key is echoed and becomes Space with the
// pending status -5005; a right click gets the word parameter 0x20 and the
// pending status 5000. Never swallows a message, and does nothing while
// the host has no working database.
bool SelectionMessageFilter(MSG* message);

}  // namespace QobChkFuncExport
