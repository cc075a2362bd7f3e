#pragma once
// A picture of the synthetic art while it is drawn: colours 0x00RRGGBB, 0
// for "nothing here" (the black that keyed pictures leave transparent), and
// the few shapes the drawings are made of. Packed, it becomes a 16-colour
// bitmap when it holds no more colours than that, else a 24-bit one.

#include <cstdint>
#include <string_view>
#include <vector>

class ArtCanvas {
public:
    static constexpr std::uint32_t kNone = 0;

    ArtCanvas(int width, int height);

    int Width() const { return w_; }
    int Height() const { return h_; }
    std::uint32_t At(int x, int y) const;

    // A colour of 0 draws nothing, so a keyed picture never gets a black
    // pixel by mistake; Clear is the one way to put black back.
    void Set(int x, int y, std::uint32_t colour);
    void Clear(int x, int y);
    void Fill(int x, int y, int w, int h, std::uint32_t colour);
    void Frame(int x, int y, int w, int h, std::uint32_t colour);
    // A raised (or, when `sunk`, pressed) edge of the given width.
    void Bevel(int x, int y, int w, int h, std::uint32_t light, std::uint32_t dark, int width = 1);
    void Line(int x0, int y0, int x1, int y1, std::uint32_t colour, int thickness = 1);
    void Ellipse(int cx, int cy, int rx, int ry, std::uint32_t colour);
    // Rows y0..y1, each from left(y) to right(y) inclusive: the building
    // block of diamonds, faces and slanted shapes.
    template <typename Left, typename Right>
    void Span(int y0, int y1, Left left, Right right, std::uint32_t colour) {
        for (int y = y0; y <= y1; ++y)
            for (int x = left(y); x <= right(y); ++x) Set(x, y, colour);
    }
    // Replaces one colour by another inside the rectangle (a shade pass).
    void Recolour(int x, int y, int w, int h, std::uint32_t from, std::uint32_t to);
    // Sprinkles `colour` over the pixels of `over` in the rectangle, one in
    // `every`, from a seed: the same seed draws the same texture.
    void Speckle(int x, int y, int w, int h, std::uint32_t over, std::uint32_t colour, int every, std::uint32_t seed);
    // A 1-pixel outline in `colour` round every drawn pixel that touches an
    // undrawn one, inside the rectangle.
    void Outline(int x, int y, int w, int h, std::uint32_t colour);

    // Text in the 3 by 5 pixel font (digits, capitals, a few signs), scaled;
    // returns the width it took.
    // `gap` is the space after each letter, one pixel of the scale unless
    // given (a label that must fit its cell may close it up).
    int Text(int x, int y, std::string_view text, std::uint32_t colour, int scale = 1, int gap = -1);
    static int TextWidth(std::string_view text, int scale = 1, int gap = -1);
    // The bitmap's file and id, "file:id", in the small font at (x, y).
    void Stamp(int x, int y, int file, int id, std::uint32_t colour);

    void Draw(const ArtCanvas& other, int x, int y);

    std::vector<std::uint32_t> Colours() const;
    // A hash that spreads its bits, for textures and colour choices.
    static std::uint32_t Mix(std::uint32_t h);
    std::vector<std::uint8_t> Packed() const;

private:
    int w_, h_;
    std::vector<std::uint32_t> px_;
};
