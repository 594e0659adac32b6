#pragma once

// Scratch files without a name: the file goes when it is closed, or with the
// process, however that ends.

#include <cstdio>
#include <string>

// Where scratch files go: TMPDIR when it names a folder, else /tmp.
std::string TemporaryFolder();

// An unnamed file in TemporaryFolder(), open for reading and writing.
// Raises EInOutError naming the folder when none can be made.
std::FILE* OpenAnonymousFile();
