// The switches of the deck: OPACITY, MOLECULES, SCATTERING, PRESSURE,
// CORRECTION, LTE, NLTE, CONVECTION, TURBULENCE, SURFACE and CALL.
#include <array>
#include <string_view>

#include "varnel7v/input/deck.h"
#include "varnel7v/input/scanner.h"
#include "varnel7v/records/bhyd.h"
#include "varnel7v/records/conv.h"
#include "varnel7v/records/flux.h"
#include "varnel7v/records/free.h"
#include "varnel7v/records/if.h"
#include "varnel7v/records/junk.h"
#include "varnel7v/records/mus.h"
#include "varnel7v/records/rhox.h"
#include "varnel7v/records/turbpr.h"

namespace varnel7v::deck {

namespace {

// The opacity names in the order of `ifop`.
constexpr std::array<std::string_view, max_opacity_switches> opacity_names = {
    "H1",    "H2PLUS",   "HMINUS", "HRAY",   "HE1",      "HE2",   "HEMINUS",
    "HERAY", "COOL",     "LUKE",   "HOT",    "ELECTRON", "H2RAY", "HLINES",
    "LINES", "LINESCAT", "XLINES", "XLSCAT", "XCONT",    "XSCAT"};

// ON gives 1, OFF 0; any other sub-word is not understood.
std::int32_t on_or_off() {
  const std::int32_t sub = iwordf(card);
  if (sub == word_on) return 1;
  if (sub == word_off) return 0;
  not_understood();
}

}  // namespace

then opacity_card(std::int32_t) {
  const std::int32_t sub = iwordf(card);
  if (sub == keyword_code("IFOP")) {
    // All twenty switches, from this card.
    free.numcol = free.letcol;
    // One number is read for each element of ifop and rounded by to_integer; all of them must
    // stand behind IFOP, because the number search starts at the word's column.
    for (std::int32_t& s : if_.ifop) s = to_integer(freeff(card));
    return then::next_card;
  }
  // Every name on the card receives this value: 1 after ON, 0 after OFF.
  std::int32_t value = 0;
  if (sub == word_on) {
    value = 1;
  } else if (sub != word_off) {
    not_understood();
  }
  // The names take the rest of the card.
  free.more = 1;
  // With more set to 1, running out of words sets iffail instead of stopping the run, and that is
  // the only way this loop ends.
  for (;;) {
    const std::int32_t name = iwordf(card);
    if (free.iffail == 1) return then::next_word;
    int i = 0;
    // Names are compared by keyword_code, which reads only the first six characters, so HMINUS
    // matches index 2 and sets ifop[2].
    while (i < max_opacity_switches && keyword_code(opacity_names[i]) != name) {
      ++i;
    }
    // An unknown name is handled as not understood after the names before it on the card have
    // already been set.
    if (i == max_opacity_switches) not_understood();
    if_.ifop[i] = value;
  }
}

then molecules_card(std::int32_t) {
  if_.ifmol = on_or_off();
  return then::next_word;
}

then scattering_card(std::int32_t) {
  if_.ifscat = on_or_off();
  return then::next_word;
}

then pressure_card(std::int32_t) {
  if_.ifpres = on_or_off();
  return then::next_word;
}

then correction_card(std::int32_t) {
  if_.ifcorr = on_or_off();
  // Correction OFF also zeroes flxerr and flxdrv over the nrhox depths in store, so later steps
  // see no correction left over.
  if (if_.ifcorr == 0) {
    for (int j = 0; j < rhox.nrhox; ++j) {
      flux.flxerr[j] = 0.0;
      flux.flxdrv[j] = 0.0;
    }
  }
  return then::next_word;
}

// Back to thermal equilibrium for hydrogen and H-minus at the depths of
// the model in store.
then lte_card(std::int32_t) {
  if_.nlteon = 0;
  junk.wlte = make_cell("LTE");
  for (int j = 0; j < rhox.nrhox; ++j) {
    // All six rows of bhyd and bmin are set to 1 at each depth; NLTE below only sets the flag and
    // leaves these arrays as they are.
    for (int i = 0; i < 6; ++i) bhyd.bhyd[i][j] = 1.0;
    bhyd.bmin[j] = 1.0;
  }
  return then::next_word;
}

then nlte_card(std::int32_t) {
  if_.nlteon = 1;
  junk.wlte = make_cell("NLTE");
  return then::next_word;
}

then convection_card(std::int32_t) {
  conv.ifconv = on_or_off();
  if (conv.ifconv == 1) {
    // The mixing length is the number that follows ON on the same card.
    free.numcol = free.letcol;
    conv.mixlth = freeff(card);
  } else {
    // OFF puts the mixing length back to 1 and zeroes all eight convective arrays over the nrhox
    // depths.
    conv.mixlth = 1.0;
    for (depth_array* a :
         {&conv.dltdlp, &conv.heatcp, &conv.dlrdlt, &conv.velsnd, &conv.grdadb,
          &conv.hscale, &conv.flxcnv, &conv.vconv}) {
      for (int j = 0; j < rhox.nrhox; ++j) (*a)[j] = 0.0;
    }
  }
  return then::next_word;
}

then turbulence_card(std::int32_t) {
  turbpr.ifturb = on_or_off();
  if (turbpr.ifturb == 1) {
    free.numcol = free.letcol;
    // The four turbulence numbers follow ON in the order trbfdg, trbpow, trbsnd, trbcon.
    turbpr.trbfdg = freeff(card);
    turbpr.trbpow = freeff(card);
    turbpr.trbsnd = freeff(card);
    turbpr.trbcon = freeff(card);
  } else {
    turbpr.trbfdg = 0.0;
    turbpr.trbpow = 0.0;
    turbpr.trbsnd = 0.0;
    turbpr.trbcon = 0.0;
  }
  return then::next_word;
}

then surface_card(std::int32_t) {
  const std::int32_t sub = iwordf(card);
  if (sub == keyword_code("INTENS")) {
    const std::int32_t n = to_integer(freeff(card));
    // The count is checked before any cosine is read, so n is within 1..max_mu when the loop fills
    // angle.
    if (n < 1 || n > max_mu) {
      refuse(" BAD DIRECTION COUNT ", "SURFACE INTENSITY count out of range");
    }
    mus.nmu = n;
    // The cosines may continue on following cards.
    for (int i = 0; i < n; ++i) mus.angle[i] = freefr(card);
    // ifsurf is 2 for intensities, 1 for flux and 0 for off; FLUX and OFF both leave a single
    // direction.
    if_.ifsurf = 2;
  } else if (sub == keyword_code("FLUX")) {
    if_.ifsurf = 1;
    mus.nmu = 1;
  } else if (sub == word_off) {
    if_.ifsurf = 0;
    mus.nmu = 1;
  } else {
    not_understood();
  }
  return then::next_word;
}

then call_card(std::int32_t) {
  dummyr();
  return then::next_word;
}

}  // namespace varnel7v::deck
