/*
 * Hands addresses and programs to the desktop through GIO and GLib; a failure comes back as false
 * or an empty optional, with the text of the GError dropped.
 */
#include "runtime/x11/gio_shell.h"

#include <gio/gio.h>

namespace kz::x11 {

bool gio_open_address(const std::string& address) {
    GError* error = nullptr;
    gboolean launched = g_app_info_launch_default_for_uri(address.c_str(), nullptr, &error);
    if (error) g_error_free(error);
    return launched;
}

// A percent sign takes the next character as its code, so "viewer %U 50%%" becomes "viewer %1
// 50%", and %i disappears together with its letter. A percent sign at the very end has no code
// after it and is copied as it stands.
std::string exec_line_with_placeholder(const std::string& exec) {
    std::string out;
    for (size_t i = 0; i < exec.size(); ++i) {
        if (exec[i] != '%' || i + 1 == exec.size()) {
            out += exec[i];
            continue;
        }
        char code = exec[++i];
        if (code == 'f' || code == 'F' || code == 'u' || code == 'U')
            out += "%1";
        else if (code == '%')
            out += '%';
        // any other field code (%i %c %k and the deprecated ones) expands to nothing here
    }
    return out;
}

std::optional<std::string> gio_html_open_command() {
    GAppInfo* info = g_app_info_get_default_for_type("text/html", FALSE);
    if (!info) return std::nullopt;
    std::optional<std::string> command;
    if (const char* line = g_app_info_get_commandline(info)) command = exec_line_with_placeholder(line);
    g_object_unref(info);
    return command;
}

bool spawn_program(const std::vector<std::string>& argv) {
    if (argv.empty() || argv[0].empty()) return false;
    // g_spawn_async wants a null-terminated array of char pointers; args borrows the strings of
    // argv, which stay alive for the call.
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    GError* error = nullptr;
    gboolean started =
        g_spawn_async(nullptr, args.data(), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, nullptr, &error);
    if (error) g_error_free(error);
    return started;
}

}  // namespace kz::x11
