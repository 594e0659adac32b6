/*
 * Builds the update notice window in code: a caption line, a read-only memo, a download button and
 * an exit button, with both clicks routed through lambdas to the member handlers. The download
 * button opens DownloadLink only when its scheme is http or https.
 */
#include "gallery/windows/version_window.h"

#include "platform/core/ascii_text.h"
#include "platform/forms/named_control.h"
#include "platform/shell/shell.h"

TForm18* Form18 = nullptr;

namespace {

bool IsWebAddress(const std::string& link) {
  const std::string scheme = AsciiLower(link.substr(0, link.find(':')));
  return link.find(':') != std::string::npos && (scheme == "http" || scheme == "https");
}

}  // namespace

TForm18::TForm18(TComponent* owner) : TForm(owner) {
  SetName("Form18");
  SetCaption("Update Check");
  SetBorderStyle(bsToolWindow);
  SetFormStyle(fsStayOnTop);
  SetPosition(poScreenCenter);
  SetColor(clWhite);
  SetClientWidth(365);
  SetClientHeight(486);
  Label1 = MakeControl<TLabel>(this, "Label1", "Es gibt eine neuere Version! / Download the newes Version!");
  Label1->SetAutoSize(false);
  Label1->SetWordWrap(true);
  Label1->SetBounds(16, 12, 333, 40);
  Memo1 = MakeControl<TMemo>(this, "Memo1");
  Memo1->SetReadOnly(true);
  Memo1->SetBorderStyle(bsNone);
  Memo1->SetColor(clWhite);
  Memo1->SetBounds(16, 60, 333, 360);
  BitBtn1 = MakeControl<TBitBtn>(this, "BitBtn1", "Download hier! / Download now!");
  BitBtn1->SetBounds(16, 436, 220, 32);
  BitBtn1->OnClick = [this](TObject* sender) { BitBtn1Click(sender); };
  BitBtn2 = MakeControl<TBitBtn>(this, "BitBtn2", "Exit");
  BitBtn2->SetBounds(249, 436, 100, 32);
  BitBtn2->OnClick = [this](TObject* sender) { BitBtn2Click(sender); };
}

void TForm18::BitBtn1Click(TObject*) {
  if (IsWebAddress(DownloadLink)) OpenDocument(DownloadLink);
}

// Hides rather than closes, so the form and its DownloadLink stay for the next showing.
void TForm18::BitBtn2Click(TObject*) { Hide(); }
