#include "varnel7v/opacity/coolop.h"

namespace varnel7v {

// Not built yet: adds nothing.
void coolop() {}

}  // namespace varnel7v
