/*
 * Fills the shop window from the server's packet and carries the results of buying, selling and
 * crafting into the inventory and status panels. An answer is first read in full and checked for
 * its length, and only then is anything changed. Gold is held twice, as an amount of item 1 in the
 * inventory and as a number in the status panel, so the handlers update both together. Amounts and
 * gold in the answers are mostly new totals that replace the old ones. A bought or crafted item is
 * added instead.
 */
#include "dispatch/ShopReplies.h"

#include <cstddef>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "app/AnimationController.h"
#include "app/InterfaceController.h"
#include "app/TMainForm.h"
#include "audio/SfxController.h"
#include "data/StringContainer.h"
#include "data/pub/ItemValues.h"
#include "dispatch/LockerReplies.h"
#include "interface/ChatController.h"
#include "interface/InventoryController.h"
#include "interface/StatusController.h"
#include "net/PayloadReader.h"
#include "windows/CrafterController.h"
#include "windows/ShopController.h"

using morvane::net::PacketPair;
using morvane::net::PayloadReader;
using System::AnsiString;

namespace {

constexpr int kTradeSound = 26, kCraftSound = 27;
constexpr int kGoldItem = 1;
constexpr int kBoughtText = 145, kSoldText = 144;
constexpr int kSystemIcon = 16, kHoverKind = 4;
constexpr std::size_t kTradeRecordBytes = 9;
// Both are two bytes of item id and four ingredients. An ingredient is a two-byte id with an
// amount of one byte or two: 2 + 4 * 3 = 14, 2 + 4 * 4 = 18.
constexpr std::size_t kShortRecipeBytes = 14, kLongRecipeBytes = 18;
constexpr int kBuyKind = 1, kSellKind = 2;

InterfaceController* Panels() {
    AnimationController* flow = MainForm->AnimationController;
    return flow != nullptr ? flow->panelOwner : nullptr;
}

ShopController* Shop() {
    return MainForm->AnimationController != nullptr ? MainForm->AnimationController->shop : nullptr;
}

// The lines of a purchase or sale repeat the player's own order, the amount
// typed in the shop, whatever share of it the server granted.
int TypedAmount() {
    const ShopController* shop = Shop();
    return shop != nullptr ? shop->selectedAmount : 0;
}

void PlaySound(int n) {
    if (MainForm->SfxController != nullptr) MainForm->SfxController->PlaySfx(n);
}

// The fixed fields of one packet, or the packet is dropped before anything
// changes: a cut answer would otherwise set the gold to 0.
void RequireWhole(const PayloadReader& fields) {
    if (fields.Failed()) throw std::out_of_range("shop answer cut short");
}

int Number(std::string_view text, std::size_t position, int width) {
    PayloadReader reader(text);
    return reader.NumberAt(position, width);
}

// One recipe at a 1-based position of its text; a field past the text's end
// reads 0.
void ReadRecipe(ShopController& shop, std::string_view text, std::size_t at, int width) {
    const std::size_t w = static_cast<std::size_t>(width);
    int ids[4], amounts[4];
    for (std::size_t k = 0; k < 4; ++k) {
        // For a short recipe at 1 the ingredient ids stand at 3, 6, 9 and 12, with each amount two
        // bytes further on.
        const std::size_t pair = at + 2 + k * (2 + w);
        ids[k] = Number(text, pair, 2);
        amounts[k] = Number(text, pair + 2, width);
    }
    shop.AddCraftItem(Number(text, at, 2), ids[0], amounts[0], ids[1], amounts[1], ids[2], amounts[2], ids[3],
                      amounts[3]);
}

void ReadRecipes(ShopController& shop, std::string_view shortOnes, std::string_view longOnes, std::string_view order) {
    // Only whole records count. Bytes left over after the last short recipe are ignored.
    const std::size_t p = shortOnes.size() / kShortRecipeBytes;
    // The long text starts with a one-byte number that must read 1, which is why a valid size
    // leaves a remainder of 1. If the text does not fit this, all the long recipes are dropped and
    // the short ones are still read.
    const bool longValid = !longOnes.empty() && Number(longOnes, 1, 1) == 1 && longOnes.size() % kLongRecipeBytes == 1;
    const std::size_t q = longValid ? (longOnes.size() - 1) / kLongRecipeBytes : 0;
    // The order text mixes both kinds: a leading raw byte 2, then one byte per recipe, 1 for the
    // next short one and 2 for the next long one. Bytes 2, 1, 2, 1 with 28 short and 19 long bytes
    // give short, long, short.
    bool ordered =
        longValid && !order.empty() && static_cast<unsigned char>(order[0]) == 2 && order.size() == p + q + 1;
    if (ordered) {
        std::size_t ones = 0, twos = 0;
        for (std::size_t i = 1; i < order.size(); ++i) {
            ones += static_cast<unsigned char>(order[i]) == 1;
            twos += static_cast<unsigned char>(order[i]) == 2;
        }
        // The marks must match the number of recipes of each kind. Otherwise one text would be
        // read past its end, giving recipes of zeros, while recipes of the other went missing.
        ordered = ones == p && twos == q;
    }
    // Positions are 1-based, and the long text starts one later because of its leading number.
    std::size_t nextShort = 1, nextLong = 2;
    auto readShort = [&] {
        ReadRecipe(shop, shortOnes, nextShort, 1);
        nextShort += kShortRecipeBytes;
    };
    auto readLong = [&] {
        ReadRecipe(shop, longOnes, nextLong, 2);
        nextLong += kLongRecipeBytes;
    };
    if (ordered) {
        for (std::size_t i = 1; i < order.size(); ++i)
            static_cast<unsigned char>(order[i]) == 1 ? readShort() : readLong();
        return;
    }
    // Without a usable order the short recipes come first, then the long ones.
    for (std::size_t i = 0; i < p; ++i) readShort();
    for (std::size_t i = 0; i < q; ++i) readLong();
}

void StoreWeightAndGold(int weight, int maximum, int gold) {
    InterfaceController* panels = Panels();
    if (panels == nullptr) return;
    panels->status->weight = weight;
    panels->status->maxWeight = maximum;
    panels->status->gold = gold;
    panels->status->MarkDirty();
}

void Announce(int textNumber, int amount, int item) {
    const AnsiString name = MainForm->ItemValues != nullptr ? MainForm->ItemValues->GetName(item) : AnsiString();
    const AnsiString text =
        MainForm->StringContainer != nullptr ? MainForm->StringContainer->GetText(textNumber) : AnsiString();
    const AnsiString message = text + " " + AnsiString(amount) + " " + name;
    if (InterfaceController* panels = Panels()) {
        panels->chat->AddSystemMessage(kSystemIcon, 0, message, true);
        panels->ShowStatusMessage(kHoverKind, message);
    }
    MainForm->viewportRedraw = 1;
}

}  // namespace

