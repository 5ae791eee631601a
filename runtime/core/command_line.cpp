// Building and splitting the ".htm" fallback's command line.
#include "runtime/core/command_line.h"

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

std::vector<std::string> split_command_line(const std::string& line) {
    std::vector<std::string> args;
    std::string current;
    bool in_quotes = false;
    bool have_arg = false;
    for (char c : line) {
        if (c == '"') {
            in_quotes = !in_quotes;
            have_arg = true;
        } else if ((c == ' ' || c == '\t') && !in_quotes) {
            if (have_arg) args.push_back(current);
            current.clear();
            have_arg = false;
        } else {
            current += c;
            have_arg = true;
        }
    }
    if (have_arg) args.push_back(current);
    return args;
}

std::vector<std::string> fallback_arguments(const std::string& registered, const std::string& link) {
    std::vector<std::string> args = split_command_line(cut_command_line(registered));
    if (!args.empty()) args.push_back(link);
    return args;
}

}  // namespace kz::core
