#pragma once
// The shape of every packet handler, apart from the table that lists them so
// that the handler groups can be declared without it.

#include "net/PacketPair.h"
#include "runtime/system/AnsiString.h"

class PacketProcessor;

// Reads the payload and changes whatever the packet tells it to. The pair is
// passed on because one handler may serve several: the pairs that share a
// handler differ in a step or two, and a whole-family row needs the action.
using PacketHandler = void (*)(PacketProcessor& processor, morvane::net::PacketPair pair,
                               const System::AnsiString& payload);
