#include "runtime/forms/TScreen.h"

namespace Forms {

TScreen Screen;

}  // namespace Forms
