/*
 * Writes each thumbnail of a run as its own file in the destination folder, and at the end asks
 * whether to open that folder. The folder is whatever path the main form's Label2 shows at the
 * time of each call. SaveThumbnailToDestination holds the shared write, so the web gallery output
 * can reuse it.
 */
#include "gallery/windows/thumbnails_output.h"

#include "gallery/common/language.h"
#include "gallery/run/output_names.h"
#include "gallery/run/picture_job.h"
#include "gallery/windows/main_window.h"
#include "gallery/windows/open_output.h"
#include "platform/core/files.h"
#include "platform/forms/message_box.h"

void SaveThumbnailToDestination(TForm1& form, int index, const TPreparedPicture& picture) {
  WriteFileBytes(ThumbnailFileName(form.Label2->Caption(), index, picture.is_gif), picture.thumbnail);
}

void TThumbnailsOutput::ThumbnailMade(int index, const TPreparedPicture& picture) {
  SaveThumbnailToDestination(form_, index, picture);
}

void TThumbnailsOutput::EndNotice() {
  const std::string folder = form_.Label2->Caption();
  const std::string text =
      InLanguage("Die Vorschaubilder sind fertig im Ordner:\n" + folder + "\n\nOrdner jetzt öffnen?",
                 "The thumbnails are ready in the folder:\n" + folder + "\n\nOpen the folder now?");
  // Only a Yes opens the folder; any other answer ends the run quietly.
  if (MessageBox(text, "Mosaikum", MB_YESNO | MB_ICONINFORMATION) == IDYES)
    OpenOutputOrSayWhere(folder, "Der Ordner konnte nicht geöffnet werden:\n", "The folder could not be opened:\n");
}
