#pragma once

namespace Graphics {

// A read-only property: reading calls the owner's getter; a pointer value
// can be used with -> directly (bitmap->Canvas->TextOut(...)).
template <class Owner, class T, auto Getter>
class ReadProperty {
public:
    explicit ReadProperty(Owner* owner) : owner_(owner) {}
    ReadProperty(const ReadProperty&) = delete;
    ReadProperty& operator=(const ReadProperty&) = delete;

    operator T() const { return (owner_->*Getter)(); }
    T operator()() const { return (owner_->*Getter)(); }
    T operator->() const { return (owner_->*Getter)(); }

private:
    Owner* owner_;
};

}  // namespace Graphics
