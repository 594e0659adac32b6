/*
 * Builds the notice shown after the PDF is written: a drawn "PDF" picture, two labels and two
 * buttons. Its first button returns mrOk, which TPdfOutput::EndNotice takes as the wish to open
 * the document; the second returns mrCancel.
 */
#include "gallery/windows/pdf_ready_notice.h"

#include "gallery/windows/button_pictures.h"
#include "gallery/windows/caption_tables.h"
#include "platform/forms/named_control.h"

TForm20* Form20 = nullptr;

TForm20::TForm20(TComponent* owner) : TForm(owner) {
  SetName("Form20");
  SetCaption("Mosaikum");
  SetPosition(poScreenCenter);
  SetFormStyle(fsStayOnTop);  // over the main window, which stays on top
  SetClientWidth(400);
  SetClientHeight(130);
  Image1 = Placed(MakeControl<TImage>(this, "Image1"), 14, 14, 64, 64);
  DrawButtonPicture(Image1->Picture(), "PDF", 64, 64, RGB(178, 34, 34));
  Label1 = LabelAt(this, "Label1", "Die Mosaikum ist nun erstellt. ", 94, 20);
  Label2 = LabelAt(this, "Label2", German(kPdfReadyCaptions, "Label2"), 94, 46);
  BitBtn1 = Placed(MakeControl<TBitBtn>(this, "BitBtn1", "Anzeigen"), 94, 88, 130, 32);
  BitBtn1->SetModalResult(mrOk);
  BitBtn2 = Placed(MakeControl<TBitBtn>(this, "BitBtn2", "Nicht zeigen"), 234, 88, 130, 32);
  BitBtn2->SetModalResult(mrCancel);
  // Return chooses the first button and Escape the second, so the keyboard answers as the buttons
  // do.
  BitBtn1->SetDefault(true);
  BitBtn2->SetCancel(true);
}
