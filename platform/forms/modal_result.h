#pragma once

// Modal results of forms and the button codes of message boxes.
using TModalResult = int;
constexpr TModalResult mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6,
                       mrNo = 7;
constexpr int IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7;
