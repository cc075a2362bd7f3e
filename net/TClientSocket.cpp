/*
 * Turns the events a transport reports into the handler calls of the old socket component.
 * SetActive either takes over a connection left by a resume or dials a new one, and
 * DispatchPending later polls the transport and calls OnConnect, OnRead, OnDisconnect or OnError.
 * Received bytes gather in receiveBuffer_ until a handler takes them. Handlers may close or dial
 * again from inside a call, so active_ is tested again after them.
 */
#include "net/TClientSocket.h"

#include <string_view>

#include "net/ESocketError.h"
#include "net/resume/Session.h"

namespace Scktcomp {

namespace {

using morvane::net::TransportEvent;
using morvane::net::resume::Session;

// Host and address texts count up to their first NUL byte, as C strings did.
std::string_view UpToNul(const System::AnsiString& text) {
    // The view borrows from the text, which must outlive it. Without a NUL, find gives npos and
    // substr keeps the whole text.
    const std::string_view v = text.view();
    return v.substr(0, v.find('\0'));
}

}  // namespace

TClientSocket::TClientSocket(Classes::TComponent* owner) : TClientSocket(owner, morvane::net::Transport::Create()) {}

// The new Socket object only stores the pointer to this, so it can be made before the client
// socket is fully built.
TClientSocket::TClientSocket(Classes::TComponent* owner, morvane::net::Transport* transport)
    : Classes::TComponent(owner), Socket(new TCustomWinSocket(this)), transport_(transport) {}

// Destruction calls no handler and sends no logout, unlike Deactivate.
TClientSocket::~TClientSocket() {
    if (transport_) transport_->Close();
    transport_.reset();
    delete Socket;
}

void TClientSocket::SetActive(bool active) {
    if (!active) {
        Deactivate(true);
        return;
    }
    if (active_) return;
    active_ = true;
    // Bytes left from an earlier connection must not be read as part of the new one.
    receiveBuffer_ = System::AnsiString();
    // A handed-over transport replaces the current one and is not dialled again. It has already
    // reported Connected to its former user, so adopted_ makes the next DispatchPending call
    // OnConnect instead.
    if (auto handed = Session::Instance().TakeHandedOverTransport()) {
        transport_ = std::move(handed);
        adopted_ = true;
        return;
    }
    // Address wins over Host whenever it is not empty.
    const System::AnsiString& target = Address.IsEmpty() ? Host : Address;
    // A failure arrives as an error event on the next dispatch.
    transport_->Connect(UpToNul(target), Port);
}

void TClientSocket::Disconnect(bool requested) { Deactivate(requested); }

void TClientSocket::Deactivate(bool tellSession) {
    if (!active_) return;
    // Cleared before the handler runs, so a Close from inside OnDisconnect returns at once instead
    // of calling the handler again.
    active_ = false;
    adopted_ = false;
    // The logout line needs the connection, so this comes before the transport is closed.
    if (tellSession) Session::Instance().EndOnPurpose(transport_.get());
    if (OnDisconnect) OnDisconnect(this, Socket);
    // A handler that dialled again keeps its new connection.
    if (active_) return;
    transport_->Close();
    receiveBuffer_ = System::AnsiString();
}

void TClientSocket::RaiseError(TErrorEvent kind, int code) {
    // The handler gets the code by reference. Setting it to 0 marks the error as handled and
    // prevents the throw below.
    if (OnError) OnError(this, Socket, kind, code);
    if (code != 0) throw ESocketError(code);
}

bool TClientSocket::HandleClosed(const TransportEvent& event, bool& readPending) {
    Session::Instance().lastCloseCode = event.closeCode;
    // Data gathered earlier in the same pass is delivered before OnDisconnect, while the
    // connection still counts as active. If the read handler closes the socket, its own Deactivate
    // has already called OnDisconnect.
    if (readPending && OnRead) {
        readPending = false;
        OnRead(this, Socket);
        if (!active_) return false;
    }
    active_ = false;
    adopted_ = false;
    if (OnDisconnect) OnDisconnect(this, Socket);
    // Active again means that the disconnect handler started a new connection, whose transport and
    // buffer must stay untouched.
    if (active_) return true;
    transport_->Close();
    receiveBuffer_ = System::AnsiString();
    return false;
}

void TClientSocket::DispatchPending() {
    if (active_ && adopted_) {
        adopted_ = false;
        if (OnConnect) OnConnect(this, Socket);
    }
    const std::vector<TransportEvent> events = transport_->Poll();
    bool readPending = false;
    for (const auto& event : events) {
        // Any handler called for an earlier event may have closed the socket, and the rest of the
        // batch then no longer concerns it.
        if (!active_) break;
        switch (event.kind) {
            case TransportEvent::Connected:
                transport_->SendText(morvane::net::resume::HelloLine(morvane::net::resume::PageBuildId()));
                if (OnConnect) OnConnect(this, Socket);
                break;
            case TransportEvent::Data:
                receiveBuffer_ += System::AnsiString(event.bytes);
                // Only noted here: three Data events in one pass fill the buffer and lead to one
                // OnRead after the loop.
                readPending = true;
                break;
            case TransportEvent::Closed:
                if (!HandleClosed(event, readPending)) return;
                break;
            case TransportEvent::Error:
                // Stored first, because RaiseError may leave by throwing.
                Session::Instance().lastCloseCode = event.closeCode;
                RaiseError(event.duringConnect ? eeConnect : eeReceive, event.errorCode);
                break;
            case TransportEvent::TextLine:
                Session::Instance().OnServerLine(event.bytes);
                break;
        }
    }
    // The buffer can be empty despite readPending when another handler of this pass has already
    // called ReceiveText.
    if (readPending && active_ && !receiveBuffer_.IsEmpty() && OnRead) OnRead(this, Socket);
}

}  // namespace Scktcomp
