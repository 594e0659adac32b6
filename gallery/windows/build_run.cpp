// The build run: the main window's start turns the picture list into the
// gallery of the chosen output mode.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>
#include <vector>

#include "gallery/common/build_state.h"
#include "gallery/common/language.h"
#include "gallery/run/field_checks.h"
#include "gallery/run/mail_handoff.h"
#include "gallery/run/ordered_pool.h"
#include "gallery/run/output_names.h"
#include "gallery/run/picture_job.h"
#include "gallery/run/picture_kind.h"
#include "gallery/run/picture_workers.h"
#include "gallery/windows/background_picture.h"
#include "gallery/windows/build_progress.h"
#include "gallery/windows/compress_progress.h"
#include "gallery/windows/copyright_dialog.h"
#include "gallery/windows/gallery_output.h"
#include "gallery/windows/limits_dialog.h"
#include "gallery/windows/main_window.h"
#include "gallery/windows/overwrite_question.h"
#include "platform/core/app_path.h"
#include "platform/core/convert.h"
#include "platform/core/files.h"
#include "platform/forms/message_box.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/picture.h"
#include "platform/messages/application.h"

namespace {

// Web and thumbnail galleries are written into the destination; e-mail and
// PDF galleries go elsewhere and touch it only in passing.
bool WritesIntoDestination(TOutputMode mode) {
  return mode == TOutputMode::omWeb || mode == TOutputMode::omThumbnails;
}

TOutputMode ChosenMode(TForm1& form) {
  if (form.RadioButton4->Checked()) return TOutputMode::omMail;
  if (form.RadioButton5->Checked()) return TOutputMode::omThumbnails;
  if (form.RadioButton10->Checked()) return TOutputMode::omPdf;
  return TOutputMode::omWeb;
}

// Every number field the run reads, checked before anything is written.
std::optional<std::string> BadNumberField(TForm1& form) {
  TForm11& limits = *Form11;
  return FirstBadField({
      {InLanguage("Vorschaubild-Größe in %", "Thumbnail size in %"), form.Edit1->Text(), 1, 100},
      {InLanguage("Vorschaubild-Höhe", "Thumbnail height"), form.Edit2->Text(), 1, 1000},
      {InLanguage("Vorschaubild-Weite", "Thumbnail width"), form.Edit3->Text(), 1, 1000},
      {InLanguage("Bilder je Reihe", "Pictures / Row"), form.Edit5->Text(), 1, 10},
      {InLanguage("Max. Zeilen je Seite", "Max. Rows / Page"), form.Edit6->Text(), 1, 20},
      {InLanguage("Slide Show in Sek", "Slide Show in Sec"), form.Edit8->Text(), 0, 100},
      {InLanguage("Höhe maximal (Pixel)", "MAX. Height (PIX)"), limits.Edit1->Text(), 1, 100000},
      {InLanguage("Weite maximal (Pixel)", "MAX. Width (PIX)"), limits.Edit2->Text(), 1, 100000},
      {InLanguage("Dateigröße maximal (KB)", "MAX. File Size (KB)"), limits.Edit3->Text(), 10, 1000},
  });
}

// The address the full-size pictures of a web gallery link to.
std::optional<std::string> BadWebLink(TForm1& form, TOutputMode mode) {
  if (mode != TOutputMode::omWeb || form.ComboBox1->ItemIndex() != 0 || !form.CheckBox10->Checked())
    return std::nullopt;
  return BadWebAddress(InLanguage("Http-Link zur Seite", "Http-Link To Page"), form.Edit9->Text());
}

// The first list entry that cannot be read: not a full path, or of a type
// no picture class reads.
std::optional<std::string> UnreadableEntry(TForm1& form) {
  TStrings& paths = form.ListBox1->Items();
  for (int i = 0; i < paths.Count(); ++i) {
    const std::string path = paths[i];
    if (auto bad = BadPicturePath(path)) return bad;
    if (PictureKindOf(path) == TPictureKind::pkNone) return UnknownPictureTypeMessage(path);
  }
  return std::nullopt;
}

// True when both name the same folder; false when either cannot be looked at.
bool SameFolder(const std::string& a, const std::string& b) {
  std::error_code error;
  return std::filesystem::equivalent(a, b, error) && !error;
}

// One pass of the run over the picture list. Workers prepare the pictures,
// a few ahead of the one being finished; this thread finishes them in list
// order: every file, page, window and message of the run is its own.
class TBuildRun {
 public:
  TBuildRun(TForm1& form, TOutputMode mode, std::unique_ptr<TGalleryOutput> output)
      : form_(form), mode_(mode), output_(std::move(output)) {}

