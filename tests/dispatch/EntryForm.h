#pragma once
// A dispatch form for entering the world: the map, the world collections,
// the registry and the four data sets under the form's folder, with the
// payloads of the entry replies and the files the server sends.

#include <array>
#include <string>
#include <vector>

#include "app/GameController.h"
#include "data/Config.h"
#include "data/WinRegister.h"
#include "data/pub/ClassValues.h"
#include "data/pub/ItemValues.h"
#include "data/pub/NpcValues.h"
#include "data/pub/SkillValues.h"
#include "interface/ChatController.h"
#include "interface/InventoryController.h"
#include "interface/PaperdollController.h"
#include "interface/SpellController.h"
#include "interface/StatusController.h"
#include "tests/dispatch/DispatchForm.h"
#include "tests/support/PubFileWriter.h"
#include "world/MapController.h"
#include "world/MapItems.h"
#include "world/Npcs.h"

namespace morvane::test {

struct EntryForm : DispatchForm {
    EntryForm() {
        form.With<Config>().With<MapController>().With<Npcs>().With<MapItems>().With<WinRegister>();
        form.Folder().MakeFolder("maps");
        form.Folder().MakeFolder("pub");
        form->ItemValues = new ItemValues("./pub/", 0);
        form->NpcValues = new NpcValues("./pub/", 0);
        form->SkillValues = new SkillValues("./pub/", 0);
        form->ClassValues = new ClassValues("./pub/", 0);
    }
    ~EntryForm() {
        delete form->ItemValues;
        delete form->NpcValues;
        delete form->SkillValues;
        delete form->ClassValues;
        form->ItemValues = nullptr;
        form->NpcValues = nullptr;
        form->SkillValues = nullptr;
        form->ClassValues = nullptr;
    }

    MapController& Map() { return *form->MapController; }
    StatusController& Status() { return *Panels().status; }
    std::string File(const std::string& name) { return form.Folder().Read(name); }
    bool Exists(const std::string& name) { return form.Folder().Exists(name); }
    // The requests sent so far as (family, action, payload).
    std::vector<std::string> Requests() {
        std::vector<std::string> out;
        for (const Frame& f : Sent()) out.push_back(std::to_string(f.family) + "/" + std::to_string(f.action));
        return out;
    }
};

// A data file's version as 5/3 announces it.
struct Version {
    int identity1 = 0;
    int identity2 = 0;
    int count = 0;
};

// The numeric block of the welcome payload, 98 bytes of zero fields, with
// fields set by position.
struct WelcomeBlock {
    std::string bytes = std::string(98, '\x01');
    WelcomeBlock& Set(int position, int width, unsigned value) {
        bytes.replace(static_cast<std::size_t>(position - 1), static_cast<std::size_t>(width), N(value, width));
        return *this;
    }
    WelcomeBlock& Raw(int position, const std::string& raw) {
        bytes.replace(static_cast<std::size_t>(position - 1), raw.size(), raw);
        return *this;
    }
};

inline std::string Welcome(const std::string& name, const std::string& block) {
    return name + FF + "Title" + FF + "Guild" + FF + "Rank" + FF + block;
}

struct Accepted {
    int session = 7;
    unsigned entry = 123456;
    int map = 12;
    int checksum1 = 0;
    int checksum2 = 0;
    int size = 0;
    std::array<Version, 4> files{};
    std::string welcome = Welcome("Aria", WelcomeBlock().bytes);

    std::string Payload() const {
        std::string p = N2(1) + N2(static_cast<unsigned>(session)) + N4(entry) + N2(static_cast<unsigned>(map)) +
                        N2(static_cast<unsigned>(checksum1)) + N2(static_cast<unsigned>(checksum2)) +
                        N3(static_cast<unsigned>(size));
        for (const Version& v : files) {
            p += N2(static_cast<unsigned>(v.identity1)) + N2(static_cast<unsigned>(v.identity2)) +
                 N2(static_cast<unsigned>(v.count));
        }
        return p + welcome;
    }
};

// A map file of the given checksums with a body that holds a zero byte.
inline std::string MapBytes(int checksum1, int checksum2) {
    return "MMF" + N2(static_cast<unsigned>(checksum1)) + N2(static_cast<unsigned>(checksum2)) +
           std::string("body\0with zero", 14);
}

}  // namespace morvane::test
