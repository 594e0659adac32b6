/*
 * A centred, stay-on-top notice holding one bilingual please-wait label, shown while data is
 * written.
 */
#include "gallery/windows/busy_notice.h"

#include "platform/forms/named_control.h"

TSchreibeDaten* SchreibeDaten = nullptr;

TSchreibeDaten::TSchreibeDaten(TComponent* owner) : TForm(owner) {
  SetName("SchreibeDaten");
  SetCaption("Write Data");
  SetBorderStyle(bsDialog);
  SetFormStyle(fsStayOnTop);
  SetPosition(poScreenCenter);
  SetClientWidth(260);
  SetClientHeight(70);
  Label1 = LabelAt(this, "Label1", "Bitte warten / Please wait..", 0, 24);
  // Centres the label horizontally in the 260-pixel client area by its measured width.
  Label1->SetLeft((260 - Label1->Width()) / 2);
}
