/*
 * Reads a help page, turns its tagged lines into wrapped display lines and follows clicks on
 * links. LoadPage hands each file line to AddPageLine, which splits off the tag; AddText then
 * wraps the text and AddLine stores the rows. A click stores the link's text as the title and
 * loads the target, so a title tag on the new page can show it.
 */
#include "interface/HelpController.h"

#include <cstdio>
#include <exception>

#include "app/TMainForm.h"
#include "audio/SfxController.h"
#include "runtime/classes/TStringList.h"

using System::AnsiString;

namespace {

constexpr int kLinkSound = 4;

void PlaySound(int n) {
    if (MainForm != nullptr && MainForm->SfxController != nullptr) MainForm->SfxController->PlaySfx(n);
}

}  // namespace

bool HelpController::IsSafePageName(const AnsiString& page) {
    const std::string& name = page.str();
    if (name.empty()) return false;
    // A slash, a backslash, ".." or a drive letter would let a page's link
    // open any file on the disk that ends in .mhf.
    return name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find("..") == std::string::npos && name.find(':') == std::string::npos;
}

void HelpController::LoadPage(const AnsiString& page) {
    pageName = page;
    rawLines.clear();
    texts.clear();
    links.clear();
    bolds.clear();
    icons.clear();
    scroll.Reset();
    // The flags go up before the name check and the file read, as both can return early and the
    // emptied page must still be repainted.
    textDirty = 1;
    scrollDirty = 1;
    if (!IsSafePageName(page)) {
        std::fprintf(stderr, "Morvane: help page name refused: %s\n", page.c_str());
        return;
    }
    Classes::TStringList file;
    try {
        file.LoadFromFile("./help/" + page + ".mhf");
    } catch (const std::exception&) {
        return;  // a missing or unreadable page is an empty one
    }
    for (int i = 0; i < file.Count(); ++i) rawLines.push_back(file.Get(i));
    for (const AnsiString& line : rawLines) AddPageLine(line);
    textDirty = 1;
}

void HelpController::AddPageLine(const AnsiString& line) {
    if (line.Length() < 2) return;
    const int open = line.Pos("<");
    const int close = line.Pos(">");
    // Positions count from 1 and 0 means not found, so a line without a complete tag is dropped.
    if (open == 0 || close == 0 || close < open) return;
    // For "<link rules>Read on" the brackets are at 1 and 12, so the tag is the 10 characters
    // "link rules". The blank at 5 splits it into the name "link" and the argument "rules", and
    // "Read on" is left as text.
    const AnsiString tag = line.SubString(open + 1, close - open - 1);
    AnsiString text = line.SubString(1, open - 1) + line.SubString(close + 1, line.Length() - close);
    bool bold = tag == "bold";
    const int blank = tag.Pos(" ");
    const AnsiString name = blank == 0 ? tag : tag.SubString(1, blank - 1);
    const AnsiString argument = blank == 0 ? AnsiString() : tag.SubString(blank + 1, tag.Length() - blank);
    AnsiString link;
    if (name == "link") link = argument;
    const bool noicon = argument == "noicon";
    if (name == "newline") {
        AddLine(AnsiString(), AnsiString(), false, false);
        return;
    }
    if (name == "title") {
        text = title;
        bold = true;
        link = AnsiString();
    }
    AddText(text, link, bold, noicon);
}

void HelpController::AddText(const AnsiString& text, const AnsiString& link, bool bold, bool noicon) {
    // Only the first row of a wrapped text may carry the icon, and only when it is no link: three
    // rows without noicon get "1", "0", "0".
    const std::vector<AnsiString> wrapped = NewslistController::WrapText(text, measure);
    for (std::size_t i = 0; i < wrapped.size(); ++i)
        AddLine(wrapped[i], link, bold, i == 0 && link.IsEmpty() && !noicon);
    textDirty = 1;
}

// The four lists grow together here and must stay equally long, because GetLineCount measures
// texts alone and MouseDown uses that bound to index links.
void HelpController::AddLine(const AnsiString& text, const AnsiString& link, bool bold, bool icon) {
    texts.push_back(text);
    links.push_back(link);
    bolds.emplace_back(bold ? "1" : "0");
    icons.emplace_back(icon ? "1" : "0");
}

void HelpController::MouseDown(int x, int y) {
    if (ListScrollbar::InColumn(x)) {
        scroll.MouseDown(x, y, GetLineCount());
        return;
    }
    if (x < kTextLeft || x > kTextRight) return;
    constexpr int kTop = ListScrollbar::kFirstRowY;
    constexpr int kBottom = kTop + ListScrollbar::kRows * ListScrollbar::kRowHeight - 1;
    if (y < kTop || y > kBottom) return;
    const int line = (y - kTop) / ListScrollbar::kRowHeight + scroll.topLine;
    if (line >= GetLineCount() || links[line].IsEmpty()) return;
    PlaySound(kLinkSound);
    // The title must be set before the load, because AddPageLine reads it while the new page is
    // being built.
    title = texts[line];
    // LoadPage takes its argument by reference and clears links, so the target is copied first;
    // passing links[line] itself would leave a dangling reference.
    const AnsiString target = links[line];
    LoadPage(target);
}

void HelpController::MouseMove(int x, int y) {
    moves.Hear(x, y);
    scroll.MouseMove(x, y, GetLineCount());
}
