// Opening a picture document: the view over the picture is set up by its
// size, and a document the file lacks leaves the window closed.

#include "windows/VisualDocController.h"

#include <gtest/gtest.h>

#include <array>

#include "tests/support/GraphicsFiles.h"
#include "tests/support/HeadlessForm.h"
#include "world/GfxController.h"

namespace {

using Bitmap = morvane::test::GraphicsFiles::Bitmap;
using morvane::test::HeadlessForm;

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
        EXPECT_EQ(form->GfxController->visualDocGraphicsCreated, r.open) << "no holder kept for a missing picture";
        doc.Tick();
        if (r.timers[2] > 0) {
            EXPECT_EQ(doc.arrowTimers[2], r.timers[2] - 1);
        }
        doc.Close();
        EXPECT_EQ(doc.open, 0);
        EXPECT_EQ(form->GfxController->visualDocGraphicsCreated, 0);
    }
}

}  // namespace
