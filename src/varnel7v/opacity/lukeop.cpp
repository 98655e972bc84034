#include "varnel7v/opacity/lukeop.h"

namespace varnel7v {

// Not built yet: adds nothing.
void lukeop() {}

}  // namespace varnel7v
