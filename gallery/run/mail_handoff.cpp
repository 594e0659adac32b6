#include "gallery/run/mail_handoff.h"

#include "gallery/common/language.h"
#include "gallery/run/html_file.h"
#include "gallery/run/output_names.h"
#include "gallery/run/picture_job.h"
#include "gallery/windows/main_window.h"
#include "platform/core/app_path.h"
#include "platform/core/convert.h"
#include "platform/core/files.h"
#include "platform/forms/message_box.h"
#include "platform/shell/shell.h"

std::string MailFolder() { return AppPath() + "OutMail/"; }

std::string MailSenderPath() { return MailFolder() + "mailorix"; }

void ClearMailFolder() {
  const std::string folder = MailFolder();
  for (const std::string& name : FindFiles(folder, "*.gif;*.jpg")) DeleteFile(folder + name);
  // A body left from an earlier run would point at thumbnails just deleted.
  DeleteFile(folder + "index.html");
}

void WriteMailBody(const std::string& text) {
  WriteHtmlFile(MailFolder() + "index.html", text);
}

void StartMailSender(int pictures) {
  const std::string program = MailSenderPath();
  if (StartProgram(program, {IntToStr(pictures)}, MailFolder())) return;
  ShowMessage(InLanguage(
      "Das Mail-Programm konnte nicht gestartet werden:\n" + program +
          "\n\nDie E-Mail Galerie liegt fertig im Ordner " + MailFolder(),
      "The mail sender could not be started:\n" + program +
          "\n\nThe e-mail gallery is ready in the folder " + MailFolder()));
}

void TMailOutput::RunStarts() { ClearMailFolder(); }

void TMailOutput::PicturesStart(int) {
  ForceDirectories(MailFolder());
  body_.emplace(PageParts(form_, form_.CheckBox5->Checked()), StrToInt(form_.Edit5->Text()));
}

void TMailOutput::ThumbnailMade(int index, const TPreparedPicture& picture) {
  WriteFileBytes(MailThumbnailFileName(AppPath(), index, picture.is_gif), picture.thumbnail);
  std::optional<std::string> comment;
  if (form_.CheckBox2->Checked()) comment = form_.ListBox2->Items()[index];
  body_->AddPicture(index, picture.is_gif, comment);
}

void TMailOutput::PicturesEnd(int) {
  WriteMailBody(body_->Text());
  // Only the thumbnails actually written: a cancelled run hands off fewer.
  StartMailSender(body_->Pictures());
}
