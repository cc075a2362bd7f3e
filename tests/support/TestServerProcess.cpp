#include "tests/support/TestServerProcess.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace morvane::test {

TestServerProcess::TestServerProcess(const std::string& program, const std::string& logPath,
                                     const std::vector<std::string>& args)
    : logPath_(logPath) {
    std::vector<std::string> all{program, "--log", logPath};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_ = ::fork();
    if (pid_ == 0) {
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
}

TestServerProcess::~TestServerProcess() { Stop(); }

void TestServerProcess::Stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
}

std::string TestServerProcess::Log() const {
    std::ifstream in(logPath_, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool TestServerProcess::WaitFor(const std::string& text, int timeoutMs) const {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
        if (Log().find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return Log().find(text) != std::string::npos;
}

int TestServerProcess::ListeningPort(int timeoutMs) const {
    const std::string key = "listen address=127.0.0.1:";
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    do {
        const std::string log = Log();
        const std::size_t at = log.find(key);
        // The whole line, not a half-written one.
        if (at != std::string::npos && log.find('\n', at) != std::string::npos)
            return std::atoi(log.c_str() + at + key.size());
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } while (std::chrono::steady_clock::now() < end);
    return 0;
}

}  // namespace morvane::test
