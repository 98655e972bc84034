// Hydrogen lines with Stark profiles: bhyd.ahline and bhyd.shline.
#pragma once

#include <cstdint>

namespace varnel7v {

void hlinop();

}  // namespace varnel7v
