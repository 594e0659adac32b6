/*
 * Writes the web gallery while a run calls its hooks in order. PicturesStart writes start.html and
 * sets up the page builder. For each picture, PictureStarts opens a cell, writing any page that
 * just filled, and may write a full-view page; FullSizePrepared adds the cell's text and
 * ThumbnailMade saves the thumbnail. PicturesEnd writes the last page. Options come from the main
 * form's controls: the link target and web link are fixed at the start, most others are read at
 * each call, and the destination is always Label2's caption.
 */
#include "gallery/windows/web_output.h"

#include "gallery/run/html_file.h"
#include "gallery/run/output_names.h"
#include "gallery/run/picture_job.h"
#include "gallery/windows/background_picture.h"
#include "gallery/windows/gallery_ready_notice.h"
#include "gallery/windows/main_window.h"
#include "gallery/windows/open_output.h"
#include "gallery/windows/page_parts.h"
#include "gallery/windows/thumbnails_output.h"
#include "platform/core/convert.h"
#include "platform/messages/application.h"

void TForm1::indexprint(int PerRow, int Rows, const std::string& Folder, int Count) {
  // Its own background and style, so that it can be called on its own.
  SaveBackgroundPicture(Folder);
  WriteHtmlFile(Folder + "start.html",
                IndexPageText(PageParts(*this, CheckBox4->Checked()), PerRow, Rows, Count));
}

std::string TWebOutput::Destination() const { return form_.Label2->Caption(); }

bool TWebOutput::LinksToFullView() const { return form_.ComboBox1->ItemIndex() == 0; }

void TWebOutput::WritePage(const TFinishedPage& page) {
  WriteHtmlFile(GalleryPageFileName(Destination(), page.number), page.text);
}

void TWebOutput::PicturesStart(int count) {
  count_ = count;
  const int per_row = StrToInt(form_.Edit5->Text());
  const int rows = StrToInt(form_.Edit6->Text());
  form_.indexprint(per_row, rows, Destination(), count);
  parts_ = PageParts(form_, form_.CheckBox5->Checked());
  target_attribute_ = form_.CheckBox8->Checked() ? "target=_blank" : "";
  web_link_ = form_.CheckBox10->Checked() ? form_.Edit9->Text() : "";
  // pages_ is empty until here, so PicturesStart must run before any other picture hook.
  pages_.emplace(parts_, per_row, rows);
}

void TWebOutput::PictureStarts(int index, const TPreparedPicture& picture) {
  // A page that is full is written only when the next picture asks for a cell; the last page waits
  // for PicturesEnd.
  if (auto finished = pages_->OpenCell()) WritePage(*finished);
  if (!LinksToFullView()) return;
  TFullViewOptions options;
  if (form_.CheckBox7->Checked()) options.slide_seconds = form_.Edit8->Text();
  options.new_window = form_.CheckBox8->Checked();
  options.extra_texts = form_.CheckBox6->Checked();
  options.web_link = web_link_;
  // The comment list is read at the picture's index, so ListBox2 needs an entry for each picture.
  if (form_.CheckBox12->Checked()) options.comment = form_.ListBox2->Items()[index];
  WriteHtmlFile(FullViewPageFileName(Destination(), index),
                FullViewPageText(parts_, options, index, count_, picture.is_gif,
                                 pages_->CurrentPage()));
}

bool TWebOutput::MeasuresFileSize() const { return LinksToFullView() && form_.CheckBox3->Checked(); }

void TWebOutput::FullSizePrepared(int index, const TPreparedPicture& picture) {
  TCellOptions options;
  options.links_to_full_view = LinksToFullView();
  options.target_attribute = target_attribute_;
  if (form_.CheckBox11->Checked()) options.comment = form_.ListBox2->Items()[index];
  // Height, width and file size go into the cell only when full-view links are on and CheckBox3 is
  // ticked.
  if (MeasuresFileSize()) options.info = TPictureInfo{picture.height, picture.width, picture.file_size};
  pages_->AddCellText(CellText(index, picture.is_gif, options));
}

void TWebOutput::ThumbnailMade(int index, const TPreparedPicture& picture) {
  SaveThumbnailToDestination(form_, index, picture);
}

void TWebOutput::PicturesEnd(int) { WritePage(pages_->LastPage()); }

void TWebOutput::EndNotice() {
  const std::string start = Destination() + "start.html";
  Form4->Label3->SetCaption(start);
  // Any result but OK leaves the gallery unopened.
  if (Form4->ShowModal() != mrOk) return;
  Application().ProcessMessages();
  OpenOutputOrSayWhere(start, "Die Web-Galerie konnte nicht geöffnet werden. Sie liegt hier:\n",
                       "The web gallery could not be opened. It is here:\n");
}
