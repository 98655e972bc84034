#include "varnel7v/opacity/linop.h"

namespace varnel7v {

// Not built yet: add nothing.
void linop(std::int32_t, std::int32_t&, double&) {}
void linsop(std::int32_t, std::int32_t&, double&) {}
void xlinop() {}
void xlisop() {}
void xconop() {}
void xsop() {}

}  // namespace varnel7v
