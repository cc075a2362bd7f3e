// The captcha window: the answer it keeps and compares, the misses that
// bring a new captcha, the submit and drag presses, the letters it draws,
// and the picture file its sheets come from.

#include "windows/CaptchaController.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "input/Mouser.h"
#include "runtime/ProjectValues.h"
#include "tests/support/CaptchaDataWriter.h"
#include "tests/support/GameScreenForm.h"
#include "windows/CaptchaGraphics.h"
#include "windows/GameGraphics.h"
#include "world/GfxController.h"

namespace {

using morvane::test::CaptchaDataWriter;
using morvane::test::Frame;
using morvane::test::GameScreenForm;
using morvane::test::N2;
using System::AnsiString;

constexpr int kBox = CaptchaController::kEditId;

// A game screen with the mouse and graphics parts the captcha needs. The helpers go through the
// form's own edits and mouse, so a test covers the routing to the window as well as the window
// itself.
struct CaptchaForm : GameScreenForm {
    CaptchaForm() {
        form.With<Mouser>().With<GfxController>();
        // A second edit box besides the captcha's own. Closing the window hands the focus back to
        // box 11, which the practice test checks.
        form->Edits->AddEdit(11, 0, 20, 440, 400, 16);
    }
    CaptchaController& Captcha() { return *Flow().captcha; }
    // Replaces the whole text: the box is emptied first, because typing adds to what is there and
    // a full box takes no more letters. Focus comes before TypeText, which is given no box id.
    void Type(const std::string& text) {
        form->Edits->SetText(kBox, AnsiString());
        form->Edits->FocusEdit(kBox);
        form->Edits->TypeText(AnsiString(text));
    }
    void Press(int x, int y) {
        form->Mouser->SetPosition(x, y);
        form->Mouser->HandleMouseDown(x, y, Mouser::kLeftButton);
    }
    void Release() { form->Mouser->HandleMouseUp(); }
    void Move(int x, int y) {
        form->Mouser->SetPosition(x, y);
        form->Mouser->HandleMove();
    }
    // Looks the captcha's box up anew each time, since it exists only while the window is open;
    // null means the window has no box. The cast picks the const Find.
    const Edit* Box() { return static_cast<const Edits&>(*form->Edits).Find(kBox); }
};

TEST(CaptchaController, TheAnswerDecidesWhoChecksIt) {
    struct Row {
        const char* name;
        std::string given;
        int reward;
        bool fromServer;
    };
    // Only the five-letter answer is kept as given, in upper case. \"MAPL\" is one short, so it is
    // dropped for a made-up one even though a reward is set; the reward plays no part in who
    // checks.
    const Row rows[] = {
        {"five letters come from the server", "maple", 150, true},
        {"four letters are replaced by a local answer", "MAPL", 150, false},
        {"none is a practice", "", 0, false},
    };
    for (const Row& r : rows) {
        CaptchaForm f;
        f.Captcha().Open(9, AnsiString(r.given), r.reward);
        const CaptchaController& c = f.Captcha();
        EXPECT_EQ(c.FromServer(), r.fromServer) << r.name;
        ASSERT_EQ(c.answer.Length(), 5) << r.name;
        if (r.fromServer) {
            EXPECT_EQ(c.answer.str(), "MAPLE") << r.name;
        }
        for (char letter : c.answer.str()) {
            // A made-up answer never holds Y or Z.
            EXPECT_GE(letter, 'A') << r.name;
            EXPECT_LE(letter, r.fromServer ? 'Z' : 'X') << r.name;
        }
        // The box takes five upper-case letters and has the focus.
        ASSERT_NE(f.Box(), nullptr) << r.name;
        EXPECT_TRUE(f.form->Edits->IsFocused(kBox)) << r.name;
        // The digit and the space are refused, the rest is raised to upper case, and F and G find
        // the box already full, which leaves ABCDE.
        f.Type("ab1 cdefg");
        EXPECT_EQ(f.form->Edits->GetText(kBox).str(), "ABCDE") << r.name;
    }
}

TEST(CaptchaController, TheTypedAnswerIsComparedWhateverTheShift) {
    struct Row {
        const char* name;
        std::string typed;
        bool matches;
    };
    const Row rows[] = {
        {"the answer", "MAPLE", true},
        {"one letter off", "MAPLF", false},
        {"short", "MAPL", false},
        {"longer", "MAPLES", false},
    };
    // The shift is set before the answer is stored, and the same four rows must come out alike for
    // each value, including both ends of a byte, 0 and 255. The answer goes in as lower case and
    // still matches MAPLE.
    for (unsigned shift : {0u, 1u, 77u, 255u}) {
        CaptchaController c;
        c.shift = static_cast<unsigned char>(shift);
        c.SetAnswer(3, "maple");
        for (const Row& r : rows) EXPECT_EQ(c.Matches(AnsiString(r.typed)), r.matches) << r.name << " " << shift;
    }
}

TEST(CaptchaController, AServerAnswerIsSentAndTheWindowWaitsForTheServer) {
    CaptchaForm f;
    f.Captcha().Open(12, "MAPLE", 150);
    // The result is dropped on purpose: Sent hands over the frames gathered so far and empties the
    // list, so the later checks see only what Submit sends.
    f.Sent();
    // Three letters are too few to be compared, so Submit only puts a notice in the status text
    // and sends nothing.
    f.Type("MAP");
    f.Captcha().Submit();
    EXPECT_TRUE(f.Sent().empty());
    EXPECT_NE(f.Status().find("Please enter the 5 characters of the captcha."), std::string::npos);
    f.Type("maple");
    f.Captcha().Submit();
    const std::vector<Frame> sent = f.Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].family, 249);
    EXPECT_EQ(sent[0].action, 3);
    // The frame carries the id given to Open, then the letters in upper case. The window stays
    // open after a right answer, because closing is left to the server's reply.
    EXPECT_EQ(sent[0].payload, N2(12) + "MAPLE");
    EXPECT_EQ(f.Captcha().open, 1);
}

