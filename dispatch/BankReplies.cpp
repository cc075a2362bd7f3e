/*
 * Turns the bank and barber packets into window changes and new gold amounts. Each handler reads
 * its fields from the front of the payload in wire order, so the order of the read statements is
 * the packet layout and must not be rearranged. Three of the four then call RequireWhole before
 * touching any window, sound or gold; BarberOpen instead accepts a short payload and fills in
 * default prices. The two answers that change the player's gold pass it through SetGoldHeld, which
 * keeps the inventory and the status panel in step.
 */
#include "dispatch/BankReplies.h"

#include <cstdint>
#include <stdexcept>

#include "app/AnimationController.h"
#include "app/InterfaceController.h"
#include "app/TMainForm.h"
#include "audio/SfxController.h"
#include "dispatch/LockerReplies.h"
#include "dispatch/PacketProcessor.h"
#include "interface/InventoryController.h"
#include "interface/StatusController.h"
#include "net/PayloadReader.h"
#include "windows/BankController.h"
#include "windows/BarberController.h"

using morvane::net::PacketPair;
using morvane::net::PayloadReader;
using System::AnsiString;

namespace {

constexpr int kGoldItem = 1;
constexpr int kTradeSound = 26;
constexpr int kBarberOfferBytes = 9;
constexpr int kDefaultPricePerLevel = 20;

AnimationController* Flow() { return MainForm->AnimationController; }

void PlaySound(int n) {
    if (MainForm->SfxController != nullptr) MainForm->SfxController->PlaySfx(n);
}

// Gold is kept in two places, as the amount of item 1 in the inventory and as a field of the
// status panel. Both are written and marked dirty together, so that the two never show different
// sums. Without an interface nothing is stored.
void SetGoldHeld(int gold) {
    InterfaceController* panels = Flow() != nullptr ? Flow()->panelOwner : nullptr;
    if (panels == nullptr) return;
    panels->inventory->SetItemAmount(kGoldItem, gold);
    panels->inventory->MarkItemsDirty();
    panels->status->gold = gold;
    panels->status->MarkDirty();
}

// A cut answer is dropped before anything changes: it would set the gold
// to what its missing bytes read as.
void RequireWhole(const PayloadReader& fields, const char* what) {
    if (fields.Failed()) throw std::out_of_range(what);
}

}  // namespace

void BankReplies::BankOpen(PacketProcessor&, PacketPair, const AnsiString& payload) {
    PayloadReader fields(payload.view());
    const int gold = LockerReplies::ReadAmount(fields, 4);
    const int dialog = fields.Number(3);
    const int level = fields.Number(1);
    RequireWhole(fields, "bank offer cut short");
    if (Flow() != nullptr && Flow()->bank != nullptr) Flow()->bank->Open(dialog, gold, level, AnsiString());
}

// The answer carries the new totals, first the gold held and then the gold in the bank. Both
// replace the old values; nothing is added or subtracted here.
void BankReplies::BankTransfer(PacketProcessor&, PacketPair, const AnsiString& payload) {
    PayloadReader fields(payload.view());
    const int held = LockerReplies::ReadAmount(fields, 4);
    const int kept = LockerReplies::ReadAmount(fields, 4);
    RequireWhole(fields, "bank answer cut short");
    PlaySound(kTradeSound);
    if (Flow() != nullptr && Flow()->bank != nullptr) Flow()->bank->bankGold = kept;
    SetGoldHeld(held);
    MainForm->viewportRedraw = 1;
}

// Reads an id of 4 bytes, then the last style, the base price and the price per level at 2 bytes
// each.
void BankReplies::BarberOpen(PacketProcessor&, PacketPair, const AnsiString& payload) {
    PayloadReader fields(payload.view());
    const int id = fields.Number(4);
    // The last style is a signed 16-bit number: 40000 stands for a negative
    // one, which offers the fewest styles.
    const int last = static_cast<std::int16_t>(fields.Number(2));
    int base = fields.Number(2);
    int perLevel = fields.Number(2);
    // A payload under 9 bytes, such as one of 6 that ends after the last style, gets a base price
    // of 0 and 20 per level. This replaces whatever the two price reads returned, and no exception
    // is thrown.
    if (payload.Length() < kBarberOfferBytes) {
        base = 0;
        perLevel = kDefaultPricePerLevel;
    }
    if (Flow() != nullptr && Flow()->barber != nullptr) Flow()->barber->Open(id, last, base, perLevel);
}

void BankReplies::HairstyleBought(PacketProcessor& processor, PacketPair, const AnsiString& payload) {
    PayloadReader fields(payload.view());
    const int gold = LockerReplies::ReadAmount(fields, 4);
    RequireWhole(fields, "haircut answer cut short");
    SetGoldHeld(gold);
    // Whatever follows the gold is handed on whole as the appearance change, so the gold must be
    // read first.
    processor.ApplyAppearanceChange(AnsiString(fields.Rest()));
    PlaySound(kTradeSound);
    if (Flow() != nullptr && Flow()->barber != nullptr) Flow()->barber->Close();
}
