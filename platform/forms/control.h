#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/graphics/colors.h"
#include "platform/graphics/drawing_tools.h"
#include "platform/messages/component.h"

class QWidget;
class QObject;
class TWinControl;
class TPopupMenu;
class ControlEvents;

// The window system's colours, resolved by the platform's palette.
constexpr TColor clBtnFace = static_cast<TColor>(0x8000000Fu);
constexpr TColor clWindow = static_cast<TColor>(0x80000005u);
constexpr TColor clWindowText = static_cast<TColor>(0x80000008u);
constexpr TColor clBtnShadow = static_cast<TColor>(0x80000010u);
constexpr TColor clBtnHighlight = static_cast<TColor>(0x80000014u);

enum TMouseButton { mbLeft, mbRight, mbMiddle };

// Shift keys and mouse buttons held during an event, as bits.
using TShiftState = unsigned;
constexpr TShiftState ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32, ssDouble = 64;

enum TCursor { crDefault = 0, crArrow = -2, crCross = -3, crIBeam = -4, crHourGlass = -11, crHandPoint = -21 };

using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
// Key is a Windows virtual-key code (VK_DELETE 46, "A" 65, ...).
using TKeyEvent = std::function<void(TObject* Sender, uint16_t& Key, TShiftState Shift)>;

// A control on a window. Events that come from the user run inside the
// dispatcher; those that setting a property in code fires run directly, so
// a failure reaches the code that set it.
class TControl : public TComponent {
 public:
  ~TControl() override;

  TWinControl* Parent() const { return parent_; }
  void SetParent(TWinControl* parent);

  int Left() const;
  int Top() const;
  int Width() const;
  int Height() const;
  void SetLeft(int value) { SetBounds(value, Top(), Width(), Height()); }
  void SetTop(int value) { SetBounds(Left(), value, Width(), Height()); }
  void SetWidth(int value) { SetBounds(Left(), Top(), value, Height()); }
  void SetHeight(int value) { SetBounds(Left(), Top(), Width(), value); }
  virtual void SetBounds(int left, int top, int width, int height);

  bool Visible() const { return visible_; }
  virtual void SetVisible(bool value);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  bool Enabled() const { return enabled_; }
  virtual void SetEnabled(bool value);

  // Caption and Text are one property, as in the class library.
  virtual std::string Caption() const { return caption_; }
  virtual void SetCaption(const std::string& value);
  std::string Text() const { return Caption(); }
  void SetText(const std::string& value) { SetCaption(value); }

  const std::string& Hint() const { return hint_; }
  void SetHint(const std::string& value);
  TCursor Cursor() const { return cursor_; }
  void SetCursor(TCursor value);
  TColor Color() const { return color_; }
  virtual void SetColor(TColor value);
  const TFont& Font() const { return font_; }
  virtual void SetFont(const TFont& value);
  TPopupMenu* PopupMenu() const { return popup_menu_; }
  void SetPopupMenu(TPopupMenu* menu) { popup_menu_ = menu; }

  // Fires OnClick, as a click by the user would.
  virtual void Click();
  // Gives the control the keyboard focus within its window, which passes
  // it on whenever the window is active.
  void SetFocus();

  TNotifyEvent OnClick;
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;
  TMouseMoveEvent OnMouseMove;
  TKeyEvent OnKeyUp;
  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;

  // For the platform layer: the widget that shows the control.
  QWidget* Widget() const { return widget_; }

 protected:
  // Takes the widget over. An owner that is a window control becomes the
  // parent as well, which is what nearly every control wants.
  TControl(TComponent* owner, QWidget* widget);
  // Mouse, key and focus events of an inner widget (a list's viewport, a
  // combo box's edit line) count as the control's own.
  void WatchWidget(QWidget* inner);
  // Controls whose widget reports clicks itself (buttons, check boxes) say so.
  void SetClicksFromWidget() { clicks_from_widget_ = true; }
  // Records the parent of a control whose widget the parent places itself.
  void AdoptParent(TWinControl* parent) { parent_ = parent; }
  // Runs a user-caused event handler inside the dispatcher.
  void Fire(const TNotifyEvent& event);
  // Applies Color to the widget's palette; controls may pick other roles.
  virtual void ApplyColor();

 private:
  friend class ControlEvents;
  QWidget* widget_;
  ControlEvents* events_;
  TWinControl* parent_ = nullptr;
  bool visible_ = true;
  bool enabled_ = true;
  bool clicks_from_widget_ = false;
  std::string caption_;
  std::string hint_;
  TCursor cursor_ = crDefault;
  TColor color_ = clBtnFace;
  TFont font_;
  TPopupMenu* popup_menu_ = nullptr;
};

// A control that holds other controls.
class TWinControl : public TControl {
 public:
  // Where child controls' widgets go.
  virtual QWidget* ClientWidget() const { return Widget(); }

 protected:
  using TControl::TControl;
};
