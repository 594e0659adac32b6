#pragma once

class TForm;

// Moves a form that is about to be shown beside another one on the screen,
// where it covers nothing of it (its menu included): right of it, else
// left, below or above, the first place where its whole frame is on the
// screen. Where none is, the form keeps its place.
void PlaceBeside(TForm& form, const TForm& other);
