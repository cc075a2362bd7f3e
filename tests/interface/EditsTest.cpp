/*
 * Drives the text boxes of Edits through its public calls: keys and pastes go in, then the text,
 * the focus and the flags raised by typing or by the timer are read back. Text goes to the box
 * that has the focus, and AddEdit gives the focus to the new box, so most tests type straight
 * after adding one. The Consume calls clear the flag they report, so a test first consumes what
 * its own set-up raised and then looks for the next event. GetCurrentEdit follows a separate
 * drawing cursor, which MoveFirst must place before a box can be read through it.
 */
#include "interface/Edits.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using System::AnsiString;

// A list with one focused box 1 of the given rules, fed key by key.
struct OneBox {
    Edits edits{0};
    OneBox() { edits.AddEdit(1, 2, 10, 10, 200, 20); }
    void Keys(std::string_view keys) {
        // Each key is its own TypeText call, so every rule sees the text as the earlier keys left
        // it. A whole string in one call is the paste-like path, tested apart.
        for (const char c : keys) edits.TypeText(AnsiString(c));
    }
    // GetText is more than a read: on a numeric box below its minimum it writes the minimum into
    // the box, so calling Text can change what later checks see.
    std::string Text() { return edits.GetText(1).str(); }
};

TEST(EditsTyping, FiltersSpacesAndLengths) {
    struct Row {
        const char* name;
        int filter;
        int allowSpaces, noDouble, noLeading, maxLength;
        std::string keys;
        std::string expected;
    };
    // A hex escape takes in every hex digit that follows it, so a literal is split where the next
    // character is one: "\xFF" "b" is two bytes, while "\xFFb" would be a single escape.
    const Row rows[] = {
        {"filter_0_takes_all_printable", 0, 1, 0, 0, 64, "a.b @#\xE9", "a.b @#\xE9"},
        {"filter_1_drops_0x80_to_0xA0", 1, 1, 0, 0, 64, "a\x80\xA0\xA1z", "a\xA1z"},
        {"filter_2_takes_name_symbols", 2, 1, 0, 0, 64, "a.b@c", "a.b@c"},
        {"filter_3_drops_the_dot", 3, 1, 0, 0, 64, "a.b@c", "ab@c"},
        {"filter_4_letters_and_digits", 4, 1, 0, 0, 64, "a1!Z_", "a1Z"},
        {"filter_5_letters_only", 5, 1, 0, 0, 64, "a1!Z", "aZ"},
        {"filter_above_5_nothing", 6, 1, 0, 0, 64, "abc", ""},
        {"spaces_refused", 0, 0, 0, 0, 64, "a b", "ab"},
        {"double_space_refused", 0, 1, 1, 0, 64, "a  b", "a b"},
        {"leading_space_refused", 0, 1, 0, 1, 64, " a", "a"},
        {"maximum_length_stops_typing", 0, 1, 0, 0, 3, "abcdef", "abc"},
        // Every box's text goes into a request, where these bytes split fields.
        {"control_bytes_dropped", 0, 1, 0, 0, 64, "a\x01\x1F\x7F\tb\r", "ab"},
        {"separator_bytes_dropped", 1, 1, 0, 0, 64,
         "a\xFE\xFF"
         "b",
         "ab"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // A new box for each row, since the two Disallow calls take no argument that would switch
        // their rule off again.
        OneBox b;
        b.edits.SetCharFilter(1, r.filter);
        b.edits.SetAllowSpaces(1, r.allowSpaces);
        if (r.noDouble) b.edits.DisallowDoubleSpaces(1);
        if (r.noLeading) b.edits.DisallowLeadingSpace(1);
        // Set before the keys, because the limit acts while text comes in: with 3, the keys a to f
        // leave "abc", and the later ones are dropped instead of pushing out the earlier.
        b.edits.SetMaxLength(1, r.maxLength);
        b.Keys(r.keys);
        EXPECT_EQ(b.Text(), r.expected);
    }
}

TEST(EditsTyping, PasteOfControlAndSeparatorBytesKeepsTheRest) {
    OneBox b;
    // Ten bytes arrive in one call: "hi", 0xFF, "evil", 0xFE, "x", 0x02. The three refused bytes
    // are taken out singly and do not end the text, so seven characters remain. The explicit
    // length must match if the literal changes.
    b.edits.TypeText(
        AnsiString(std::string("hi\xFF"
                               "evil\xFE"
                               "x\x02",
                               10)));
    EXPECT_EQ(b.Text(), "hievilx");
}

TEST(EditsTyping, CaseModes) {
    // Mode 5 puts capitals on the first and third characters and lowers the rest, so "mcDONALD"
    // gives M, c, D, "onald" and "ABC" gives "AbC". Modes 1 and 4 both raise letters here, and
    // 0xE9 passes through mode 1 as it is.
    const struct {
        const char* name;
        int mode;
        std::string keys, expected;
    } rows[] = {
        {"upper", 1, "abC1", "ABC1"},
        {"upper_4", 4, "ab", "AB"},
        {"lower", 2, "AbC", "abc"},
        {"first_upper", 3, "abc", "Abc"},
        {"two_capitals_mcdonald", 5, "mcDONALD", "McDonald"},
        {"two_capitals_abc", 5, "ABC", "AbC"},
        {"non_ascii_untouched", 1, "\xE9", "\xE9"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        OneBox b;
        b.edits.SetCaseMode(1, r.mode);
        b.Keys(r.keys);
        EXPECT_EQ(b.Text(), r.expected);
    }
}

TEST(EditsTyping, NumericBoxes) {
    // With the range 1 to 9 a second digit replaces the first, so "57" ends as "7". With a maximum
    // of 500 the keys 9, 9, 9 would make 999, which is held at 500. A zero typed under a minimum
    // of 1 shows up as "1" only when the text is read.
    const struct {
        const char* name;
        int minimum, maximum;
        std::string keys, expected;
    } rows[] = {
        {"one_digit_range_replaces", 1, 9, "57", "7"},
        {"capped_at_maximum", 1, 500, "999", "500"},
        {"letters_dropped", 0, 100, "1a2", "12"},
        {"zero_below_minimum_reads_minimum", 1, 100, "0", "1"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        OneBox b;
        b.edits.SetNumericRange(1, r.minimum, r.maximum);
        b.Keys(r.keys);
        EXPECT_EQ(b.Text(), r.expected);
    }
    // The minimum that GetText wrote stays in the box.
    OneBox b;
    b.edits.SetNumericRange(1, 1, 100);
    b.Keys("0");
    // Called for its side effect; the returned text is not needed. The check below reads the box's
    // stored text directly, which proves the minimum was written and not just returned.
    b.edits.GetText(1);
    b.edits.MoveFirst();
    EXPECT_EQ(b.edits.GetCurrentEdit().text, "1");
    // Clearing a box already at its minimum changes nothing, so Escape may close the window.
    EXPECT_FALSE(b.edits.ClearFocusedText());
    b.Keys("5");
    // After the 5 the box no longer holds just its minimum, so clearing has something to do and
    // reports true. The box then reads "1" again, not an empty text.
    EXPECT_TRUE(b.edits.ClearFocusedText());
    EXPECT_EQ(b.Text(), "1");
    // The ceiling holds whatever maximum a creator asks for.
    b.edits.SetNumericRange(1, 0, 2000000000);
    // Empties the box first, so the digits that follow start from nothing and not from the "1"
    // left above.
    b.edits.SetText(1, "");
    b.Keys("99999999999");
    // Eleven nines exceed both the requested 2,000,000,000 and what 32 bits can hold. The result
    // is the box's own ceiling of 10,000,000, so the number must be capped while it is being built
    // up.
    EXPECT_EQ(b.Text(), "10000000");
}

TEST(EditsTyping, FullBoxIgnoresTypedAndPastedText) {
    Edits e(0);
    e.AddEdit(1, 2, 0, 0, 50, 20);
    e.SetMaxLength(1, 2);
    // Fills the box to its limit of two. A single key, a two-character text and a paste then each
    // have to leave it as it is, neither adding to it nor replacing anything.
    e.TypeText("ab");
    e.TypeText("c");
    e.TypeText("de");
    e.PasteText("fg");
    EXPECT_EQ(e.GetText(1), "ab");
}

TEST(EditsTyping, BackspaceLineBreakAndClear) {
    Edits e(0);
    e.AddEdit(21, 109, 0, 0, 431, 170);
    e.SetMultiLine(21, 1);
    // Changes to a box raise the text-changed flag only once it reports them, so this must come
    // before the ConsumeTextChanged checks.
    e.EnableChangeNotify(21);
    e.TypeText("ab");
    // Takes away the flag that typing "ab" raised; otherwise the check after the line break would
    // pass without the break having raised anything.
    e.ConsumeTextChanged();
    e.TypeLineBreak();
    // A line break is stored as one carriage return, with no line feed.
    EXPECT_EQ(e.GetText(21), AnsiString("ab\r"));
    EXPECT_TRUE(e.ConsumeTextChanged());
    e.Backspace();
    // The first Backspace removes the carriage return as one character and this one removes the b:
    // "ab\r", "ab", "a".
    e.Backspace();
    EXPECT_EQ(e.GetText(21), "a");
    EXPECT_TRUE(e.ClearFocusedText());
    // ClearFocusedText reports whether it changed something, so a second call on the now empty box
    // returns false.
    EXPECT_FALSE(e.ClearFocusedText());
    // A single-line box takes no line break.
    e.AddEdit(11, 3, 0, 0, 100, 20);
    // Adding box 11 moved the focus to it, so the x goes there and not into box 21.
    e.TypeText("x");
    e.TypeLineBreak();
    EXPECT_EQ(e.GetText(11), "x");
}

TEST(EditsPaste, ClipboardIsBroughtToTheCodePage) {
    // The input is UTF-8 and the result has one byte a character: C3 A9 becomes E9, and the euro
    // sign E2 82 AC becomes 80, its place in Windows-1252. Characters without a place vanish
    // whole. After a lone C3 the b is kept, and only the broken byte is lost. C3 BE and C3 BF
    // would become FE and FF, the separators, so the filter has to act on the converted bytes too.
    const struct {
        const char* name;
        int multiLine;
        std::string utf8, expected;
    } rows[] = {
        {"latin_letter", 0, "caf\xC3\xA9", "caf\xE9"},
        {"euro_sign_from_the_high_page", 0,
         "\xE2\x82\xAC"
         "5",
         "\x80"
         "5"},
        {"unmappable_dropped", 0,
         "a\xE4\xB8\xAD"
         "b\xF0\x9F\x98\x80"
         "c",
         "abc"},
        {"broken_sequence_dropped", 0,
         "a\xC3"
         "b\x80"
         "c",
         "abc"},
        {"one_line_drops_breaks_and_tabs", 0, "a\r\nb\tc\nd", "abcd"},
        {"multi_line_keeps_breaks", 1, "a\r\nb\nc\rd", "a\rb\rc\rd"},
        {"separator_bytes_stay_out", 0, "x\xC3\xBE\xC3\xBFy", "xy"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        OneBox b;
        // Decides how breaks are treated: a multi-line box turns CR LF, LF and CR each into a
        // single CR, and a one-line box drops them along with tabs.
        b.edits.SetMultiLine(1, r.multiLine);
        b.edits.PasteText(r.utf8);
        EXPECT_EQ(b.Text(), r.expected);
    }
}

TEST(EditsPaste, PasteStopsAtTheMaximumLength) {
    OneBox b;
    b.edits.PasteText(std::string(200, 'q'));
    // No limit is set in this test, so the 64 comes from AddEdit. A paste that is too long is cut
    // there and not refused as a whole.
    EXPECT_EQ(b.Text(), std::string(64, 'q'));
}

TEST(EditsFocus, AddNextRemoveAndClick) {
    Edits e(0);
    e.FocusNext();  // nothing to focus
    e.AddEdit(1, 2, 0, 0, 10, 10);
    e.AddEdit(2, 2, 0, 0, 10, 10);
    e.AddEdit(3, 2, 0, 0, 10, 10);
    EXPECT_TRUE(e.IsFocused(3));
    EXPECT_FALSE(e.IsFocused(1));
    // Box 3 is the last in the list, so the focus wraps round to box 1.
    e.FocusNext();
    EXPECT_TRUE(e.IsFocused(1));
    EXPECT_EQ(e.focusedId, 1);
    e.UnfocusAll();
    // FocusNext moves a focus that exists and does not create one, so after UnfocusAll no box
    // gains it.
    e.FocusNext();
    EXPECT_FALSE(e.IsFocused(1) || e.IsFocused(2) || e.IsFocused(3));
    // The clicked box is matched by its id alone; nothing else in this Edit is filled in. An id
    // that is not in the list, such as 9 below, gives false.
    Edit clicked;
    clicked.id = 2;
    EXPECT_TRUE(e.FocusClickedEdit(clicked));
    EXPECT_TRUE(e.IsFocused(2));
    e.RemoveEdit(2);
    // Removing the focused box leaves the focus at 0 and does not hand it to a neighbour, so the x
    // typed next must reach neither remaining box.
    EXPECT_EQ(e.focusedId, 0);
    e.TypeText("x");
    EXPECT_EQ(e.GetText(1), "");
    EXPECT_EQ(e.GetText(3), "");
    clicked.id = 9;
    EXPECT_FALSE(e.FocusClickedEdit(clicked));
}

TEST(EditsFocus, DrawingCursorWalksInListOrder) {
    Edits e(0);
    e.MoveFirst();
    EXPECT_TRUE(e.IsAtEnd());
    e.AddEdit(5, 2, 0, 0, 1, 1);
    e.AddEdit(6, 3, 0, 0, 1, 1);
    std::string ids;
    // This is the walk a drawing pass needs: MoveFirst, test for the end before each read, then
    // MoveNext. On an empty list the end is reached at once, so GetCurrentEdit is not called.
    for (e.MoveFirst(); !e.IsAtEnd(); e.MoveNext()) ids += std::to_string(e.GetCurrentEdit().id);
    EXPECT_EQ(ids, "56");
    e.Clear();
    EXPECT_TRUE(e.IsAtEnd());
    EXPECT_EQ(e.GetCount(), 0);
}

TEST(EditsPassword, Strength) {
    // The pair ending in 1 marks a step in length: sixteen characters score 7 and fifteen of the
    // same kinds score 6.
    const struct {
        const char* text;
        int expected;
    } rows[] = {
        {"", 0},         {"abcdef", 1},           {"abcdefgh", 3},        {"abcdefghijklmnopqrst", 5},
        {"Abcdef1!", 7}, {"abcdefghijklmno1", 7}, {"abcdefghijklmn1", 6}, {"Abcdefghijklmnopqrstu1!", 10},
    };
    for (const auto& r : rows) EXPECT_EQ(Edits::GetPasswordStrength(r.text), r.expected) << r.text;
}

TEST(EditsPassword, ProblemsDistinctAndEmail) {
    // Positive codes stand for the shape: 4 for "abc", which is too short, and 5 for "ababab",
    // which has only two distinct characters. Negative codes stand for a missing kind: -1 for
    // lower case only, -2 for upper case only, -3 for letters without a digit. "aaAA11" passes
    // with three distinct characters because a and A count separately.
    const struct {
        const char* text;
        int expected;
    } rows[] = {
        {"abc", 4}, {"ababab", 5}, {"abcdef", -1}, {"ABCDEF", -2}, {"Abcdef", -3}, {"Abcde1", 0}, {"aaAA11", 0},
    };
    for (const auto& r : rows) {
        Edits e(0);
        e.AddEdit(2, 2, 0, 0, 1, 1);
        e.SetText(2, r.text);
        EXPECT_EQ(e.GetPasswordProblem(2), r.expected) << r.text;
    }
    Edits e(0);
    // This list has no box 2; -100 keeps that case apart from the codes about the text itself.
    EXPECT_EQ(e.GetPasswordProblem(2), -100);
    EXPECT_TRUE(Edits::HasFewDistinctChars(""));
    EXPECT_FALSE(Edits::HasFewDistinctChars("abc"));
    // An address needs something before the @ and a dot after it, though not directly after it:
    // "a.b@c" has its dot on the wrong side and "a@.c" has nothing between the two.
    EXPECT_TRUE(Edits::IsValidEmail("a@b.c"));
    EXPECT_FALSE(Edits::IsValidEmail("@ab.c"));
    EXPECT_FALSE(Edits::IsValidEmail("a.b@c"));
    EXPECT_FALSE(Edits::IsValidEmail("a@.c"));
}

TEST(EditsTimer, ChatLockReturnsTheChatLineWhateverHasTheFocus) {
    Edits e(0);
    e.AddEdit(11, 3, 0, 0, 470, 20);
    e.AddEdit(12, 3, 0, 0, 100, 20);  // the input box takes the focus
    e.LockChatInput();
    e.MoveFirst();
    EXPECT_EQ(e.GetCurrentEdit().visible, 0);
    // Stops one tick short of the full time, so the checks on either side of the next tick pin the
    // exact one that makes the chat line visible and editable again.
    for (int i = 0; i < Edits::kChatLockTicks - 1; ++i) e.TimerTick();
    e.MoveFirst();
    EXPECT_EQ(e.GetCurrentEdit().visible, 0);
    e.TimerTick();
    e.MoveFirst();
    EXPECT_EQ(e.GetCurrentEdit().visible, 1);
    EXPECT_EQ(e.GetCurrentEdit().editable, 1);
    e.TimerTick();
    EXPECT_EQ(e.chatLockActive, 0);
}

TEST(EditsTimer, SecondLockRestartsTheCountdown) {
    Edits e(0);
    e.AddEdit(11, 3, 0, 0, 470, 20);
    e.LockChatInput();
    for (int i = 0; i < 100; ++i) e.TimerTick();
    e.LockChatInput();
    // The second lock sets the full time again and does not carry on from what the 100 ticks left.
    EXPECT_EQ(e.chatLockCountdown, Edits::kChatLockTicks);
    e.TypeText("x");
    EXPECT_EQ(e.GetText(11), "");  // locked: not editable
}

TEST(EditsTimer, RemovingAReportingBoxRaisesTextChanged) {
    Edits e(0);
    e.AddEdit(20, 109, 0, 0, 302, 20);
    e.AddEdit(13, 3, 0, 0, 72, 20);
    // Discards whatever adding the boxes raised, so the next check concerns the removal of box 13
    // alone, which was not set to report.
    e.ConsumeTextChanged();
    e.RemoveEdit(13);
    EXPECT_FALSE(e.ConsumeTextChanged());
    e.EnableChangeNotify(20);
    e.RemoveEdit(20);
    EXPECT_TRUE(e.ConsumeTextChanged());
}

TEST(EditsTimer, TickBlinksCountsDownAndRaisesRedraws) {
    Edits e(0);
    e.AddEdit(20, 109, 0, 0, 302, 20);
    e.EnableChangeNotify(20);
    e.TypeText("a");
    e.ConsumeTextChanged();
    e.ConsumeDirty(20);
    EXPECT_FALSE(e.HasDirtyEdit());
    e.TimerTick();
    // The caret phase flips on each tick: 1 here, and back to 0 after the second tick below.
    EXPECT_EQ(e.caretPhase, 1);
    EXPECT_TRUE(e.ConsumeTickRedraw());
    EXPECT_FALSE(e.ConsumeTickRedraw());
    // The blink of a reporting box counts as a text change, although no text changed, because the
    // caret has to be drawn again.
    EXPECT_TRUE(e.ConsumeTextChanged());
    EXPECT_TRUE(e.ConsumeDirty(20));
    e.MoveFirst();
    EXPECT_EQ(e.GetCurrentEdit().lengthCounter, 1);
    // While a modal box holds input back the blink asks no map redraw.
    e.inputEnabled = 0;
    e.TimerTick();
    EXPECT_FALSE(e.ConsumeTextChanged());
    EXPECT_EQ(e.caretPhase, 0);
}

TEST(EditsScroll, OffsetsClampToTheHiddenLines) {
    Edits e(0);
    e.AddEdit(21, 109, 0, 0, 431, 170);
    e.SetScrollOffset(21, 3);
    EXPECT_EQ(e.GetScrollOffset(21), 0);  // not multi-line yet
    e.SetMultiLine(21, 1);
    e.SetLineCount(21, 10);
    // The 50 is kept until the number of visible lines is known. With 10 lines and 6 visible, 10 -
    // 6 = 4 lines are hidden, so the offset becomes 4.
    e.SetPendingScroll(21, 50);
    e.SetVisibleLineCount(21, 6);
    EXPECT_EQ(e.GetScrollOffset(21), 4);
    // Reads one more than the 6 that was set, while the clamp above works with 6.
    EXPECT_EQ(e.GetVisibleLineCount(21), 7);
    e.ScrollUp(21);
    // The offset counts up from the last lines: 4 already shows the oldest, so ScrollUp stays
    // there, and ScrollDown lowers it to 3.
    EXPECT_EQ(e.GetScrollOffset(21), 4);
    e.ScrollDown(21);
    EXPECT_EQ(e.GetScrollOffset(21), 3);
    e.SetText(21, "x");
    EXPECT_EQ(e.GetScrollOffset(21), 10000);  // the next drawing clamps it
}

}  // namespace
