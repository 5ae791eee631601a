// The desktop shell through GIO: opening an address with the default handler
// for its scheme (the XDG mimeapps.list and desktop entries), the command
// line registered for HTML files, and starting a program without a shell.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kz::x11 {

// Opens `address` with the default handler of its scheme, unchanged, and
// returns once the handler has been started. Returns whether it was.
bool gio_open_address(const std::string& address);

// The default text/html application's command line, its field codes for a
// file or URL (%f %F %u %U) written as "%1" and the other field codes dropped.
std::optional<std::string> gio_html_open_command();

// A desktop entry's Exec line with %f %F %u %U as "%1", "%%" as "%" and every
// other field code removed.
std::string exec_line_with_placeholder(const std::string& exec);

// Starts argv[0] (looked up in PATH) with the arguments, never through a shell.
bool spawn_program(const std::vector<std::string>& argv);

}  // namespace kz::x11
