#pragma once

#include <memory>
#include <string>

#include "gallery/controls/transparent_button.h"
#include "http/http_cli.h"
#include "platform/forms/edits.h"
#include "platform/forms/form.h"
#include "platform/forms/static_controls.h"

class VersionReplyStream;

// The start screen, the program's main window: the two kinds of gallery,
// the language and exit buttons, hover texts, and the links to the home
// page and to the version check.
class TVM : public TForm {
 public:
  explicit TVM(TComponent* owner = nullptr);
  ~TVM() override;

  TImage* Image1;  // the background
  TImage* Image2;  // hidden: the German background
  TImage* Image3;  // hidden: the English background
  TMTranBtn* MTranBtn8;  // gallery document in PDF
  TMTranBtn* MTranBtn1;  // e-mail gallery
  TMTranBtn* MTranBtn5;  // language
  TMTranBtn* MTranBtn3;  // exit
  TLabel* Label1;        // the hover tagline
  TMemo* Memo1;          // the hover description
  TMemo* Memo3;          // text stores below the visible area
  TMemo* Memo8;
  TMemo* Memo11;
  TMemo* Memo12;
  TMemo* Memo2;
  TLabel* Label2;  // home page
  TLabel* Label4;
  TLabel* Label5;  // "Update?"
  TLabel* Label6;
  THttpCli* HttpCli1;

  // The kinds of gallery: the main window in PDF or in e-mail mode.
  void MTranBtn8Click(TObject* Sender);
  void MTranBtn1Click(TObject* Sender);
  // Switches between German and English.
  void MTranBtn5Click(TObject* Sender);
  void MTranBtn3Click(TObject* Sender);
  // The close box ends the program, which keeps the chosen settings; with
  // pictures in the list it asks first whether to save them.
  void FormClose(TObject* Sender, TCloseAction& Action);
  void MTranBtn8MouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void MTranBtn1MouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void MTranBtn5MouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void MTranBtn3MouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void Image1MouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void Label2MouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void Label5MouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void Label2Click(TObject* Sender);
  // The version check: a GET of the version file from the maker's web host.
  void Label5Click(TObject* Sender);
  void HttpCli1DocEnd(TObject* Sender);

 private:
  void BuildPictures();
  void BuildButtons();
  void BuildTexts();
  void BuildLinks();
  void Hover(TMTranBtn* button, const std::string& german, const std::string& english, TMemo* german_text,
             TMemo* english_text);
  void SetCaptionColor(TMTranBtn* button, TColor color);
  void Underline(TLabel* label, bool on);

  // The version file as it arrives; a new one for each check.
  std::unique_ptr<VersionReplyStream> version_reply_;
  bool version_answered_ = false;
};

extern TVM* VM;

// The message of a version check that got no usable answer.
extern const char* const kVersionServiceNotAvailable;
