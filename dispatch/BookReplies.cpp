/*
 * Fills and opens the book window from one payload. The shared CharacterSheet head comes first,
 * giving six texts and a block of fixed one-byte fields; the same reader then stands at the start
 * of the entry list. BookReplies::Book just forwards to PacketProcessor::ParseBook, which does the
 * work.
 */
#include "dispatch/BookReplies.h"

#include <string>

#include "app/AnimationController.h"
#include "app/TMainForm.h"
#include "dispatch/CharacterSheet.h"
#include "dispatch/FileDownloads.h"
#include "dispatch/PacketProcessor.h"
#include "net/Client.h"
#include "net/PayloadReader.h"
#include "windows/BookController.h"

using morvane::net::PacketPair;
using morvane::net::PayloadReader;
using System::AnsiString;

namespace {

BookController* Book() {
    return MainForm != nullptr && MainForm->AnimationController != nullptr ? MainForm->AnimationController->book
                                                                           : nullptr;
}

}  // namespace

void PacketProcessor::ParseBook(System::AnsiString payload) {
    BookController* book = Book();
    if (book == nullptr) return;
    PayloadReader tokens(payload.view());
    const CharacterSheet sheet = CharacterSheet::Read(tokens);
    const AnsiString* texts = sheet.texts;
    const std::string& fixed = sheet.fixed;
    PayloadReader fields(fixed);
    // Reads by position within the fixed block, counted from 1, and not from the whole payload.
    // Positions 3 to 6 are used below, one byte each.
    const auto at = [&](std::size_t position, int width) { return fields.NumberAt(position, width); };
    // The class id is stored before Open because the class name passed to Open is looked up from
    // it.
    book->classId = at(3, 1);
    book->Open(at(4, 1), texts[0], texts[1], texts[2], texts[3], FileDownloads::CurrentClassName(book->classId),
               texts[4], texts[5], at(6, 1), at(5, 1));
    // The list ends at its first empty text, which is also what a payload
    // that has run out reads.
    for (;;) {
        const std::string_view entry = tokens.Text();
        if (entry.empty()) break;
        book->entries.Add(AnsiString(std::string(entry)));
    }
    MainForm->viewportRedraw = 1;
}

void BookReplies::Book(PacketProcessor& processor, PacketPair, const AnsiString& payload) {
    processor.ParseBook(payload);
}
