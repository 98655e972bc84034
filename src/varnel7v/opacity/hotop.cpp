#include "varnel7v/opacity/hotop.h"

namespace varnel7v {

// Not built yet: adds nothing.
void hotop() {}

}  // namespace varnel7v
