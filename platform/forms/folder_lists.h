#pragma once

#include <string>
#include <system_error>
#include <vector>

#include "platform/forms/control.h"
#include "platform/forms/list_controls.h"

// The places a Linux user starts looking from, standing in for drives: "/",
// the home folder and the mounted volumes (below /media, /mnt, /run/media).
std::vector<std::string> FolderRoots();

// A drop-down list of the roots; its items are their paths. A pick by the
// user fires OnClick and OnChange; SetDrive fires nothing.
class TDriveComboBox : public TComboBox {
 public:
  explicit TDriveComboBox(TComponent* owner = nullptr);
  // The chosen root; empty when none is chosen.
  std::string Drive() const;
  // Chooses the root that holds the folder (the longest that does).
  void SetDrive(const std::string& folder);
  // Reads the roots anew, keeping the choice where it still exists.
  void UpdateRoots();
};

// The folders on the way from the root to the shown folder, one a line,
// then the shown folder's own subfolders (hidden ones left out). A pick by
// the user fires OnClick; a double click or Enter on a line opens its folder.
class TDirectoryListBox : public TControl {
 public:
  explicit TDirectoryListBox(TComponent* owner = nullptr);

  // The shown folder, without a trailing "/" (the root is "/").
  const std::string& Directory() const { return directory_; }
  // Shows the folder and selects its line; fires OnChange when the folder
  // changes. A folder that cannot be read raises EInOutError and the list
  // stays as it was.
  void SetDirectory(const std::string& folder);
  // Shows the root, as the class library's Drive property did.
  void SetDrive(const std::string& root) { SetDirectory(root); }
  // Reads the shown folder again (folders made or removed meanwhile).
  void Update();

  int Count() const { return static_cast<int>(paths_.size()); }
  // The folder a line stands for.
  std::string ItemPath(int index) const;
  int ItemIndex() const;  // -1: no line picked
  void SetItemIndex(int value);  // fires nothing
  // What a double click on the line does.
  void OpenItem(int index);

  TNotifyEvent OnChange;

 private:
  // Fills the lines for the folder; the error when it cannot be read.
  std::error_code Fill(const std::string& folder);
  std::string directory_;
  std::vector<std::string> paths_;
};

// A list of the names of the files of one folder that match a mask list
// such as "*.gif;*.jpg", sorted.
class TFileListBox : public TListBox {
 public:
  explicit TFileListBox(TComponent* owner = nullptr);
  const std::string& Mask() const { return mask_; }
  void SetMask(const std::string& value);
  const std::string& Directory() const { return directory_; }
  void SetDirectory(const std::string& value);
  // Reads the folder again.
  void Update();

 private:
  std::string mask_ = "*.*";
  std::string directory_;
};
