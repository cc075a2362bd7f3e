#pragma once
// The local test server as a child process of a test: started with a log
// file in a folder of the test's, stopped (and waited for) at the end.

#include <string>
#include <vector>

namespace morvane::test {

class TestServerProcess {
public:
    // Starts the program with the arguments and "--log logPath".
    TestServerProcess(const std::string& program, const std::string& logPath, const std::vector<std::string>& args);
    ~TestServerProcess();
    TestServerProcess(const TestServerProcess&) = delete;
    TestServerProcess& operator=(const TestServerProcess&) = delete;

    bool Started() const { return pid_ > 0; }
    // The log so far.
    std::string Log() const;
    // Waits until the log holds the text; false after the time.
    bool WaitFor(const std::string& text, int timeoutMs) const;
    // The port of the "listen" line, 0 when there is none within the time.
    int ListeningPort(int timeoutMs) const;
    void Stop();

private:
    std::string logPath_;
    int pid_ = -1;
};

}  // namespace morvane::test
