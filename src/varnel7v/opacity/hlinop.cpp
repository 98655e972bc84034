#include "varnel7v/opacity/hlinop.h"

namespace varnel7v {

// Not built yet: adds nothing.
void hlinop() {}

}  // namespace varnel7v
