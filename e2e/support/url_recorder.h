// A recording handler for the desktop's address requests: a temporary
// XDG_CONFIG_HOME and XDG_DATA_HOME whose mimeapps.list makes a small script
// the default for x-scheme-handler/http, x-scheme-handler/tencent and
// text/html. The script appends each argument it gets, one per line, to a file.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace kz::e2e {

class UrlRecorder {
public:
    UrlRecorder();
    ~UrlRecorder();
    UrlRecorder(const UrlRecorder&) = delete;
    UrlRecorder& operator=(const UrlRecorder&) = delete;

    // XDG_CONFIG_HOME and XDG_DATA_HOME for the program (and no system entries or session bus).
    std::map<std::string, std::string> environment() const;
    std::vector<std::string> lines() const;
    // Waits until at least `count` lines are recorded, then a little longer
    // for any further ones; returns all of them.
    std::vector<std::string> wait_for_lines(size_t count, int timeout_ms = 5000) const;
    void clear() const;
    const std::string& root() const { return m_root; }
    const std::string& script() const { return m_script; }

private:
    std::string m_root;
    std::string m_log;
    std::string m_script;
};

}  // namespace kz::e2e
