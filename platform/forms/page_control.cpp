/*
 * Pairs each TTabSheet with a tab of a QTabWidget. pages_ follows the tab order, so a sheet's
 * PageIndex is its tab index, and active_ is the page the program counts as current. Sheets join,
 * rename, show and leave through InsertPage, RemovePage and ShowTab, which block the widget's
 * signals. Only a change made by the user or by the key handlers reaches Picked, which runs
 * OnChanging and then OnChange.
 */
#include "platform/forms/page_control.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>
#include <QWheelEvent>
#include <algorithm>

#include "platform/forms/qt_bridge.h"
#include "platform/forms/widget_application.h"
#include "platform/messages/dispatcher.h"

namespace {

// A page takes the mouse, so a click on it does not reach the tabs.
class Page : public QWidget {
 protected:
  void mousePressEvent(QMouseEvent* e) override { e->accept(); }
  void mouseReleaseEvent(QMouseEvent* e) override { e->accept(); }
  void mouseMoveEvent(QMouseEvent* e) override { e->accept(); }
};

// The next tab from `from` in steps of `step` that shows and is enabled,
// or -1. Qt's own key steps skip only disabled tabs, not hidden ones.
int NextShownTab(const QTabBar* bar, int from, int step, bool wrap) {
  // At most count-1 steps, so `from` itself is never returned; without wrap, stepping past either
  // end gives -1 at once.
  for (int tried = 1, index = from; tried < bar->count(); ++tried) {
    index += step;
    // Adding count first keeps the index non-negative: with 4 tabs, from 0 step -1 gives (-1+4)%4
    // = 3.
    if (wrap) index = (index + bar->count()) % bar->count();
    if (index < 0 || index >= bar->count()) return -1;
    if (bar->isTabVisible(index) && bar->isTabEnabled(index)) return index;
  }
  return -1;
}

// Arrow keys and the wheel on the tabs step over hidden tabs.
class PageTabBar : public QTabBar {
 protected:
  void wheelEvent(QWheelEvent* event) override {
    const QPoint delta = event->angleDelta();
    // The vertical turn wins; the horizontal one counts only without a vertical one. A positive
    // turn steps to an earlier tab.
    const int turn = delta.y() != 0 ? delta.y() : delta.x();
    if (turn == 0) return QTabBar::wheelEvent(event);
    event->accept();
    if (const int next = NextShownTab(this, currentIndex(), turn > 0 ? -1 : 1, false); next >= 0) setCurrentIndex(next);
  }
  void keyPressEvent(QKeyEvent* event) override {
    const int key = event->key();
    const int step = key == Qt::Key_Left || key == Qt::Key_Up ? -1 : key == Qt::Key_Right || key == Qt::Key_Down ? 1 : 0;
    // Other keys, and arrows with any modifier, keep QTabBar's own handling.
    if (step == 0 || event->modifiers() != Qt::NoModifier) return QTabBar::keyPressEvent(event);
    event->accept();
    if (const int next = NextShownTab(this, currentIndex(), step, false); next >= 0) setCurrentIndex(next);
  }
};

// Ctrl+Tab and Ctrl+Page Up/Down, in turn round the tabs, step over hidden ones.
class PageTabs : public QTabWidget {
 public:
  PageTabs() { setTabBar(new PageTabBar); }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    const int step = Step(event);
    if (step == 0) return QTabWidget::keyPressEvent(event);
    event->accept();
    if (const int next = NextShownTab(tabBar(), currentIndex(), step, true); next >= 0) setCurrentIndex(next);
  }

 private:
  static int Step(const QKeyEvent* event) {
    // Without Ctrl the key goes to QTabWidget. Shift+Ctrl+Tab may arrive as Key_Tab with Shift or
    // as Key_Backtab, so both step back.
    if (!(event->modifiers() & Qt::ControlModifier)) return 0;
    const bool back = event->modifiers() & Qt::ShiftModifier;
    switch (event->key()) {
      case Qt::Key_Tab: return back ? -1 : 1;
      case Qt::Key_Backtab: return -1;
      case Qt::Key_PageDown: return 1;
      case Qt::Key_PageUp: return -1;
      default: return 0;
    }
  }
};

QTabWidget* Tabs(const TPageControl* control) { return static_cast<QTabWidget*>(control->Widget()); }

}  // namespace

TTabSheet::TTabSheet(TComponent* owner) : TWinControl(owner, MakeWidget<Page>()) {}

