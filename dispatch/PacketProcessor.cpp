#include "dispatch/PacketProcessor.h"

void PacketProcessor::DispatchPacket(int action, int family, System::AnsiString payload) {}
