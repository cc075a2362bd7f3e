#pragma once
// Base of the framework's persistent objects: string lists, graphics
// objects, the clipboard and, through TComponent, every component.

#include "runtime/system/TObject.h"

namespace Classes {

class TPersistent : public System::TObject {};

}  // namespace Classes
