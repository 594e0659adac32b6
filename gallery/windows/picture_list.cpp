// The picture list with its comments: adding, preview, comment, moving,
// deleting, clearing, and the way to the picture editor.

#include <exception>
#include <memory>
#include <new>

#include "gallery/common/language.h"
#include "gallery/windows/main_window.h"
#include "gallery/windows/sounds.h"
#include "gif/gif_image.h"
#include "platform/core/ascii_text.h"
#include "platform/core/exceptions.h"
#include "platform/core/files.h"
#include "platform/forms/message_box.h"
#include "platform/forms/screen.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/metafile.h"
#include "platform/graphics/picture.h"

void TForm1::BitBtn1Click(TObject*) {
  if (!OpenPictureDialog1->Execute()) return;
  for (const std::string& path : OpenPictureDialog1->Files) {
    ListBox1->Items().Add(path);
    ListBox2->Items().Add(" ");  // comments stay aligned with pictures
  }
  ListBox1->SetItemIndex(ListBox1->Items().Count() - 1);
  // The preview and the comment box show the entry that is now selected,
  // so a comment typed next goes to it.
  ListBox1Click(ListBox1);
}

void TForm1::ListBox1Click(TObject*) {
  const int index = ListBox1->ItemIndex();
  if (index < 0) return;
  const std::string path = ListBox1->Items()[index];
  // The comment follows the selection even when the preview fails, so that
  // typing goes to the comment of the entry that is selected.
  Edit10->SetText(ListBox2->Items()[index]);
  // Drawn once at the preview's size here, so a picture that cannot be
  // decoded fails before the preview changes; the preview then takes the
  // picture itself over (a copy would hold its pixels twice), so an
  // animation plays there. A metafile is shown as drawn here: each drawing
  // runs its helper anew. Whatever the drawing throws, running out of
  // memory too, is said.
  auto cannot_show = [&](const std::string& why) {
    ShowMessage(InLanguage(path + " kann nicht angezeigt werden: ", path + " cannot be shown: ") + why);
  };
  try {
    TPicture picture;
    picture.LoadFromFile(path);
    auto check = std::make_unique<TBitmap>();
    check->SetPixelFormat(pf24bit);
    check->SetSize(Image3->Width(), Image3->Height());
    const TRect all = Rect(0, 0, check->Width(), check->Height());
    check->Canvas().Brush().SetColor(clWhite);  // what the preview shows where a picture is transparent
    check->Canvas().FillRect(all);
    check->Canvas().StretchDraw(all, *picture.Graphic());
    // An animation's painter, started by the check, plays on in the
    // picture's own bitmap of the preview's size, which the preview shows.
    if (dynamic_cast<const TMetafile*>(picture.Graphic()))
      Image3->Picture().SetGraphic(std::move(check));
    else
      Image3->Picture().SetGraphic(picture.ReleaseGraphic());
  } catch (const Exception& e) {
    cannot_show(e.Message());
  } catch (const std::bad_alloc&) {
    cannot_show("out of memory");
  } catch (const std::exception& e) {
    cannot_show(e.what());
  }
}

void TForm1::StopPreviewAnimation() {
  // A hidden window's preview would play on unseen, and its painter would
  // outlive the message loop at the program's end.
  if (auto* animation = dynamic_cast<TGIFImage*>(Image3->Picture().Graphic())) animation->StopPainters();
}

void TForm1::FormShow(TObject*) {
  // A preview animation stopped while the window was hidden plays again.
  if (dynamic_cast<TGIFImage*>(Image3->Picture().Graphic())) Image3->Refresh();
}

void TForm1::Edit10KeyUp(TObject*, uint16_t&, TShiftState) {
  const int index = ListBox1->ItemIndex();
  if (index >= 0) ListBox2->Items().SetStrings(index, Edit10->Text());
}

void TForm1::Image25Click(TObject* sender) {
  PlayClickSound();
  BitBtn1Click(sender);
}

void TForm1::Image26Click(TObject* sender) {
  PlayClickSound();
  Image3->Picture().Assign(Image7->Picture());
  BitBtn3Click(sender);
}

void TForm1::Image27Click(TObject* sender) {
  PlayClickSound();
  Image3->Picture().Assign(Image7->Picture());
  BitBtn4Click(sender);
}

void TForm1::BitBtn3Click(TObject*) {
  const int index = ListBox1->ItemIndex();
  if (index < 0) return;
  ListBox1->Items().Delete(index);
  ListBox2->Items().Delete(index);
  ListBox1->SetItemIndex(-1);
  Image3->Picture().Assign(Image52->Picture());
  // No entry is selected now: the deleted picture's comment goes with it.
  Edit10->SetText("");
}

void TForm1::BitBtn4Click(TObject*) {
  ListBox1->Items().Clear();
  ListBox2->Items().Clear();
  Edit10->SetText("");
}

void TForm1::MoveSelection(int step) {
  const int index = ListBox1->ItemIndex();
  if (index < 0) {
    ShowMessage("No Picture select!\nKein Bild gewählt!");
    return;
  }
  const int other = index + step;
  if (other < 0 || other >= ListBox1->Items().Count()) return;
  for (TListBox* list : {ListBox1, ListBox2}) {
    TStrings& items = list->Items();
    const std::string moved = items[index];
    items.SetStrings(index, items[other]);
    items.SetStrings(other, moved);
  }
  ListBox1->SetItemIndex(other);
}

void TForm1::BitBtn6Click(TObject*) { MoveSelection(-1); }

void TForm1::BitBtn12Click(TObject*) { MoveSelection(+1); }

std::optional<std::string> TForm1::EditablePicture() {
  const int index = ListBox1->ItemIndex();
  if (index < 0) {
    ShowMessage("Kein Bild markiert..");
    return std::nullopt;
  }
  const std::string path = ListBox1->Items()[index];
  const std::string extension = AsciiLower(ExtractFileExt(path));
  if (extension != ".jpg" && extension != ".jpeg" && extension != ".gif") {
    ShowMessage("Only JPG or GIF!");
    return std::nullopt;
  }
  return path;
}

void TForm1::Label52Click(TObject*) {
  if (!EditablePicture()) return;
  const TPoint cursor = Screen().CursorPos();
  PopupMenu1->Popup(cursor.X, cursor.Y);
}
