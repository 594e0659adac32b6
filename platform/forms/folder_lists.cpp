#include "platform/forms/folder_lists.h"

#include <pwd.h>
#include <unistd.h>

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMetaObject>
#include <QSignalBlocker>
#include <QStyle>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/core/ascii_text.h"
#include "platform/core/exceptions.h"
#include "platform/core/files.h"
#include "platform/core/string_list.h"
#include "platform/forms/qt_bridge.h"
#include "platform/forms/widget_application.h"
#include "platform/messages/dispatcher.h"

namespace fs = std::filesystem;

namespace {

std::string HomeFolder() {
  // A HOME that is set but empty falls through to the password database; with neither, the result
  // is empty and FolderRoots leaves the home folder out.
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* user = getpwuid(getuid())) return user->pw_dir;
  return {};
}

// /proc/self/mounts writes blanks, tabs and backslashes in paths as octal
// escapes ("\040").
std::string UnescapeMountPath(const std::string& text) {
  std::string path;
  for (size_t i = 0; i < text.size(); ++i) {
    // Only a backslash followed by three octal digits is decoded, so "/media/My\040Disk" becomes
    // "/media/My Disk"; any other backslash is copied as it is.
    if (text[i] == '\\' && i + 3 < text.size()) {
      const std::string digits = text.substr(i + 1, 3);
      if (std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '7'; })) {
        path += static_cast<char>(std::stoi(digits, nullptr, 8));
        i += 3;
        continue;
      }
    }
    path += text[i];
  }
  return path;
}

bool IsVolumeMountPoint(const std::string& path) {
  // The prefixes end in "/", so only folders below them count, never "/mnt" itself.
  for (const char* place : {"/media/", "/mnt/", "/run/media/"})
    if (path.rfind(place, 0) == 0) return true;
  return false;
}

// The folder as the list keeps it: absolute, without "." and ".." steps and
// without a trailing "/".
std::string CleanFolder(const std::string& folder) {
  std::error_code error;
  // A relative folder is resolved against the current folder; if that fails, it is normalized as
  // given. For example, "/home/u/../x/" becomes "/home/x".
  fs::path path = fs::absolute(fs::path(folder), error);
  if (error) path = fs::path(folder);
  std::string text = path.lexically_normal().string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text.empty() ? "/" : text;
}

std::string NameOf(const std::string& folder) {
  // This is the last step of the path, such as "docs" for "/home/u/docs".
  return folder == "/" ? folder : folder.substr(folder.rfind('/') + 1);
}

// The subfolders of a folder, hidden ones left out, sorted without regard
// to case; an error code when the folder cannot be read.
std::vector<std::string> Subfolders(const std::string& folder, std::error_code& error) {
  std::vector<std::string> names;
  fs::directory_iterator it(folder, error);
  if (error) return names;
  // A failure midway returns the names read so far with error set, and Fill then discards them.
  for (; it != fs::directory_iterator(); it.increment(error)) {
    if (error) return names;
    const std::string name = it->path().filename().string();
    std::error_code kind_error;
    // An entry whose kind cannot be read is skipped without failing the listing; is_directory
    // follows links, so a link to a folder is listed.
    if (name.empty() || name[0] == '.' || !it->is_directory(kind_error)) continue;
    names.push_back(name);
  }
  std::sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
    const std::string la = AsciiLower(a), lb = AsciiLower(b);
    // Names that differ only in case fall back to byte order, so "ABC" comes before "abc" and the
    // order is fixed.
    return la != lb ? la < lb : a < b;
  });
  return names;
}

// Return opens the folder under the cursor, before a Default button of the
// window would take the key.
class FolderList : public QListWidget {
 protected:
  bool event(QEvent* e) override {
    if (e->type() == QEvent::ShortcutOverride) {
      const int key = static_cast<QKeyEvent*>(e)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Accepting the override makes Return reach the list as a key press instead of acting as a
        // shortcut.
        e->accept();
        return true;
      }
    }
    return QListWidget::event(e);
  }
};