TTabSheet::~TTabSheet() {
  DestroyComponents();
  if (page_control_) page_control_->RemovePage(this);
}

// Leaving the old control first keeps a sheet in one pages_ at a time; setting the same control
// again moves the sheet last.
void TTabSheet::SetPageControl(TPageControl* control) {
  if (page_control_) page_control_->RemovePage(this);
  page_control_ = control;
  if (control) control->InsertPage(this);
}

void TTabSheet::SetCaption(const std::string& value) {
  TControl::SetCaption(value);
  if (page_control_) Tabs(page_control_)->setTabText(PageIndex(), Q(value));
}

void TTabSheet::SetTabVisible(bool value) {
  tab_visible_ = value;
  if (page_control_) page_control_->ShowTab(this);
}

// A linear search; it matches the tab index because pages_ and the tabs are appended and removed
// together.
int TTabSheet::PageIndex() const {
  if (!page_control_) return -1;
  const auto& pages = page_control_->pages_;
  return static_cast<int>(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

TPageControl::TPageControl(TComponent* owner) : TWinControl(owner, MakeWidget<PageTabs>()) {
  QTabWidget* tabs = Tabs(this);
  WatchWidget(tabs->tabBar());
  QObject::connect(tabs, &QTabWidget::currentChanged, [this](int index) { Picked(index); });
}

// Clearing page_control_ stops sheets destroyed later from calling RemovePage on this control.
TPageControl::~TPageControl() {
  DestroyComponents();
  for (TTabSheet* page : pages_) page->page_control_ = nullptr;
}

void TPageControl::InsertPage(TTabSheet* page) {
  QTabWidget* tabs = Tabs(this);
  // Blocked, so adding the first tab, which Qt makes current, does not reach Picked.
  QSignalBlocker quiet(tabs);
  pages_.push_back(page);
  tabs->addTab(page->Widget(), Q(page->Caption()));
  page->AdoptParent(this);
  // A new tab never takes over an active page; the first page inserted becomes active.
  tabs->setCurrentWidget(active_ ? active_->Widget() : page->Widget());
  if (!active_) active_ = page;
  ShowTab(page);
}

void TPageControl::RemovePage(TTabSheet* page) {
  QTabWidget* tabs = Tabs(this);
  QSignalBlocker quiet(tabs);
  // The tab is removed only while the sheet still has a widget; active_ falls back to the first
  // remaining page.
  if (page->Widget()) tabs->removeTab(tabs->indexOf(page->Widget()));
  pages_.erase(std::remove(pages_.begin(), pages_.end(), page), pages_.end());
  if (active_ == page) active_ = pages_.empty() ? nullptr : pages_.front();
}

void TPageControl::ShowTab(TTabSheet* page) {
  QTabWidget* tabs = Tabs(this);
  QSignalBlocker quiet(tabs);
  // Hiding the current tab makes Qt choose another current one, which active_ then follows; index
  // -1 means no tab is left.
  tabs->setTabVisible(page->PageIndex(), page->TabVisible());
  // A hidden tab cannot stay the active page: the tabs pick another.
  if (active_ && !active_->TabVisible())
    active_ = tabs->currentIndex() >= 0 ? pages_[tabs->currentIndex()] : nullptr;
  else if (active_)
    tabs->setCurrentWidget(active_->Widget());
}

void TPageControl::SetActivePage(TTabSheet* page) {
  // A page of another control is ignored; null clears active_ but leaves the widget's current tab
  // unchanged.
  if (page && page->page_control_ != this) return;
  active_ = page;
  QSignalBlocker quiet(Tabs(this));
  if (page) Tabs(this)->setCurrentWidget(page->Widget());
}

int TPageControl::ActivePageIndex() const { return active_ ? active_->PageIndex() : -1; }

void TPageControl::SetActivePageIndex(int index) {
  // An index out of range acts as null.
  SetActivePage(index >= 0 && index < PageCount() ? pages_[index] : nullptr);
}

void TPageControl::Picked(int index) {
  TTabSheet* picked = index >= 0 && index < PageCount() ? pages_[index] : nullptr;
  if (picked == active_) return;
  Dispatch([&] {
    bool allow = true;
    if (OnChanging) OnChanging(this, allow);
    if (!allow) {
      // The widget's tab goes back to active_ with signals blocked, so the refusal fires no second
      // Picked.
      SetActivePage(active_);
      return;
    }
    active_ = picked;
    if (OnChange) OnChange(this);
  });
}
