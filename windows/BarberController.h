#pragma once
// The barber window: a page of sixteen hair styles drawn in the player's own
// looks, ten colour swatches, a figure of the player wearing the choice that
// turns when pressed, a bald button and the price. Buying asks first; only
// the server's answer closes the window.

#include <algorithm>
#include <limits>

#include "input/MoveTrace.h"

class BarberController {
public:
    static constexpr int kFewestStyles = 20;
    static constexpr int kStylesPerPage = 16;
    static constexpr int kColours = 10;
    static constexpr int kBuyConfirmAction = 11;

    void Open(int id, int last, int base, int perLevel);
    void Close();

    // button: 0 left, 1 other; every press is handled alike.
    void MouseDown(int px, int py, int button);
    void MouseMove(int px, int py);
    void MouseUp() { dragging = 0; }
    // The confirm box's yes: the purchase goes to the server.
    void ConfirmBuy();

    // The page that holds the last style; the right arrow stops there.
    int LastPage() const { return (lastStyle - 1) / kStylesPerPage; }
    // The style of a column (0..7) of a row (0 top, 1 bottom) on this page,
    // 0 when the page offers none there.
    int StyleAt(int column, int row) const;
    // In 64 bits, held to the int range: the prices come from the server.
    static int PriceFor(int base, int perLevel, int level) {
        const long long price = perLevel > 0 ? static_cast<long long>(base) + static_cast<long long>(perLevel) * level
                                             : base;
        return static_cast<int>(std::clamp<long long>(price, std::numeric_limits<int>::min(),
                                                      std::numeric_limits<int>::max()));
    }

    unsigned char buyHover = 0;
    unsigned char closeHover = 0;
    unsigned char open = 0;  // the window is shown
    int hoveredCell = -1;    // column of the style cell under the pointer
    int hoveredRow = 0;
    int left = 107, top = 53;  // kept between openings
    unsigned char leftArrowHover = 0, rightArrowHover = 0, baldHover = 0;
    int barberId = -1;  // sent back with a purchase
    int basePrice = 0, pricePerLevel = 0;
    int page = 0;
    // Read unsigned: a large offer is as many styles, not a negative number.
    int lastStyle = kFewestStyles;
    int selectedStyle = 0;  // 0 bald
    int selectedColour = 0;
    int price = 0;
    int previewDirection = 0;
    unsigned char dragging = 0;
    int grabX = 0, grabY = 0;
    MoveTrace moves;  // the router's moves the window heard

private:
    void Render();
    void ReloadPreview();
    bool PressSwatch(int px, int py);
    bool PressArrows(int px, int py);
    bool PressBald(int px, int py);
    bool PressPreview(int px, int py);
    bool PressCell(int px, int py);
    void PressBuy();
    // The cell column and row under the pointer, or -1 for the column.
    int CellAt(int px, int py, int& row) const;
};
