#pragma once
// A property of a framework class: a small member that reads through the
// owner's getter and assigns through its setter, so that `form->Width = 705`
// runs SetWidth just as the old framework's properties did. The owner's own
// fields hold the values.

#include <utility>

namespace compat {

template <class Owner, class T, auto Getter, auto Setter>
class Property {
public:
    explicit Property(Owner* owner) : owner_(owner) {}
    Property(const Property&) = delete;

    operator T() const { return (owner_->*Getter)(); }
    T operator()() const { return (owner_->*Getter)(); }
    Property& operator=(const T& value) {
        (owner_->*Setter)(value);
        return *this;
    }
    Property& operator=(const Property& other) { return *this = static_cast<T>(other); }

private:
    Owner* owner_;
};

}  // namespace compat