TEST(CaptchaController, ARightPracticeAnswerClosesAtOnceAndIsSentOnlyForAReward) {
    for (int reward : {0, 40}) {
        CaptchaForm f;
        // \"ABC\" is not five letters, so a local answer takes its place and must be read back
        // from the controller before it can be typed. The reward alone then decides whether a
        // frame goes out: none for 0, one for 40.
        f.Captcha().Open(2, "ABC", reward);
        f.Sent();
        const std::string answer = f.Captcha().answer.str();
        f.Type(answer);
        f.Captcha().Submit();
        EXPECT_EQ(f.Captcha().open, 0) << reward;
        EXPECT_EQ(f.Box(), nullptr) << reward;
        EXPECT_TRUE(f.form->Edits->IsFocused(11)) << reward;
        const std::vector<Frame> sent = f.Sent();
        ASSERT_EQ(sent.size(), reward > 0 ? 1u : 0u) << reward;
        if (reward > 0) {
            EXPECT_EQ(sent[0].payload, N2(2) + answer);
        }
    }
}

TEST(CaptchaController, TheFifthMissInARowBringsANewCaptcha) {
    for (bool fromServer : {true, false}) {
        CaptchaForm f;
        f.Captcha().Open(7, fromServer ? "MAPLE" : "", 0);
        f.Sent();
        // Made-up answers hold no Z and MAPLE is not ZZZZZ, so the wrong text cannot match by
        // chance; the other choice covers an answer that is itself ZZZZZ.
        const std::string wrong = f.Captcha().answer.str() == "ZZZZZ" ? "YYYYY" : "ZZZZZ";
        for (int miss = 1; miss <= 4; ++miss) {
            f.Type(wrong);
            f.Captcha().Submit();
            // Misses are counted here for a server answer too: a wrong one is held back instead of
            // being sent, and the box is emptied for the next try.
            EXPECT_EQ(f.Captcha().misses, miss) << fromServer;
            EXPECT_EQ(f.form->Edits->GetText(kBox).str(), "") << fromServer;
        }
        EXPECT_TRUE(f.Sent().empty());
        // The fifth miss sets the count back to 0. With a server answer it also asks for a new
        // captcha by action 1 with the id; with a local one nothing is sent and a new answer is
        // made on the spot.
        f.Type(wrong);
        f.Captcha().Submit();
        EXPECT_EQ(f.Captcha().misses, 0) << fromServer;
        EXPECT_NE(f.Status().find("Wrong captcha answer, please try again."), std::string::npos);
        const std::vector<Frame> sent = f.Sent();
        ASSERT_EQ(sent.size(), fromServer ? 1u : 0u);
        if (fromServer) {
            EXPECT_EQ(sent[0].action, 1);
            EXPECT_EQ(sent[0].payload, N2(7));
        }
        // The new local answer still matches what is typed of it.
        if (!fromServer) {
            // The answer is read again here because the fifth miss replaced the one read earlier.
            // Without a reward, a match simply closes the window.
            f.Type(f.Captcha().answer.str());
            f.Captcha().Submit();
            EXPECT_EQ(f.Captcha().open, 0);
        }
    }
}

