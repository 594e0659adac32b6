#pragma once

#include <string>

// File names of one picture's outputs; `index` counts list entries from 0.
// GIF sources stay GIF, every other source is written as JPEG.
std::string PictureExtension(bool is_gif);  // ".gif" or ".jpg"
std::string ThumbnailFileName(const std::string& folder, int index, bool is_gif);
std::string FullSizeFileName(const std::string& folder, int index, bool is_gif);
std::string PdfPictureFileName(const std::string& program_folder, int index, bool is_gif);
std::string MailThumbnailFileName(const std::string& program_folder, int index, bool is_gif);
// The web gallery's pages: page<number>.html from 1, th_<index>_big.html.
std::string GalleryPageFileName(const std::string& folder, int number);
std::string FullViewPageFileName(const std::string& folder, int index);

// True for a file name a picture file of a run may get: th_<i>.jpg,
// th_<i>_big.gif, <i>.jpg and the like.
bool IsPictureOutputName(const std::string& file_name);
