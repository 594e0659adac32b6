#pragma once

#include <functional>
#include <string>

// The picture editor's backups: adjusted copies of list pictures, kept in
// the "backups" folder beside the program as BackUpPicture<N>.jpg or .gif.

enum class TBackupKind { None, Jpeg, Gif };

// The kind a list entry's backup is written as, by the entry's file
// extension, whatever its case: ".jpg" and ".jpeg" give JPEG, ".gif" GIF.
TBackupKind BackupKindOf(const std::string& path);

// The backups folder beside the program, ending in "/".
std::string BackupFolder();

// Whether the file lies in the backups folder; its backup is saved over it.
bool InBackupFolder(const std::string& path);

// BackUpPicture<number> with the kind's extension, in the backups folder.
std::string BackupFileName(int number, TBackupKind kind);

// The first number above `last` that names no backup of either kind, so a
// backup that a saved project points to is never written over.
int NextBackupNumber(int last);

// Makes the file's folder when missing, lets `write` write the file under a
// temporary name beside it, and puts the file in place only once it is
// whole. On failure no part of it is left, a file already there stays as it
// was, and the EInOutError names the file.
void SaveWholeFile(const std::string& path, const std::function<void(const std::string& temporary)>& write);
