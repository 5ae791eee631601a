// Building and splitting the ".htm" fallback's command line.
#include "runtime/core/command_line.h"

#include <glib.h>

namespace kz::core {

std::string cut_command_line(const std::string& registered) {
    std::string line = registered;
    size_t quoted = line.find("\"%1\"");
    if (quoted != std::string::npos) {
        line.resize(quoted);
    } else if (size_t bare = line.find("%1"); bare != std::string::npos) {
        line.resize(bare);
    }
    return line;
}

// GLib's parser is the one GIO uses for desktop entries' Exec lines: double
// quotes with \" \\ \$ \` escaped inside, as the Desktop Entry rules have it.
std::vector<std::string> split_command_line(const std::string& line) {
    gint count = 0;
    gchar** parts = nullptr;
    std::vector<std::string> args;
    if (!g_shell_parse_argv(line.c_str(), &count, &parts, nullptr)) return args;
    for (gint i = 0; i < count; ++i) args.emplace_back(parts[i]);
    g_strfreev(parts);
    return args;
}

std::vector<std::string> fallback_arguments(const std::string& registered, const std::string& link) {
    std::vector<std::string> args = split_command_line(cut_command_line(registered));
    if (!args.empty()) args.push_back(link);
    return args;
}

}  // namespace kz::core
