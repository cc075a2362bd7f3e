#include "data/FFileLog.h"

#include <unistd.h>

#include <string>
#include <utility>

#include "runtime/compat/Path.h"
#include "runtime/system/DateTime.h"
#include "runtime/system/Exception.h"

using System::AnsiString;

namespace {

constexpr const char* kTags[4] = {"P", "W", "G", "S"};

}  // namespace

FFileLog::FFileLog(bool enabled, const AnsiString& logPath) : stream(nullptr), open(false), path(logPath) {
    if (enabled) OpenIfPresent();
}

FFileLog::~FFileLog() { Close(); }

void FFileLog::OpenIfPresent() {
    if (compat::PathAccess(path.c_str(), F_OK) != 0) return;
    // Turning the switch on twice must not leak the first stream.
    Close();
    stream = compat::PathFopen(path.c_str(), "a");
    // Set even when the open failed: the writes then fail and are dropped.
    open = true;
}

void FFileLog::Open(const AnsiString&) { OpenIfPresent(); }

void FFileLog::Close() {
    if (!open) return;
    compat::LegacyFclose(stream);
    stream = nullptr;
    open = false;
}

AnsiString FFileLog::FormatLine(int type, const AnsiString& text) {
    AnsiString tag = type >= 0 && type <= 3 ? kTags[type] : "";
    std::string_view message = text.view();
    message = message.substr(0, message.find('\0'));
    // Chat texts come from the server: a line break in one would start a
    // line of the log that no message wrote.
    std::string oneLine(message);
    for (char& c : oneLine)
        if (c == '\r' || c == '\n') c = ' ';
    return Sysutils::DateToStr(Sysutils::Date()) + " " + Sysutils::TimeToStr(Sysutils::Time()) + " [" + tag + "] " +
           AnsiString(std::move(oneLine));
}

void FFileLog::WriteLine(int type, const AnsiString& text) {
    if (!open) return;
    try {
        compat::LegacyFprintf(stream, "%s\n", FormatLine(type, text).c_str());
        // A crash or a killed process should not take the last lines with it.
        std::fflush(stream);
    } catch (const Sysutils::Exception&) {
    } catch (const std::exception&) {
    }
}
