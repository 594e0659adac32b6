#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/shell/started_program.h"

// Hands a document or a web address to the desktop's program for it. Only
// "http://" and "https://" addresses are opened as addresses; anything else
// must be a local file that exists, so a text from outside cannot reach
// other URL handlers. False when nothing was opened; for a local file also
// when the desktop's opener (xdg-open) fails within its first seconds, as
// it does when no program for the file is installed. Meanwhile messages
// are processed.
bool OpenDocument(const std::string& target);

// Starts a program with exactly these arguments (each passed as it is,
// never through a shell) in the working folder (empty: the current one),
// without waiting for it, and gives it to watch. Nothing when it could not
// be started.
std::shared_ptr<TStartedProgram> StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                                              const std::string& folder = "");

// Plays one of the program's own wave sounds ("PLAY1", "PLAY2") without
// waiting; a new sound replaces one still playing. On a machine without
// sound output nothing plays and nothing is reported. False for a name the
// program has no sound for.
bool PlayWaveSound(const std::string& name);
