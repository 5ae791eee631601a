// The hyperlink box's fallback for opening a link: the command registered for
// ".htm" files, cut before its "%1" placeholder, with the link appended, split
// into arguments so that it can be started directly, never through a shell.
#pragma once

#include <string>
#include <vector>

namespace kz::core {

// Cuts before the first "%1" that stands between two double quotes (the cut
// falls before the opening quote); else before the first "%1"; else keeps the
// whole line.
std::string cut_command_line(const std::string& registered);

// Splits a command line into arguments by the Desktop Entry rules for Exec
// lines (double quotes, backslash escapes inside them); empty when it does
// not parse.
std::vector<std::string> split_command_line(const std::string& line);

// The program and arguments to start: the cut command line split into
// arguments, then the link as one argument of its own, whatever it holds, so
// that no character of the link can change what is run.
std::vector<std::string> fallback_arguments(const std::string& registered, const std::string& link);

}  // namespace kz::core
