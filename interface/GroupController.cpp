#include "interface/GroupController.h"

void GroupController::Tick() {}

bool GroupController::HasMember(int id) const {
    for (const auto& member : members)
        if (member.first == id) return true;
    return false;
}

System::AnsiString GroupController::GetMemberName(int id) const {
    for (const auto& member : members)
        if (member.first == id) return member.second;
    return {};
}
