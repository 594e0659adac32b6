#pragma once

#include <string>

// Gallery projects: the picture list, the comments and the options of the
// main window and its dialogs in a ".tt2" record with side files beside it
// (project_record.h, side_files.h). Old ".ttn" projects are still read.

// Writes the project; each file is replaced whole or not at all. Failures
// raise EInOutError naming the file.
void SaveProject(const std::string& file_name);

// Reads the project into the windows. Everything is read first: a file
// shorter than its record, or a side file that cannot be read, raises
// EInOutError naming the file and changes nothing. A number field that is
// not a whole number raises EConvertError where it is applied.
void LoadProject(const std::string& file_name);
void LoadOldProject(const std::string& file_name);

// The name a chosen save name is saved under: ".tt2" is appended unless the
// name holds it already (upper case does not count).
std::string ProjectSaveName(const std::string& chosen);

// Loads a chosen file by its name: one holding ".ttn" or ".TTN" as an old
// project, then one holding ".tt2" or ".TT2" as a project; a name with
// neither loads nothing.
void LoadChosenProject(const std::string& chosen);
