// kz_picture_gen run again into a fresh directory writes exactly the bytes
// that the build wrote: no time stamps, no host data, no randomness.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/picture_gen/picture_files.h"

// POSIX leaves the declaration of environ to the program; it is passed on so the child gets this
// process's environment.
extern char** environ;

namespace kz::test {
namespace {

std::vector<uint8_t> read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(PictureGenerator, WritesTheSameBytesOnEveryRun) {
    // The process id keeps test runs going on at the same time out of each other's directory.
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("kz_pictures_" + std::to_string(getpid()));
    std::string program = KZ_PICTURE_GEN, out = dir.string();
    char* argv[] = {program.data(), out.data(), nullptr};
    pid_t pid = 0;
    // posix_spawn returns an error number instead of setting errno, so 0 means the child was
    // started. Its only argument is the output directory.
    ASSERT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        ++files;
        std::string name = entry.path().filename().string();
        EXPECT_EQ(read_file(entry.path()), read_picture_file(name)) << name;
    }
    // The loop sees only files the new run wrote, so a missing one would go unnoticed without this
    // count.
    EXPECT_EQ(files, 84 + 7);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace kz::test
