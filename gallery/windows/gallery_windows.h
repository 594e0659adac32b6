#pragma once

// Makes the gallery builder's windows once, in their start-up order; they
// live until the program ends.
void CreateGalleryWindows();
