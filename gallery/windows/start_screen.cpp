#include "gallery/windows/start_screen.h"

#include "gallery/common/language.h"
#include "gallery/common/web_addresses.h"
#include "gallery/windows/caption_tables.h"
#include "gallery/windows/main_window.h"
#include "gallery/windows/sounds.h"
#include "gallery/windows/version_window.h"
#include "platform/core/text_encoding.h"
#include "platform/core/text_helpers.h"
#include "platform/forms/message_box.h"
#include "platform/forms/named_control.h"
#include "platform/forms/screen.h"
#include "platform/messages/application.h"
#include "platform/shell/shell.h"
#include "resources/window_pictures.h"

TVM* VM = nullptr;

const char* const kVersionServiceNotAvailable = "This Service is temporarily not available. Please try again later.";

namespace {

// The version this program is: a newer one is anything else the host names.
const char* const kOwnVersionMark = "<version>1.5</version>";
// A version file is small: a longer reply is no version file.
constexpr size_t kVersionReplyLimit = 64 * 1024;
// The quiet middle band of the background, where the texts stand.
constexpr TColor kPanelColor = RGB(238, 242, 247);

void LoadPicture(TBitmap& bitmap, const char* name) {
  const std::string_view bytes = WindowPicture(name);
  TMemoryStream stream;
  stream.WriteBuffer(bytes.data(), bytes.size());
  stream.SetPosition(0);
  bitmap.LoadFromStream(stream);
}

void LoadPicture(TImage* image, const char* name) {
  LoadPicture(image->Picture().Bitmap(), name);
  image->Refresh();
}

TMemo* TextStore(TVM* form, const char* name, std::initializer_list<const char*> lines) {
  TMemo* memo = MakeControl<TMemo>(form, name);
  for (const char* line : lines) memo->Lines().Add(line);
  memo->SetBounds(0, 430, 100, 40);  // below the visible client area
  return memo;
}

}  // namespace

// Keeps at most the limit and remembers whether more came.
class VersionReplyStream : public TMemoryStream {
 public:
  size_t Write(const void* buffer, size_t count) override {
    const size_t room = kVersionReplyLimit - std::min(kVersionReplyLimit, static_cast<size_t>(Size()));
    if (count > room) too_long_ = true;
    TMemoryStream::Write(buffer, std::min(count, room));
    return count;
  }
  bool TooLong() const { return too_long_; }

 private:
  bool too_long_ = false;
};

TVM::TVM(TComponent* owner) : TForm(owner) {
  SetName("VM");
  SetCaption("Mosaikum");
  SetBorderStyle(bsSingle);
  SetBorderIcons(biSystemMenu | biMinimize);
  SetPosition(poScreenCenter);
  // The program's first window comes up in front of the main window of
  // another copy of the program, which stays on top; it stays on top
  // itself until its own main window opens over it.
  SetFormStyle(fsStayOnTop);
  SetClientWidth(620);
  SetClientHeight(418);
  BuildPictures();
  BuildButtons();
  BuildTexts();
  BuildLinks();
  OnClose = [this](TObject* s, TCloseAction& action) { FormClose(s, action); };
}

// The start picture of each language; the shown one is Image1.
void TVM::BuildPictures() {
  Image2 = MakeControl<TImage>(this, "Image2");
  Image2->SetVisible(false);
  LoadPicture(Image2, "START_GER");
  Image3 = MakeControl<TImage>(this, "Image3");
  Image3->SetVisible(false);
  LoadPicture(Image3, "START_ENG");
  Image1 = MakeControl<TImage>(this, "Image1");
  Image1->SetBounds(0, 0, 620, 418);
  Image1->Picture().Assign(Image2->Picture());
  Image1->Refresh();
  Image1->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { Image1MouseMove(s, sh, x, y); };
}

void TVM::BuildButtons() {
  const struct {
    TMTranBtn*& button;
    const char* name;
    const char* caption;
    const char* picture;
    int left;
    bool hand;
    void (TVM::*move)(TObject*, TShiftState, int, int);
  } buttons[] = {
      {MTranBtn8, "MTranBtn8", English(kStartScreenCaptions, "MTranBtn8"), "START_PDF", 38, true,
       &TVM::MTranBtn8MouseMove},
      {MTranBtn1, "MTranBtn1", English(kStartScreenCaptions, "MTranBtn1"), "START_MAIL", 178, true,
       &TVM::MTranBtn1MouseMove},
      {MTranBtn5, "MTranBtn5", English(kStartScreenCaptions, "MTranBtn5"), "START_LANGUAGE", 318, false,
       &TVM::MTranBtn5MouseMove},
      {MTranBtn3, "MTranBtn3", "Exit..", "START_EXIT", 458, false, &TVM::MTranBtn3MouseMove},
  };
  for (const auto& b : buttons) {
    b.button = MakeControl<TMTranBtn>(this, b.name, b.caption);
    b.button->SetBorder(BsIe);
    b.button->SetBounds(b.left, 118, 124, 112);
    if (b.hand) b.button->SetCursor(crHandPoint);
    TBitmap picture;
    LoadPicture(picture, b.picture);
    b.button->SetBitMap(picture);
    const auto move = b.move;
    b.button->OnMouseMove = [this, move](TObject* s, TShiftState sh, int x, int y) { (this->*move)(s, sh, x, y); };
  }
  MTranBtn8->OnClick = [this](TObject* s) { MTranBtn8Click(s); };
  MTranBtn1->OnClick = [this](TObject* s) { MTranBtn1Click(s); };
  MTranBtn5->OnClick = [this](TObject* s) { MTranBtn5Click(s); };
  MTranBtn3->OnClick = [this](TObject* s) { MTranBtn3Click(s); };
}

