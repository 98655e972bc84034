// The model-deck reader.
//
// readin(mode) reads one model deck of keyword cards from unit 5 into the
// shared records, up to the keyword BEGIN, after which the model is
// completed and printed, or up to END.  Mode 20 is the spectrum program's
// (END returns with an empty model), mode 1 the model iteration's (END
// ends the run; the completion checks that an iteration can start and also
// lists the iteration plan and the frequency set).
#pragma once

#include <cstdint>

namespace varnel7v {

void readin(std::int32_t mode);

}  // namespace varnel7v
