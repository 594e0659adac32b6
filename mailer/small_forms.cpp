#include "mailer/mailer_forms.h"
#include "platform/forms/named_control.h"

namespace mailorix {

TForm6* Form6 = nullptr;
TForm7* Form7 = nullptr;

TForm6::TForm6(TComponent* owner) : TForm(owner) {
  SetName("Form6");
  SetCaption("Control");
  SetBorderStyle(bsSizeToolWin);  // so the window manager keeps it with the main window, above it
  SetClientWidth(460);
  SetClientHeight(320);
  Memo1 = MakeControl<TMemo>(this, "Memo1");
  Memo1->SetBounds(0, 0, 460, 320);
  Memo1->SetReadOnly(true);
  TFont courier;
  courier.SetName("Courier");
  courier.SetSize(9);
  Memo1->SetFont(courier);
}

TForm7::TForm7(TComponent* owner) : TForm(owner) {
  SetName("Form7");
  SetCaption("Login");
  SetPosition(poScreenCenter);
  SetBorderStyle(bsDialog);
  SetClientWidth(280);
  SetClientHeight(130);
  Label1 = MakeControl<TLabel>(this, "Label1", "Username");
  Label1->SetBounds(12, 16, 80, 20);
  Label2 = MakeControl<TLabel>(this, "Label2", "Password");
  Label2->SetBounds(12, 48, 80, 20);
  Edit1 = MakeControl<TEdit>(this, "Edit1");
  Edit1->SetBounds(100, 12, 168, 24);
  Edit2 = MakeControl<TEdit>(this, "Edit2");
  Edit2->SetBounds(100, 44, 168, 24);
  Edit2->SetPasswordChar('*');
  Button1 = MakeControl<TButton>(this, "Button1", "Ok");
  Button1->SetBounds(100, 88, 80, 28);
  Button1->SetModalResult(mrOk);
  Button2 = MakeControl<TButton>(this, "Button2", "Abort");
  Button2->SetBounds(188, 88, 80, 28);
  Button2->SetModalResult(mrCancel);
  Button2->OnClick = [this](TObject* s) { Button2Click(s); };
}

void TForm7::Button2Click(TObject*) { Hide(); }

void CreateMailerWindows() {
  Form1 = CreateForm<TForm1>();
  Form2 = CreateForm<TForm2>();
  Form4 = CreateForm<TForm4>();
  Form6 = CreateForm<TForm6>();
  Form7 = CreateForm<TForm7>();
  // Ordinary windows: the main window's own ones stay above it, and the
  // window manager stacks the program among others by the user's clicks.
  for (TForm* own : std::initializer_list<TForm*>{Form2, Form4, Form6, Form7}) own->SetPopupParent(Form1);
}

}  // namespace mailorix
