#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "platform/graphics/metafile_header.h"

class QImage;

// The outside metafile renderers run in a helper program of their own
// (metafile_drawer, built beside the gallery builder) with the calls of
// metafile_drawing.h, one for each thread that draws, kept for its next
// files while it answers well, so that no file, however its records are
// shaped, costs the program more than seconds and bounded memory: the
// helper is killed past the time limit, draws each file with its data
// limited to the drawing's layer and a room that grows with the file's
// bytes up to a ceiling, and dies with the program. A helper that is killed, crashes or
// fails raises EInvalidGraphic "Invalid metafile: ..." (saying how a
// crashed one ended); one that is missing or cannot start raises
// EInvalidGraphic naming the helper and the path looked at.

// ConvertMetafile in the helper.
void ConvertMetafileApart(const std::string& data, TMetafileHeader& header);
// DrawMetafileBands in the helper: `band` gets the bands as they come.
void DrawMetafileBandsApart(const std::string& data, const TMetafileHeader& header, const int frame[4], int width,
                            int height, const std::function<void(const QImage& layer, int rows)>& band);

// The helper's side: reads requests from standard input and answers each
// on standard output in turn, until the program closes them. The helper
// program's main.
int ServeMetafileRequest(int argc, char** argv);

// The helper program run: the one beside the running executable unless set
// (tests and benchmarks; an empty path restores it).
std::string MetafileDrawerPath();
void SetMetafileDrawerPath(const std::string& path);

// The longest a helper may take, its start, conversion, parsing and
// drawing together: a few bytes of records can ask for any number of fills
// of a huge picture, so a helper not done by then is killed and the file
// refused with "the drawing takes too long". Set by tests.
inline constexpr std::chrono::milliseconds kMetafileDrawingTimeLimit{10000};
void SetMetafileDrawingTimeLimit(std::chrono::milliseconds limit);
