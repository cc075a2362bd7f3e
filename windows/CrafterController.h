#pragma once
// The crafting window. So far only what the screen flow calls of it: its open flag, closing and
// its timer step.

#include <vector>

#include "input/MoveTrace.h"
#include "runtime/system/AnsiString.h"

class CrafterController {
public:
    // Hover inside the window; for now it only notes what it heard.
    void MouseMove(int x, int y) { moves.Hear(x, y); }
    void Update();
    void Close();

    unsigned char open = 0;  // the window is shown
    MoveTrace moves;         // the router's moves the window heard
    // Ends the window's own drags, which come with the window.
    void MouseUp() {}
    // Stand-ins until the window lands whole: what the shop hands over for
    // one recipe.
    struct Ingredient {
        System::AnsiString name;
        int id, amount;
    };
    void Open(System::AnsiString name, int resultId, int dialog) {
        resultName = name;
        result = resultId;
        dialogId = dialog;
        ingredients.clear();
        open = 1;
    }
    void AddIngredient(System::AnsiString name, int id, int amount) { ingredients.push_back({name, id, amount}); }
    void Layout() {}
    System::AnsiString resultName;
    int result = 0, dialogId = -1;
    std::vector<Ingredient> ingredients;
};
