#pragma once
// The callables the main loop runs besides the form's handlers: after every
// mouse button event, once a pass after the sockets, and around the idle
// handler and the drawing pass. Each list runs in the order of adding.

#include <functional>
#include <vector>

namespace morvane::legacy {

class Hooks {
public:
    using Hook = std::function<void()>;

    static Hooks& Instance();

    // An empty callable is not added.
    void AddIdleHooks(Hook before, Hook after);
    void AddMouseButtonHook(Hook hook);
    void AddMessageHook(Hook hook);

    const std::vector<Hook>& MouseButton() const { return mouseButton_; }
    const std::vector<Hook>& Message() const { return message_; }
    const std::vector<Hook>& BeforeIdle() const { return beforeIdle_; }
    const std::vector<Hook>& AfterIdle() const { return afterIdle_; }

    // Runs a list over a copy, so that a hook that adds hooks is safe.
    static void Run(const std::vector<Hook>& hooks);

    void Reset() { *this = Hooks(); }

private:
    std::vector<Hook> mouseButton_;
    std::vector<Hook> message_;
    std::vector<Hook> beforeIdle_;
    std::vector<Hook> afterIdle_;
};

}  // namespace morvane::legacy
