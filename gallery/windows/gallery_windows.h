#pragma once

// Makes the gallery builder's windows once, in their start-up order; they
// live until the program ends.
void CreateGalleryWindows();

// Frees the windows, newest first; the start screen, the main window, last.
void DestroyGalleryWindows();

// The program's globals that its windows change (language, link words, build
// flags, the pages' head block), as the program starts.
void ResetGalleryState();
