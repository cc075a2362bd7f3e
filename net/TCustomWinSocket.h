#pragma once
// The connection object the client socket hands to its event handlers.

#include "runtime/system/AnsiString.h"
#include "runtime/system/TObject.h"

namespace Scktcomp {

class TClientSocket;

class TCustomWinSocket : public System::TObject {
public:
    explicit TCustomWinSocket(TClientSocket* owner) : owner_(owner) {}

    // Every byte of the text, NUL bytes included, goes to the transport;
    // nothing is sent while not connected. Returns what the transport took.
    int SendText(const System::AnsiString& text);
    // Everything received and not yet taken.
    System::AnsiString ReceiveText();
    // Ends the connection as the client's own request.
    void Close();

    TClientSocket* Owner() const { return owner_; }

private:
    TClientSocket* owner_;
};

}  // namespace Scktcomp
