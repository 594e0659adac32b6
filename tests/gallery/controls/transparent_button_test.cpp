/*
 * Tests TMTranBtn by painting it into bitmaps with PaintTo and reading pixels. The fixture places
 * an 85 x 100 button at (10, 10) on a 200 x 200 form of kBackground. Picture gives a 30 x 30
 * kPicture square framed by 5 pixels of kTransparent, so each pixel shows whether the picture or
 * what lies beneath was drawn. The cases cover defaults, the layout of picture and caption, the
 * BsIe frame following hover and press, hit-testing on transparent pixels, repainting on a border
 * change, and the caption cut.
 */
#include <gtest/gtest.h>

#include <memory>

#include "gallery/controls/transparent_button.h"
#include "platform/forms/form.h"
#include "platform/messages/application.h"
#include "tests/platform/forms/user_input.h"

namespace {

constexpr TColor kBackground = RGB(0, 64, 128);
constexpr TColor kTransparent = RGB(255, 0, 255);
constexpr TColor kPicture = RGB(200, 30, 30);

// A 30 x 30 picture: a square of kPicture inside a border of the transparent colour.
std::unique_ptr<TBitmap> Picture() {
  auto picture = std::make_unique<TBitmap>();
  TBitmap& b = *picture;
  b.SetPixelFormat(pf24bit);
  b.SetSize(30, 30);
  b.Canvas().Brush().SetColor(kTransparent);
  b.Canvas().FillRect(Rect(0, 0, 30, 30));
  b.Canvas().Brush().SetColor(kPicture);
  b.Canvas().FillRect(Rect(5, 5, 25, 25));
  return picture;
}

class TransparentButton : public ::testing::Test {
 protected:
  void SetUp() override {
    form_ = std::make_unique<TForm>();
    form_->SetColor(kBackground);
    form_->SetClientWidth(200);
    form_->SetClientHeight(200);
    button_ = new TMTranBtn(form_.get());
    // The layout numbers below follow from this size: a 30-pixel picture centres at x = (85 - 30)
    // / 2 = 27.
    button_->SetBounds(10, 10, 85, 100);
  }

  // The text height of the button's font.
  int TextHeight() {
    TBitmap b;
    b.SetSize(4, 4);
    b.Canvas().Font() = button_->Font();
    return b.Canvas().TextHeight("W");
  }

  std::unique_ptr<TBitmap> Painted() {
    auto b = std::make_unique<TBitmap>();
    button_->PaintTo(*b);
    return b;
  }

  // The rows in which anything differs from the background.
  static std::pair<int, int> InkRows(TBitmap& b, int from_x = 1, int to_x = -1) {
    // With to_x = -1 the scan ends before the last column; the outermost row and column on each
    // side are never read, so a frame does not count.
    if (to_x < 0) to_x = b.Width() - 1;
    int first = -1, last = -1;
    for (int y = 1; y < b.Height() - 1; ++y)
      for (int x = from_x; x < to_x; ++x)
        if (b.Canvas().Pixels(x, y) != kBackground) {
          if (first < 0) first = y;
          last = y;
        }
    // Both stay -1 when every scanned pixel is background.
    return {first, last};
  }

