/*
 * Tests saving and loading a gallery project. A project is a fixed-size record file (.tt2, or the
 * shorter older .ttn) holding the window's options, plus side files next to it for the picture
 * list, the comments and the memo texts. `ProjectOptions` snapshots every option a project carries
 * from the main window and its dialogs. `FirstOptions` and `SecondOptions` set two configurations
 * that differ everywhere, so saving one, switching to the other and loading shows by map
 * comparison which option failed to come back. Other tests build records field by field through
 * `TProjectRecord`, `WriteProjectRecord` and `ReadProjectRecord`. They check the byte layout, the
 * choice between UTF-8 and Windows-1252, cutting to field size, ranges, old short records, the
 * option string and the failure paths.
 */
#include "gallery/windows/project_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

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
#include "platform/core/files.h"
#include "platform/core/text_encoding.h"
#include "tests/gallery/gallery_window_fixture.h"
#include "tests/gallery/test_pictures.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/sample_texts.h"

namespace {

using ProjectFile = GalleryWindows;

// Gives a box's state as "1" or "0", so it fits the string map.
std::string Flag(TCheckBox* box) { return box->Checked() ? "1" : "0"; }
std::string Flag(TRadioButton* radio) { return radio->Checked() ? "1" : "0"; }

// Everything a project carries, by the name of the place it shows.
std::map<std::string, std::string> ProjectOptions() {
  // Keys are the control names, prefixed with the window name for the dialogs' controls. The
  // background picture is reduced to its width and colours to decimal text, so two snapshots
  // compare with ==.
  TForm1& f = *Form1;
  std::map<std::string, std::string> o = {
      {"ListBox1", f.ListBox1->Items().Text()}, {"ListBox2", f.ListBox2->Items().Text()},
      {"CheckBox1", Flag(f.CheckBox1)},         {"RadioButton3", Flag(f.RadioButton3)},
      {"RadioButton4", Flag(f.RadioButton4)},   {"RadioButton5", Flag(f.RadioButton5)},
      {"RadioButton10", Flag(f.RadioButton10)}, {"Label2", f.Label2->Caption()},
      {"RadioButton1", Flag(f.RadioButton1)},   {"RadioButton2", Flag(f.RadioButton2)},
      {"Edit1", f.Edit1->Text()},               {"UpDown1", IntToStr(f.UpDown1->Position())},
      {"Edit2", f.Edit2->Text()},               {"UpDown2", IntToStr(f.UpDown2->Position())},
      {"Edit3", f.Edit3->Text()},               {"UpDown3", IntToStr(f.UpDown3->Position())},
      {"ComboBox1", IntToStr(f.ComboBox1->ItemIndex())},
      {"Edit4", f.Edit4->Text()},               {"CheckBox3", Flag(f.CheckBox3)},
      {"Edit5", f.Edit5->Text()},               {"UpDown4", IntToStr(f.UpDown4->Position())},
      {"Edit14", f.Edit14->Text()},             {"Edit15", f.Edit15->Text()},
      {"UpDown10", IntToStr(f.UpDown10->Position())},
      {"Edit6", f.Edit6->Text()},               {"UpDown5", IntToStr(f.UpDown5->Position())},
      {"Memo3", f.Memo3->Text()},               {"Memo4", f.Memo4->Text()},
      {"Memo5", f.Memo5->Text()},               {"CheckBox4", Flag(f.CheckBox4)},
      {"CheckBox5", Flag(f.CheckBox5)},         {"Form6.Label1", Form6->Label1->Caption()},
      {"Form6.Image1", IntToStr(Form6->Image1->Picture().Width())},
      {"Form7.ComboBox1", IntToStr(Form7->ComboBox1->ItemIndex())},
      {"Form7.Edit1", Form7->Edit1->Text()},    {"Form7.UpDown1", IntToStr(Form7->UpDown1->Position())},
      {"Form7.Edit2", Form7->Edit2->Text()},    {"Form7.Edit3", Form7->Edit3->Text()},
      {"Form7.TextColor", IntToStr(Form7->TextColor)},
      {"Form7.BackgroundColor", IntToStr(Form7->BackgroundColor)},
      {"Form7.Memo1.Font", IntToStr(Form7->Memo1->Font().Color())},
      {"Form7.Memo1.Color", IntToStr(Form7->Memo1->Color())},
      {"Form7.Edit4", Form7->Edit4->Text()},    {"Form7.Edit5", Form7->Edit5->Text()},
      {"Form9.Edit1", Form9->Edit1->Text()},    {"HtmlHead", HtmlHead},
      {"CheckBox8", Flag(f.CheckBox8)},         {"CheckBox9", Flag(f.CheckBox9)},
      {"CheckBox10", Flag(f.CheckBox10)},       {"Edit9", f.Edit9->Text()},
      {"CheckBox7", Flag(f.CheckBox7)},         {"Edit8", f.Edit8->Text()},
      {"UpDown6", IntToStr(f.UpDown6->Position())},
      {"Form11.Edit1", Form11->Edit1->Text()},  {"Form11.Edit2", Form11->Edit2->Text()},
      {"Form11.Edit3", Form11->Edit3->Text()},  {"Form11.UpDown1", IntToStr(Form11->UpDown1->Position())},
      {"CheckBox11", Flag(f.CheckBox11)},       {"CheckBox12", Flag(f.CheckBox12)},
      {"CheckBox2", Flag(f.CheckBox2)},
  };
  return o;
}

// As the colour buttons of the font window set them.
void SetColours(TColor text, TColor background) {
  // Calling ShowValuesInForce after setting both fields brings the font window's preview and
  // colour texts into line with them.
  Form7->TextColor = text;
  Form7->BackgroundColor = background;
  Form7->ShowValuesInForce();
}

// Two option sets that differ in every place a project carries.
void FirstOptions(const std::string& folder) {
  // Fills every option that the snapshot reads, with non-ASCII text in several places to exercise
  // the encodings. It also writes bg.jpg, so the background picture has a real width.
  TForm1& f = *Form1;
  f.ListBox1->Items().Assign({folder + "a.jpg", folder + "Müller/b.jpg"});
  f.ListBox2->Items().Assign({"Grüße aus Köln", " "});
  f.CheckBox1->SetChecked(false);
  f.RadioButton5->SetChecked(true);
  f.Label2->SetCaption(folder + "Galerie/");
  f.RadioButton1->SetChecked(true);
  f.UpDown1->SetPosition(35);
  f.UpDown2->SetPosition(120);
  f.UpDown3->SetPosition(90);
  f.ComboBox1->SetItemIndex(1);
  f.Edit4->SetText("Ferien – Sommer 2026");  // an en dash: Windows-1252 has it
  f.Edit14->SetText(f.Edit4->Text());
  f.CheckBox3->SetChecked(false);
  f.UpDown4->SetPosition(4);
  f.UpDown10->SetPosition(4);
  f.UpDown5->SetPosition(5);
  f.Memo3->Lines().Assign({"Über uns", "<b>fett</b>"});
  f.Memo4->Lines().Assign({"zwei"});
  f.Memo5->Lines().Assign({"☃ snow"});  // not in Windows-1252: kept as UTF-8
  f.CheckBox4->SetChecked(false);
  f.CheckBox5->SetChecked(true);
  // 24 by 16, which differs from SecondOptions, where the background picture is removed.
  WriteTestJpeg(folder + "bg.jpg", 24, 16);
  Form6->Label1->SetCaption(folder + "bg.jpg");
  Form6->Image1->Picture().LoadFromFile(folder + "bg.jpg");
  Form7->ComboBox1->SetItemIndex(13);
  Form7->UpDown1->SetPosition(20);
  Form7->UpDown2->SetPosition(10);
  Form7->UpDown3->SetPosition(8);
  SetColours(0x0000FF, 0x102030);
  Form7->Edit4->SetText("#FF0000");
  Form7->Edit5->SetText("#302010");
  Form9->Edit1->SetText("© Anna Groß");
  GalleryState::SetHtmlHead("<meta name=\"author\" content=\"Anna\">");
  f.CheckBox8->SetChecked(true);
  f.CheckBox9->SetChecked(false);
  f.CheckBox10->SetChecked(true);
  // The link ends up inside the option string, not in a field of its own.
  f.Edit9->SetText("http://example.org/~anna");
  f.CheckBox7->SetChecked(true);
  f.UpDown6->SetPosition(7);
  Form11->Edit1->SetText("800");
  Form11->Edit2->SetText("1000");
  Form11->UpDown1->SetPosition(250);
  f.CheckBox11->SetChecked(false);
  f.CheckBox12->SetChecked(true);
  f.CheckBox2->SetChecked(false);
}

void SecondOptions(const std::string& folder) {
  // Every value differs from FirstOptions, so a load that leaves any option untouched shows as a
  // mismatch. It also clears texts, removes the background and sets item indexes to -1, which
  // covers empty values.
  TForm1& f = *Form1;
  f.ListBox1->Items().Assign({folder + "c.jpg"});
  f.ListBox2->Items().Assign({"c"});
  f.CheckBox1->SetChecked(true);
  f.RadioButton4->SetChecked(true);
  f.Label2->SetCaption(folder + "other/");
  f.RadioButton2->SetChecked(true);
  f.UpDown1->SetPosition(60);
  f.UpDown2->SetPosition(300);
  f.UpDown3->SetPosition(200);
  f.ComboBox1->SetItemIndex(-1);
  f.Edit4->SetText("");
  f.Edit14->SetText("");  // e-mail mode: the e-mail page's heading and pictures per row count
  f.CheckBox3->SetChecked(true);
  f.UpDown4->SetPosition(2);
  f.UpDown10->SetPosition(2);
  f.UpDown5->SetPosition(9);
  f.Memo3->Lines().Assign({"x"});
  f.Memo4->Lines().Assign({"y"});
  f.Memo5->Lines().Assign({"z"});
  f.CheckBox4->SetChecked(true);
  f.CheckBox5->SetChecked(false);
  Form6->Label1->SetCaption("");
  Form6->Image1->Picture().SetGraphic(nullptr);
  Form7->ComboBox1->SetItemIndex(-1);
  Form7->UpDown1->SetPosition(30);
  Form7->UpDown2->SetPosition(12);
  Form7->UpDown3->SetPosition(11);
  SetColours(0x000000, 0xFFFFFF);
  Form7->Edit4->SetText("#000000");
  Form7->Edit5->SetText("#FFFFFF");
  Form9->Edit1->SetText("");
  GalleryState::SetHtmlHead("<meta name=\"other\">");
  f.CheckBox8->SetChecked(false);
  f.CheckBox9->SetChecked(true);
  f.CheckBox10->SetChecked(false);
  f.Edit9->SetText("http://");
  f.CheckBox7->SetChecked(false);
  f.UpDown6->SetPosition(12);
  Form11->Edit1->SetText("400");
  Form11->Edit2->SetText("600");
  Form11->UpDown1->SetPosition(150);
  f.CheckBox11->SetChecked(true);
  f.CheckBox12->SetChecked(false);
  f.CheckBox2->SetChecked(true);
}

// Runs both ways round, so each set is saved and then loaded over the other. The ASSERT_NE proves
// the switch changed the snapshot before the load is judged, and the loop over keys names each
// place that failed.
TEST_F(ProjectFile, SavingThenLoadingGivesBackEveryOption) {
  const std::string folder = dir.Folder();
  const struct {
    const char* name;
    std::function<void(const std::string&)> set, other;
  } cases[] = {{"first", FirstOptions, SecondOptions}, {"second", SecondOptions, FirstOptions}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.set(folder);
    const auto saved = ProjectOptions();
    SaveProject(dir.File("g.tt2"));
    c.other(folder);
    ASSERT_NE(ProjectOptions(), saved);
    LoadProject(dir.File("g.tt2"));
    const auto loaded = ProjectOptions();
    for (const auto& [place, value] : saved) EXPECT_EQ(loaded.at(place), value) << place;
  }
}

// In e-mail mode the heading and the pictures per row are set on the e-mail
// page: a save keeps those, and a load shows the project's on both pages.
TEST_F(ProjectFile, InEMailModeTheEMailPagesLayoutIsSaved) {
  FirstOptions(dir.Folder());
  // RadioButton4 turns e-mail mode on. Edit14 and Edit15 get values that Edit4 and Edit5, still
  // holding FirstOptions' values, lack.
  Form1->RadioButton4->SetChecked(true);
  Form1->Edit14->SetText("Post");
  Form1->Edit15->SetText("6");
  SaveProject(dir.File("m.tt2"));
  SecondOptions(dir.Folder());
  LoadProject(dir.File("m.tt2"));
  for (TEdit* heading : {Form1->Edit4, Form1->Edit14}) EXPECT_EQ(heading->Text(), "Post") << heading->Name();
  for (TEdit* per_row : {Form1->Edit5, Form1->Edit15}) EXPECT_EQ(per_row->Text(), "6") << per_row->Name();
  // The per-row up-down follows the loaded 6 as well.
  EXPECT_EQ(Form1->UpDown10->Position(), 6);
}

// The record laid out by hand: flags, short strings (length byte, then the
// Windows-1252 characters), item indexes as bytes, colours little-endian.
TEST_F(ProjectFile, TheRecordHasTheFixedLayoutWithZerosWhereNothingIs) {
  FirstOptions(dir.Folder());
  // Short values keep the expected bytes easy to write out: a three-character destination, no
  // background, and a heading with one umlaut.
  Form1->Label2->SetCaption("/g/");
  Form6->Label1->SetCaption("");
  Form6->Image1->Picture().SetGraphic(nullptr);
  Form1->Edit4->SetText("Köln");
  SaveProject(dir.File("g.tt2"));

  // The record is 2628 bytes. Starting from zeros means every byte not set below must be zero,
  // including the unused tail of each field.
  std::string expected(2628, '\0');
  const auto put = [&](size_t at, const std::string& bytes) { expected.replace(at, bytes.size(), bytes); };
  // A short string is one length byte followed by the bytes. For example, text(3, "/g/") writes 3
  // at offset 3 and the three characters at offsets 4 to 6.
  const auto text = [&](size_t at, const std::string& bytes) {
    put(at, std::string(1, static_cast<char>(bytes.size())) + bytes);
  };
  put(0, std::string("\1\0\0", 3));  // pictures, CheckBox1 off, not web mode
  // The next value starts at 259, which leaves 256 bytes for the destination: its length byte and
  // up to 255 characters.
  text(3, "/g/");
  put(259, std::string("\1\0", 2));  // relative size
  text(261, "35");
  text(265, "120");
  text(276, "90");
  put(287, "\1");
  // In Windows-1252 the umlaut takes one byte, so the length byte is 4 rather than the 5 that
  // UTF-8 would need.
  text(288, "K\xF6ln");
  put(544, std::string("\0", 1));
  text(545, "4");
  text(549, "5");
  put(553, std::string("\1\1\1\0\1", 5));
  put(814, "\x0D");
  text(815, "20");
  text(819, "10");
  text(823, "8");
  // Two colours, four bytes each, little-endian: the text colour 0x0000FF, then the background
  // 0x102030, as FirstOptions set them with SetColours.
  put(828, std::string("\xFF\0\0\0\x30\x20\x10\0", 8));
  text(836, "\xA9 Anna Gro\xDF");
  // "DATA:" followed by twelve "$"-separated fields holding FirstOptions' values in this order:
  // CheckBox8, CheckBox9, CheckBox10, Edit9, CheckBox7, UpDown6, Form11's Edit1, Edit2 and
  // UpDown1, CheckBox11, CheckBox12, CheckBox2.
  text(1092, "DATA:$1$0$1$http://example.org/~anna$1$7$800$1000$250$0$1$0");
  text(1348, "<meta name=\"author\" content=\"Anna\">");
  // The mode that RadioButton5 stands for is stored as the five characters THUMB.
  text(1604, "THUMB");
  EXPECT_EQ(ReadFileBytes(dir.File("g.tt2")), expected);

  // The side files, in Windows-1252 where the text fits it.
  EXPECT_EQ(ReadFileBytes(dir.File("g._tn")), dir.Folder() + "a.jpg\r\n" + dir.Folder() + "M\xFCller/b.jpg\r\n");
  EXPECT_EQ(ReadFileBytes(dir.File("g._tk")), "Gr\xFC\xDF" "e aus K\xF6ln\r\n \r\n");
  EXPECT_EQ(ReadFileBytes(dir.File("g.tx1")), "\xDC" "ber uns\r\n<b>fett</b>\r\n");
  EXPECT_EQ(ReadFileBytes(dir.File("g.tx3")), "\xE2\x98\x83 snow\r\n");
}

// Each text is cut to its field: 300 d's to 255, the percentage to three characters, the mode to
// five. The 254 h's plus a three-byte character would pass 255 bytes, so the whole character is
// dropped and no partial byte sequence is written.
TEST_F(ProjectFile, LongTextsAreCutToTheirFieldWithoutBreakingACharacter) {
  TProjectRecord record;
  record.destination = std::string(300, 'd');
  record.percentage = "12345";
  record.heading = std::string(254, 'h') + "☃";  // the snowman's three bytes do not fit
  record.mode = "THUMBNAIL";
  const TProjectRecord back = ReadProjectRecord(WriteProjectRecord(record), kProjectRecordSize);
  EXPECT_EQ(back.destination, std::string(255, 'd'));
  EXPECT_EQ(back.percentage, "123");
  EXPECT_EQ(back.heading, std::string(254, 'h'));
  EXPECT_EQ(back.mode, "THUMB");
}

// Every text goes into a record field, a side file and the picture list and
// comes back as it was, cut only to its field; the files hold Windows-1252
// only where a reader cannot take it for UTF-8.
TEST_F(ProjectFile, EveryTextComesBackFromTheRecordAndTheSideFiles) {
  const std::string folder = dir.Folder();
  const std::string& han = testing_support::kHan;
  const std::string umlauts = testing_support::Umlauts255();
  const struct {
    const char* what;
    std::string text;
    std::string heading;   // the record's field of 255 characters
    std::string comments;  // the comments file
  } cases[] = {
      {"ASCII", "Gallery", "Gallery", "Gallery\r\n"},
      {"Windows-1252 only", "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC", "Gr\xFC\xDF" "e \x80",
       "Gr\xFC\xDF" "e \x80\r\n"},
      {"Windows-1252 that reads as UTF-8", "\xC3\x83\xC2\xA9", "\xC3\x83\xC2\xA9", "\xC3\x83\xC2\xA9\r\n"},
      {"CJK", han, han, han + "\r\n"},
      {"300 characters", std::string(300, 'x'), std::string(255, 'x'), std::string(300, 'x') + "\r\n"},
      {"255 umlauts and a CJK character", umlauts + han, std::string(255, '\xC4'), umlauts + han + "\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FirstOptions(folder);
    TForm1& f = *Form1;
    const std::string picture = folder + FirstCharacters(c.text, 100) + ".jpg";  // a name the file system allows
    f.ListBox1->Items().Assign({picture});
    f.ListBox2->Items().Assign({c.text});
    f.Memo3->Lines().Assign({c.text, "second line"});
    f.Edit4->SetText(c.text);
    f.Edit9->SetText(c.text);
    Form9->Edit1->SetText(c.text);
    f.Label2->SetCaption(folder + c.text + "/");
    SaveProject(dir.File("t.tt2"));
    const std::string record = ReadFileBytes(dir.File("t.tt2"));
    // The heading field at 288 holds its length byte followed by the expected bytes.
    EXPECT_EQ(record.substr(288, 1 + c.heading.size()), std::string(1, static_cast<char>(c.heading.size())) + c.heading);
    EXPECT_EQ(ReadFileBytes(dir.File("t._tk")), c.comments);

    SecondOptions(folder);
    LoadProject(dir.File("t.tt2"));
    // Single-line fields come back cut to 255 characters, while the list, the comments and the
    // memo come back whole.
    const std::string cut = FirstCharacters(c.text, 255);
    EXPECT_EQ(f.ListBox1->Items().Lines(), std::vector<std::string>{picture});
    EXPECT_EQ(f.ListBox2->Items().Lines(), std::vector<std::string>{c.text});
    EXPECT_EQ(f.Memo3->Lines().Lines(), (std::vector<std::string>{c.text, "second line"}));
    EXPECT_EQ(f.Edit4->Text(), cut);
    EXPECT_EQ(Form9->Edit1->Text(), cut);
    EXPECT_EQ(f.Label2->Caption(), FirstCharacters(folder + c.text + "/", 255));
    // Edit9 lives inside the option string. After the 12-character prefix "DATA:$1$0$1$", only
    // what fits within 255 characters returns.
    EXPECT_EQ(f.Edit9->Text(), FirstCharacters("DATA:$1$0$1$" + c.text, 255).substr(12));
  }
}

// Linux allows any bytes in a name: a path that is not valid UTF-8 is
// stored as its exact bytes, the other paths as before, and loading gives
// every path back.
TEST_F(ProjectFile, PathsThatAreNotUtf8AreStoredAsTheirBytes) {
  const std::string folder = dir.Folder();
  const struct {
    std::vector<std::string> pictures;
    std::string list_file;  // empty: not checked
  } cases[] = {
      {{folder + "Bild \xFF.jpg", folder + "M\xC3\xBCller.jpg", folder + "caf\xE9/a.jpg"},
       folder + "Bild \xFF.jpg\r\n" + folder + "M\xFCller.jpg\r\n" + folder + "caf\xE9/a.jpg\r\n"},
      {{folder + "\xE2\x98\x83.jpg", folder + "Bild \xFF.jpg", folder + "M\xC3\xBCller.jpg"}, ""},
  };
  for (const auto& c : cases) {
    FirstOptions(folder);
    for (const std::string& picture : c.pictures) {
      // Creates folders such as the one with the non-UTF-8 byte before the picture is written into
      // it.
      ForceDirectories(ExtractFilePath(picture));
      WriteTestJpeg(picture, 8, 8);
    }
    // The destination folder's own name is not UTF-8, so the record's string fields are tested
    // too.
    const std::string destination = folder + "Ziel \xFF/";
    ForceDirectories(destination);
    Form1->ListBox1->Items().Assign(c.pictures);
    Form1->ListBox2->Items().Assign(std::vector<std::string>(c.pictures.size(), " "));
    Form1->Label2->SetCaption(destination);
    // The background caption takes the second picture, which is not UTF-8 in one case and UTF-8 in
    // the other.
    Form6->Label1->SetCaption(c.pictures[1]);
    SaveProject(dir.File("g.tt2"));
    if (!c.list_file.empty()) {
      EXPECT_EQ(ReadFileBytes(dir.File("g._tn")), c.list_file);
    }

    SecondOptions(folder);
    LoadProject(dir.File("g.tt2"));
    EXPECT_EQ(Form1->ListBox1->Items().Lines(), c.pictures);
    EXPECT_EQ(Form1->Label2->Caption(), destination);
    EXPECT_EQ(Form6->Label1->Caption(), c.pictures[1]);
  }
}

// Bytes that are not UTF-8 may be Windows-1252 text (projects of the Windows
// program, or written before names kept their bytes) or a name's own bytes:
// Windows-1252 holds unless only the bytes name something.
TEST_F(ProjectFile, StoredBytesThatAreNotUtf8NameWhatExists) {
  const std::string text = dir.File("M\xC3\xBCller.jpg"), bytes = dir.File("M\xFCller.jpg");
  const struct {
    bool text_exists, bytes_exist;
    std::string path;
  } cases[] = {{false, false, text}, {true, false, text}, {false, true, bytes}, {true, true, text}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.text_exists) + std::to_string(c.bytes_exist));
    // Both files are removed and recreated per case, so each case sees only its own files.
    DeleteFile(text);
    DeleteFile(bytes);
    if (c.text_exists) WriteFileBytes(text, "");
    if (c.bytes_exist) WriteFileBytes(bytes, "");
    TProjectRecord record;
    record.destination = bytes;
    record.background = bytes;
    const TProjectRecord back = ReadProjectRecord(WriteProjectRecord(record), kProjectRecordSize);
    EXPECT_EQ(back.destination, c.path);
    EXPECT_EQ(back.background, c.path);
    // The picture list reader applies the same rule to each line. a.jpg is ASCII and passes
    // through unchanged.
    EXPECT_EQ(PathListOfFileBytes(dir.File("a.jpg\r\n") + bytes + "\r\n"),
              (std::vector<std::string>{dir.File("a.jpg"), c.path}));
  }
}

