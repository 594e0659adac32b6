#pragma once

#include "platform/forms/control.h"
#include "platform/forms/modal_answerer.h"
#include "platform/forms/modal_result.h"

class TMainMenu;

enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum TFormStyle { fsNormal, fsStayOnTop };
enum TPosition { poDesigned, poScreenCenter };
enum TCloseAction { caNone, caHide, caFree, caMinimize };

using TBorderIcons = unsigned;
constexpr TBorderIcons biSystemMenu = 1, biMinimize = 2, biMaximize = 4;

using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;

// A window. Forms start hidden; Show, ShowModal and Close work as in the
// class library, and closing the main form ends the program.
class TForm : public TWinControl {
 public:
  explicit TForm(TComponent* owner = nullptr);
  ~TForm() override;

  QWidget* ClientWidget() const override { return client_; }

  std::string Caption() const override;
  void SetCaption(const std::string& value) override;
  int ClientWidth() const;
  int ClientHeight() const;
  void SetClientWidth(int value);
  void SetClientHeight(int value);
  // Left and Top place the window's frame, as they read it; width and
  // height are the client area's.
  void SetBounds(int left, int top, int width, int height) override;

  TFormBorderStyle BorderStyle() const { return border_style_; }
  void SetBorderStyle(TFormBorderStyle value);
  TBorderIcons BorderIcons() const { return border_icons_; }
  void SetBorderIcons(TBorderIcons value);
  TFormStyle FormStyle() const { return form_style_; }
  // A shown form changes in place, without being hidden and shown again.
  void SetFormStyle(TFormStyle value);
  TPosition Position() const { return position_; }
  void SetPosition(TPosition value) { position_ = value; }
  TMainMenu* Menu() const { return menu_; }
  void SetMenu(TMainMenu* menu);
  // The window this one belongs to: while that is shown, this one stays
  // above it (transient for it), whatever is clicked.
  TForm* PopupParent() const { return popup_parent_; }
  void SetPopupParent(TForm* form) { popup_parent_ = form; }

  // Escape works as the close box (a dialog closes without its action),
  // unless a control or a Cancel button takes the key.
  bool CloseOnEscape() const { return close_on_escape_; }
  void SetCloseOnEscape(bool value);

  // Showing a form that is shown already brings it to the front with the
  // focus, restored when it was minimised. A form that opens has the
  // keyboard in its first field (opening_focus.h). Hiding the active form
  // hands the activation back to the window in front before it
  // (dialog_owner.h).
  void SetVisible(bool value) override;
  // Shows the form and waits until its ModalResult is set or it is closed
  // (mrCancel), then asks OnClose: caNone keeps the form up, caFree frees it
  // once the call has returned. An installed answerer (modal_answerer.h)
  // answers instead of the user, again after each caNone.
  TModalResult ShowModal();
  TModalResult ModalResult() const { return modal_result_; }
  void SetModalResult(TModalResult value) { modal_result_ = value; }
  // Asks OnClose what to do (hide by default); the main form's close ends
  // the program.
  void Close();
  // Fires OnCreate; CreateForm calls it once the form is built.
  void DoCreate();

  TNotifyEvent OnCreate;
  TNotifyEvent OnShow;
  TCloseEvent OnClose;

 private:
  friend void SetStayOnTopSuspended(bool suspended);
  void ApplyWindowFlags();
  void PlaceOnScreen();
  void KeepAbovePopupParent();
  void AskAnswerer(const TModalAnswerer& answerer);
  void WaitModally();
  // Hides the form and frees it from the message loop.
  void FreeLater();
  QWidget* client_;
  TFormBorderStyle border_style_ = bsSizeable;
  TBorderIcons border_icons_ = biSystemMenu | biMinimize | biMaximize;
  TFormStyle form_style_ = fsNormal;
  TPosition position_ = poDesigned;
  TMainMenu* menu_ = nullptr;
  TForm* popup_parent_ = nullptr;
  TModalResult modal_result_ = mrNone;
  bool in_modal_ = false;
  bool close_on_escape_ = false;
};

// While another program's windows share the screen with this program's as
// equals (the mail sender the gallery builder started), no window of this
// program stays on top, so that the other's windows and notices can come in
// front of them; windows with a popup parent still stay above it. The forms
// keep their FormStyle and stay on top again once the suspension ends.
void SetStayOnTopSuspended(bool suspended);
bool StayOnTopSuspended();
// Notes that the program has just started another program or opened a
// document: the window that shows takes the keyboard, and a window of this
// program hidden meanwhile does not take it back.
void LeaveActivationToAnotherProgram();
// Notes that the program started last has ended: the keyboard, wherever
// the window manager gives it among this program's windows as that
// program's windows go, returns to the window in front.
void TakeActivationBackFromAnotherProgram();

// The main form: the first form made through CreateForm.
TForm* MainForm();
void SetMainForm(TForm* form);

// The class library's Application.CreateForm: makes the form, fires its
// OnCreate, and makes the first one the main form. Forms made so live
// until the program ends.
template <class T, class... Args>
T* CreateForm(Args&&... args) {
  T* form = new T(std::forward<Args>(args)...);
  if (!MainForm()) SetMainForm(form);
  form->DoCreate();
  return form;
}

// Shows the main form and runs the message loop until the program ends.
void RunApplication();
