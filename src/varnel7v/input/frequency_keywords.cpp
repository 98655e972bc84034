// READ FREQUENCIES and WAVELENGTH: the frequency set of the model
// iteration, tabulated or in equal steps.
#include <cmath>

#include "varnel7v/input/deck.h"
#include "varnel7v/input/scanner.h"
#include "varnel7v/records/free.h"
#include "varnel7v/records/freset.h"
#include "varnel7v/records/junk.h"
#include "varnel7v/records/constants.h"

namespace varnel7v::deck {

namespace {

std::int32_t set_index(double x) {
  const std::int32_t nu = to_integer(x);
  if (nu < 1 || nu > max_frequencies) {
    refuse(" BAD FREQUENCY INDEX ", "READ FREQUENCIES index out of range");
  }
  return nu;
}

}  // namespace

// An entry's value below 1e7 is a wavelength in nm, above 1e20 a
// wavenumber in cm-1 times 1e25 (converted with the speed of light held to
// single precision), and a frequency in Hz in between.  The tabulated set
// is the one used, whatever an earlier deck of the stream chose.
then read_frequencies() {
  const std::int32_t numnu = to_integer(freeff(card));
  if (numnu < 1 || numnu > max_frequencies) {
    refuse(" BAD FREQUENCY COUNT ", "READ FREQUENCIES count out of range");
  }
  const std::int32_t nulo = set_index(freeff(card));
  const std::int32_t nuhi = set_index(freeff(card));
  freset.ifwave = 0;
  freset.numnu = numnu;
  freset.nulo = nulo;
  freset.nuhi = nuhi;
  // The set's name.
  free.letcol = free.numcol;
  iwordf(card);
  junk.freqid = free.word;
  free.numcol = free.letcol;
  for (int k = 0; k < numnu; ++k) {
    const std::int32_t nu = set_index(freefr(card));
    double x = freeff(card);
    const double weight = freeff(card);
    if (x < 1.0e7) x = constants::c_light_nm / x;
    if (x > 1.0e20) x = x * constants::c_light_e25_binary32;
    freset.freset[nu - 1] = x;
    freset.rcoset[nu - 1] = weight;
  }
  return then::next_card;
}

// WAVELENGTH wbegin deltaw wend: the point count is taken from the numbers
// as given; then wbegin and deltaw become nm, by the range of wbegin alone
// (wend is not kept).
then wavelength_card(std::int32_t) {
  double wbegin = freeff(card);
  double deltaw = freeff(card);
  const double wend = freeff(card);
  if (!(std::fabs(deltaw) > 0.0)) {
    refuse(" BAD WAVELENGTH STEP ", "WAVELENGTH step zero");
  }
  const double steps = (wend - wbegin) / std::fabs(deltaw) + 0.5;
  // Written so that a NaN fails the test.
  if (!(steps > -1.0 && steps < 2147483647.0)) {
    refuse(" BAD WAVELENGTH COUNT ", "WAVELENGTH point count out of range");
  }
  freset.ifwave = 1;
  freset.nulo = 1;
  freset.numnu = to_integer(steps) + 1;
  freset.nuhi = freset.numnu;
  if (wbegin > 1.0e20) {
    // wavenumbers times 1e25
    deltaw = 1.0e7 / (deltaw / 1.0e25);
    wbegin = 1.0e7 / (wbegin / 1.0e25);
  } else if (wbegin >= 1.0e7) {
    // frequencies in Hz
    deltaw = constants::c_light_nm / deltaw;
    wbegin = constants::c_light_nm / wbegin;
  }
  freset.wbegin = wbegin;
  freset.deltaw = deltaw;
  return then::next_word;
}

}  // namespace varnel7v::deck