void ShopReplies::ShopOpen(PacketProcessor&, PacketPair, const AnsiString& payload) {
    ShopController* shop = Shop();
    if (shop == nullptr) return;
    PayloadReader texts(payload.view());
    const std::string_view head = texts.Text();
    const std::string_view trades = texts.Text();
    const std::string_view shortRecipes = texts.Text();
    const std::string_view longRecipes = texts.Text();
    const std::string_view order = texts.Text();
    const std::string_view name = head.size() > 2 ? head.substr(2) : std::string_view();
    // The window is opened before the trades and recipes are added to it.
    shop->Open(AnsiString(name.data(), name.size()), Number(head, 1, 2));
    // Stops at the last whole record: 20 bytes hold records at 1 and 10, and the two left over are
    // not read.
    for (std::size_t at = 1; at + kTradeRecordBytes - 1 <= trades.size(); at += kTradeRecordBytes) {
        const int id = Number(trades, at, 2);
        const int buyPrice = Number(trades, at + 2, 3);
        const int sellPrice = Number(trades, at + 5, 3);
        const int limit = Number(trades, at + 8, 1);
        // A price of 0 means the item is not traded that way. With both prices set it is added
        // twice, once for each kind.
        if (buyPrice > 0) shop->AddTradeItem(kBuyKind, id, id, buyPrice, limit);
        if (sellPrice > 0) shop->AddTradeItem(kSellKind, id, id, sellPrice, limit);
    }
    ReadRecipes(*shop, shortRecipes, longRecipes, order);
}