QListWidget* ListOf(const TDirectoryListBox* box) { return static_cast<QListWidget*>(box->Widget()); }

}  // namespace

std::vector<std::string> FolderRoots() {
  std::vector<std::string> roots{"/"};
  const std::string home = HomeFolder();
  // The home folder comes second, in its cleaned form, so the duplicate check below compares it
  // like with like.
  if (!home.empty() && home != "/") roots.push_back(CleanFolder(home));
  // Without a readable mounts file the loop reads nothing, and the roots are "/" and the home
  // folder.
  std::ifstream mounts("/proc/self/mounts");
  std::string line;
  while (std::getline(mounts, line)) {
    std::istringstream fields(line);
    std::string device, mount_point;
    // A line with fewer than two fields is skipped; the second field is the mount point.
    if (!(fields >> device >> mount_point)) continue;
    const std::string path = UnescapeMountPath(mount_point);
    if (IsVolumeMountPoint(path) && std::find(roots.begin(), roots.end(), path) == roots.end())
      roots.push_back(path);
  }
  return roots;
}

TDriveComboBox::TDriveComboBox(TComponent* owner) : TComboBox(owner) {
  // The items come only from FolderRoots, whose first entry is always "/".
  SetStyle(csDropDownList);
  UpdateRoots();
  SetItemIndex(0);
}

std::string TDriveComboBox::Drive() const {
  const int index = ItemIndex();
  return index < 0 ? std::string() : const_cast<TDriveComboBox*>(this)->Items()[index];
}

void TDriveComboBox::SetDrive(const std::string& folder) {
  const std::string clean = CleanFolder(folder);
  int best = -1;
  size_t best_length = 0;
  for (int i = 0; i < Items().Count(); ++i) {
    const std::string root = Items()[i];
    // "/" holds every folder, and the added "/" keeps "/mnt/disk" from holding "/mnt/disk2". With
    // roots "/" and "/home/u", the folder "/home/u/docs" picks "/home/u".
    const bool holds = root == "/" || clean == root || clean.rfind(root + "/", 0) == 0;
    if (holds && (best < 0 || root.size() > best_length)) {
      best = i;
      best_length = root.size();
    }
  }
  // best stays -1 only when there are no items, which clears the choice.
  SetItemIndex(best);
}

void TDriveComboBox::UpdateRoots() {
  // The choice is read before Clear empties the items; in the constructor it is empty, so nothing
  // is chosen here.
  const std::string chosen = Drive();
  Items().Clear();
  for (const std::string& root : FolderRoots()) Items().Add(root);
  if (!chosen.empty()) SetItemIndex(Items().IndexOf(chosen));
}

TDirectoryListBox::TDirectoryListBox(TComponent* owner) : TControl(owner, MakeWidget<FolderList>()) {
  QListWidget* list = ListOf(this);
  WatchWidget(list->viewport());
  SetClicksFromWidget();
  // Fill and SetItemIndex block the list's signals, so this fires only for the user's row changes.
  QObject::connect(list, &QListWidget::currentRowChanged, [this](int) { Fire(OnClick); });
  // The lines are made anew when a folder opens, so not inside the list's
  // own signal.
  QObject::connect(list, &QListWidget::activated, [this, list](const QModelIndex& index) {
    const int row = index.row();
    // The queued call runs OpenItem after the activated signal has returned; SetDirectory may
    // raise EInOutError there.
    QMetaObject::invokeMethod(list, [this, row] { Dispatch([this, row] { OpenItem(row); }); },
                              Qt::QueuedConnection);
  });
  std::error_code error;
  const fs::path here = fs::current_path(error);
  // Fill's error code tests true on failure, so an unreadable or unknown current folder falls back
  // to "/".
  if (error || Fill(CleanFolder(here.string()))) Fill("/");
}

