#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace qm::test {

struct ToolRun {
    int code = -1;  // exit code, or 128 + the signal
    std::string out;
    std::string err;
};

inline std::string ReadAll(FILE* f) {
    std::string text;
    char buf[4096];
    std::size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        text.append(buf, n);
    return text;
}

// Runs a program with a shell-quoted argument string, in the folder given (or in the test's
// own current folder when it is empty).
inline ToolRun RunProgram(const std::string& program, const std::string& args,
                          const std::string& folder = {}) {
    char errPath[] = "/tmp/qm-tool-err-XXXXXX";
    const int fd = ::mkstemp(errPath);
    if (fd < 0) return {};
    ::close(fd);
    const std::string enter = folder.empty() ? "" : "cd '" + folder + "' && ";
    const std::string command = enter + program + " " + args + " 2>" + errPath;
    ToolRun run;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        run.out = ReadAll(pipe);
        const int status = ::pclose(pipe);
        run.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    if (FILE* err = std::fopen(errPath, "rb")) {
        run.err = ReadAll(err);
        std::fclose(err);
    }
    std::remove(errPath);
    return run;
}

#ifdef QM_TOOL_PATH
// Runs quillmere-tool with a shell-quoted argument string, in the folder given.
inline ToolRun RunTool(const std::string& args, const std::string& folder = {}) {
    return RunProgram(QM_TOOL_PATH, args, folder);
}
#endif

// A fresh folder for one test's files, removed afterwards.
class ScratchDir {
public:
    explicit ScratchDir(const std::string& name)
        : path_(std::filesystem::temp_directory_path() /
                ("qm-" + name + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchDir() { std::filesystem::remove_all(path_); }
    std::string operator/(const std::string& file) const { return (path_ / file).string(); }
    std::string path() const { return path_.string(); }
    void Write(const std::string& file, const std::string& bytes) const {
        std::ofstream(path_ / file, std::ios::binary) << bytes;
    }

private:
    std::filesystem::path path_;
};

}  // namespace qm::test
