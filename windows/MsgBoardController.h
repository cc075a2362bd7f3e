#pragma once
// The message board window: the posts of one of the world's boards, a
// reader for one post and an editor for a new one. The post view lives in
// two text-entry boxes, 20 (subject) and 21 (body), which this window
// creates and removes.

#include <vector>

#include "input/MoveTrace.h"
#include "runtime/system/AnsiString.h"
#include "windows/Msg.h"
#include "windows/WindowDrag.h"

class MsgBoardController {
public:
    static constexpr int kList = 0, kReading = 1, kWriting = 2;
    // The board of the ten best players: read only.
    static constexpr int kTopPlayersBoard = 9;
    static constexpr int kSubjectEdit = 20, kBodyEdit = 21;
    static constexpr int kMaxSubject = 32, kMaxBody = 1200;
    static constexpr int kFirstLocalPost = 50000;
    static constexpr int kVisibleRows = 12;
    static constexpr int kWidth = 484, kHeight = 290;
    static constexpr int kStartX = 77, kStartY = 16;
    static constexpr char kTopPlayersTitle[] = "Top 10 Players";
    static constexpr char kCensored[] = "****";
    static const DragLimits kDrag;

    MsgBoardController();

    void Open(int board);
    // In the post view back to the list; in the list the window closes.
    void Close();
    // Closes the window from any mode, taking its boxes with it.
    void CloseWhole();
    // Logout: closed, and back at its first place.
    void Reset();
    void ResetScroll();
    void ClearPosts();
    void LoadPosts(const System::AnsiString& payload);
    void SetPostBody(const System::AnsiString& payload);
    void ReadPost(int index);
    void CreatePostEdits();
    void HidePostEdits();
    int CountPostsByAuthor(const System::AnsiString& name) const;
    void SubmitPost(System::AnsiString subject, System::AnsiString body);
    void DeletePost(int postId);

    void Tick();
    // button: 0 left, 1 other; others are ignored.
    void MouseDown(int x, int y, int button);
    void MouseMove(int x, int y);
    void MouseUp();
    void ScrollUp();
    void ScrollDown();
    int GetTopLine() const { return topLine; }
    int GetScrollThumbOffset() const { return thumbOffset; }
    int PostCount() const { return static_cast<int>(posts.size()); }

    // The router's two buttons, edges included.
    // The router's buttons after MouseDown: the left one starts, deletes
    // or sends a post by the mode; the right one closes.
    void PressActionButton();
    void PressCloseButton();
    bool OnLeftButton(int px, int py) const { return OnButton(px, py, 284, 374); }
    bool OnRightButton(int px, int py) const { return OnButton(px, py, 380, 470); }
    bool Inside(int px, int py) const { return px >= x && px <= x + kWidth && py >= y && py <= y + kHeight; }
    // The boxes 20 and 21 take typing only while a post is written.
    bool PostEditsTakeTyping() const { return open != 0 && mode == kWriting && composing != 0; }

    unsigned char leftHover = 0, rightHover = 0, open = 0;
    int hoveredRow = -1;
    int x = kStartX, y = kStartY;
    int mode = kList;
    int boardId = -1;
    int openPostId = -1;
    System::AnsiString shownAuthor, shownSubject, shownBody;
    unsigned char composing = 0, upHover = 0, downHover = 0;
    int nextLocalPost = kFirstLocalPost;
    std::vector<Msg> posts;
    int topLine = 0, thumbOffset = 0;
    unsigned char upHeld = 0, downHeld = 0, thumbDragging = 0;
    int thumbGrab = 0;
    WindowDrag drag;
    int holdDelay = 0;
    MoveTrace moves;  // the router's moves the window heard

private:
    bool OnButton(int px, int py, int left, int right) const {
        return px >= x + left && px <= x + right && py >= y + 253 && py <= y + 279;
    }
    bool InPostView() const { return mode != kList; }
    void StepUp();
    void StepDown();
    void PostScrolled();
    void FollowThumb(int py);
    void BackToList();
    bool PressColumn(int px, int py);
    void HoverColumn(int px, int py);
    void HoverRow(int px, int py);
};
