/*
 * Saves each thumbnail under a name built from the destination folder in the form's Label2, the
 * picture's index and whether it is a GIF, and at the end offers to open that folder.
 */
#include "gallery/run/thumbnails_output.h"

#include "gallery/project/language.h"
#include "gallery/windows/main_window.h"
#include "gallery/run/output_names.h"
#include "gallery/run/picture_preparation.h"
#include "gallery/run/working_picture.h"
#include "platform/forms/message_box.h"
#include "platform/graphics/bitmap.h"
#include "platform/shell/shell.h"

void SaveThumbnailToDestination(TForm1& form, int index, TWorkingPicture& picture,
                                std::unique_ptr<TBitmap> thumbnail) {
  SaveThumbnail(picture, std::move(thumbnail),
                ThumbnailFileName(form.Label2->Caption(), index, picture.IsGif()));
}

void TThumbnailsOutput::ThumbnailMade(int index, TWorkingPicture& picture,
                                      std::unique_ptr<TBitmap> thumbnail) {
  SaveThumbnailToDestination(form_, index, picture, std::move(thumbnail));
}

void TThumbnailsOutput::EndNotice() {
  const std::string folder = form_.Label2->Caption();
  const std::string text =
      InLanguage("Die Vorschaubilder sind fertig im Ordner:\n" + folder + "\n\nOrdner jetzt öffnen?",
                 "The thumbnails are ready in the folder:\n" + folder + "\n\nOpen the folder now?");
  // InLanguage picks the German or English text; the folder is opened only on Yes.
  if (MessageBox(text, "Mosaikum", MB_YESNO | MB_ICONINFORMATION) == IDYES) OpenDocument(folder);
}
