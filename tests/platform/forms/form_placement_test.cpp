/*
 * Checks KeepClearOfMenus over four placements of another form. In each case the other form gets a
 * one-item main menu and is shown first, then the form is positioned, moved clear and shown. The
 * test then measures where the form ended up.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "platform/forms/form.h"
#include "platform/forms/form_placement.h"
#include "platform/forms/menus.h"

// A window that would open over another's title bar or menus moves beside
// it, or where no room is beside it, below its menu bar; one that covers
// neither stays where it was put. It lies whole on the screen.
TEST(FormPlacement, AFormKeepsClearOfAnothersMenus) {
  // availableGeometry is the screen without panels, so the cases are sized from the area a window
  // may use.
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  const struct {
    const char* where;
    QPoint other_at;
    QSize other_client;
    QPoint form_at;
    const char* placed;
  } cases[] = {
      {"clear of the other", {400, 300}, {300, 150}, {0, 0}, "where it was"},
      {"over the menus, room on the right", {0, 0}, {420, 256}, {0, 0}, "right"},
      {"over the menus, room on the left", {screen.right() - 440, 40}, {420, 256}, {screen.right() - 300, 0}, "left"},
      {"over the menus, no room around", {0, 60}, {screen.width() - 20, screen.height() - 220}, {0, 0},
       "below the menu bar"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    TForm other, form;
    auto* menu = new TMainMenu(&other);
    auto* accounts = new TMenuItem(&other);
    accounts->SetCaption("Accounts");
    menu->Items()->Add(accounts);
    other.SetMenu(menu);
    other.SetBounds(c.other_at.x(), c.other_at.y(), c.other_client.width(), c.other_client.height());
    other.Show();
    form.SetBounds(c.form_at.x(), c.form_at.y(), 300, 200);
    KeepClearOfMenus(form, other);
    form.Show();
    const QRect taken = other.Widget()->frameGeometry(), placed = form.Widget()->frameGeometry();
    QRect menus = taken;
    // Height minus ClientHeight is what the frame and menu bar add above the client area. So this
    // band ends on the menu bar's last row, and the form must not touch it.
    menus.setBottom(other.Widget()->geometry().top() + other.Height() - other.ClientHeight() - 1);
    EXPECT_FALSE(placed.intersects(menus));
    EXPECT_TRUE(screen.contains(placed));
    // The tests run in order, so a form left in place counts as "where it was" even when it also
    // lies right of the other.
    const std::string side = placed.topLeft() == c.form_at  ? "where it was"
                             : placed.left() > taken.right() ? "right"
                             : placed.right() < taken.left() ? "left"
                             : placed.top() > menus.bottom() ? "below the menu bar"
                                                             : "elsewhere";
    EXPECT_EQ(side, c.placed);
    form.Hide();
    other.Hide();
  }
}
