#pragma once

#include <span>
#include <string_view>

class TComponent;
class TForm1;

// One language-dependent text of a window: its control's component name and
// the text in German and in English.
struct TCaptionRow {
  const char* control;
  const char* german;
  const char* english;
};
using TCaptionTable = std::span<const TCaptionRow>;

// Each window's table, read by its builder (which makes most texts in English)
// and by the language switch.
extern const TCaptionTable kMainWindowCaptions;
extern const TCaptionTable kLinkChoiceCaptions;  // the main window's ComboBox1 items, in order
extern const TCaptionTable kStartScreenCaptions;
extern const TCaptionTable kPdfReadyCaptions;
extern const TCaptionTable kFolderPickerCaptions;
extern const TCaptionTable kLimitsCaptions;
extern const TCaptionTable kOverwriteCaptions;
extern const TCaptionTable kCopyrightCaptions;
extern const TCaptionTable kSaveQuestionCaptions;
extern const TCaptionTable kFontDialogCaptions;
extern const TCaptionTable kBackgroundCaptions;

// The text of `control` in `table`; a control the table does not name is a
// fault of the program and raises std::out_of_range.
const char* English(TCaptionTable table, std::string_view control);
const char* German(TCaptionTable table, std::string_view control);

// Sets every language-dependent text of the main window `f` and of the
// windows that exist, the link words of the web gallery pages and the
// language-dependent button pictures; the main window's link option goes
// back to its first item. Texts no row names keep what they were made with.
void ApplyCaptionTable(TForm1& f, bool english);
