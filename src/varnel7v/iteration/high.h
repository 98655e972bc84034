// Geometric depth of the model.
#pragma once

namespace varnel7v {

// high() writes height.height: the geometric depth below the top point in
// km, the running integral of 1/rho over the column mass rhox (dz = drhox /
// rho), height(1) = 0.  Reads rhox and state (rho).  The integrand 1e-5 /
// rho (km per g cm-2) is left in abtot.abtot, which holds no opacity
// afterwards.
void high();

}  // namespace varnel7v
