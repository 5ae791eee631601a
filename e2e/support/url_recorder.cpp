/*
 * Builds a temporary directory in which a shell script is the default opener, and hands out the
 * environment that points a program there. The script runs in processes of its own, so the log
 * file is the only way back: lines() reads it afresh and wait_for_lines() polls it.
 */
#include "e2e/support/url_recorder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "e2e/support/child_process.h"

namespace kz::e2e {
namespace {

void write_text(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

}  // namespace

UrlRecorder::UrlRecorder() {
    char pattern[] = "/tmp/kz-urls-XXXXXX";
    m_root = mkdtemp(pattern) ? pattern : "/tmp/kz-urls";
    m_log = m_root + "/requests.log";
    m_script = m_root + "/record-url";
    // The append redirection keeps earlier requests, and printf with %s leaves percent signs and
    // backslashes in an address as they are.
    write_text(m_script, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> '" + m_log + "'\n");
    chmod(m_script.c_str(), 0755);
    write_text(m_root + "/data/applications/kz-recorder.desktop",
               "[Desktop Entry]\nType=Application\nName=Recorder\nExec=" + m_script +
                   " %u\nMimeType=x-scheme-handler/http;x-scheme-handler/https;x-scheme-handler/tencent;"
                   "text/html;\nNoDisplay=true\n");
    write_text(m_root + "/config/mimeapps.list",
               "[Default Applications]\nx-scheme-handler/http=kz-recorder.desktop\n"
               "x-scheme-handler/https=kz-recorder.desktop\nx-scheme-handler/tencent=kz-recorder.desktop\n"
               "text/html=kz-recorder.desktop\n");
}

UrlRecorder::~UrlRecorder() {
    std::error_code ignored;
    std::filesystem::remove_all(m_root, ignored);
}

std::map<std::string, std::string> UrlRecorder::environment() const {
    return {{"XDG_CONFIG_HOME", m_root + "/config"},
            {"XDG_DATA_HOME", m_root + "/data"},
            {"XDG_DATA_DIRS", m_root + "/none"},
            {"XDG_CONFIG_DIRS", m_root + "/none"},
            {"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + m_root + "/no-bus"}};
}

std::vector<std::string> UrlRecorder::lines() const {
    std::vector<std::string> out;
    std::istringstream in(read_file(m_log));
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

std::vector<std::string> UrlRecorder::wait_for_lines(size_t count, int timeout_ms) const {
    // The result is not looked at: after a timeout the caller gets what there is. With count 1 and
    // 600 ms an empty answer takes about 750 ms.
    wait_until([&] { return lines().size() >= count; }, timeout_ms);
    pause_ms(150);  // a request beyond the expected ones would land by now
    return lines();
}

// The script creates the log again on its next run, and lines() reads a missing log as empty.
void UrlRecorder::clear() const { std::filesystem::remove(m_log); }

}  // namespace kz::e2e
