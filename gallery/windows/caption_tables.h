#pragma once

class TForm1;

// Sets every language-dependent text of the main window `f` and of the
// windows that exist, the link words of the web gallery pages and the
// language-dependent button pictures; the main window's link option goes
// back to its first item. Texts no row names keep what they were made with.
void ApplyCaptionTable(TForm1& f, bool english);
