/*
 * Builds the file names of a run's outputs by joining a folder with a fixed pattern for each kind
 * of output. The picture names end in the extension that PictureExtension picks, and
 * IsPictureOutputName recognises those names again.
 */
#include "gallery/run/output_names.h"

#include <regex>

#include "handoff/mail_handoff_contract.h"
#include "platform/core/convert.h"

std::string PictureExtension(bool is_gif) { return is_gif ? ".gif" : ".jpg"; }

std::string ThumbnailFileName(const std::string& folder, int index, bool is_gif) {
  return folder + handoff::ThumbnailName(index, is_gif);
}

std::string FullSizeFileName(const std::string& folder, int index, bool is_gif) {
  // The folder is joined as it is, so it must already end in a separator: folder "out/", index 3
  // and a JPEG give "out/th_3_big.jpg".
  return folder + "th_" + IntToStr(index) + "_big" + PictureExtension(is_gif);
}

std::string PdfPictureFileName(const std::string& program_folder, int index, bool is_gif) {
  return program_folder + "PDFIMAGES/" + IntToStr(index) + PictureExtension(is_gif);
}

std::string MailThumbnailFileName(const std::string& program_folder, int index, bool is_gif) {
  return ThumbnailFileName(handoff::MailFolderIn(program_folder), index, is_gif);
}

bool IsPictureOutputName(const std::string& file_name) {
  // regex_match must match the whole string: "th_12.gif", "th_4_big.jpg" and "7.jpg" pass, but
  // "TH_1.JPG" and any name with a folder in front fail.
  static const std::regex names("(th_[0-9]+(_big)?|[0-9]+)\\.(jpg|gif)");
  return std::regex_match(file_name, names);
}

std::string GalleryPageFileName(const std::string& folder, int number) {
  return folder + "page" + IntToStr(number) + ".html";
}

std::string FullViewPageFileName(const std::string& folder, int index) {
  return folder + "th_" + IntToStr(index) + "_big.html";
}