// The tagline, the description under the buttons and the texts it shows.
void TVM::BuildTexts() {
  Label1 = MakeControl<TLabel>(this, "Label1");
  Label1->SetAutoSize(false);
  Label1->SetAlignment(taRightJustify);
  Label1->SetBounds(30, 250, 560, 22);
  TFont tagline = Label1->Font();
  tagline.SetColor(clBlack);
  tagline.SetSize(11);
  tagline.SetStyle(fsBold);
  Label1->SetFont(tagline);
  Memo1 = MakeControl<TMemo>(this, "Memo1");
  Memo1->SetReadOnly(true);
  Memo1->SetBorderStyle(bsNone);
  Memo1->SetColor(kPanelColor);
  Memo1->SetBounds(30, 280, 560, 78);

  Memo3 = TextStore(this, "Memo3", {"Versenden Sie Ihre Bilder per E-Mail! Fügen Sie ",
                                    "Einzelbild-Kommentare und Texte zu Ihrer E-Mail",
                                    "hinzu. Die Größen der zu übertragenden  Bilder ", "bestimmen Sie."});
  Memo8 = TextStore(this, "Memo8", {"Send your pictures per e-mail. Put your comment",
                                    "or text to your e-mail. arrange yourself the ", "size of your pictures."});
  Memo11 = TextStore(this, "Memo11", {"Nutzen Sie den ganzen Komfort des Adobe Acrobat Readers um",
                                      "Ihre Grafiken in einer Mosaikum zu präsentieren!"});
  Memo12 = TextStore(this, "Memo12", {"Use the great performance by Adobe Acrobat Reader to view your",
                                      "gallery as pdf-document."});
  Memo2 = TextStore(this, "Memo2", {});
}

// The links at the foot and the client of the version check.
void TVM::BuildLinks() {
  const auto link = [this](const char* name, const char* caption, int left) {
    TLabel* label = MakeControl<TLabel>(this, name, caption);
    TFont font = label->Font();
    font.SetColor(clWhite);
    font.SetSize(9);
    label->SetFont(font);
    label->SetLeft(left);
    label->SetTop(388);
    return label;
  };
  Label2 = link("Label2", "@Home", 30);
  Label2->SetCursor(crHandPoint);
  Label2->SetHint("@Home (online)");
  Label2->OnClick = [this](TObject* s) { Label2Click(s); };
  Label2->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { Label2MouseMove(s, sh, x, y); };
  Label4 = link("Label4", "|", 82);
  Label5 = link("Label5", "Update?", 94);
  Label5->SetCursor(crHandPoint);
  Label5->SetHint("Versionsprüfung (online)");
  Label5->OnClick = [this](TObject* s) { Label5Click(s); };
  Label5->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { Label5MouseMove(s, sh, x, y); };
  Label6 = link("Label6", "|", 150);

  HttpCli1 = new THttpCli(this);
  HttpCli1->SetName("HttpCli1");
  HttpCli1->OnDocEnd = [this](TObject* s) { HttpCli1DocEnd(s); };
}

TVM::~TVM() {
  DestroyComponents();  // the client writes into the reply stream until it goes
}

// Hover.

void TVM::SetCaptionColor(TMTranBtn* button, TColor color) {
  TFont font = button->Font();
  font.SetColor(color);
  button->SetFont(font);
  button->Invalidate();
}

void TVM::Hover(TMTranBtn* button, const std::string& german, const std::string& english, TMemo* german_text,
                TMemo* english_text) {
  // Black means another place had the mouse last: one sound per entry.
  if (button->Font().Color() == clBlack) PlayHoverSound();
  Label1->SetCaption(LanguageCode == "eng" ? english : german);
  Application().ProcessMessages();
  for (TMTranBtn* b : {MTranBtn8, MTranBtn1, MTranBtn5, MTranBtn3}) SetCaptionColor(b, b == button ? clRed : clBlack);
  TMemo* text = LanguageCode == "eng" ? english_text : german_text;
  if (text)
    Memo1->Lines().Assign(text->Lines());
  else
    Memo1->Lines().Clear();
}

void TVM::MTranBtn8MouseMove(TObject*, TShiftState, int, int) {
  Hover(MTranBtn8, "Eine Mosaikum erstellen..", "Build PDF-Application", Memo11, Memo12);
}

void TVM::MTranBtn1MouseMove(TObject*, TShiftState, int, int) {
  Hover(MTranBtn1, "Versenden Sie Internet-Galerien via E-Mail!", "Send A Picture Gallery Via E-Mail! ", Memo3,
        Memo8);
}

