/*
 * Writes the e-mail gallery into the hand-off folder during a build run. RunStarts takes the
 * folder hold and empties the folder, PicturesStart makes the body builder, ThumbnailMade writes
 * each thumbnail, and PicturesEnd writes the body and starts the sender. Calls must come in that
 * order, since later steps dereference what earlier ones created.
 */
#include "gallery/windows/mail_output.h"

#include "gallery/run/mail_handoff.h"
#include "gallery/run/output_names.h"
#include "gallery/run/picture_job.h"
#include "gallery/windows/mail_sender_watch.h"
#include "gallery/windows/main_window.h"
#include "gallery/windows/page_parts.h"
#include "gallery/windows/run_reporting.h"
#include "platform/core/app_path.h"
#include "platform/core/convert.h"
#include "platform/core/files.h"

void TMailOutput::RunStarts() {
  writing_.emplace();
  ClearMailFolder();
}

void TMailOutput::PicturesStart(int) {
  ForceDirectories(MailFolder());
  body_.emplace(PageParts(form_, form_.CheckBox5->Checked()), StrToInt(form_.Edit5->Text()));
}

void TMailOutput::ThumbnailMade(int index, const TPreparedPicture& picture) {
  WriteFileBytes(MailThumbnailFileName(AppPath(), index, picture.is_gif), picture.thumbnail);
  std::optional<std::string> comment;
  // ListBox2 runs in step with the picture list, so `index` finds this picture's comment; comments
  // go in only while the E-Mail box is checked.
  if (form_.CheckBox2->Checked()) comment = form_.ListBox2->Items()[index];
  body_->AddPicture(index, picture.is_gif, comment);
}

void TMailOutput::PicturesEnd(int) {
  WriteMailBody(body_->Text());
  // No other builder may write the folder before its own sender has it.
  writing_->HandOver();
  // Only the thumbnails actually written: a cancelled run hands off fewer.
  TShellStarter shell;
  TMessageBoxReporter boxes;
  StartMailSender(body_->Pictures(), shell, boxes);
  // The watcher now owns the hold and lets go once the sender has the folder or has ended;
  // `writing_` is emptied for the next run.
  HoldMailFolderForTheSender(std::move(*writing_));
  writing_.reset();
}
