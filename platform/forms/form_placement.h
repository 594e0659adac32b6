#pragma once

class TForm;

// Moves a form that is about to be shown off the title bar and menu bar of
// another one it would cover: beside it (right, left, below or above, the
// first place where the whole frame is on the screen), else just below its
// menu bar or above its title bar. A form that covers neither stays where
// it is.
void KeepClearOfMenus(TForm& form, const TForm& other);
