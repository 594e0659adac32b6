#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "platform/forms/form.h"
#include "platform/forms/form_placement.h"

// A window opened beside another covers none of it, its menu bar included,
// and lies whole on the screen, wherever the other one stands.
TEST(FormPlacement, AFormPlacedBesideAnotherCoversNothingOfIt) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  const struct {
    const char* where;
    QPoint other_at;
    QSize other_client;
    const char* side;
  } cases[] = {
      {"the other at the top left corner", {0, 0}, {420, 256}, "right"},
      {"the other at the right edge", {screen.right() - 440, 40}, {420, 256}, "left"},
      {"the other as wide as the screen, at the top", {0, 0}, {screen.width() - 20, 200}, "below"},
      {"the other as wide as the screen, at the bottom", {0, screen.bottom() - 230}, {screen.width() - 20, 200},
       "above"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    TForm other, form;
    other.SetBounds(c.other_at.x(), c.other_at.y(), c.other_client.width(), c.other_client.height());
    other.Show();
    form.SetBounds(0, 0, 300, 200);
    PlaceBeside(form, other);
    form.Show();
    const QRect taken = other.Widget()->frameGeometry(), placed = form.Widget()->frameGeometry();
    EXPECT_FALSE(placed.intersects(taken));
    EXPECT_TRUE(screen.contains(placed));
    const std::string side = placed.left() > taken.right()    ? "right"
                             : placed.right() < taken.left()  ? "left"
                             : placed.top() > taken.bottom()  ? "below"
                                                              : "above";
    EXPECT_EQ(side, c.side);
    form.Hide();
    other.Hide();
  }
}
