#pragma once

#include <optional>
#include <string>
#include <vector>

// What the gallery builder leaves for the mail sender, and how the sender
// reads it. The folder OutMail beside the gallery builder holds the mail
// sender's program, the body index.html and the thumbnails th_<i>.jpg or
// th_<i>.gif (i from 0); the body shows each thumbnail as cid:<its file
// name>, the content id the sender gives the attachment. The sender is
// started in that folder with one argument, the number of pictures in
// decimal, and finds everything in its own folder.
namespace handoff {

// Folders end in "/".
std::string MailFolderIn(const std::string& program_folder);
std::string SenderProgramIn(const std::string& mail_folder);
std::string BodyFileIn(const std::string& mail_folder);
// The file both programs lock while they have the folder (mail_folder_lock.h).
std::string LockFileIn(const std::string& mail_folder);

// The web galleries name their thumbnails so too.
std::string ThumbnailName(int index, bool is_gif);
// How the body refers to the thumbnail: "cid:th_<i>.jpg".
std::string ThumbnailReference(int index, bool is_gif);

// The most pictures an e-mail gallery may have: the builder refuses a larger
// one before writing anything, and the sender takes every count up to it. A
// gallery mail holds far fewer; a huge count would only fill the sender's
// memory with names before any window shows.
inline constexpr int kMaxPictures = 9999;
std::string PictureCountArgument(int pictures);
// The count, or nothing for anything but a number up to kMaxPictures.
std::optional<int> ReadPictureCount(const std::string& argument);
// The thumbnails of `pictures` pictures as the sender attaches them:
// th_<i>.jpg where it exists, else th_<i>.gif.
std::vector<std::string> ThumbnailPaths(const std::string& mail_folder, int pictures);

}  // namespace handoff
