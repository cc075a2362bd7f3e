#pragma once
// One post of a message board. The body stays empty until the server sends it.

#include <utility>

#include "runtime/system/AnsiString.h"

struct Msg {
    Msg() = default;
    Msg(int postId, System::AnsiString postAuthor, System::AnsiString postSubject)

        : id(postId), author(std::move(postAuthor)), subject(std::move(postSubject)) {}

    // Wider than the wire's two bytes: the local posts count from 50001.
    int id = 0;
    System::AnsiString author;
    System::AnsiString subject;
    System::AnsiString body;
};
