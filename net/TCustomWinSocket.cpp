/*
 * Passes a handler's calls on to the owning client socket, using its transport and receive buffer
 * directly as a friend.
 */
#include "net/TCustomWinSocket.h"

#include "net/TClientSocket.h"

namespace Scktcomp {

int TCustomWinSocket::SendText(const System::AnsiString& text) { return owner_->transport_->Send(text.view()); }

System::AnsiString TCustomWinSocket::ReceiveText() {
    System::AnsiString text = std::move(owner_->receiveBuffer_);
    // Moving from the buffer is no promise that it is empty, and leftover bytes would be read
    // twice.
    owner_->receiveBuffer_ = System::AnsiString();
    return text;
}

void TCustomWinSocket::Close() { owner_->Disconnect(true); }

}  // namespace Scktcomp
