#pragma once
// The old framework's event-driven client socket over a transport. The main
// loop lets every live socket deliver its events once a pass: connect, read
// (once for all data of the pass), disconnect and error.

#include <functional>
#include <memory>
#include <string>

#include "net/TCustomWinSocket.h"
#include "net/Transport.h"
#include "runtime/classes/TComponent.h"
#include "runtime/legacy/LiveSocket.h"
#include "runtime/system/AnsiString.h"

namespace Scktcomp {

enum TErrorEvent : int { eeGeneral = 0, eeSend = 1, eeReceive = 2, eeConnect = 3, eeDisconnect = 4, eeAccept = 5 };

using TSocketNotifyEvent = std::function<void(System::TObject* sender, TCustomWinSocket* socket)>;
using TSocketErrorEvent =
    std::function<void(System::TObject* sender, TCustomWinSocket* socket, TErrorEvent kind, int& code)>;

class TClientSocket : public Classes::TComponent, public morvane::legacy::LiveSocket {
public:
    explicit TClientSocket(Classes::TComponent* owner);
    // Over a transport of the caller's choice, which the socket then owns.
    TClientSocket(Classes::TComponent* owner, morvane::net::Transport* transport);
    ~TClientSocket() override;

    bool GetActive() const { return active_; }
    void SetActive(bool active);
    // As SetActive(false); the session-resume layer hears of it only when the
    // client asked for the end.
    void Disconnect(bool requested);
    void DispatchPending() override;
    // Calls OnError, which may clear the code; a code left over is thrown.
    void RaiseError(TErrorEvent kind, int code);

    TCustomWinSocket* GetSocket() const { return Socket; }

    System::AnsiString Host;
    System::AnsiString Address;
    int Port = 0;
    TSocketNotifyEvent OnConnect;
    TSocketNotifyEvent OnDisconnect;
    TSocketNotifyEvent OnRead;
    TSocketErrorEvent OnError;
    TCustomWinSocket* Socket;

private:
    friend class TCustomWinSocket;

    void Deactivate(bool tellSession);
    // Closed event: false when the walk over the poll's events must end.
    bool HandleClosed(const morvane::net::TransportEvent& event, bool& readPending);

    bool active_ = false;
    bool adopted_ = false;
    System::AnsiString receiveBuffer_;
    std::unique_ptr<morvane::net::Transport> transport_;
};

}  // namespace Scktcomp