void TVM::MTranBtn5MouseMove(TObject*, TShiftState, int, int) {
  Hover(MTranBtn5, "Select Your Language / Wählen Sie Ihre Sprache!", "Select Your Language / Wählen Sie Ihre Sprache!",
        nullptr, nullptr);
}

void TVM::MTranBtn3MouseMove(TObject*, TShiftState, int, int) {
  Hover(MTranBtn3, "Programm beenden", "Exit Programm!", nullptr, nullptr);
}

void TVM::Underline(TLabel* label, bool on) {
  TFont font = label->Font();
  font.SetStyle(on ? fsUnderline : 0);
  label->SetFont(font);
}

void TVM::Image1MouseMove(TObject*, TShiftState, int, int) {
  Underline(Label2, false);
  Underline(Label5, false);
  Label1->SetCaption("");
  for (TMTranBtn* b : {MTranBtn8, MTranBtn1, MTranBtn5, MTranBtn3})
    if (b->Font().Color() != clBlack) SetCaptionColor(b, clBlack);
  Memo1->Lines().Clear();
}

void TVM::Label2MouseMove(TObject*, TShiftState, int, int) { Underline(Label2, true); }
void TVM::Label5MouseMove(TObject*, TShiftState, int, int) { Underline(Label5, true); }

// The buttons. The start screen stays open behind the main window.

void TVM::MTranBtn8Click(TObject*) {
  PlayClickSound();
  SetFormStyle(fsNormal);
  ShowMainWindowInPdfMode();
}

void TVM::MTranBtn1Click(TObject*) {
  PlayClickSound();
  SetFormStyle(fsNormal);
  ShowMainWindowInMailMode();
}

void TVM::MTranBtn5Click(TObject*) {
  PlayClickSound();
  // Each entry takes the other's check mark; the main window's timer applies the captions.
  const bool english = Form1->English1->Checked();
  const bool german = Form1->Deutsch1->Checked();
  Form1->English1->SetChecked(german);
  Form1->Deutsch1->SetChecked(english);
  if (Form1->English1->Checked()) LanguageCode = "eng";
  if (Form1->Deutsch1->Checked()) LanguageCode = "ger";
  LanguageApplied = false;
  Form1->ApplyLanguage();
}

// The picture list goes with the program: with pictures in it, the user is
// asked first whether to save it, and may go on instead.
void TVM::MTranBtn3Click(TObject*) {
  PlayClickSound();
  if (Form1->ListBox1->Items().Count() > 0 && !Form1->AskToSaveProject()) return;
  Form1->SaveSettingsOnExit();
  Application().Terminate();
}

void TVM::FormClose(TObject*, TCloseAction& Action) {
  if (Form1->ListBox1->Items().Count() > 0 && !Form1->AskToSaveProject()) {
    Action = caNone;
    return;
  }
  Form1->SaveSettingsOnExit();
}

void TVM::Label2Click(TObject*) { OpenDocument(HomePageAddress()); }

// The version check.

void TVM::Label5Click(TObject*) {
  // The check may wait for its time-out: the hourglass tells it runs.
  Screen().SetCursor(crHourGlass);
  struct Restore {
    ~Restore() { Screen().SetCursor(crDefault); }
  } restore;
  // A click while a check runs (the loop runs inside it) leaves that check
  // its stream; the GET below then refuses as busy.
  if (HttpCli1->State() == httpReady) {
    version_reply_ = std::make_unique<VersionReplyStream>();
    version_answered_ = false;
    HttpCli1->SetURL("http://" + MakerWebHost() + "/ENG/version_mk.html");
    HttpCli1->SetRcvdStream(version_reply_.get());
  }
  try {
    HttpCli1->Get();
  } catch (...) {
    ShowMessage(kVersionServiceNotAvailable);
    throw;
  }
  if (!version_answered_) ShowMessage(kVersionServiceNotAvailable);
}

void TVM::HttpCli1DocEnd(TObject*) {
  // An error page, a redirection not followed or an oversized reply is no version file.
  if (HttpCli1->StatusCode() != 200 || version_reply_->TooLong()) return;
  version_answered_ = true;
  TStringList lines;
  lines.SetText(DecodeFileText(version_reply_->Bytes()));
  const std::string text = lines.Text();
  if (text.find(kOwnVersionMark) != std::string::npos) {
    ShowMessage("You have the latest version!");
  } else {
    Form18->Memo1->Lines().Clear();
    std::string before, after, version, rest, link, description;
    SplitAtText("<version>", text, before, after);
    SplitAtText("</version>", after, version, rest);
    Form18->Memo1->Lines().Add("New Version: " + version);
    SplitAtText("<link>", rest, before, after);
    SplitAtText("</link>", after, link, description);
    Form18->Memo1->Lines().Add("Download from:: " + link);
    Form18->DownloadLink = link;
    Form18->Memo1->Lines().Add("Description: ");
    TStringList described;
    described.SetText(description);
    for (int i = 0; i < described.Count(); ++i) Form18->Memo1->Lines().Add(described[i]);
    Form18->Show();
  }
  version_reply_->Clear();
}