TEST(OptionString, BuildsTheFieldsAndCutsAt255Characters) {
  const std::vector<std::string> fields = {"0", "1", "0", "http://", "0", "10", "400", "600", "150", "1", "1", "1"};
  // The fields are joined with "$" after "DATA:".
  EXPECT_EQ(BuildOptionString(fields), "DATA:$0$1$0$http://$0$10$400$600$150$1$1$1");
  std::vector<std::string> long_link = fields;
  long_link[3] = "http://" + std::string(220, 'x');
  // The full string is cut at 255 characters: 12 characters of prefix and flags, 227 of link, then
  // "$0$10$400$600$15", which cuts the ninth field short.
  EXPECT_EQ(BuildOptionString(long_link), "DATA:$0$1$0$http://" + std::string(220, 'x') + "$0$10$400$600$15");
}

TEST(OptionString, ReadsTheFieldsThatAreThere) {
  using Fields = std::vector<std::string>;
  // An empty result means the text lacks the "DATA:" prefix, while "DATA:" alone gives an empty
  // list of fields.
  const struct {
    const char* text;
    std::optional<Fields> fields;
  } cases[] = {
      {"DATA:$0$1$0$http://$0$10$400$600$150$1$1$1",
       Fields{"0", "1", "0", "http://", "0", "10", "400", "600", "150", "1", "1", "1"}},
      {"DATA:$1$1$1$h$1$5$1$2$3", Fields{"1", "1", "1", "h", "1", "5", "1", "2", "3"}},
      // A lone field 10 is not read; field 11 without 12 is.
      {"DATA:$1$1$1$h$1$5$1$2$3$1", Fields{"1", "1", "1", "h", "1", "5", "1", "2", "3"}},
      {"DATA:$1$1$1$h$1$5$1$2$3$0$1", Fields{"1", "1", "1", "h", "1", "5", "1", "2", "3", "0", "1"}},
      // Field 12 is all the rest.
      {"DATA:$1$1$1$h$1$5$1$2$3$0$1$1$x", Fields{"1", "1", "1", "h", "1", "5", "1", "2", "3", "0", "1", "1$x"}},
      // Cut inside the fields: what is there counts, a number cut short too.
      {"DATA:$0$1$0$http://$0$10$40", Fields{"0", "1", "0", "http://", "0", "10", "40"}},
      {"DATA:$0$1$0$http://$0$", Fields{"0", "1", "0", "http://", "0", ""}},
      {"DATA:", Fields{}},
      {"$1$1$1", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadOptionString(c.text), c.fields) << c.text;
}

// Option strings of earlier versions, or cut, set what they have and leave
// the rest of the options as they are.
TEST_F(ProjectFile, AShortOptionStringLeavesTheLaterOptionsAlone) {
  const struct {
    const char* options;
    const char* limit;                   // Form11.Edit3
    bool below, on_page, in_mail;        // CheckBox11, CheckBox12, CheckBox2
  } cases[] = {
      {"DATA:$1$1$1$h$1$5$1$2$30", "30", false, false, false},
      {"DATA:$1$1$1$h$1$5$1$2$30$1", "30", false, false, false},
      {"DATA:$1$1$1$h$1$5$1$2$30$1$1", "30", true, true, false},
      {"DATA:$1$1$1$h$1$5$1$2$30$1$1$1", "30", true, true, true},
      {"NO DATA$1$1$1$h$1$5$1$2$30$1$1$1", "150", false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options);
    // An all-zero buffer read back gives a record of empty fields. Numbers are filled into the
    // numeric fields so that the load reaches the option string.
    TProjectRecord record = ReadProjectRecord(std::string(kProjectRecordSize, '\0'), kProjectRecordSize);
    record.percentage = record.fixed_height = record.fixed_width = "5";
    record.pictures_per_row = record.rows_per_page = "3";
    record.heading_size = record.description_size = record.text_size = "9";
    record.options = c.options;
    // With mode MAIL, a load that accepts the string turns RadioButton4 on.
    record.mode = "MAIL";
    WriteFileBytes(dir.File("p.tt2"), WriteProjectRecord(record));
    // Known starting values (150 in the limit, the RadioButton5 mode, the three boxes off) make
    // visible what the load leaves alone.
    Form11->UpDown1->SetPosition(150);
    Form1->RadioButton5->SetChecked(true);
    for (TCheckBox* box : {Form1->CheckBox11, Form1->CheckBox12, Form1->CheckBox2}) box->SetChecked(false);
    LoadProject(dir.File("p.tt2"));
    // Shows 150 from UpDown1 above unless the string's ninth field, 30, was read.
    EXPECT_EQ(Form11->Edit3->Text(), c.limit);
    EXPECT_EQ(Form1->CheckBox11->Checked(), c.below);
    EXPECT_EQ(Form1->CheckBox12->Checked(), c.on_page);
    EXPECT_EQ(Form1->CheckBox2->Checked(), c.in_mail);
    // Without "DATA:" the mode stays too.
    EXPECT_EQ(Form1->RadioButton4->Checked(), std::string(c.options).find("DATA:") == 0);
  }
}

TEST_F(ProjectFile, FileNamesOfSavesAndSideFiles) {
  const struct {
    const char* chosen;
    const char* saved;
  } saves[] = {{"/p/ferien", "/p/ferien.tt2"}, {"/p/ferien.tt2", "/p/ferien.tt2"},
               {"/p/ferien.TT2", "/p/ferien.TT2.tt2"}, {"/p/a.tt2x", "/p/a.tt2x"}};
  // A chosen name without ".tt2" gets it added. "ferien.TT2" is not taken as having it, so ".tt2"
  // goes after it, while "a.tt2x" is kept as it is.
  for (const auto& s : saves) EXPECT_EQ(ProjectSaveName(s.chosen), s.saved) << s.chosen;
  // The side name replaces everything from the first dot of the file name but leaves any dots in
  // the folder: My.Gallery.tt2 gives My._tn, and folder p.d stays.
  EXPECT_EQ(SideFileName("/p/My.Gallery.tt2", "._tn"), "/p/My._tn");
  EXPECT_EQ(SideFileName("/p/My.Gallery.tt2", ".tx1"), "/p/My.tx1");
  EXPECT_EQ(SideFileName("/p.d/plain.ttn", "._tn"), "/p.d/plain._tn");
}

TEST_F(ProjectFile, SideFilesAreFoundBesideTheProjectAndCommentsStayAligned) {
  FirstOptions(dir.Folder());
  ForceDirectories(dir.File("sub"));
  SaveProject(dir.File("sub/My.Gallery.tt2"));
  EXPECT_TRUE(FileExists(dir.File("sub/My._tn")));
  EXPECT_TRUE(FileExists(dir.File("sub/My._tk")));
  EXPECT_FALSE(FileExists(dir.File("My._tn")));

  const struct {
    const char* comments;  // nullptr: no comments file
    std::vector<std::string> loaded;
  } cases[] = {{nullptr, {" ", " "}},
               {"eins\r\n", {"eins", " "}},
               {"eins\r\nzwei\r\ndrei\r\n", {"eins", "zwei"}}};
  for (const auto& c : cases) {
    DeleteFile(dir.File("sub/My._tk"));
    if (c.comments) WriteFileBytes(dir.File("sub/My._tk"), c.comments);
    Form1->ListBox1->Items().Clear();
    Form1->ListBox2->Items().Clear();
    LoadChosenProject(dir.File("sub/My.Gallery.tt2"));
    EXPECT_EQ(Form1->ListBox1->Items().Count(), 2);
    EXPECT_EQ(Form1->ListBox2->Items().Lines(), c.loaded);
  }
}

TEST_F(ProjectFile, AnEmptyListAndEmptyMemosWriteNoSideFilesAndLoadingKeepsWhatIsThere) {
  SecondOptions(dir.Folder());
  Form1->ListBox1->Items().Clear();
  Form1->ListBox2->Items().Clear();
  Form1->Memo4->Lines().Clear();
  SaveProject(dir.File("e.tt2"));
  // The record's first byte, the pictures flag in the layout test, is zero for an empty list.
  EXPECT_EQ(ReadFileBytes(dir.File("e.tt2"))[0], '\0');
  for (const char* side : {"e._tn", "e._tk", "e.tx2"}) EXPECT_FALSE(FileExists(dir.File(side))) << side;
  // Memo3 still holds "x", so its file is written.
  EXPECT_TRUE(FileExists(dir.File("e.tx1")));

  // Loading over FirstOptions keeps its two pictures, its comments and Memo4, because no files
  // were written for them, while Memo3 takes the saved "x".
  FirstOptions(dir.Folder());
  LoadProject(dir.File("e.tt2"));
  EXPECT_EQ(Form1->ListBox1->Items().Count(), 2);
  EXPECT_EQ(Form1->ListBox2->Items()[0], "Grüße aus Köln");
  EXPECT_EQ(Form1->Memo4->Text(), "zwei");
  EXPECT_EQ(Form1->Memo3->Text(), "x");
}

TEST_F(ProjectFile, AnOldProjectLoadsItsPicturesWithBlankCommentsAndNothingBeyondItsRecord) {
  FirstOptions(dir.Folder());
  SaveProject(dir.File("new.tt2"));
  WriteFileBytes(dir.File("old.ttn"), ReadFileBytes(dir.File("new.tt2")).substr(0, 836));
  WriteFileBytes(dir.File("old._tn"), ReadFileBytes(dir.File("new._tn")));
  // This comments file exists, but an old project reads none, so its comments come back blank.
  WriteFileBytes(dir.File("old._tk"), "ignored\r\nignored\r\n");
  WriteFileBytes(dir.File("old.tx1"), "alt\r\n");
  WriteFileBytes(dir.File("old.tx2"), "alt\r\n");
  WriteFileBytes(dir.File("old.tx3"), "alt\r\n");

  SecondOptions(dir.Folder());
  // A known value that the load must leave on the up-down.
  Form1->UpDown1->SetPosition(60);
  LoadChosenProject(dir.File("old.ttn"));
  TForm1& f = *Form1;
  EXPECT_EQ(f.ListBox1->Items().Count(), 2);
  EXPECT_EQ(f.ListBox2->Items().Lines(), (std::vector<std::string>{" ", " "}));
  EXPECT_TRUE(f.RadioButton1->Checked());
  EXPECT_EQ(f.Edit2->Text(), "120");
  EXPECT_EQ(f.UpDown2->Position(), 120);
  EXPECT_EQ(f.Edit1->Text(), "35");
  EXPECT_EQ(f.UpDown1->Position(), 60) << "only the fixed size's up-downs take the value";
  // The memo texts from the side files still load for an old project.
  EXPECT_EQ(f.Memo3->Text(), "alt");
  EXPECT_EQ(Form6->Label1->Caption(), dir.Folder() + "bg.jpg");
  EXPECT_EQ(Form7->TextColor, 0x0000FF);
  EXPECT_EQ(Form7->Memo1->Font().Color(), 0x0000FF);
  EXPECT_EQ(Form7->Edit4->Text(), "#FF0000") << "the colour texts show the colours in force";
  EXPECT_EQ(Form7->Edit1->Text(), "20");
  EXPECT_EQ(Form7->UpDown1->Position(), 30) << "of the font window's up-downs only UpDown2 and UpDown3 take the value";
  EXPECT_EQ(Form7->UpDown2->Position(), 10);
  // Nothing from the copyright note on.
  EXPECT_EQ(Form9->Edit1->Text(), "");
  EXPECT_EQ(HtmlHead, "<meta name=\"other\">");
  EXPECT_FALSE(f.CheckBox8->Checked());
  EXPECT_TRUE(f.RadioButton4->Checked());
}

// An old project's heading size goes into the font window's edit as text:
// one that is no number does not stop the load.
TEST_F(ProjectFile, AnOldProjectsHeadingSizeIsTakenAsText) {
  TProjectRecord record = ReadProjectRecord(std::string(kProjectRecordSize, '\0'), kProjectRecordSize);
  record.percentage = record.fixed_height = record.fixed_width = "50";
  record.pictures_per_row = record.rows_per_page = "3";
  record.heading_size = "x";
  record.description_size = "11";
  record.text_size = "13";
  record.text_color = 0x336699;
  // Cutting to kOldProjectRecordSize makes an old record, loaded through LoadChosenProject by its
  // ".ttn" name.
  WriteFileBytes(dir.File("size.ttn"), WriteProjectRecord(record).substr(0, kOldProjectRecordSize));
  LoadChosenProject(dir.File("size.ttn"));
  EXPECT_EQ(Form7->Edit1->Text(), "x");
  // The up-down keeps 14; the non-number goes into the edit only.
  EXPECT_EQ(Form7->UpDown1->Position(), 14);
  EXPECT_EQ(Form7->Memo1->Font().Size(), 14) << "the preview keeps a size it can show";
  EXPECT_EQ(Form7->UpDown3->Position(), 13);
  EXPECT_EQ(Form7->TextColor, 0x336699) << "the load went on";
}

// The font window's preview shows the heading size the pages get, from the
// start and right after a load.
TEST_F(ProjectFile, TheFontPreviewShowsTheLoadedHeadingSize) {
  // The preview starts at size 14.
  EXPECT_EQ(Form7->Memo1->Font().Size(), 14);
  Form7->Edit1->SetText("30");
  SaveProject(dir.File("big.tt2"));
  Form7->Edit1->SetText("14");
  // Applied so that the preview drops to 14 first; the load alone must bring back the saved 30.
  Form7->ShowValuesInForce();
  ASSERT_EQ(Form7->Memo1->Font().Size(), 14);
  LoadProject(dir.File("big.tt2"));
  EXPECT_EQ(Form7->Memo1->Font().Size(), 30);
}

TEST_F(ProjectFile, APdfModeProjectLeavesTheModeAsItWas) {
  FirstOptions(dir.Folder());
  Form1->RadioButton10->SetChecked(true);
  SaveProject(dir.File("pdf.tt2"));
  // In PDF mode the mode field holds a single blank: length 1, then a space.
  EXPECT_EQ(ReadFileBytes(dir.File("pdf.tt2")).substr(1604, 2), std::string("\1 ", 2));
  // Whichever mode button is on before the load stays on after it.
  for (TRadioButton* mode : {Form1->RadioButton3, Form1->RadioButton4, Form1->RadioButton5, Form1->RadioButton10}) {
    SCOPED_TRACE(mode->Name());
    mode->SetChecked(true);
    LoadProject(dir.File("pdf.tt2"));
    EXPECT_TRUE(mode->Checked());
  }
}

TEST_F(ProjectFile, StoredIndexesAndNumbersOutsideTheirRangeAreTamed) {
  TProjectRecord record = ReadProjectRecord(std::string(kProjectRecordSize, '\0'), kProjectRecordSize);
  record.percentage = "500";  // beyond 100
  record.fixed_height = "0";
  record.fixed_width = "1000";
  record.pictures_per_row = record.rows_per_page = "3";
  record.heading_size = record.description_size = record.text_size = "9";
  record.mode = " ";
  const struct {
    uint8_t stored;
    int link, font;
  } indexes[] = {{255, -1, -1}, {1, 1, 1}, {2, -1, 2}, {14, -1, -1}};
  for (const auto& i : indexes) {
    record.link_option = record.font_index = i.stored;
    WriteFileBytes(dir.File("i.tt2"), WriteProjectRecord(record));
    LoadProject(dir.File("i.tt2"));
    EXPECT_EQ(Form1->ComboBox1->ItemIndex(), i.link) << int(i.stored);
    EXPECT_EQ(Form7->ComboBox1->ItemIndex(), i.font) << int(i.stored);
  }
  // The percentage 500 is capped at 100, the height 0 raised to 1, and the width 1000 kept.
  EXPECT_EQ(Form1->Edit1->Text(), "100");
  EXPECT_EQ(Form1->Edit2->Text(), "1");
  EXPECT_EQ(Form1->Edit3->Text(), "1000");
}

TEST_F(ProjectFile, ABrokenProjectIsNamedAndChangesNothing) {
  FirstOptions(dir.Folder());
  SaveProject(dir.File("g.tt2"));
  const std::string record = ReadFileBytes(dir.File("g.tt2"));
  const struct {
    const char* what;
    std::function<void()> damage;
    std::string named;
  } cases[] = {
      {"short", [&] { WriteFileBytes(dir.File("g.tt2"), record.substr(0, 2627)); }, dir.File("g.tt2")},
      {"no picture list", [&] { DeleteFile(dir.File("g._tn")); }, dir.File("g._tn")},
      {"no extra text", [&] { DeleteFile(dir.File("g.tx2")); }, dir.File("g.tx2")},
      {"missing", [&] { DeleteFile(dir.File("g.tt2")); }, dir.File("g.tt2")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Saved fresh each round, because the previous case's damage remains.
    FirstOptions(dir.Folder());
    SaveProject(dir.File("g.tt2"));
    c.damage();
    SecondOptions(dir.Folder());
    const auto before = ProjectOptions();
    try {
      LoadProject(dir.File("g.tt2"));
      ADD_FAILURE() << "a broken project loaded";
    } catch (const EInOutError& e) {
      EXPECT_NE(e.Message().find(c.named), std::string::npos) << e.Message();
    }
    EXPECT_EQ(ProjectOptions(), before);
  }
  // The intact record is kProjectRecordSize bytes long, so the 2627-byte copy is one byte short.
  EXPECT_EQ(record.size(), kProjectRecordSize);
}

TEST_F(ProjectFile, ANumberThatIsNoNumberStopsTheLoadThere) {
  TProjectRecord record = ReadProjectRecord(std::string(kProjectRecordSize, '\0'), kProjectRecordSize);
  record.percentage = "5";
  // "x1" is no number, so the load stops with EConvertError after check_box1 has been applied and
  // before the heading.
  record.fixed_height = "x1";
  record.heading = "reached?";
  record.check_box1 = false;
  WriteFileBytes(dir.File("n.tt2"), WriteProjectRecord(record));
  Form1->CheckBox1->SetChecked(true);
  Form1->RadioButton3->SetChecked(true);
  EXPECT_THROW(LoadProject(dir.File("n.tt2")), EConvertError);
  EXPECT_FALSE(Form1->CheckBox1->Checked()) << "the steps before stay done";
  EXPECT_NE(Form1->Edit4->Text(), "reached?");
  EXPECT_TRUE(Form1->RadioButton3->Checked()) << "the window keeps an output mode";
}

TEST_F(ProjectFile, AFailedSaveKeepsTheOldProjectWhole) {
  FirstOptions(dir.Folder());
  SaveProject(dir.File("g.tt2"));
  const std::string before = ReadFileBytes(dir.File("g.tt2"));
  SecondOptions(dir.Folder());
  {
    testing_support::FileSizeLimit full_disk(1000);  // the side files fit, the record does not
    try {
      SaveProject(dir.File("g.tt2"));
      ADD_FAILURE() << "a save that could not be written went through";
    } catch (const EInOutError& e) {
      EXPECT_NE(e.Message().find(dir.File("g.tt2")), std::string::npos) << e.Message();
    }
  }
  // The old project is unchanged, and no file with ".tmp" in its name is left in the folder.
  EXPECT_EQ(ReadFileBytes(dir.File("g.tt2")), before);
  for (const std::string& name : FindFiles(dir.Folder(), "*")) EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
}

// The File menu saves under the dialog's name with ".tt2" added and loads
// what the open dialog chose; a cancelled dialog does nothing.
TEST_F(ProjectFile, TheFileMenuSavesAndLoadsThroughItsDialogs) {
  std::string answer;
  std::vector<std::string> filters;
  // Records each dialog's filter and answers OK with `answer` as the chosen file, or cancels when
  // `answer` is empty.
  SetModalAnswerer([&](const TModalRequest& request) {
    filters.push_back(request.filter);
    TModalAnswer reply;
    reply.modal_result = answer.empty() ? mrCancel : mrOk;
    if (!answer.empty()) reply.files = {answer};
    return reply;
  });
  FirstOptions(dir.Folder());
  const auto saved = ProjectOptions();
  answer = dir.File("menu");
  // "menu" has no extension, so the save writes menu.tt2.
  Form1->Save1Click(nullptr);
  ASSERT_TRUE(FileExists(dir.File("menu.tt2")));
  SecondOptions(dir.Folder());
  answer.clear();
  Form1->Load1Click(nullptr);  // cancelled: the options stay
  EXPECT_NE(ProjectOptions(), saved);
  answer = dir.File("menu.tt2");
  Form1->Load1Click(nullptr);
  EXPECT_EQ(ProjectOptions(), saved);
  // The save dialog offers .tt2 only, and both open dialogs also offer .ttn.
  EXPECT_EQ(filters, (std::vector<std::string>{"Tessera Thumbnails Files|*.tt2", "Tessera Thumbnails Files|*.tt2;*.ttn",
                                               "Tessera Thumbnails Files|*.tt2;*.ttn"}));
}

}  // namespace
