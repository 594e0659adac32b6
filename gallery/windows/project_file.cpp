#include "gallery/windows/project_file.h"

#include <optional>
#include <vector>

#include "gallery/common/build_state.h"
#include "gallery/project/option_string.h"
#include "gallery/project/project_record.h"
#include "gallery/project/side_files.h"
#include "gallery/project/stored_paths.h"
#include "gallery/windows/background_dialog.h"
#include "gallery/windows/copyright_dialog.h"
#include "gallery/windows/font_dialog.h"
#include "gallery/windows/limits_dialog.h"
#include "gallery/windows/main_window.h"
#include "platform/core/convert.h"
#include "platform/core/exceptions.h"
#include "platform/core/files.h"

namespace {

// The side files of the three extra texts, indexed like ExtraTextMemo and
// TProjectRecord::extra_text.
const char* const kExtraTextFiles[3] = {".tx1", ".tx2", ".tx3"};
// The run-time library's number for reading past the end of a file.
constexpr int kReadBeyondEnd = 100;

// Takes i from 0 to 2 only, mapping 0, 1 and 2 to Memo3, Memo4 and Memo5.
TMemo* ExtraTextMemo(int i) {
  TMemo* const memos[3] = {Form1->Memo3, Form1->Memo4, Form1->Memo5};
  return memos[i];
}

// The flag form the option fields use; ApplyOptionFields treats exactly "1" as checked and
// anything else as unchecked.
std::string Flag(bool on) { return on ? "1" : "0"; }

// An item index as the record keeps it: one unsigned byte, 255 for none.
uint8_t StoredIndex(int index) { return static_cast<uint8_t>(index); }
// Maps a stored byte back to an item index: 255 (none), or any index at or past the box's item
// count, becomes -1. For example, stored 3 in a box of three items gives -1.
int ItemIndexOf(uint8_t stored, TComboBox& box) { return stored < box.Items().Count() ? stored : -1; }

// The edit gets the text, and its up-down, when it takes the value, the
// number as its position, which it writes back into the edit within bounds.
void SetNumberField(TEdit* edit, TUpDown* updown, const std::string& text) {
  edit->SetText(text);
  // Only when an up-down is given is the text converted to a number. Without one, the edit just
  // takes the text as it is.
  if (updown) updown->SetPosition(StrToInt(text));
}

// The twelve fields in the order ApplyOptionFields reads them by position: field n here is case n
// there. A new field must be appended in both places at the same position.
std::vector<std::string> OptionFields() {
  TForm1& f = *Form1;
  return {Flag(f.CheckBox8->Checked()),  Flag(f.CheckBox9->Checked()),  Flag(f.CheckBox10->Checked()),
          f.Edit9->Text(),               Flag(f.CheckBox7->Checked()),  f.Edit8->Text(),
          Form11->Edit1->Text(),         Form11->Edit2->Text(),         Form11->Edit3->Text(),
          Flag(f.CheckBox11->Checked()), Flag(f.CheckBox12->Checked()), Flag(f.CheckBox2->Checked())};
}

// The checks run in order THUMB, GALL, MAIL, so the last checked one wins. With none checked the
// word is a single space, which ApplyModeWord matches to no button; RadioButton10 is never stored
// as a word.
std::string ModeWord() {
  std::string word = " ";
  if (Form1->RadioButton5->Checked()) word = "THUMB";
  if (Form1->RadioButton3->Checked()) word = "GALL";
  if (Form1->RadioButton4->Checked()) word = "MAIL";
  return word;
}

// Copies the controls into the record field by field. has_pictures and extra_text decide which
// side files SaveProject writes and ReadStoredProject later expects; an extra text counts only
// when its memo is non-empty.
TProjectRecord RecordOfWindows() {
  TForm1& f = *Form1;
  TProjectRecord r;
  r.has_pictures = f.ListBox1->Items().Count() > 0;
  r.check_box1 = f.CheckBox1->Checked();
  r.web_mode = f.RadioButton3->Checked();
  r.destination = f.Label2->Caption();
  r.relative_size = f.RadioButton1->Checked();
  r.fixed_size = f.RadioButton2->Checked();
  r.percentage = f.Edit1->Text();
  r.fixed_height = f.Edit2->Text();
  r.fixed_width = f.Edit3->Text();
  r.link_option = StoredIndex(f.ComboBox1->ItemIndex());
  r.heading = f.Edit4->Text();
  r.picture_infos = f.CheckBox3->Checked();
  r.pictures_per_row = f.Edit5->Text();
  r.rows_per_page = f.Edit6->Text();
  for (int i = 0; i < 3; ++i) r.extra_text[i] = !ExtraTextMemo(i)->Text().empty();
  r.extras_into_index = f.CheckBox4->Checked();
  r.extras_into_pages = f.CheckBox5->Checked();
  r.background = Form6->Label1->Caption();
  r.font_index = StoredIndex(Form7->ComboBox1->ItemIndex());
  r.heading_size = Form7->Edit1->Text();
  r.description_size = Form7->Edit2->Text();
  r.text_size = Form7->Edit3->Text();
  r.text_color = static_cast<int32_t>(Form7->TextColor);
  r.background_color = static_cast<int32_t>(Form7->BackgroundColor);
  r.copyright = Form9->Edit1->Text();
  r.options = BuildOptionString(OptionFields());
  r.html_head = HtmlHead;
  r.mode = ModeWord();
  return r;
}

// What a load reads from disk before it touches a window.
struct TStoredProject {
  TProjectRecord record;
  // Empty when the record has no pictures; otherwise it holds the paths read from the "._tn" side
  // file.
  std::optional<std::vector<std::string>> pictures;
  std::vector<std::string> comments;  // as many as pictures
  // Set only for the extra texts the record marks as present.
  std::optional<std::vector<std::string>> extra_texts[3];
};

// Every read happens here, before any window changes, and any failure propagates from here. A file
// shorter than record_size throws EInOutError with kReadBeyondEnd; old projects pass
// kOldProjectRecordSize.
TStoredProject ReadStoredProject(const std::string& file_name, size_t record_size) {
  const std::string bytes = ReadFileBytes(file_name);
  if (bytes.size() < record_size)
    throw EInOutError("Cannot read file \"" + file_name + "\": it holds " + std::to_string(bytes.size()) +
                          " bytes, a gallery project " + std::to_string(record_size),
                      kReadBeyondEnd);
  TStoredProject stored;
  stored.record = ReadProjectRecord(bytes, record_size);
  if (stored.record.has_pictures) {
    stored.pictures = PathListOfFileBytes(ReadFileBytes(SideFileName(file_name, "._tn")));
    // Old projects have no comments; a missing comments file means none.
    const std::string comments = SideFileName(file_name, "._tk");
    // Only a record of the current size looks for comments, so an old project always gets
    // placeholders. The resize below then pads with " " or cuts: 5 pictures and 3 comments give 2
    // blank ones.
    if (record_size == kProjectRecordSize && FileExists(comments)) stored.comments = ReadSideFile(comments);
    // Comments stay aligned with their pictures.
    stored.comments.resize(stored.pictures->size(), " ");
  }
  for (int i = 0; i < 3; ++i)
    if (stored.record.extra_text[i])
      stored.extra_texts[i] = ReadSideFile(SideFileName(file_name, kExtraTextFiles[i]));
  return stored;
}

// Returns the first checked of the four output modes, including RadioButton10, which ModeWord
// never stores; returns nullptr if none is checked.
TRadioButton* CheckedMode() {
  for (TRadioButton* mode : {Form1->RadioButton3, Form1->RadioButton4, Form1->RadioButton5, Form1->RadioButton10})
    if (mode->Checked()) return mode;
  return nullptr;
}

// Applies fields by position. A shorter list sets only its first fields, and entries past the
// twelfth are ignored. Fields 6 and 9 also move their up-downs.
void ApplyOptionFields(const std::vector<std::string>& fields) {
  TForm1& f = *Form1;
  const auto flag = [&](size_t n, TCheckBox* box) { box->SetChecked(fields[n - 1] == "1"); };
  for (size_t n = 1; n <= fields.size(); ++n) {
    const std::string& field = fields[n - 1];
    switch (n) {
      case 1: flag(n, f.CheckBox8); break;
      case 2: flag(n, f.CheckBox9); break;
      case 3: flag(n, f.CheckBox10); break;
      case 4: f.Edit9->SetText(field); break;
      case 5: flag(n, f.CheckBox7); break;
      case 6: SetNumberField(f.Edit8, f.UpDown6, field); break;
      case 7: Form11->Edit1->SetText(field); break;
      case 8: Form11->Edit2->SetText(field); break;
      case 9: SetNumberField(Form11->Edit3, Form11->UpDown1, field); break;
      case 10: flag(n, f.CheckBox11); break;
      case 11: flag(n, f.CheckBox12); break;
      case 12: flag(n, f.CheckBox2); break;
    }
  }
  ShowLimitsOnPdfPage();  // Start in PDF mode would put the page's over the loaded ones
}

// Each word found checks its button in turn, so a word holding several ends with MAIL. The single
// space matches none and leaves the mode as it was.
void ApplyModeWord(const std::string& word) {
  if (word.find("THUMB") != std::string::npos) Form1->RadioButton5->SetChecked(true);
  if (word.find("GALL") != std::string::npos) Form1->RadioButton3->SetChecked(true);
  if (word.find("MAIL") != std::string::npos) Form1->RadioButton4->SetChecked(true);
}

// The steps of a load in their order; an old project has no comments, fewer
// up-downs that take their value, and nothing from the copyright note on.
void ApplyStoredProject(const TStoredProject& stored, bool old) {
  TForm1& f = *Form1;
  const TProjectRecord& r = stored.record;
  // Both lists are assigned together so each comment stays beside its picture. Without pictures,
  // both lists keep what they held before.
  if (stored.pictures) {
    f.ListBox1->Items().Assign(*stored.pictures);
    f.ListBox2->Items().Assign(stored.comments);
  }
  // The stored head replaces HtmlHead only for current projects, and only when it holds a meta
  // tag; otherwise the head in use stays.
  if (!old && r.html_head.find("<meta") != std::string::npos) HtmlHead = r.html_head;
  f.CheckBox1->SetChecked(r.check_box1);
  f.RadioButton3->SetChecked(r.web_mode);
  f.Label2->SetCaption(r.destination);
  f.RadioButton1->SetChecked(r.relative_size);
  f.RadioButton2->SetChecked(r.fixed_size);
  // For old projects these fields set no up-down, so those up-downs keep their positions while the
  // edits take the text.
  SetNumberField(f.Edit1, old ? nullptr : f.UpDown1, r.percentage);
  SetNumberField(f.Edit2, f.UpDown2, r.fixed_height);
  SetNumberField(f.Edit3, f.UpDown3, r.fixed_width);
  SetNumberField(f.Edit5, old ? nullptr : f.UpDown4, r.pictures_per_row);
  SetNumberField(f.Edit15, old ? nullptr : f.UpDown10, r.pictures_per_row);  // the e-mail page's too
  SetNumberField(f.Edit6, old ? nullptr : f.UpDown5, r.rows_per_page);
  f.ComboBox1->SetItemIndex(ItemIndexOf(r.link_option, *f.ComboBox1));
  f.Edit4->SetText(r.heading);
  f.Edit14->SetText(r.heading);
  f.CheckBox3->SetChecked(r.picture_infos);
  for (int i = 0; i < 3; ++i)
    if (stored.extra_texts[i]) ExtraTextMemo(i)->Lines().Assign(*stored.extra_texts[i]);
  f.CheckBox4->SetChecked(r.extras_into_index);
  f.CheckBox5->SetChecked(r.extras_into_pages);
  Form6->Label1->SetCaption(r.background);
  // An empty background path clears the dialog's picture instead of loading a file.
  if (r.background.empty())
    Form6->Image1->Picture().SetGraphic(nullptr);
  else
    Form6->Image1->Picture().LoadFromFile(r.background);
  Form7->ComboBox1->SetItemIndex(ItemIndexOf(r.font_index, *Form7->ComboBox1));
  SetNumberField(Form7->Edit1, old ? nullptr : Form7->UpDown1, r.heading_size);
  SetNumberField(Form7->Edit2, Form7->UpDown2, r.description_size);
  SetNumberField(Form7->Edit3, Form7->UpDown3, r.text_size);
  // The colours the pages get, shown wherever the dialog shows colours.
  Form7->TextColor = static_cast<TColor>(r.text_color);
  Form7->BackgroundColor = static_cast<TColor>(r.background_color);
  // Runs after both colours are assigned, so the dialog shows the loaded values.
  Form7->ShowValuesInForce();
  if (old) return;
  Form9->Edit1->SetText(r.copyright);
  const auto fields = ReadOptionString(r.options);
  // An option string that ReadOptionString rejects skips both the option fields and the mode word.
  if (!fields) return;
  ApplyOptionFields(*fields);
  ApplyModeWord(r.mode);
}

void Load(const std::string& file_name, bool old) {
  const TStoredProject stored = ReadStoredProject(file_name, old ? kOldProjectRecordSize : kProjectRecordSize);
  // A project of a mode that only a load can choose back (the document in
  // PDF) must not leave the window without any output mode.
  TRadioButton* const mode = CheckedMode();
  // Re-checks the mode that was checked before the load, but only if applying left none checked.
  // If none was checked before, nothing is restored.
  const auto keep_a_mode = [mode] {
    if (!CheckedMode() && mode) mode->SetChecked(true);
  };
  try {
    ApplyStoredProject(stored, old);
  } catch (...) {
    // Runs on failure as on success, then rethrows; controls already set by the partial load keep
    // their new values.
    keep_a_mode();
    throw;
  }
  keep_a_mode();
}

}  // namespace

