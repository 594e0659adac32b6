#pragma once

#include "platform/forms/form.h"
#include "platform/forms/static_controls.h"

// Shown while one full-size picture is shrunk and re-compressed.
class TForm10 : public TForm {
 public:
  explicit TForm10(TComponent* owner = nullptr);

  TLabel* Label1;  // "Picture Compressing.."
  TLabel* Label2;  // the current quality
  TImage* Image1;  // the picture
};

extern TForm10* Form10;