void ShopReplies::ItemBought(PacketProcessor&, PacketPair, const AnsiString& payload) {
    PayloadReader fields(payload.view());
    const int gold = LockerReplies::ReadAmount(fields, 4);
    const int item = fields.Number(2);
    const int amount = LockerReplies::ReadAmount(fields, 4);
    const int weight = fields.Number(1);
    const int maximum = fields.Number(1);
    RequireWhole(fields);
    PlaySound(kTradeSound);
    if (InterfaceController* panels = Panels()) {
        panels->inventory->AddItemQuietly(item, amount);
        // Set after the purchase is added, so the server's gold total stands even if the bought
        // item were gold itself.
        panels->inventory->SetItemAmount(kGoldItem, gold);
        panels->inventory->MarkItemsDirty();
    }
    StoreWeightAndGold(weight, maximum, gold);
    Announce(kBoughtText, TypedAmount(), item);
}

void ShopReplies::ItemSold(PacketProcessor&, PacketPair, const AnsiString& payload) {
    PayloadReader fields(payload.view());
    // The fields come in another order than in ItemBought. The first amount is what the player
    // still holds of the item, and the gold follows the item id.
    const int left = LockerReplies::ReadAmount(fields, 4);
    const int item = fields.Number(2);
    const int gold = LockerReplies::ReadAmount(fields, 4);
    const int weight = fields.Number(1);
    const int maximum = fields.Number(1);
    RequireWhole(fields);
    PlaySound(kTradeSound);
    if (InterfaceController* panels = Panels()) {
        panels->inventory->SetItemAmount(kGoldItem, gold);
        panels->inventory->SetItemAmount(item, left);
        panels->inventory->MarkItemsDirty();
    }
    ShopController* shop = Shop();
    // Refreshed only after the inventory has the new amounts, and only when the sell page is the
    // one on show.
    if (shop != nullptr && shop->open != 0 && shop->page == ShopController::kSellPage) shop->RefreshSellList();
    StoreWeightAndGold(weight, maximum, gold);
    Announce(kSoldText, TypedAmount(), item);
}

void ShopReplies::ItemCrafted(PacketProcessor&, PacketPair, const AnsiString& payload) {
    PayloadReader fields(payload.view());
    const int made = fields.NumberAt(1, 2);
    const int weight = fields.NumberAt(3, 1);
    const int maximum = fields.NumberAt(4, 1);
    // NumberAt changes nothing, so testing the length after the reads is still in time: no panel
    // has been touched yet.
    if (payload.Length() < 4) throw std::out_of_range("craft answer cut short");
    InterfaceController* panels = Panels();
    if (panels != nullptr) {
        panels->status->weight = weight;
        panels->status->maxWeight = maximum;
        panels->status->MarkDirty();
        // An ingredient record counts only when the payload holds it whole.
        for (std::size_t k = 0; k < 4 && static_cast<std::size_t>(payload.Length()) >= 10 + 6 * k; ++k) {
            PayloadReader record(payload.view().substr(4 + 6 * k, 6));
            const int id = record.Number(2);
            const int held = LockerReplies::ReadAmount(record, 4);
            panels->inventory->SetItemAmount(id, held);
            if (id == kGoldItem) panels->status->gold = held;
        }
        // Added after the ingredient totals are set. If the crafted item is also an ingredient,
        // the other order would overwrite the new piece.
        panels->inventory->AddItemQuietly(made, 1);
        // Keeps the status gold in step with the inventory. The limit test avoids overflow of a
        // signed int.
        if (made == kGoldItem && panels->status->gold < std::numeric_limits<int>::max()) panels->status->gold += 1;
    }
    CrafterController* crafter =
        MainForm->AnimationController != nullptr ? MainForm->AnimationController->crafter : nullptr;
    if (crafter != nullptr && crafter->open != 0) crafter->Layout();
    if (panels != nullptr) panels->inventory->MarkItemsDirty();
    MainForm->viewportRedraw = 1;
    PlaySound(kCraftSound);
}