void SaveProject(const std::string& file_name) {
  TForm1& f = *Form1;
  f.TakeMailLayout();
  const TProjectRecord record = RecordOfWindows();
  // Without pictures no "._tn" or "._tk" file is written, and a load does not read them, because
  // has_pictures is false.
  if (record.has_pictures) {
    WriteFileBytes(SideFileName(file_name, "._tn"), PathListFileBytes(f.ListBox1->Items().Lines()));
    WriteSideFile(SideFileName(file_name, "._tk"), f.ListBox2->Items().Lines());
  }
  for (int i = 0; i < 3; ++i)
    if (record.extra_text[i]) WriteSideFile(SideFileName(file_name, kExtraTextFiles[i]), ExtraTextMemo(i)->Lines().Lines());
  // The record is written after all side files.
  WriteFileBytes(file_name, WriteProjectRecord(record));
}

void LoadProject(const std::string& file_name) { Load(file_name, false); }
void LoadOldProject(const std::string& file_name) { Load(file_name, true); }

// The match is case-sensitive and may occur anywhere: "a.TT2" becomes "a.TT2.tt2", while
// "a.tt2.bak" is kept as it is.
std::string ProjectSaveName(const std::string& chosen) {
  return chosen.find(".tt2") == std::string::npos ? chosen + ".tt2" : chosen;
}

// Both tests run, so a name holding both ".ttn" and ".tt2" is loaded twice, first as an old
// project and then as a current one.
void LoadChosenProject(const std::string& chosen) {
  const auto holds = [&](const char* text) { return chosen.find(text) != std::string::npos; };
  if (holds(".ttn") || holds(".TTN")) LoadOldProject(chosen);
  if (holds(".tt2") || holds(".TT2")) LoadProject(chosen);
}
