#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/graphics/colors.h"
#include "platform/graphics/drawing_tools.h"
#include "platform/messages/component.h"

// One choice of a file dialog's filter.
struct TFilterEntry {
  std::string description;
  std::vector<std::string> masks;
  bool operator==(const TFilterEntry&) const = default;
};

// Reads a filter written "Text|*.a;*.b|Text2|*.c".
std::vector<TFilterEntry> ParseDialogFilter(const std::string& filter);

enum TOpenOption { ofAllowMultiSelect = 1, ofFileMustExist = 2, ofOverwritePrompt = 4 };
using TOpenOptions = unsigned;

// The common open dialog. Masks match file names without regard to case,
// as on Windows. Execute is true when the user confirmed; FileName is then
// the (first) chosen file and Files all of them.
class TOpenDialog : public TComponent {
 public:
  using TComponent::TComponent;
  virtual bool Execute();

  std::string Filter;
  int FilterIndex = 1;
  std::string FileName;
  std::vector<std::string> Files;
  std::string InitialDir;
  std::string Title;
  std::string DefaultExt;
  TOpenOptions Options = 0;

 protected:
  bool Run(bool saving, const std::function<std::string(const std::string&)>& name_to_write = {});
};

class TOpenPictureDialog : public TOpenDialog {
 public:
  using TOpenDialog::TOpenDialog;
};

class TSaveDialog : public TOpenDialog {
 public:
  using TOpenDialog::TOpenDialog;
  bool Execute() override;

  // The name the program will write for a chosen one (its own extension
  // rule, say). The dialog returns that name, so with ofOverwritePrompt the
  // question is asked about the file that will really be replaced. Empty:
  // the name as chosen.
  std::function<std::string(const std::string&)> NameToWrite;
};

class TColorDialog : public TComponent {
 public:
  using TComponent::TComponent;
  bool Execute();
  TColor Color = clBlack;
};

class TFontDialog : public TComponent {
 public:
  using TComponent::TComponent;
  bool Execute();
  TFont Font;
};