  std::unique_ptr<TForm> form_;
  TMTranBtn* button_;
};

TEST_F(TransparentButton, DefaultsOfANewButton) {
  TMTranBtn button;
  EXPECT_EQ(button.Width(), 30);
  EXPECT_EQ(button.Height(), 30);
  EXPECT_EQ(button.Border(), BsNormal);
  EXPECT_EQ(button.Font().Name(), "Arial");
  EXPECT_EQ(button.Font().Size(), 9);
  EXPECT_NE(button.Font().Color(), clBlack);  // the system's window text colour
  EXPECT_FALSE(button.Down());
}

TEST_F(TransparentButton, PictureAboveCaptionOnTheBackground) {
  button_->SetBorder(BSnone);
  button_->SetBitMap(*Picture());
  button_->SetCaption("Go");
  auto painted = Painted();
  TBitmap& b = *painted;
  const int th = TextHeight();
  // Picture and caption line are centred as one block: with a text height of 16, y = (100 - 30 -
  // 16) / 2 = 27.
  const int y = (100 - 30 - th) / 2;
  EXPECT_EQ(button_->BitmapRect(), Rect(27, y, 57, y + 30));
  // The picture's own pixels land; its transparent ones show what lies beneath.
  EXPECT_EQ(b.Canvas().Pixels(27 + 10, y + 10), kPicture);
  EXPECT_EQ(b.Canvas().Pixels(27 + 2, y + 2), kBackground);
  EXPECT_EQ(b.Canvas().Pixels(2, 2), kBackground);
  // The caption lies in the text line just below the picture.
  const auto rows = InkRows(b);
  // The first ink is the square, 5 rows into the picture.
  EXPECT_EQ(rows.first, y + 5);
  EXPECT_GE(rows.second, y + 30);
  EXPECT_LT(rows.second, y + 30 + th);
}

TEST_F(TransparentButton, WithoutPictureOrCaptionTheOtherIsCentred) {
  const int th = TextHeight();
  button_->SetBorder(BSnone);
  button_->SetCaption("Caption");
  auto painted = Painted();
  TBitmap& only_caption = *painted;
  const auto rows = InkRows(only_caption);
  // A caption alone is centred: its ink stays within the th rows starting at (100 - th) / 2.
  EXPECT_GE(rows.first, (100 - th) / 2);
  EXPECT_LT(rows.second, (100 - th) / 2 + th);

  button_->SetCaption("");
  button_->SetBitMap(*Picture());
  Painted();
  // A picture alone is centred both ways: (85 - 30) / 2 = 27 and (100 - 30) / 2 = 35.
  EXPECT_EQ(button_->BitmapRect(), Rect(27, 35, 57, 65));
}

TEST_F(TransparentButton, IeFrameFollowsTheMouseAndThePress) {
  button_->SetBorder(BsIe);
  button_->SetBitMap(*Picture());
  form_->Show();
  const TColor highlight = ColorToRGB(clBtnHighlight);
  const TColor shadow = ColorToRGB(clBtnShadow);
  // Column 0 holds the frame's left edge: background with no frame, highlight when raised, shadow
  // when pressed.
  auto corner = [&] { return Painted()->Canvas().Pixels(0, 5); };
  EXPECT_EQ(corner(), kBackground);

  UserMouseEnter(*button_);
  EXPECT_TRUE(button_->MouseIn());
  EXPECT_EQ(corner(), highlight);

  int clicks = 0;
  button_->OnClick = [&](TObject*) { ++clicks; };
  UserMouseDown(*button_, 40, 50);
  EXPECT_TRUE(button_->Down());
  auto painted = Painted();
  TBitmap& pressed = *painted;
  EXPECT_EQ(pressed.Canvas().Pixels(0, 5), shadow);
  // Picture one pixel right and down.
  EXPECT_EQ(pressed.Canvas().Pixels(27 + 5, 35 + 5), kBackground);
  EXPECT_EQ(pressed.Canvas().Pixels(27 + 6, 35 + 6), kPicture);

  UserMouseUp(*button_, 40, 50);
  EXPECT_FALSE(button_->Down());
  EXPECT_EQ(clicks, 1);
  // The pointer is still over the button after the release, so the frame is raised again.
  EXPECT_EQ(corner(), highlight);

  UserMouseLeave(*button_);
  EXPECT_FALSE(button_->MouseIn());
  EXPECT_EQ(corner(), kBackground);
}

TEST_F(TransparentButton, NormalFrameIsAlwaysThere) {
  // BsNormal, the default, draws its frame without hover: highlight on column 0 and shadow on
  // column 84, the last of 85.
  EXPECT_EQ(Painted()->Canvas().Pixels(0, 5), ColorToRGB(clBtnHighlight));
  EXPECT_EQ(Painted()->Canvas().Pixels(84, 5), ColorToRGB(clBtnShadow));
}

TEST_F(TransparentButton, WithoutFrameOnlyThePictureItselfPresses) {
  button_->SetBorder(BSnone);
  button_->SetBitMap(*Picture());
  form_->Show();
  Painted();
  UserMouseMove(*button_, 27 + 2, 35 + 2);  // a transparent pixel
  // Without a frame, a transparent pixel neither counts as hover nor takes a press.
  EXPECT_FALSE(button_->MouseIn());
  UserMouseDown(*button_, 27 + 2, 35 + 2);
  EXPECT_FALSE(button_->Down());
  UserMouseUp(*button_, 27 + 2, 35 + 2);

  UserMouseMove(*button_, 27 + 10, 35 + 10);
  EXPECT_TRUE(button_->MouseIn());
  UserMouseDown(*button_, 27 + 10, 35 + 10);
  EXPECT_TRUE(button_->Down());
  UserMouseUp(*button_, 27 + 10, 35 + 10);
  EXPECT_FALSE(button_->Down());
}

// Counts its paints.
class CountingButton : public TMTranBtn {
 public:
  using TMTranBtn::TMTranBtn;
  int paints = 0;

 protected:
  void Paint() override {
    ++paints;
    TMTranBtn::Paint();
  }
};

TEST_F(TransparentButton, SettingTheSameBorderDoesNotRepaint) {
  auto* button = new CountingButton(form_.get());
  button->SetBounds(100, 10, 50, 50);
  form_->Show();
  Application().ProcessMessages();
  const int before = button->paints;
  // BsNormal is already the border, so no paint follows.
  button->SetBorder(BsNormal);
  Application().ProcessMessages();
  EXPECT_EQ(button->paints, before);
  button->SetBorder(BsIe);
  Application().ProcessMessages();
  EXPECT_GT(button->paints, before);
}

TEST_F(TransparentButton, LongCaptionsAreCutAtFortyCharacters) {
  button_->SetBorder(BSnone);
  button_->SetBounds(0, 0, 900, 40);
  button_->SetCaption(std::string(40, 'M'));
  auto forty = Painted();
  button_->SetCaption(std::string(60, 'M'));
  auto sixty = Painted();
  for (int x = 0; x < 900; x += 7)
    for (int y = 0; y < 40; y += 3) ASSERT_EQ(forty->Canvas().Pixels(x, y), sixty->Canvas().Pixels(x, y));
}

}  // namespace
