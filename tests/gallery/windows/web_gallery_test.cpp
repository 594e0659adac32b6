/*
 * Drives the main window's build button in web mode and checks the files the run writes. It checks
 * the exact bytes of the gallery pages, the index and the full views for ten pictures. A table of
 * option cases then checks pieces each page must hold or lack, and further tests cover link
 * integrity, cancelling, the closing notice, a refused overwrite, web-address checks and a write
 * failure. The WebGallery fixture selects web mode and snapshots the check boxes and edits it may
 * change, so TearDown can restore them and reset the memos, combo boxes and background. The last
 * test calls the page-text functions directly, without the window.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <regex>
#include <set>

#include "gallery/common/build_state.h"
#include "gallery/common/language.h"
#include "gallery/run/web_pages.h"
#include "gallery/windows/background_dialog.h"
#include "gallery/windows/build_progress.h"
#include "gallery/windows/font_dialog.h"
#include "gallery/windows/gallery_ready_notice.h"
#include "gallery/windows/limits_dialog.h"
#include "gallery/windows/main_window.h"
#include "gallery/windows/overwrite_question.h"
#include "platform/core/exceptions.h"
#include "platform/core/files.h"
#include "platform/graphics/bitmap.h"
#include "tests/gallery/gallery_window_fixture.h"
#include "tests/gallery/test_pictures.h"
#include "tests/support/desktop_opener.h"

namespace {

namespace fs = std::filesystem;

// Head block carried only by page1.html and start.html; later gallery pages and the full views
// begin straight with the style block.
const std::string kHead =
    "\r\n<head>\r\n"
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">\r\n"
    "<meta name=\"generator\" content=\"TESSERA THUMBNAILS\">\r\n"
    "<meta name=\"keywords\" content=\"TesseraThumbnails\">\r\n"
    "</head>\r\n";
// Style block with the Verdana default; the font-window case expects Arial in each of the three
// classes instead.
const std::string kStyle =
    "<style type=\"text/css\">\r\n"
    ".ub {font-family:Verdana;font-size:14}\r\n"
    ".pi {font-family:Verdana;font-size:9}\r\n"
    ".tx {font-family:Verdana;font-size:12}\r\n"
    "</style>\r\n";
// Body tag left open so each expected page appends its own closing bracket; the background case
// expects a background attribute in front of the double blank.
const std::string kBody =
    "<body  bgcolor=#FFFFFF text=#000000 alink=#000000 vlink=#000000 link=#000000";

// Web mode; every option a test changes is put back afterwards.
class WebGallery : public GalleryWindows {
 protected:
  // The base SetUp runs first so the snapshot below holds the window's own state; RadioButton3
  // then puts the window in web mode before any test code runs.
  void SetUp() override {
    GalleryWindows::SetUp();
    TForm1& f = *Form1;
    f.RadioButton3->SetChecked(true);
    boxes_ = {f.CheckBox3, f.CheckBox4, f.CheckBox5, f.CheckBox6, f.CheckBox7,
              f.CheckBox8, f.CheckBox9, f.CheckBox10, f.CheckBox11, f.CheckBox12};
    checked_.clear();
    // checked_ stays index-aligned with boxes_, and texts_ with edits_; TearDown restores each
    // control from the value at the same index.
    for (TCheckBox* box : boxes_) checked_.push_back(box->Checked());
    edits_ = {f.Edit4, f.Edit8, f.Edit9};
    texts_.clear();
    for (TEdit* edit : edits_) texts_.push_back(edit->Text());
  }
  // The memos, the link choice, the font selection (-1, as in a fresh window) and the background
  // graphic are reset to fixed values rather than snapshotted. Without this, a case that sets them
  // would leak into the next case.
  void TearDown() override {
    for (size_t i = 0; i < boxes_.size(); ++i) boxes_[i]->SetChecked(checked_[i]);
    for (size_t i = 0; i < edits_.size(); ++i) edits_[i]->SetText(texts_[i]);
    for (TMemo* memo : {Form1->Memo3, Form1->Memo4, Form1->Memo5}) memo->Lines().Clear();
    Form1->ComboBox1->SetItemIndex(0);
    Form7->ComboBox1->SetItemIndex(-1);
    Form6->Image1->Picture().SetGraphic(nullptr);
    GalleryWindows::TearDown();
  }

  // Both resolve the name inside the fixture's output folder through Out.
  std::string Page(const std::string& name) const { return ReadFileBytes(Out(name)); }
  bool Made(const std::string& name) const { return FileExists(Out(name)); }

 private:
  std::vector<TCheckBox*> boxes_;
  std::vector<bool> checked_;
  std::vector<TEdit*> edits_;
  std::vector<std::string> texts_;
};

// Expected HTML of one thumbnail cell linking to its full view, with the comment under the
// picture. A picture without a comment is passed a single blank, giving " &#160;". For i = 3 the
// link is th_3_big.html and the image th_3.jpg.
std::string Cell(int i, const std::string& comment) {
  const std::string n = std::to_string(i);
  return "<a href=th_" + n + "_big.html ><img src=th_" + n + ".jpg border=0></a>\r\n"
         "\r\n<font class=pi><center>" + comment + "&#160;</center></font><br>\r\n";
}

// Ten pictures at three to a row and three rows, byte for byte: a full
// first page with an empty last row, a second page with the tenth picture,
// an index of two ranges, the first and the last full-view page.
TEST_F(WebGallery, PagesOfTenPicturesAtThreeByThree) {
  // Ten listed pictures of 64 by 48; SetStrings then replaces the comments of the first and the
  // last.
  ListPictures(10, 64, 48);
  // The comment is given in UTF-8 and is expected in the page as the single iso-8859-1 byte the
  // head's charset declares.
  Form1->ListBox2->Items().SetStrings(0, "K\xC3\xA4hne");
  // A character outside iso-8859-1 is expected as a numeric HTML entity instead.
  Form1->ListBox2->Items().SetStrings(9, "5 \xE2\x82\xAC");
  Form1->CheckBox3->SetChecked(false);
  Form1->Edit4->SetText("Ferien");
  // As the expected pages show, Memo3 appears above the title, Memo4 below it and Memo5 in the
  // foot of every page.
  Form1->Memo3->Lines().SetText("oben");
  Form1->Memo4->Lines().SetText("unten");
  Form1->Memo5->Lines().SetText("Fu\xC3\x9F");
  // Runs the whole build before returning, so every file read below already exists.
  Form1->BitBtn2Click(nullptr);

  // row closes a row and opens the next one with its first cell. Because it also follows the ninth
  // cell, page1 ends with an empty row before the table closes.
  const std::string row = "</td>\r\n\r\n</tr>\r\n<tr>\r\n\r\n<td>\r\n";
  const std::string next_cell = "</td>\r\n\r\n<td>\r\n";
  const std::string page1 =
      "<html>\r\n" + kHead + kStyle + kBody + ">\r\n"
      "<center>\r\n"
      "<font class=ub>\r\n"
      "<font class=tx>\r\noben\r\n</font>\r\n"
      "<p>\r\n"
      "<b>Ferien</b>\r\n"
      "</font>\r\n"
      "<p>\r\n"
      "<font class=tx>\r\nunten\r\n</font>\r\n"
      "<p>\r\n"
      "<table>\r\n"
      "<tr>\r\n\r\n<td>\r\n" +
      Cell(0, "K\xE4hne") + next_cell + Cell(1, " ") + next_cell + Cell(2, " ") + row +
      Cell(3, " ") + next_cell + Cell(4, " ") + next_cell + Cell(5, " ") + row +
      Cell(6, " ") + next_cell + Cell(7, " ") + next_cell + Cell(8, " ") + row +
      "</td>\r\n\r\n</tr>\r\n</table>\r\n"
      "<p>\r\n"
      "<font class=tx>\r\n"
      "<a href=start.html>index</a>&#160;|&#160;<a href=page2.html>next</a>\r\n"
      "<p>\r\n"
      "\r\nFu\xDF\r\n"
      "\r\n</font>\r\n</center>\r\n</body>\r\n</html>";
  EXPECT_EQ(Page("page1.html"), page1);

  // Later gallery pages and the full views start alike, without the head block.
  const std::string later_head =
      "<html>\r\n" + kStyle + kBody + "><center><font class=ub>\r\n"
      "<font class=tx>\r\noben\r\n</font>\r\n"
      "<p><b>Ferien</b>\r\n"
      "<p>\r\n"
      "<font class=tx>\r\nunten\r\n</font>\r\n"
      "</font>\r\n"
      "<p>\r\n";
  // The second page holds only the tenth picture (index 9) and links back instead of next, with no
  // empty row after its cell.
  const std::string page2 =
      later_head +
      "<table>\r\n"
      "<tr>\r\n\r\n<td>\r\n" +
      Cell(9, "5 &#8364;") +
      "</td>\r\n\r\n</tr>\r\n</table>\r\n"
      "<p>\r\n"
      "<font class=tx>\r\n"
      "<a href=start.html>index</a>&#160;|&#160;<a href=page1.html>back</a>\r\n"
      "<p>\r\n"
      "\r\nFu\xDF\r\n"
      "\r\n</font>\r\n</center>\r\n</body>\r\n</html>";
  EXPECT_EQ(Page("page2.html"), page2);
  // Ten pictures at nine a page make exactly two pages.
  EXPECT_FALSE(Made("page3.html"));

  // The index has an extra blank line after the head and one row per gallery page, naming its
  // picture range counted from one: 1 - 9 and 10 - 10.
  const std::string start =
      "<html>\r\n" + kHead + "\r\n" + kStyle + kBody + ">\r\n"
      "<center>\r\n"
      "<font class=tx>\r\noben\r\n</font>\r\n"
      "<p>\r\n"
      "<font class=ub>\r\n"
      "<b>Ferien</b>\r\n"
      "<p>\r\n"
      "<font class=tx>\r\nunten\r\n</font>\r\n"
      "</font>\r\n"
      "<p>\r\n"
      "<table>"
      "<tr>\r\n<td>\r\n<font class=tx><a href=page1.html>Pictures: 1 - 9</a></font>\r\n</td>\r\n</tr>"
      "<tr>\r\n<td>\r\n<font class=tx><a href=page2.html>Pictures: 10 - 10</a></font>\r\n</td>\r\n</tr>"
      "</table>\r\n"
      "<font class=tx><p>\r\nFu\xDF\r\n</font>\r\n"
      "</center>\r\n</body>\r\n</html>";
  EXPECT_EQ(Page("start.html"), start);

  // Foot shared by every full view: the index link, then the foot text.
  const std::string view_foot =
      "<br><font class=tx><a href=start.html>index</a></font><p>&#160;"
      "<font class=tx>\r\nFu\xDF\r\n</font>\r\n"
      "</body></html>";
  // The first full view links to its gallery page and to the next view, but has no back link; the
  // link word is expected spelled "gallary".
  EXPECT_EQ(Page("th_0_big.html"),
            later_head +
                "<img src=th_0_big.jpg border=0><p>"
                "<font class=pi>K\xE4hne</font><p>\r\n"
                "<font class=tx><a href=page1.html>gallary</a></font>&#160;"
                "<font class=tx><a href=th_1_big.html>next</a></font>&#160;" +
                view_foot);
  // The last view links back to th_8_big.html and to its own gallery page, page2, but has no next
  // link.
  EXPECT_EQ(Page("th_9_big.html"),
            later_head +
                "<img src=th_9_big.jpg border=0><p>"
                "<font class=pi>5 &#8364;</font><p>\r\n"
                "<font class=tx><a href=th_8_big.html>back</a></font>&#160;"
                "<font class=tx><a href=page2.html>gallary</a></font>&#160;" +
                view_foot);

  // Thumbnails are shrunk, while each full-size copy must equal its source file byte for byte.
  for (int i = 0; i < 10; ++i) {
    const std::string n = std::to_string(i);
    EXPECT_EQ(ReadJpegFacts(Out("th_" + n + ".jpg")).width, 12) << i;  // 20 % of 64, less one
    EXPECT_EQ(ReadFileBytes(Out("th_" + n + "_big.jpg")), ReadFileBytes(dir.File("pic" + n + ".jpg")))
        << "an untouched picture keeps its own bytes";
  }
}

// One page and what each option changes, as the cases differ.
TEST_F(WebGallery, OptionsAndTheirEdgeCases) {
  // Each case has a picture count and a setter run after a fresh SetUp. It lists pieces per file
  // that must appear or be missing, and files that must not be written.
  const struct {
    const char* name;
    int pictures;
    std::function<void()> set;
    std::vector<std::pair<const char*, std::string>> contains;
    std::vector<std::pair<const char*, std::string>> lacks;
    std::vector<const char*> absent_files;
  } cases[] = {
      {"9 pictures fill one page exactly", 9, [] { Form1->CheckBox3->SetChecked(false); },
       {{"start.html", "<table><tr>\r\n<td>\r\n<font class=tx><a href=page1.html>Pictures: 1 - 9</a>"
                       "</font>\r\n</td>\r\n</tr></table>"},
        {"page1.html", Cell(8, " ") + "</td>\r\n\r\n</tr>\r\n</table>\r\n<p>\r\n<font class=tx>\r\n"
                                      "<a href=start.html>index</a><p>\r\n"}},
       {{"page1.html", "next"}, {"page1.html", "back"}, {"start.html", "page2"}},
       {"page2.html"}},
      {"slide show wraps round to the first picture", 3,
       [] {
         // Slide show with a five-second refresh; the expected pieces show the last view
         // refreshing to the first.
         Form1->CheckBox7->SetChecked(true);
         Form1->Edit8->SetText("5");
       },
       {{"th_0_big.html", "<html>\r\n<meta http-equiv=refresh content=\"5; URL=th_1_big.html\">\r\n<style"},
        {"th_2_big.html", "<html>\r\n<meta http-equiv=refresh content=\"5; URL=th_0_big.html\">\r\n<style"}},
       {{"th_0_big.html", ">back<"}, {"th_2_big.html", ">next<"}},
       {}},
      {"full views in a new window", 2, [] { Form1->CheckBox8->SetChecked(true); },
       {{"page1.html", "<a href=th_1_big.html target=_blank><img src=th_1.jpg border=0></a>"},
        {"th_0_big.html", "<font class=tx><a href=th_1_big.html>next</a></font>&#160;"
                          "<font class=tx>\r\n\r\n</font>\r\n</body></html>"}},
       {{"th_0_big.html", "gallary"}, {"th_1_big.html", "index"}},
       {}},
      {"no link: neither full views nor picture information", 2,
       [] { Form1->ComboBox1->SetItemIndex(1); },
       {{"page1.html", "<td>\r\n<img src=th_0.jpg border=0>\r\n\r\n<font class=pi><center> &#160;"
                       "</center></font><br>\r\n</td>"}},
       {{"page1.html", "Pixel"}, {"page1.html", "<a href=th_"}},
       {"th_0_big.html", "th_0_big.jpg", "th_1_big.html", "th_1_big.jpg"}},
      {"picture information of the shrunk picture", 1,
       [] {
         Form1->CheckBox9->SetChecked(true);
         Form1->CheckBox11->SetChecked(false);
       },
       // 600 high, 500 wide in steps of 6 and 5 to 396 x 330, resampled one less each way.
       {{"page1.html", "<a href=th_0_big.html ><img src=th_0.jpg border=0></a>\r\n<br>\r\n<center>\r\n"
                       "<font class=pi>395 X 329 Pixel\r\n<br>\r\n"}},
       {},
       {}},
      {"a font chosen in the font window", 1, [] { Form7->ComboBox1->SetItemIndex(0); },
       {{"start.html", ".ub {font-family:Arial;font-size:14}\r\n.pi {font-family:Arial;font-size:9}\r\n"
                       ".tx {font-family:Arial;font-size:12}\r\n"},
        {"th_0_big.html", ".pi {font-family:Arial;"}},
       {{"page1.html", "Verdana"}},
       {}},
      {"extra texts only where their boxes say", 1,
       [] {
         // With both boxes off, the tx wrapper stays in place but empty, and the memo text, markup
         // included, is left out of the gallery page.
         Form1->Memo3->Lines().SetText("<i>oben</i>");
         Form1->CheckBox4->SetChecked(false);
         Form1->CheckBox5->SetChecked(false);
       },
       {{"start.html", "<center>\r\n<font class=tx></font>\r\n"},
        {"page1.html", "<font class=ub>\r\n<font class=tx></font>\r\n"},
        // The full view keeps the wrappers, around the gallery pages' empty texts.
        {"th_0_big.html", "<font class=ub>\r\n<font class=tx></font>\r\n<p><b>"}},
       {{"page1.html", "oben"}},
       {}},
      {"the web link and a background picture", 1,
       [] {
         Form1->CheckBox10->SetChecked(true);
         // The query string with its ampersand is expected copied into the href unchanged.
         Form1->Edit9->SetText("https://example.org/a?b=1&c=2");
         // A tiny 8 by 8 bitmap is enough for every body tag to name background.jpg.
         TBitmap background;
         background.SetSize(8, 8);
         Form6->Image1->Picture().SetGraphic(&background);
       },
       {{"th_0_big.html", "<p>\r\n<a href=https://example.org/a?b=1&c=2 target=_blank>"
                          "<img src=th_0_big.jpg border=0></a><p>"},
        {"start.html", "<body background=background.jpg  bgcolor=#FFFFFF"},
        {"page1.html", "<body background=background.jpg  bgcolor=#FFFFFF"},
        {"th_0_big.html", "<body background=background.jpg  bgcolor=#FFFFFF"}},
       {},
       {}},
      {"link words of the language, in the page's charset", 5,
       [] {
         // Replaces the link words; the non-ASCII word is given in UTF-8 and expected as its
         // iso-8859-1 bytes.
         SetLinkWords("Index", "Galerie", "Weiter", "Zur\xC3\xBC" "ck", "Bilder");
         // One by two gives two pictures a page. Five pictures therefore make three pages, so
         // page2 holds pictures 3 - 4 and no page4.html is written.
         Form1->Edit5->SetText("1");
         Form1->Edit6->SetText("2");
       },
       {{"start.html", "<a href=page2.html>Bilder: 3 - 4</a>"},
        {"page2.html", "<a href=start.html>Index</a>&#160;|&#160;<a href=page1.html>Zur\xFC" "ck</a>"
                       "&#160;|&#160;<a href=page3.html>Weiter</a>"},
        {"th_3_big.html", "<a href=th_2_big.html>Zur\xFC" "ck</a></font>&#160;"
                          "<font class=tx><a href=page2.html>Galerie</a>"}},
       {},
       {"page4.html"}},
  };
  // run numbers each case, so its source pictures and its output folder, caseN/ set through
  // Label2's caption, are separate from the other cases.
  int run = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // TearDown then SetUp undoes the previous case's options and takes a fresh snapshot; the other
    // order would snapshot the old case's changes.
    TearDown();
    SetUp();
    Form1->Label2->SetCaption(dir.Folder() + "case" + std::to_string(++run) + "/");
    // Both lists are emptied so only this case's pictures are built; AddEntry fills them again.
    Form1->ListBox1->Items().Clear();
    Form1->ListBox2->Items().Clear();
    for (int i = 0; i < c.pictures; ++i) {
      const std::string path = dir.File("case" + std::to_string(run) + "_" + std::to_string(i) + ".jpg");
      // The single-picture cases use a 500 by 600 picture so the shrunk size is large enough to
      // check; the other cases use 64 by 48.
      WriteTestJpeg(path, c.pictures == 1 ? 500 : 64, c.pictures == 1 ? 600 : 48);
      AddEntry(path);
    }
    c.set();
    // Exactly one modal form may be shown, and it must be Form4; its text is printed if it is not.
    asked.clear();
    Form1->BitBtn2Click(nullptr);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].form, Form4) << asked[0].text;
    // Reads from the case's own folder in Label2's caption, not the fixture's Out.
    const auto read = [](const char* name) { return ReadFileBytes(Form1->Label2->Caption() + name); };
    for (const auto& [file, piece] : c.contains)
      EXPECT_NE(read(file).find(piece), std::string::npos) << file << " lacks:\n" << piece << "\nin:\n" << read(file);
    for (const auto& [file, piece] : c.lacks)
      EXPECT_EQ(read(file).find(piece), std::string::npos) << file << " has " << piece;
    for (const char* file : c.absent_files) EXPECT_FALSE(FileExists(Form1->Label2->Caption() + file)) << file;
  }
}

// With CheckBox11 off, the expected cell carries the information block. It gives the 64 by 48
// source as 48 X 64 and the byte count of the full-size copy.
TEST_F(WebGallery, PictureInformationDescribesTheFullSizeFile) {
  ListPictures(1, 64, 48);
  Form1->CheckBox11->SetChecked(false);
  Form1->BitBtn2Click(nullptr);
  // The size is read back from the written file, so the expectation does not depend on the JPEG
  // encoder's output length.
  const std::string bytes = std::to_string(fs::file_size(Out("th_0_big.jpg")));
  EXPECT_NE(Page("page1.html")
                .find("<td>\r\n<a href=th_0_big.html ><img src=th_0.jpg border=0></a>\r\n<br>\r\n"
                      "<center>\r\n<font class=pi>48 X 64 Pixel\r\n<br>\r\n" + bytes +
                      " Byte\r\n</font>\r\n</center>\r\n</td>"),
            std::string::npos)
      << Page("page1.html");
}

// Every page the run writes points only at files it wrote: links, pictures,
// the slide show's next page and the background picture.
TEST_F(WebGallery, EveryLinkOfAGalleryLeadsToAWrittenFile) {
  // Seven pictures at two by two make two gallery pages. Slide show, web link and background are
  // all on, so their references are checked as well.
  ListPictures(7, 64, 48);
  Form1->Edit5->SetText("2");
  Form1->Edit6->SetText("2");
  Form1->CheckBox7->SetChecked(true);
  Form1->CheckBox10->SetChecked(true);
  Form1->Edit9->SetText("http://example.org/");
  TBitmap background;
  background.SetSize(8, 8);
  Form6->Image1->Picture().SetGraphic(&background);
  Form1->BitBtn2Click(nullptr);

  // Captures the value after href=, src=, background= or URL= up to a blank, a ">" or a quote,
  // ignoring case. In a refresh tag it captures th_1_big.html, stopping before the closing quote.
  const std::regex reference(R"((?:href|src|background|URL)=([^ >"]+))", std::regex::icase);
  std::set<std::string> pages, targets;
  for (const auto& entry : fs::directory_iterator(Out(""))) {
    const std::string name = entry.path().filename().string();
    // Only HTML pages are scanned; pictures are checked as targets of those pages.
    if (entry.path().extension() != ".html") continue;
    pages.insert(name);
    const std::string text = ReadFileBytes(entry.path().string());
    for (std::sregex_iterator it(text.begin(), text.end(), reference), end; it != end; ++it) {
      const std::string target = (*it)[1];
      if (target.rfind("http://", 0) == 0) continue;
      targets.insert(target);
      EXPECT_TRUE(Made(target)) << name << " points at " << target << ", which is missing";
    }
  }
  // start.html, 2 gallery pages and 7 full views, all reached from the pages.
  EXPECT_EQ(pages.size(), 10u);
  // start.html is the entry page, so nothing has to point at it.
  for (const std::string& page : pages) {
    if (page == "start.html") continue;
    EXPECT_TRUE(targets.count(page)) << page << " is reached from nowhere";
  }
  // The last picture's thumbnail and full-size copy, and the background, must each be referenced
  // by some page.
  for (const char* picture : {"th_6.jpg", "th_6_big.jpg", "background.jpg"}) EXPECT_TRUE(targets.count(picture));
}

TEST_F(WebGallery, CancelAfterTheThirdOfTenPictures) {
  ListPictures(10, 800, 600);
  // The run is cancelled as soon as th_2.jpg is written, so pictures 0 to 2 are complete and
  // nothing of picture 3 or later exists.
  CancelOnceWritten(Out("th_2.jpg"));
  Form1->BitBtn2Click(nullptr);

  // The index still lists both ranges planned for ten pictures, even though page2.html is never
  // written.
  EXPECT_NE(Page("start.html").find("<a href=page1.html>Pictures: 1 - 9</a>"), std::string::npos);
  EXPECT_NE(Page("start.html").find("<a href=page2.html>Pictures: 10 - 10</a>"), std::string::npos);
  const std::string page1 = Page("page1.html");
  EXPECT_NE(page1.find("<a href=th_2_big.html >"), std::string::npos);
  EXPECT_EQ(page1.find("th_3"), std::string::npos);
  // page1 ends with the index link alone, without a next link.
  EXPECT_NE(page1.find("<a href=start.html>index</a><p>\r\n"), std::string::npos);
  EXPECT_FALSE(Made("page2.html"));
  for (int i = 0; i < 10; ++i)
    for (const char* tail : {".jpg", "_big.jpg", "_big.html"})
      EXPECT_EQ(Made("th_" + std::to_string(i) + tail), i < 3) << i << tail;
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].form, Form4);
  // The page control is enabled again after the cancel.
  EXPECT_TRUE(Form1->PageControl1->Enabled());
}

TEST_F(WebGallery, TheNoticeOpensStartPageOnlyWhenAsked) {
  ListPictures(1, 64, 48);
  // The notice gets mrCancel, then mrOk. Form13 is always answered yes, which the second pass
  // needs because its folder holds the first pass's files.
  for (int reply : {int{mrCancel}, int{mrOk}}) {
    asked.clear();
    shell.clear();
    answer = [reply](const TModalRequest& r) { return r.form == Form13 ? mrYes : reply; };
    Form1->BitBtn2Click(nullptr);
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back().form, Form4);
    EXPECT_EQ(Form4->Label3->Caption(), Out("start.html"));
    // Only OK opens the start page, as a single OpenDocument action on its path.
    if (reply == mrOk)
      EXPECT_EQ(shell, (std::vector<TShellAction>{{TShellAction::OpenDocument, Out("start.html"), {}, ""}}));
    else
      EXPECT_TRUE(shell.empty());
  }
}

// Opening the finished gallery on a desktop with no program for it: the
// user is told, in the chosen language, that it could not be opened and
// where it lies, for the web gallery's start page and the thumbnails' folder.
TEST_F(WebGallery, WithoutAProgramForItTheNoticeSaysWhereTheGalleryIs) {
  ListPictures(1, 64, 48);
  // Without the shell recorder, the open request reaches the DesktopOpener set up in the bin
  // folder.
  SetShellRecorder(nullptr);
  ForceDirectories(dir.File("bin"));
  testing_support::DesktopOpener opener(dir.File("bin"), 3);
  // Form13 gets mrYes, message boxes IDYES and every other modal form OK, so each run reaches the
  // notice and asks to open.
  answer = [](const TModalRequest& r) {
    return r.form == Form13 ? int{mrYes} : r.kind == TModalKind::mkMessageBox ? int{IDYES} : int{mrOk};
  };
  // For each mode: the button that selects it, the path the opener is asked for, and the message's
  // start in each language. The message ends with that path.
  const struct {
    const char* mode;
    TRadioButton* button;
    std::string opened;
    const char* english;
    const char* german;
  } cases[] = {
      {"web", Form1->RadioButton3, Out("start.html"), "The web gallery could not be opened. It is here:\n",
       "Die Web-Galerie konnte nicht ge\xC3\xB6" "ffnet werden. Sie liegt hier:\n"},
      {"thumbnails", Form1->RadioButton5, Form1->Label2->Caption(), "The folder could not be opened:\n",
       "Der Ordner konnte nicht ge\xC3\xB6" "ffnet werden:\n"},
  };
  for (const auto& c : cases) {
    for (const char* language : {"eng", "ger"}) {
      SCOPED_TRACE(std::string(c.mode) + ", " + language);
      c.button->SetChecked(true);
      SetLanguage(language);
      asked.clear();
      Form1->BitBtn2Click(nullptr);
      EXPECT_EQ(opener.Asked(), "file://" + c.opened);
      ASSERT_FALSE(asked.empty());
      // The first letter of the language code picks the expected text.
      EXPECT_EQ(asked.back().text, (*language == 'e' ? c.english : c.german) + c.opened);
    }
  }
  // Web mode is put back because the thumbnails case leaves RadioButton5 selected, and TearDown
  // does not restore the radio buttons.
  Form1->RadioButton3->SetChecked(true);
}

TEST_F(WebGallery, AnExistingGalleryIsKeptWhenOverwritingIsRefused) {
  ListPictures(2, 64, 48);
  ForceDirectories(Out(""));
  // A stale th_0.jpg makes the run show Form13. With the fixture's default answer the run stops
  // there, so no page is written.
  WriteFileBytes(Out("th_0.jpg"), "old");
  Form1->BitBtn2Click(nullptr);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].form, Form13);
  EXPECT_FALSE(Made("start.html"));
  EXPECT_FALSE(Made("th_0_big.html"));
}

TEST_F(WebGallery, TheWebLinkMustBeAWebAddress) {
  ListPictures(1, 64, 48);
  Form1->CheckBox10->SetChecked(true);
  // Each address is rejected before anything is written: a single message naming the option is
  // shown, and the output folder is never created.
  for (const char* address : {"javascript:alert(1)", "http://", "http://a b", "file:///etc/passwd"}) {
    Form1->Edit9->SetText(address);
    asked.clear();
    Form1->BitBtn2Click(nullptr);
    ASSERT_EQ(asked.size(), 1u) << address;
    EXPECT_NE(asked[0].text.find("\"Http-Link To Page\""), std::string::npos) << asked[0].text;
    EXPECT_FALSE(DirectoryExists(Out(""))) << address;
  }
  // Without the full views the address is not used, so it is not checked.
  Form1->ComboBox1->SetItemIndex(1);
  asked.clear();
  Form1->BitBtn2Click(nullptr);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].form, Form4);
}

// A page that cannot be written ends the run naming it; what was written
// stays and the window comes back.
TEST_F(WebGallery, AnUnwritablePageEndsTheRun) {
  ListPictures(10, 64, 48);
  // A directory named page1.html makes writing that page fail.
  fs::create_directories(Out("page1.html"));
  // The failure must come out of the click as EInOutError naming the path; reaching ADD_FAILURE
  // means the run did not stop.
  try {
    Form1->BitBtn2Click(nullptr);
    ADD_FAILURE() << "the run went on past an unwritable page";
  } catch (const EInOutError& e) {
    EXPECT_NE(e.Message().find(Out("page1.html")), std::string::npos) << e.Message();
  }
  // Everything written before page1 stays, up to picture index 8. Nothing after the first page's
  // nine pictures is started.
  EXPECT_TRUE(Made("start.html"));
  EXPECT_TRUE(Made("th_8_big.html"));
  EXPECT_TRUE(Made("th_8.jpg"));
  EXPECT_FALSE(Made("th_9_big.html"));
  // After the error the window is restored: its controls are enabled again, Form12 is hidden and
  // the progress bar is back at zero.
  EXPECT_TRUE(Form1->PageControl1->Enabled());
  EXPECT_TRUE(Form1->Image31->Enabled());
  EXPECT_FALSE(Form12->Visible());
  EXPECT_EQ(Form1->ProgressBar1->Position(), 0);
}

// GIF pictures keep their kind in every name, and their cells differ in
// two small ways: no blank after the comment, no line end after the
// information block.
TEST(WebPageTexts, CellsAndFullViewsOfGifPictures) {
  // As the expected cells show, the options are: link on or off, a target attribute, an optional
  // comment, and optional information of width, height and bytes.
  const struct {
    const char* name;
    bool is_gif;
    TCellOptions options;
    std::string cell;
  } cases[] = {
      {"gif with comment and information", true,
       {true, "", std::string("Hund"), TPictureInfo{30, 40, 1234}},
       "<a href=th_4_big.html ><img src=th_4.gif border=0></a>\r\n<br>\r\n<center>"
       "\r\n<font class=pi><center>Hund</center></font><br>"
       "\r\n<font class=pi>30 X 40 Pixel\r\n<br>\r\n1234 Byte\r\n</font>\r\n</center>"},
      {"jpeg with comment and information", false,
       {true, "target=_blank", std::string("Hund"), TPictureInfo{30, 40, 1234}},
       "<a href=th_4_big.html target=_blank><img src=th_4.jpg border=0></a>\r\n<br>\r\n<center>"
       "\r\n<font class=pi><center>Hund&#160;</center></font><br>"
       "\r\n<font class=pi>30 X 40 Pixel\r\n<br>\r\n1234 Byte\r\n</font>\r\n</center>\r\n"},
      {"gif with comment, no information", true, {true, "", std::string("Hund"), std::nullopt},
       "<a href=th_4_big.html ><img src=th_4.gif border=0></a>\r\n"
       "\r\n<font class=pi><center>Hund</center></font><br>\r\n"},
      {"gif without link", true, {false, "", std::nullopt, std::nullopt},
       "<img src=th_4.gif border=0>\r\n\r\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(CellText(4, c.is_gif, c.options), c.cell) << c.name;

  // Default parts and options for picture 4 of 9 with GIF set; the full view's image keeps the
  // .gif ending.
  const std::string view = FullViewPageText(TPageParts{}, TFullViewOptions{}, 4, 9, true, 1);
  EXPECT_NE(view.find("<p>\r\n<img src=th_4_big.gif border=0><p><font class=tx>"), std::string::npos) << view;
}

}  // namespace
