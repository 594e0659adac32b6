#pragma once

#include <cstdint>
#include <string>

// What a metafile's bytes must hold before a renderer walks them: the
// renderers trust offsets, lengths and counts, and the checks refuse a file
// whose walk would leave its bytes or cost far more than the file holds.
// They run in the program, a first filter before the helper that draws
// under limits (metafile_helper.h), which bounds whatever they miss.
// Each raises EInvalidGraphic "Invalid metafile: ...".

// Little-endian fields; the caller keeps `at` inside the bytes.
uint32_t MetafileU16(const std::string& d, size_t at);
uint32_t MetafileU32(const std::string& d, size_t at);

// An enhanced metafile: its header record, and records that chain from it
// to the closing end-of-file record inside the file.
void CheckEmf(const std::string& d);
// A Windows metafile whose header starts at `at`: the header, and the
// bitmaps among the records: headers of a known size inside the record,
// packed bitmaps no larger than their bytes can paint in runs.
void CheckWmf(const std::string& d, size_t at);
