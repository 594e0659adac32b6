/*
 * Names and writes the picture editor's backups: the kind by extension, the folder and numbered
 * names, the first free number, and a save under a temporary name that is renamed into place once
 * whole.
 */
#include "gallery/windows/picture_backup.h"

#include <cerrno>
#include <cstdio>

#include "platform/core/app_path.h"
#include "platform/core/ascii_text.h"
#include "platform/core/exceptions.h"
#include "platform/core/files.h"

namespace {

const char* Extension(TBackupKind kind) { return kind == TBackupKind::Gif ? ".gif" : ".jpg"; }

// Every failure becomes one EInOutError that names the target file in German and English and
// carries the system code, or 0.
[[noreturn]] void CannotSave(const std::string& path, const std::string& reason, int error_code) {
  throw EInOutError("Die Sicherungskopie \"" + path + "\" kann nicht gespeichert werden / Cannot save the backup \"" +
                        path + "\": " + reason,
                    error_code);
}

}  // namespace

TBackupKind BackupKindOf(const std::string& path) {
  const std::string extension = AsciiLower(ExtractFileExt(path));
  if (extension == ".jpg" || extension == ".jpeg") return TBackupKind::Jpeg;
  if (extension == ".gif") return TBackupKind::Gif;
  return TBackupKind::None;
}

std::string BackupFolder() { return AppPath() + "backups/"; }

// A plain text prefix test, so a path spelt with other case or separators does not match.
bool InBackupFolder(const std::string& path) { return path.starts_with(BackupFolder()); }

std::string BackupFileName(int number, TBackupKind kind) {
  return BackupFolder() + "BackUpPicture" + std::to_string(number) + Extension(kind);
}

// For example, last 3 with BackUpPicture4.gif present and neither kind of 5 present gives 5.
int NextBackupNumber(int last) {
  int number = last + 1;
  while (FileExists(BackupFileName(number, TBackupKind::Jpeg)) ||
         FileExists(BackupFileName(number, TBackupKind::Gif)))
    ++number;
  return number;
}

void SaveWholeFile(const std::string& path, const std::function<void(const std::string& temporary)>& write) {
  // For example, backups/BackUpPicture5.jpg is first written as backups/.BackUpPicture5.jpg.part.
  const std::string temporary = ExtractFilePath(path) + "." + ExtractFileName(path) + ".part";
  try {
    ForceDirectories(ExtractFilePath(path));
    write(temporary);
  } catch (const EInOutError& e) {
    DeleteFile(temporary);
    // The system's reason alone: the temporary name would only confuse.
    CannotSave(path, SystemErrorText(e.ErrorCode()), e.ErrorCode());
  } catch (const Exception& e) {
    DeleteFile(temporary);
    CannotSave(path, e.Message(), 0);
  }
  // Reached only when write returned normally, since both handlers above throw.
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    const int error_code = errno;
    DeleteFile(temporary);
    CannotSave(path, SystemErrorText(error_code), error_code);
  }
}