TEST(CaptchaController, PressesSubmitOrDragTheWindowWithinTheView) {
    CaptchaForm f;
    CaptchaController& c = f.Captcha();
    c.Open(5, "MAPLE", 10);
    // The opening corner is not fixed, only held to 200..219 across and 60..75 down, so later
    // points are measured from the corner read here.
    const int x0 = c.x, y0 = c.y;
    EXPECT_GE(x0, 200);
    EXPECT_LE(x0, 219);
    EXPECT_GE(y0, 60);
    EXPECT_LE(y0, 75);
    f.Move(x0 + 150, y0 + 160);
    EXPECT_EQ(c.submitHover, 1);
    f.Move(x0 + 50, y0 + 50);
    EXPECT_EQ(c.submitHover, 0);
    // The answer is complete before the press, so the button has something to send. As it is a
    // server answer, the window stays open and can be dragged in the rows below.
    f.Type("MAPLE");
    f.Sent();
    f.Press(x0 + 150, y0 + 160);
    f.Release();
    EXPECT_EQ(f.Sent().size(), 1u);
    EXPECT_EQ(c.drag.dragging, 0);
    struct Row {
        const char* name;
        int toX, toY;
        int wantX, wantY;
    };
    const Row rows[] = {
        {"far right stops at 404", 900, 0, 404, 8},
        {"far left stops at 10", -300, 500, 10, 123},
        {"inside moves freely", 100, 50, 100, 50},
    };
    for (const Row& r : rows) {
        // The window is grabbed 5 pixels inside its corner and the same 5 are added to the target,
        // so the corner itself should land on toX, toY unless a limit stops it. For 900, 0 it
        // stops at 404, 8.
        f.Press(c.x + 5, c.y + 5);
        f.Move(r.toX + 5, r.toY + 5);
        f.Release();
        EXPECT_EQ(c.x, r.wantX) << r.name;
        EXPECT_EQ(c.y, r.wantY) << r.name;
        ASSERT_NE(f.Box(), nullptr);
        // The edit box is a separate object on the form, so it has to follow the window: at 404, 8
        // it sits at 404 + 118 = 522 and 8 + 116 = 124.
        EXPECT_EQ(f.Box()->left, r.wantX + 118) << r.name;
        EXPECT_EQ(f.Box()->top, r.wantY + 116) << r.name;
    }
}

TEST(CaptchaController, TheStepSwaysTheRowAndRenewsTheHiddenLetters) {
    // The values fit sway / 10 up to 69 and 12 - sway / 10 from 70 on: 69 gives 6, 70 gives 12 - 7
    // = 5, and 139 gives 12 - 13 = -1.
    const struct {
        int sway, offset;
    } sways[] = {{0, 0}, {9, 0}, {10, 1}, {69, 6}, {70, 5}, {79, 5}, {130, -1}, {139, -1}};
    for (const auto& s : sways) EXPECT_EQ(CaptchaController::SwayOffset(s.sway), s.offset) << s.sway;
    CaptchaForm f;
    CaptchaController& c = f.Captcha();
    c.Open(1, "MAPLE", 0);
    // Both counters are put on their last step, so a single Update has to wrap them to 0 and draw
    // new hidden places, 1 to 5, and new jitter, 0 to 4.
    c.sway = 139;
    c.hideCounter = 10;
    c.Update();
    EXPECT_EQ(c.sway, 0);
    EXPECT_EQ(c.hideCounter, 0);
    for (unsigned char h : c.hidden) {
        EXPECT_GE(h, 1);
        EXPECT_LE(h, 5);
    }
    for (unsigned char j : c.jitter) EXPECT_LE(j, 4);
}

