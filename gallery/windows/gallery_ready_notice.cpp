/*
 * Builds the stay-on-top notice that ends a web gallery or thumbnails run; the run fills Label3.
 * Its buttons end it with mrOk (show in the browser) or mrCancel (don't show). Return picks show
 * and Escape picks don't show.
 */
#include "gallery/windows/gallery_ready_notice.h"

#include "platform/forms/named_control.h"

TForm4* Form4 = nullptr;

TForm4::TForm4(TComponent* owner) : TForm(owner) {
  SetName("Form4");
  SetCaption("Yes!");
  SetPosition(poScreenCenter);
  SetFormStyle(fsStayOnTop);  // over the main window, which stays on top
  SetClientWidth(560);
  SetClientHeight(160);
  Label1 = LabelAt(this, "Label1", "Complette!", 14, 12);
  Bold(Label1);
  Label2 = LabelAt(this, "Label2", "Your Can Start Gallery From:", 14, 38);
  Label3 = Placed(MakeControl<TLabel>(this, "Label3"), 14, 60, 532, 40);
  // AutoSize off with word wrap keeps a long path inside the 532 by 40 box.
  Label3->SetAutoSize(false);
  Label3->SetWordWrap(true);
  BitBtn1 = Placed(MakeControl<TBitBtn>(this, "BitBtn1", "Galerie zeigen / Show Gallery In Your Browser!"), 14,
                   114, 320, 32);
  BitBtn1->SetModalResult(mrOk);
  BitBtn2 = Placed(MakeControl<TBitBtn>(this, "BitBtn2", "Nicht anzeigen / Don't Show!"), 344, 114, 202, 32);
  BitBtn2->SetModalResult(mrCancel);
  BitBtn1->SetDefault(true);
  BitBtn2->SetCancel(true);
}
