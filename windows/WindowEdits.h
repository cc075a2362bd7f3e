#pragma once
// The text-entry boxes that the windows and boxes over them hide or lock:
// the amount box's field (13) and the board's post boxes (20, 21). Each
// window used to give back only what its own close button had taken, so a
// window closed by Escape, by logout or by another window left the amount
// field hidden or the post boxes typed into while a post was only read.
// Every close therefore asks here, and the boxes get the state that the
// windows still open call for.

class WindowEdits {
public:
    static void Restore();
    // True while an open window or box covers the amount box's field.
    static bool AmountFieldCovered();
    // True when the board's post boxes may take typing now: no box or
    // friends window over them, and the board, when open, writing a post.
    static bool PostEditsEditable();
};
