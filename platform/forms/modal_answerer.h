#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/forms/modal_result.h"
#include "platform/graphics/colors.h"
#include "platform/graphics/drawing_tools.h"

class TForm;

// Test seam: every modal form, message box and common dialog first asks the
// installed answerer instead of waiting for a person. Without one the real
// window appears.

enum class TModalKind { mkForm, mkMessageBox, mkOpenDialog, mkSaveDialog, mkColorDialog, mkFontDialog };

struct TModalRequest {
  TModalKind kind = TModalKind::mkForm;
  TForm* form = nullptr;   // mkForm: the form, ready to be looked at or clicked
  std::string caption;     // the window's caption
  std::string text;        // mkMessageBox: the message
  unsigned flags = 0;      // mkMessageBox: the MB_ flags
  std::string filter;      // file dialogs: the filter as given
  std::string file_name;   // file dialogs: the preset file name
  bool multi_select = false;
};

struct TModalAnswer {
  // Forms and message boxes: the modal result (mrNone for a form keeps the
  // result its buttons set while the answerer clicked them). Dialogs: mrOk
  // confirms, anything else cancels.
  int modal_result = 0;
  std::vector<std::string> files;  // file dialogs: the chosen names
  TColor color = clBlack;          // colour dialog
  TFont font;                      // font dialog
};

using TModalAnswerer = std::function<TModalAnswer(const TModalRequest& request)>;

// Installs the answerer (an empty one brings the real windows back) and
// gives back the one before.
TModalAnswerer SetModalAnswerer(TModalAnswerer answerer);
const TModalAnswerer& ModalAnswerer();
