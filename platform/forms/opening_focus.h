#pragma once

class QWidget;

// Where the keyboard goes each time a window opens: where the program put
// it while the window was hidden, else the window's first field (read-only
// text takes no typing and is passed over), but the Default button rather
// than another button, which would take Return for itself unseen. A window
// forgets its focus when it is hidden, so a dialog opened again takes
// typing in its first field at once.
void FocusOnOpening(QWidget* window);
