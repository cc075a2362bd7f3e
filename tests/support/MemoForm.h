/*
 * Extends the shop form for tests of the information window: the constructor puts fonts and a
 * two-record NPC table on the form, Send feeds a packet in, and Rows reads back what the
 * controller then lists. The form is given plain pointers to members declared here, so their
 * lifetimes have to be kept in step.
 */
#pragma once
// The game screen of the shop's items with the fonts loaded, two NPCs (1 a
// rat, 2 a guard) and the packets handed to the dispatcher: what the
// information window's pages are built from.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "data/pub/NpcValue.h"
#include "data/pub/NpcValues.h"
#include "dispatch/PacketProcessor.h"
#include "fontgen/FontDir.h"
#include "runtime/text/FontLibrary.h"
#include "tests/support/ShopForm.h"
#include "windows/MemoController.h"
#include "world/Fonts.h"

namespace morvane::test {

struct MemoForm : ShopForm {
    MemoForm() {
        // A function-local static, so the font folder is read once per process however many forms
        // are built.
        static const bool loaded = morvane::text::FontLibrary::Instance().LoadFolder(MORVANE_GENERATED_FONT_DIR) > 0;
        (void)loaded;
        form.WithSurfaces();
        form->Fonts = &fonts;
        const PubFileWriter w = PubFileWriter::Npcs();
        const std::vector<std::string> records = {
            w.Record({"Rat"}, {{NpcValue::kLevel, 2}, {NpcValue::kHp, 30}}),
            w.Record({"Guard"}, {{NpcValue::kLevel, 9},
                                 {NpcValue::kHp, 400},
                                 {NpcValue::kBehaviour, 1},
                                 {NpcValue::kMinDamage, 4},
                                 {NpcValue::kMaxDamage, 9}}),
        };
        const std::vector<System::AnsiString> parts = {
            System::AnsiString(w.Part(1, 1, static_cast<int>(records.size()), records))};
        npcData = std::make_unique<NpcValues>(System::AnsiString("./"), 0);
        npcData->Load(&parts);
        form->NpcValues = npcData.get();
    }
    ~MemoForm() {
        // Members of this struct are destroyed before the inherited form, which without these two
        // lines would still point at them.
        form->Fonts = nullptr;
        form->NpcValues = nullptr;
    }

    MemoController& Memo() { return *Flow().memo; }
    void Send(int family, int action, const std::string& payload) {
        // The dispatcher takes the action before the family, the reverse of this method's
        // parameters.
        form->Client->dispatcher->DispatchPacket(action, family, System::AnsiString(payload));
    }
    // Every row as "label|value".
    std::vector<std::string> Rows() {
        std::vector<std::string> out;
        for (int i = 0; i < Memo().Count(); ++i)
            out.push_back(Memo().labels.Get(i).str() + "|" + Memo().values.Get(i).str());
        return out;
    }
    // The rows after the first `skip`.
    std::vector<std::string> RowsFrom(int skip) {
        std::vector<std::string> all = Rows();
        // The clamp keeps the start in range: with 3 rows and a skip of 5 it is end(), giving an
        // empty list.
        return std::vector<std::string>(all.begin() + std::min<std::size_t>(all.size(), skip), all.end());
    }

    ::Fonts fonts{1};
    std::unique_ptr<NpcValues> npcData;
};

}  // namespace morvane::test
