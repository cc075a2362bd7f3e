// The bank's and the barber's packets: the windows they open and the gold
// their answers leave.

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "dispatch/PacketProcessor.h"
#include "tests/support/ShopForm.h"
#include "windows/BankController.h"
#include "windows/BarberController.h"

namespace {

using morvane::test::N1;
using morvane::test::N2;
using morvane::test::N3;
using morvane::test::N4;
using morvane::test::ShopForm;

struct Replies : ShopForm {
    void Send(int family, int action, const std::string& payload) {
        // DispatchPacket takes the action before the family, the reverse of the order used by
        // Send.
        form->Client->dispatcher->DispatchPacket(action, family, System::AnsiString(payload));
    }
};

TEST(BankReplies, TheBankOpensAndItsAnswersSetBothGoldFigures) {
    Replies s;
    s.Send(36, 13, N4(1200) + N3(44) + N1(3));
    const BankController& bank = *s.Flow().bank;
    // The later checks read a window that has to be open, so the test stops here if it is not.
    ASSERT_EQ(bank.open, 1);
    EXPECT_EQ(bank.dialogId, 44);
    EXPECT_EQ(bank.bankGold, 1200);
    EXPECT_EQ(bank.upgradeLevel, 3);

    // The first number is the gold carried and the second the gold in the bank. Carried gold is
    // kept twice, as the amount of item 1 in the inventory and as the status figure, and both must
    // follow the answer.
    s.Send(36, 3, N4(300) + N4(1400));
    EXPECT_EQ(bank.bankGold, 1400);
    EXPECT_EQ(s.Panels().inventory->GetItemAmount(1), 300);
    EXPECT_EQ(s.Panels().status->gold, 300);

    // Seven bytes, one short of two four-byte numbers. The first number is complete, yet it is not
    // used either.
    s.Send(36, 3, N4(1) + N3(2));
    EXPECT_EQ(s.Panels().status->gold, 300) << "a cut answer changes nothing";
    // Mended: a bank figure past the largest int read negative.
    s.Send(36, 3, N4(5) + std::string(4, '\xFC'));
    EXPECT_EQ(bank.bankGold, INT_MAX);
}

TEST(BankReplies, TheBarberOfferSetsItsPriceAndStyles) {
    struct Row {
        const char* name;
        std::string payload;
        int level;
        int wantLast, wantPrice;
    };
    // With a price per level the sum is 100 + 12 * 5 = 160. Without one the base is left out: 10 *
    // 20 = 200. A last style below 20 is raised to 20, and 40000 read as signed is -25536, so it
    // ends there too.
    const Row rows[] = {
        {"base and a price per level", N4(9) + N2(33) + N2(100) + N2(5), 12, 33, 160},
        {"a short offer costs 20 a level", N4(9) + N2(33) + N2(100), 10, 33, 200},
        {"fewer than 20 styles offer 20", N4(9) + N2(10) + N2(50) + N2(0), 10, 20, 50},
        {"a style number past 15 bits is negative: 20", N4(9) + N2(40000) + N2(50) + N2(0), 10, 20, 50},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Replies s;
        // The level has to be set before the offer, because the price is worked out when the
        // packet arrives.
        s.Panels().status->level = r.level;
        s.Send(38, 13, r.payload);
        const BarberController& barber = *s.Flow().barber;
        ASSERT_EQ(barber.open, 1);
        EXPECT_EQ(barber.barberId, 9);
        EXPECT_EQ(barber.lastStyle, r.wantLast);
        EXPECT_EQ(barber.price, r.wantPrice);
    }
}

TEST(BankReplies, AHaircutSetsTheGoldAndClosesTheBarber) {
    Replies s;
    // The offer opens the barber first, so that the closing below is a change.
    s.Send(38, 13, N4(9) + N2(20) + N2(100) + N2(0));
    s.Send(38, 5, N4(400));
    EXPECT_EQ(s.Flow().barber->open, 0);
    EXPECT_EQ(s.Panels().inventory->GetItemAmount(1), 400);
    EXPECT_EQ(s.Panels().status->gold, 400);
}

}  // namespace
