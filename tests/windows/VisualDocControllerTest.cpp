// Opening a picture document: the view over the picture is set up by its
// size, a document the file lacks leaves the window closed and one of no
// size or too large a size is refused; then dragging the picture and the
// window.

#include "windows/VisualDocController.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "runtime/ProjectValues.h"
#include "tests/support/GraphicsFiles.h"
#include "tests/support/HeadlessForm.h"
#include "windows/VisualDocGraphics.h"
#include "world/GfxController.h"

namespace {

using Bitmap = morvane::test::GraphicsFiles::Bitmap;
using morvane::test::HeadlessForm;

// Both ways of setting the offset are covered for a view of 352 by 216. On an axis where the
// picture fits, the offset is the margin that centres it, 126 by 78 for the picture of 100 by 60.
// On an axis that pans, it is how far the view has gone into the picture: 0 for the wide one, 92
// for the middle of the tall one.
TEST(VisualDocController, OpeningSetsTheViewByThePicturesSize) {
    struct Row {
        const char* name;
        int document;
        unsigned char open, panX, panY;
        int offsetX, offsetY;
        std::array<int, 4> timers;  // up, down, left, right
    };
    const Row rows[] = {
        {"a small picture is centred", 1, 1, 0, 0, (352 - 100) / 2, (216 - 60) / 2, {0, 0, 0, 0}},
        {"a wide one pans from its left edge", 2, 1, 1, 0, 0, (216 - 100) / 2, {0, 0, 18, 18}},
        {"a tall one pans from its middle", 3, 1, 0, 1, (352 - 50) / 2, (400 - 216) / 2, {18, 18, 0, 0}},
        {"a document the file lacks", 9, 0, 0, 0, 0, 0, {0, 0, 0, 0}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        HeadlessForm form;
        form.WithSurfaces().With<GfxController>();
        morvane::test::GraphicsFiles files(form);
        // Picture numbers here are the document numbers passed to Open, so 9 is the one that finds
        // nothing.
        files.Write(26, {{1, Bitmap{100, 60}}, {2, Bitmap{500, 100}}, {3, Bitmap{50, 400}}});
        VisualDocController doc;
        doc.Open(r.document);
        EXPECT_EQ(doc.open, r.open);
        EXPECT_EQ(doc.panX, r.panX);
        EXPECT_EQ(doc.panY, r.panY);
        EXPECT_EQ(doc.offsetX, r.offsetX);
        EXPECT_EQ(doc.offsetY, r.offsetY);
        EXPECT_EQ((std::array<int, 4>{doc.arrowTimers[0], doc.arrowTimers[1], doc.arrowTimers[2], doc.arrowTimers[3]}),
                  r.timers);
        // The holder flag has to follow the open flag in both directions: set while a picture is
        // shown, and back to 0 when the load fails.
        EXPECT_EQ(form->GfxController->visualDocGraphicsCreated, r.open) << "no holder kept for a missing picture";
        // One tick takes one off a running arrow timer, 18 to 17 for the wide picture. Rows whose
        // left timer stands at 0 are not checked for a value after the tick.
        doc.Tick();
        if (r.timers[2] > 0) {
            EXPECT_EQ(doc.arrowTimers[2], r.timers[2] - 1);
        }
        // Close also runs on the row that never opened, so it has to cope with a window that holds
        // no picture.
        doc.Close();
        EXPECT_EQ(doc.open, 0);
        EXPECT_EQ(form->GfxController->visualDocGraphicsCreated, 0);
    }
}

// The limit itself is still allowed: a side of kMax opens and kMax + 1 does not, for width and
// height separately. The other side stays at 20, so only the side under test can cause the
// refusal.
TEST(VisualDocController, APictureOfNoSizeOrTooLargeASideIsRefused) {
    constexpr int kMax = morvane::values::kMaxDocumentSide;
    struct Row {
        const char* name;
        int width, height;
        unsigned char open;
    };
    const Row rows[] = {
        {"the largest side kept", kMax, 20, 1},
        {"too wide", kMax + 1, 20, 0},
        {"too high", 20, kMax + 1, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        HeadlessForm form;
        form.WithSurfaces().With<GfxController>();
        morvane::test::GraphicsFiles files(form);
        files.Write(26, {{1, Bitmap{r.width, r.height}}});
        VisualDocController doc;
        // The capture has to start before Open, which writes the message, and end in the same pass
        // of the loop, as gtest allows only one stderr capture at a time.
        testing::internal::CaptureStderr();
        doc.Open(1);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(doc.open, r.open);
        EXPECT_EQ(form->GfxController->visualDocGraphicsCreated, r.open) << "no holder kept for a refused picture";
        // Both sides are truth values, so this fails when a refusal is silent and also when an
        // accepted picture prints the message.
        EXPECT_EQ(err.find("Morvane: document 1 refused") != std::string::npos, r.open == 0) << err;
    }
    // Sides of zero or less are put straight to the static check, with no picture file needed.
    EXPECT_FALSE(VisualDocGraphics::Fits(0, 10));
    EXPECT_FALSE(VisualDocGraphics::Fits(10, -1));
}

// No form is built here: the fields that opening a picture would fill are set by hand, and the
// mouse handlers work from those alone.
TEST(VisualDocController, AWidePictureMovesTwiceAsFarAsThePointerAndASmallOneDragsTheWindow) {
    VisualDocController doc;
    doc.pictureWidth = 500;
    doc.pictureHeight = 100;
    doc.panX = 1;
    doc.offsetX = 0;
    const int inView = doc.left + 100, row = doc.top + 100;
    doc.MouseDown(inView, row, 0);
    ASSERT_EQ(doc.panning, 1);
    // Ten pixels to the left add twice that to the offset, 0 + 2 * 10 = 20, and light the left
    // arrow for 4 ticks.
    doc.MouseMove(inView - 10, row);
    EXPECT_EQ(doc.offsetX, 20);
    EXPECT_EQ(doc.arrowTimers[VisualDocController::kLeft], 4);
    // Twice 200 would be far beyond the 148 pixels that lie outside the view (500 - 352), so the
    // offset stops there.
    doc.MouseMove(inView - 200, row);
    EXPECT_EQ(doc.offsetX, 500 - 352) << "held at the picture's right edge";
    doc.MouseMove(inView + 50, row);
    EXPECT_EQ(doc.offsetX, 0) << "held at its left edge";
    EXPECT_EQ(doc.arrowTimers[VisualDocController::kRight], 4);
    doc.MouseUp();
    EXPECT_EQ(doc.panning, 0);

    // With neither pan flag set, the same press on the picture area starts a window drag instead.
    // The expected 223 and 8 are fixed screen points, not sums worked out from the starting
    // corner.
    VisualDocController small;
    small.MouseDown(small.left + 100, small.top + 100, 0);
    EXPECT_EQ(small.panning, 0);
    ASSERT_EQ(small.drag.dragging, 1);
    small.MouseMove(small.left + 100 + 500, small.top + 100 - 100);
    EXPECT_EQ(small.left, 223);
    EXPECT_EQ(small.top, 8);
}

// Indexes run up, down, left, right, as in the arrow timers. The upright pair is 11 by 7 and the
// sideways pair 6 by 12.
TEST(VisualDocController, ArrowRectsAndGreyedEnds) {
    EXPECT_EQ(VisualDocController::GetArrowRect(0, false), (morvane::gfx::Rect{407, 2, 418, 9}));
    EXPECT_EQ(VisualDocController::GetArrowRect(1, true), (morvane::gfx::Rect{407, 54, 418, 61}));
    EXPECT_EQ(VisualDocController::GetArrowRect(2, false), (morvane::gfx::Rect{406, 26, 412, 38}));
    EXPECT_EQ(VisualDocController::GetArrowRect(3, true), (morvane::gfx::Rect{413, 66, 419, 78}));
    VisualDocController doc;
    doc.pictureWidth = 500;
    doc.pictureHeight = 300;
    // Arrows are named for the way the picture moves, not the view. At offset 0 the picture cannot
    // go further right, so kRight is greyed; at 84, which is 300 - 216, its bottom edge is reached
    // and kUp is greyed.
    doc.offsetX = 0;
    doc.offsetY = 84;
    EXPECT_TRUE(doc.ArrowGreyed(VisualDocController::kRight));
    EXPECT_FALSE(doc.ArrowGreyed(VisualDocController::kLeft));
    EXPECT_TRUE(doc.ArrowGreyed(VisualDocController::kUp));
    EXPECT_FALSE(doc.ArrowGreyed(VisualDocController::kDown));
}

}  // namespace