  void Execute();

 private:
  bool FullSizeMode() const { return mode_ == TOutputMode::omWeb || mode_ == TOutputMode::omPdf; }
  bool KeepsFullSize() const {
    return mode_ == TOutputMode::omPdf ||
           (mode_ == TOutputMode::omWeb && form_.ComboBox1->ItemIndex() == 0);
  }
  std::vector<TProgressBar*> ProgressBars() const {
    return {form_.ProgressBar1, form_.ProgressBar2, form_.ProgressBar3, form_.ProgressBar5};
  }
  void SetProgress(int position) {
    for (TProgressBar* bar : ProgressBars()) bar->SetPosition(position);
  }
  std::string Destination() const { return form_.Label2->Caption(); }
  bool OverwriteRefused() const;
  void Pictures();
  TPictureJob JobFor(int index) const;
  bool ReadsOwnOutput(int index) const;
  void ShowCompression(const TPreparedPicture& picture) const;
  void FinishPicture(int index, const TPreparedPicture& picture);
  TPictureLimits Limits() const;
  void Finish();

  TForm1& form_;
  TOutputMode mode_;
  std::unique_ptr<TGalleryOutput> output_;
};

bool TBuildRun::OverwriteRefused() const {
  if (!WritesIntoDestination(mode_)) return false;
  if (!FileExists(Destination() + "th_0.jpg")) return false;
  return Form13->ShowModal() != mrYes;
}

TPictureLimits TBuildRun::Limits() const {
  return {StrToInt(Form11->Edit1->Text()), StrToInt(Form11->Edit2->Text()),
          int64_t{StrToInt(Form11->Edit3->Text())} * 1000};
}

TPictureJob TBuildRun::JobFor(int index) const {
  TPictureJob job;
  job.path = form_.ListBox1->Items()[index];
  job.full_size_steps = FullSizeMode();
  if (FullSizeMode() && form_.CheckBox9->Checked()) job.limits = Limits();
  const TImage& image = *Form10->Image1;
  job.preview_size = {std::max(image.Width(), 1) + 1, std::max(image.Height(), 1) + 1};
  job.measures_file_size = FullSizeMode() && output_->MeasuresFileSize();
  job.keeps_full_size = KeepsFullSize();
  if (KeepsFullSize()) job.copyright = Form9->Edit1->Text();
  if (form_.RadioButton1->Checked())
    job.thumbnail_percent = StrToInt(form_.Edit1->Text());
  else
    job.fixed_thumbnail = FixedThumbnailSize(StrToInt(form_.Edit2->Text()), StrToInt(form_.Edit3->Text()));
  job.writes_thumbnail = mode_ != TOutputMode::omPdf;
  return job;
}

// A list entry that names a picture file this run writes (a gallery built
// from an earlier one in the same place) is read only once every picture
// before it is written, as a run of one picture at a time reads it.
bool TBuildRun::ReadsOwnOutput(int index) const {
  const std::string path = form_.ListBox1->Items()[index];
  if (!IsPictureOutputName(ExtractFileName(path))) return false;
  const std::string folder = mode_ == TOutputMode::omMail  ? MailFolder()
                             : mode_ == TOutputMode::omPdf ? ExtractFilePath(PdfPictureFileName(AppPath(), 0, false))
                                                           : Destination();
  return SameFolder(ExtractFilePath(path), folder);
}

// The compression window as the picture went through the quality loop.
void TBuildRun::ShowCompression(const TPreparedPicture& picture) const {
  if (!picture.compression_preview) return;
  Form10->Label2->SetCaption("Please wait..");
  Form10->Image1->Picture().SetGraphic(picture.compression_preview.get());
  Form10->Show();
  Application().ProcessMessages();
  for (int quality : picture.qualities) {
    Form10->Label2->SetCaption("Compress " + IntToStr(quality) + "%");
    Application().ProcessMessages();
  }
  Form10->Hide();
}

void TBuildRun::FinishPicture(int index, const TPreparedPicture& picture) {
  // A failed picture shows what came before its failing step, then ends the run.
  const auto failure_at = [&picture](TPreparationStep step) {
    if (picture.failure && picture.failed_in == step) std::rethrow_exception(picture.failure);
  };
  failure_at(TPreparationStep::psLoad);
  if (FullSizeMode()) output_->PictureStarts(index, picture);
  failure_at(TPreparationStep::psFullSize);
  if (FullSizeMode()) {
    ShowCompression(picture);
    output_->FullSizePrepared(index, picture);
  }
  if (KeepsFullSize()) {
    const std::string path = mode_ == TOutputMode::omPdf
                                 ? PdfPictureFileName(AppPath(), index, picture.is_gif)
                                 : FullSizeFileName(Destination(), index, picture.is_gif);
    WriteFileBytes(path, picture.full_size);
    output_->FullSizeSaved(index, path);
  }
  failure_at(TPreparationStep::psThumbnail);
  output_->ThumbnailMade(index, picture);
}

void TBuildRun::Pictures() {
  const int count = form_.ListBox1->Items().Count();
  output_->PicturesStart(count);
  ContinueBuild = true;
  Form12->SetLeft(form_.Left() + 10);
  Form12->SetTop(form_.Top() + 10);
  Form12->Show();
  TOrderedPool<TPreparedPicture> pool(std::min(PictureWorkers(), count));
  // Decoded pictures in memory: one per worker, and the next one waits ready.
  const int ahead = pool.Workers() + 1;
  int handed = 0;
  int done = 0;
  for (; done < form_.ListBox1->Items().Count() && ContinueBuild; ++done) {
    while (handed < count && pool.Pending() < ahead && (handed == done || !ReadsOwnOutput(handed))) {
      pool.Submit([job = JobFor(handed)](std::stop_token stop) { return PreparePicture(job, stop); });
      ++handed;
    }
    SetProgress(done + 1);
    FinishPicture(done, pool.Take());
    // The cancel button takes effect here, after a whole picture; the
    // pictures in the workers' hands are dropped with the pool.
    Application().ProcessMessages();
  }
  Form12->Hide();
  // A run stopped by closing its window makes nothing more and asks nothing.
  if (!form_.CloseAfterRun()) output_->PicturesEnd(done);
}

void TBuildRun::Finish() {
  form_.PageControl1->SetEnabled(true);
  form_.Image31->SetEnabled(true);
}

void TBuildRun::Execute() {
  output_->RunStarts();
  if (OverwriteRefused()) return;
  const int count = form_.ListBox1->Items().Count();
  for (TProgressBar* bar : ProgressBars()) {
    bar->SetMax(count);
    bar->SetPosition(0);
  }
  if (count == 0) {
    ShowMessage("No pictures found in list. You go one step back!");
    form_.PageControl1->SetActivePage(form_.TabSheet1);
    return;
  }
  // A destination that is not a full path was refused up front where the
  // gallery goes there; elsewhere nothing is made of it.
  if (IsFullPath(Destination())) {
    try {
      SaveBackgroundPicture(Destination());
      ForceDirectories(Destination());
    } catch (const EInOutError&) {
      // The modes that write into the folder report it with its real cause
      // now, rather than the first picture's "No such file or directory".
      if (WritesIntoDestination(mode_)) throw;
    }
  }
  form_.PageControl1->SetEnabled(false);
  form_.Image31->SetEnabled(false);
  try {
    Pictures();
  } catch (...) {
    // A picture that cannot be read or written ends the run; the window
    // comes back as after any run and the failure is reported.
    Form12->Hide();
    Form10->Hide();
    Finish();
    SetProgress(0);
    throw;
  }
  Finish();
  if (!form_.CloseAfterRun()) output_->EndNotice();
  SetProgress(0);
}

}  // namespace

void TForm1::BitBtn2Click(TObject*) {
  const TOutputMode mode = ChosenMode(*this);
  // Nothing is written before every field and every entry is known to be good.
  const auto bad_destination = WritesIntoDestination(mode) ? BadDestinationPath(Label2->Caption()) : std::nullopt;
  const auto too_many = mode == TOutputMode::omMail ? TooManyMailPictures(ListBox1->Items().Count()) : std::nullopt;
  for (const auto& bad :
       {too_many, BadNumberField(*this), BadWebLink(*this, mode), bad_destination, UnreadableEntry(*this)}) {
    if (!bad) continue;
    ShowMessage(*bad);
    return;
  }
  TBuildRun(*this, mode, MakeGalleryOutput(mode, *this)).Execute();
}
