/*
 * Makes TCP the default transport; the caller owns the new object.
 */
#include "net/Transport.h"

#include "net/TcpTransport.h"

namespace morvane::net {

Transport* Transport::Create() { return new TcpTransport(); }

}  // namespace morvane::net
