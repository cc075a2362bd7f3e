#pragma once
// Root of the framework's object model.

namespace System {

class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = default;
    TObject& operator=(const TObject&) = default;
    virtual ~TObject() = default;

    // Message dispatch of the old framework; nothing here answers messages.
    virtual void Dispatch(void* message) {}
};

}  // namespace System
