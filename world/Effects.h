#pragma once
// The map effects. So far only the steps the logic tick and the teardown call.

class Effects {
public:
    void Animate();
    void RemoveFinished();
    void Clear();
};
