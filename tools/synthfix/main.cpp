// synthfix: writes the inputs of the spectrum program from a recipe.
#include <cstdio>
#include <iostream>
#include <string>

#include "model.h"
#include "recipe.h"
#include "writers.h"

namespace {

// Printed to standard error when any command-line argument is given; the recipe comes only on
// standard input.
const char* const usage = R"(usage: synthfix < RECIPE

Writes the control card, the continuum table file and the synthesis file
that the spectrum program lumora reads, and on request a model deck.  It
stands in for the line-opacity and continuum steps that lie outside the
system: the continuous opacities follow a given power law in wavelength and
column mass, and every line adds a Gaussian or Voigt profile of given
strength.  Meant for tests and demonstrations, not for science.  The
recipe comes on standard input; the files go to the working directory.

Recipe keywords, one per line ('#' starts a comment):
  card RHOXJ R1 R101 [PH1 PC1 PSI1 PRDDOP PRDPOW]   control card values
  run WLBEG WLEND RESOLU          the run's range (nm) and resolving power
  turbv KMS | linout N | ifvac N  further synthesis-header values (0)
  edges W1 W2 ...                 absorption edges, nm, increasing (2..377)
  depths list RHOX1 RHOX2 ...     the model's column masses, g/cm2
  depths log FIRST LAST N         N points spaced evenly in log column mass
  depths deck FILE                the READ DECK cards of an existing deck
  absorption K0 [LAMBDA0 P RHOX0 Q]
  scattering S0 [LAMBDA0 P RHOX0 Q]
        continuous opacity per gram K0 (wave/LAMBDA0)^P (rhox/RHOX0)^Q
  line WLVAC ETA gauss WIDTH [wl=WL]
  line WLVAC ETA voigt WIDTH A [wl=WL]
        a line whose opacity is ETA x profile x continuous absorption at
        its centre, the profile 1 at WLVAC, of Doppler width WIDTH (nm) and
        damping A; WL is the listed wavelength (default WLVAC)
  run-lines PARAMETERS LINES ETA_PER_GF DOPPLER_KMS A
        the run and its lines from a prepared run: the run-parameter record
        (tape 93) gives the range, resolving power, turbulent velocity,
        linout and air/vacuum; every line record of LINES (tape 14) becomes
        a Voigt line of opacity ETA_PER_GF x gf x continuous absorption,
        Doppler velocity DOPPLER_KMS and damping A, and carries its record
        into the synthesis file.  This stands in for the line-opacity step.
  deck flux | deck intensity MU1 MU2 ...
        also write a model deck (READ DECK) on the depth points
  deck-scattering on|off, teff T, logg G, title TEXT   deck details
  temperature grey                T^4 = 3/4 Teff^4 (tau + 2/3) (default)
  temperature linear A B          temperatures that make the Planck function
        at the first grid point A + B tau, tau the continuum optical depth
        (absorption constant in depth, no continuous scattering)
  output card|continuum|synthesis|deck PATH
        (defaults fort.25, fort.10, fort.9, model.deck)
)";

}  // namespace

int main(int argc, char**) {
  // argv goes unused, so any argument is a misuse; status 2 keeps it apart from status 1, which
  // fail uses for a bad recipe or file.
  if (argc != 1) {
    std::fputs(usage, stderr);
    return 2;
  }
  // The order matters: read_recipe checks the recipe and, for run-lines, reads the run files that
  // set the range; make_grid needs the final wlbeg, wlend and resolu; make_model needs the grid's
  // first wavelength for deck temperatures.
  const synthfix::Recipe recipe = synthfix::read_recipe(std::cin);
  const synthfix::Grid grid = synthfix::make_grid(recipe);
  const synthfix::Model model = synthfix::make_model(recipe, grid);
  // Errors found while reading the recipe, building the grid or building the model end the program
  // before any of these writers runs.
  synthfix::write_card(recipe);
  synthfix::write_continuum(recipe, model);
  synthfix::write_synthesis(recipe, grid, model);
  // Only when a deck keyword was given; the model holds temperatures only in that case.
  if (recipe.deck) synthfix::write_deck(recipe, model);
  // grid.wave(1) is the run's first point, the first at or above wlbeg.
  std::printf("synthfix: %d grid points from %.10g nm, %zu depths, %zu lines\n",
              grid.length, grid.wave(1), model.rhox.size(), recipe.lines.size());
  return 0;
}