// A server answer longer than five letters draws only five: each letter
// sways by the jitter entry after its own place, and there are seven.
TEST(CaptchaController, NoMoreThanFiveLettersAreEverDrawn) {
    CaptchaForm f;
    f.form.WithSurfaces();
    GameGraphics view;
    // Draw needs the general button sheets as well as the captcha's, so an empty set is lent to
    // the controller for this test.
    f.form->GfxController->gameGraphics = &view;
    ASSERT_TRUE(CaptchaDataWriter::Write(f.form.Folder().Path(), CaptchaDataWriter::Standard()));
    CaptchaController& c = f.Captcha();
    c.Open(1, "ABCDEFGH", 0);
    ASSERT_EQ(c.graphicsFailed, 0);
    // Opening leaves the place, sway, hidden letters and jitter to chance. They are pinned here so
    // each letter falls in a known cell; hidden places count from 1, so 2 is the second letter.
    c.x = 100;
    c.y = 40;
    c.sway = 0;
    c.hidden[0] = c.hidden[1] = 2;  // the B
    for (unsigned char& j : c.jitter) j = 0;
    f.form.Offscreen().Buffer->Fill(0, 0, 640, 480, 0);
    c.Draw();
    // The block letters' grey in each letter's cell.
    const auto ink = [&f, &c](int i) {
        int n = 0;
        // Cells are 33 wide and 34 apart, starting 24 from the window's left edge, so cell 1
        // begins at 58. The mask drops the top byte and compares the colour alone.
        for (int y = c.y + 71; y < c.y + 71 + 37; ++y)
            for (int x = c.x + 24 + 34 * i; x < c.x + 24 + 34 * i + 33; ++x)
                n += (f.form.Offscreen().Buffer->Get(x, y) & 0xFFFFFF) == 0xE6E6E6;
        return n;
    };
    const int wanted[] = {1, 0, 1, 1, 1, 0, 0};
    // B is hidden, and cells 5 and 6 must stay empty although the answer goes on with F, G and H.
    for (int i = 0; i < 7; ++i) EXPECT_EQ(ink(i) > 100, wanted[i] == 1) << "letter " << i;
    EXPECT_EQ(c.LetterCount(), 5);
    // The view is declared after the form and so is destroyed before it; the pointer is cleared so
    // that the form does not keep the address of a dead object.
    f.form->GfxController->gameGraphics = nullptr;
}

// The sheets' pixels, each its own grey, so a probe tells where it came from.
struct SheetFile {
    // Pixels are stored row by row, one byte each. The letter sheet's width is 26 cells of 33 with
    // 25 one-pixel gaps, 858 + 25 = 883.
    std::vector<std::uint8_t> strip = std::vector<std::uint8_t>(220 * 201, 0);
    std::vector<std::uint8_t> letters = std::vector<std::uint8_t>(883 * 37, 0);
};

TEST(CaptchaGraphics, AFileIsAcceptedOnlyAtItsLengthSumAndMarker) {
    const std::string good = CaptchaDataWriter::Standard();
    ASSERT_EQ(good.size(), static_cast<std::size_t>(CaptchaGraphics::kFileLength));
    std::string text =
        CaptchaDataWriter::PictureText(CaptchaDataWriter::StandardStrip(), CaptchaDataWriter::StandardLetters());
    // Another marker, the sum kept by taking the difference off a balance byte.
    std::string badMarker = text;
    badMarker[0] = static_cast<char>(badMarker[0] + 1);
    // Walks back from the end to the last byte that is not zero. A zero byte would wrap to 255
    // when lowered and raise the sum instead of offsetting the marker.
    for (std::size_t i = badMarker.size(); i-- > 0;)
        if (badMarker[i] != 0) {
            badMarker[i] = static_cast<char>(badMarker[i] - 1);
            break;
        }
    std::string changed = good;
    // One byte of the finished file is altered and its length kept, so the length check alone
    // cannot be what turns it down.
    changed[5000] = static_cast<char>(changed[5000] + 1);
    struct Row {
        const char* name;
        std::string file;
        bool accepted;
    };
    const Row rows[] = {
        {"the standard file", good, true},    {"one byte short", good.substr(0, good.size() - 1), false},
        {"one byte long", good + "x", false}, {"empty", "", false},
        {"a pixel changed", changed, false},  {"another marker", CaptchaDataWriter::Scrambled(badMarker), false},
    };
    for (const Row& r : rows) EXPECT_EQ(CaptchaGraphics::Unscramble(r.file).has_value(), r.accepted) << r.name;
    EXPECT_EQ(CaptchaGraphics::Unscramble(good).value(), text);
}

