/*
 * Holds just the out-of-line destructor, which leaves the owner untouched.
 */
#include "runtime/classes/TComponent.h"

namespace Classes {

TComponent::~TComponent() = default;

}  // namespace Classes
