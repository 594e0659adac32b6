/*
 * Builds the folder, file and argument names both programs agree on, each by appending a fixed
 * name to the folder given, and parses the picture count the sender receives.
 */
#include "handoff/mail_handoff_contract.h"

#include "platform/core/convert.h"
#include "platform/core/exceptions.h"
#include "platform/core/files.h"

namespace handoff {

std::string MailFolderIn(const std::string& program_folder) { return program_folder + "OutMail/"; }

std::string SenderProgramIn(const std::string& mail_folder) { return mail_folder + "mailorix"; }

std::string BodyFileIn(const std::string& mail_folder) { return mail_folder + "index.html"; }

std::string LockFileIn(const std::string& mail_folder) { return mail_folder + "gallery.lock"; }

std::string ThumbnailName(int index, bool is_gif) { return "th_" + IntToStr(index) + (is_gif ? ".gif" : ".jpg"); }

std::string ThumbnailReference(int index, bool is_gif) { return "cid:" + ThumbnailName(index, is_gif); }

std::string PictureCountArgument(int pictures) { return IntToStr(pictures); }

// Only text that StrToInt rejects and counts above kMaxPictures give nothing.
std::optional<int> ReadPictureCount(const std::string& argument) {
  int count = 0;
  try {
    count = StrToInt(argument);
  } catch (const EConvertError&) {
    return std::nullopt;
  }
  if (count > kMaxPictures) return std::nullopt;
  return count;
}

std::vector<std::string> ThumbnailPaths(const std::string& mail_folder, int pictures) {
  std::vector<std::string> paths;
  for (int i = 0; i < pictures; ++i) {
    const std::string jpeg = mail_folder + ThumbnailName(i, false);
    // Prefers the JPEG; the GIF path is used whenever no JPEG exists, even if that file is missing
    // too, so each picture yields exactly one path.
    paths.push_back(FileExists(jpeg) ? jpeg : mail_folder + ThumbnailName(i, true));
  }
  return paths;
}

}  // namespace handoff
