#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace qm::test {

// The real cloud-save server as a child process on a free loopback port: started with the
// arguments given (after --listen 127.0.0.1:0), ready once it has told its address in its log,
// stopped with SIGTERM when the object goes.
class ServerProcess {
public:
    ServerProcess(const std::string& binary, const std::vector<std::string>& args,
                  std::string logFile)
        : log_(std::move(logFile)) {
        pid_ = ::fork();
        if (pid_ == 0) {
            // Both streams go to the log: a pipe nobody reads would stop the server.
            if (FILE* log = std::fopen(log_.c_str(), "wb")) {
                ::dup2(::fileno(log), STDOUT_FILENO);
                ::dup2(::fileno(log), STDERR_FILENO);
            }
            std::vector<std::string> all{binary, "--listen", "127.0.0.1:0"};
            all.insert(all.end(), args.begin(), args.end());
            std::vector<char*> argv;
            for (std::string& a : all)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(binary.c_str(), argv.data());
            ::_exit(127);
        }
        if (pid_ > 0) ReadAddress();
    }
    ~ServerProcess() { Stop(); }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // "http://127.0.0.1:PORT/", or empty when it did not start.
    const std::string& url() const { return url_; }
    // Why it did not start (its log says more).
    const std::string& problem() const { return problem_; }

    // SIGTERM and the exit code (128 + the signal when killed; -1 when not running).
    int Stop() {
        if (pid_ <= 0) return -1;
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

private:
    void ReadAddress() {
        const std::string prefix = "listening on ";
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < until) {
            std::ifstream in(log_);
            std::string line;
            while (std::getline(in, line)) {
                const std::size_t at = line.find(prefix);
                if (at == std::string::npos || in.eof()) continue;  // a whole line only
                url_ = line.substr(at + prefix.size());
                return;
            }
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                problem_ = "the server stopped at once";
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        problem_ = "the server did not tell its address within 20 s";
    }

    std::string log_;
    pid_t pid_ = -1;
    std::string url_;
    std::string problem_;
};

}  // namespace qm::test
