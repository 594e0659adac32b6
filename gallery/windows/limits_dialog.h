#pragma once

#include <array>
#include <string>

#include "platform/forms/buttons.h"
#include "platform/forms/edits.h"
#include "platform/forms/form.h"
#include "platform/forms/range_controls.h"
#include "platform/forms/static_controls.h"

// The limits of full-size pictures: height, width (pixels), file size (KB).
class TForm11 : public TForm {
 public:
  explicit TForm11(TComponent* owner = nullptr);

  TLabel* Label1;
  TEdit* Edit1;  // maximum height
  TLabel* Label2;
  TEdit* Edit2;  // maximum width
  TLabel* Label3;
  TEdit* Edit3;  // maximum file size in KB of 1000 bytes
  TUpDown* UpDown1;
  TMemo* Memo1;
  TBitBtn* BitBtn1;

  // Checks the three limits and copies them to the main window.
  void BitBtn1Click(TObject* Sender);

 private:
  std::array<TEdit*, 3> Limits() const { return {Edit1, Edit2, Edit3}; }
  std::array<std::string, 3> opening_limits_;  // put back when closed without OK
};

extern TForm11* Form11;
