#pragma once
// Click-to-walk path finding. So far only the steps the logic tick calls.

class PathFinder {
public:
    void FollowPath();
    void CancelPath();
};