std::error_code TDirectoryListBox::Fill(const std::string& folder) {
  std::error_code error;
  const std::vector<std::string> children = Subfolders(folder, error);
  // On failure nothing is changed, which keeps the old lines, paths_ and directory_.
  if (error) return error;
  directory_ = folder;
  paths_.clear();
  std::vector<std::string> ancestors;
  // Each step cuts at the last "/" but never below "/": "/home/u" yields "/home", then "/", and
  // the front inserts give "/", "/home", "/home/u".
  for (std::string path = folder; ; path = path.substr(0, std::max<size_t>(path.rfind('/'), 1))) {
    ancestors.insert(ancestors.begin(), path);
    if (path == "/") break;
  }
  QListWidget* list = ListOf(this);
  QSignalBlocker quiet(list);
  list->clear();
  const QStyle* style = QApplication::style();
  const QIcon open = style->standardIcon(QStyle::SP_DirOpenIcon);
  const QIcon closed = style->standardIcon(QStyle::SP_DirIcon);
  int depth = 0;
  for (const std::string& path : ancestors) {
    // Ancestors are indented by 0, 3, 6 spaces and so on by depth; the subfolders of "/home/u"
    // then get 9 spaces.
    list->addItem(new QListWidgetItem(open, QString(depth++ * 3, ' ') + Q(NameOf(path))));
    paths_.push_back(path);
  }
  for (const std::string& name : children) {
    list->addItem(new QListWidgetItem(closed, QString(depth * 3, ' ') + Q(name)));
    // Children of the root are "/name", not "//name", and paths_ stays parallel to the rows.
    paths_.push_back(folder == "/" ? "/" + name : folder + "/" + name);
  }
  // The line of the shown folder, the last ancestor, is selected.
  list->setCurrentRow(static_cast<int>(ancestors.size()) - 1);
  return {};
}

void TDirectoryListBox::SetDirectory(const std::string& folder) {
  const std::string clean = CleanFolder(folder);
  const std::string before = directory_;
  if (const std::error_code error = Fill(clean))
    throw EInOutError("Cannot read the folder " + clean + ": " + SystemErrorText(error.value()), error.value());
  // Reopening the same folder refreshes the lines without firing OnChange.
  if (clean != before && OnChange) OnChange(this);
}

void TDirectoryListBox::Update() {
  const int picked = ItemIndex();
  if (Fill(directory_)) return;  // gone meanwhile: the old lines stay
  // The pick is restored by row number, over the selection of the shown folder's line that Fill
  // made.
  if (picked >= 0 && picked < Count()) SetItemIndex(picked);
}

std::string TDirectoryListBox::ItemPath(int index) const {
  if (index < 0 || index >= Count())
    throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
  return paths_[index];
}

int TDirectoryListBox::ItemIndex() const { return ListOf(this)->currentRow(); }

void TDirectoryListBox::SetItemIndex(int value) {
  QListWidget* list = ListOf(this);
  QSignalBlocker quiet(list);
  // Any row outside the list clears the selection.
  list->setCurrentRow(value >= 0 && value < list->count() ? value : -1);
}

void TDirectoryListBox::OpenItem(int index) {
  // Rows out of range are ignored; a folder that can no longer be read raises EInOutError from
  // SetDirectory.
  if (index >= 0 && index < Count()) SetDirectory(paths_[index]);
}

TFileListBox::TFileListBox(TComponent* owner) : TListBox(owner) {}

void TFileListBox::SetMask(const std::string& value) {
  // Each setter refills the list at once.
  mask_ = value;
  Update();
}

void TFileListBox::SetDirectory(const std::string& value) {
  directory_ = value;
  Update();
}

void TFileListBox::Update() {
  Items().Clear();
  // With no folder set, the list stays empty.
  if (directory_.empty()) return;
  // FindFiles always gets the folder with a trailing "/".
  const std::string folder = directory_.back() == '/' ? directory_ : directory_ + "/";
  for (const std::string& name : FindFiles(folder, mask_)) Items().Add(name);
}
