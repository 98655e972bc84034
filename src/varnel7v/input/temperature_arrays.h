// The quantities derived from the temperature structure.
#pragma once

namespace varnel7v {

// For depths 1..nrhox of record temp, from t (K): tk = k T (erg),
// hkt = h / kT (s), hckt = hc / kT (cm), tkev = kT (eV), tlog = ln T, with
// the library's constants.  Used when a deck is completed and when the
// temperature correction has changed t.
void derive_temperature_arrays();

}  // namespace varnel7v
