// What the front end needs from the platform at start: its arguments as UTF-8
// and standard streams that pass bytes through unchanged.
#pragma once

#include <string>
#include <vector>

namespace tv::cli {

// The arguments after the program name, as UTF-8. On Windows they are taken
// from the wide command line, so a file name with é reaches the engine
// whatever the console's code page; elsewhere they are argv as given.
std::vector<std::string> Utf8Arguments(int argc, char** argv);

// Puts standard output and standard error in binary mode on Windows, so a
// printed line ends in "\n" as on Linux, not "\r\n". Nothing elsewhere.
void UseBinaryStandardStreams();

} // namespace tv::cli