TEST(CaptchaGraphics, TheSheetsAreInterleavedTheLetterSheetBackwards) {
    SheetFile sheets;
    sheets.strip.front() = 11;
    sheets.strip[1] = 12;
    sheets.strip[883 * 37] = 13;  // the first strip pixel after the letter sheet ends
    sheets.strip.back() = 14;
    sheets.letters.front() = 21;
    sheets.letters.back() = 22;
    const std::string text = CaptchaDataWriter::PictureText(sheets.strip, sheets.letters);
    // Takes the grey offset off again; the outer cast keeps the result within a byte, so a sum
    // that wrapped when stored wraps back.
    const auto grey = [&text](int at) {
        return static_cast<std::uint8_t>(static_cast<std::uint8_t>(text[static_cast<std::size_t>(at)]) -
                                         morvane::values::kCaptchaGreyOffset);
    };
    struct Row {
        const char* name;
        int at;
        int want;
    };
    // Byte 0 is the marker. The first 883 * 37 = 32671 pairs put strip pixel i at 1 + 2 * i and
    // letter pixel j at 2 * (32671 - j). The strip's remaining pixels follow from byte 65343 and
    // end at 76891.
    const Row rows[] = {
        {"strip first on the first byte", 1, 11},
        {"the letter sheet's last pixel next", 2, 22},
        {"strip second after it", 3, 12},
        {"the letter sheet's first pixel last of the pairs", 2 * 883 * 37, 21},
        {"then the strip in order", 2 * 883 * 37 + 1, 13},
        {"the strip's last pixel before the balance", 1 + 220 * 201 + 883 * 37 - 1, 14},
    };
    for (const Row& r : rows) EXPECT_EQ(grey(r.at), r.want) << r.name;
    EXPECT_EQ(CaptchaGraphics::StripByte(0), 1);
    EXPECT_EQ(CaptchaGraphics::StripByte(883 * 37), 2 * 883 * 37 + 1);
    EXPECT_EQ(CaptchaGraphics::LetterByte(883 * 37 - 1), 2);
    EXPECT_EQ(CaptchaGraphics::LetterByte(0), 2 * 883 * 37);
}

TEST(CaptchaGraphics, LoadPaintsBothSheetsFromTheFolderFile) {
    CaptchaForm f;
    f.form.WithSurfaces();
    SheetFile sheets;
    // The index is width * y + x. A grey of 200 is painted as 0xC8 in red, green and blue, and 90
    // as 0x5A.
    sheets.strip[220 * 3 + 5] = 200;    // strip (5, 3)
    sheets.letters[883 * 2 + 40] = 90;  // letter sheet (40, 2), in B's cell
    CaptchaGraphics graphics;
    // A failed load must leave the object usable, since the same one loads the file once it has
    // been written.
    EXPECT_FALSE(graphics.Load(0)) << "no file yet";
    ASSERT_TRUE(
        CaptchaDataWriter::Write(f.form.Folder().Path(), CaptchaDataWriter::FileBytes(sheets.strip, sheets.letters)));
    ASSERT_TRUE(graphics.Load(0));
    EXPECT_EQ(graphics.StripSheet()->Buffer->Get(5, 3) & 0xFFFFFF, 0xC8C8C8u);
    EXPECT_EQ(graphics.StripSheet()->Buffer->Get(6, 3) & 0xFFFFFF, 0u);
    EXPECT_EQ(graphics.LetterSheet()->Buffer->Get(40, 2) & 0xFFFFFF, 0x5A5A5Au);
    EXPECT_TRUE(graphics.StripSheet()->ColorKeySet);
    EXPECT_TRUE(graphics.LetterSheet()->ColorKeySet);
    const struct {
        char c;
        int left;
    } cells[] = {{'A', 0}, {'B', 34}, {'Z', 850}, {'a', 0}, {'?', 0}};
    // A cell's left edge is 34 times the letter's place: Z gives 25 * 34 = 850, and its right
    // edge, 883, is the sheet's width. Characters outside A to Z, lower case included, fall back
    // to A's cell.
    for (const auto& cell : cells) {
        const morvane::gfx::Rect r = CaptchaGraphics::GetLetterRect(cell.c);
        EXPECT_EQ(r.left, cell.left) << cell.c;
        EXPECT_EQ(r.right, cell.left + 33) << cell.c;
        EXPECT_EQ(r.bottom, 37) << cell.c;
    }
}

TEST(CaptchaController, AMissingFileOpensTheWindowWithItsNotice) {
    CaptchaForm f;
    f.form.WithSurfaces();
    f.Captcha().Open(1, "MAPLE", 5);
    EXPECT_EQ(f.Captcha().open, 1);
    EXPECT_EQ(f.Captcha().graphicsFailed, 1);
    // The failure is not remembered: closing and opening again tries the file anew, and a later
    // Close also drops the loaded sheets from the graphics controller.
    f.Captcha().Close();
    ASSERT_TRUE(CaptchaDataWriter::Write(f.form.Folder().Path(), CaptchaDataWriter::Standard()));
    f.Captcha().Open(1, "MAPLE", 5);
    EXPECT_EQ(f.Captcha().graphicsFailed, 0);
    EXPECT_NE(f.form->GfxController->captchaGraphics, nullptr);
    f.Captcha().Close();
    EXPECT_EQ(f.form->GfxController->captchaGraphics, nullptr);
}

}  // namespace
