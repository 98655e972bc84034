// The recipe: what the fixture files should hold, read from a small
// keyword file (see the usage text in main.cpp).
#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace synthfix {

[[noreturn]] void fail(const std::string& reason);

// kappa(wave, rhox) = k0 (wave / lambda0)^p (rhox / rhox0)^q, per gram.
struct OpacityLaw {
  double k0 = 0.0;
  double lambda0 = 500.0;
  double p = 0.0;
  double rhox0 = 1.0;
  double q = 0.0;
  double at(double wave, double rhox) const;
};

enum class Profile { gauss, voigt };

// The fields of the line record that the programs pass through; the
// generator fills them with plain values of its own.
struct LineFields {
  double wl = 0.0;  // as listed, sign as listed
  double e = 0.0;
  double ep = 0.0;
  std::string label = "LOWER";
  std::string labelp = "UPPER";
  std::string other1 = "SYNTHFIX";
  std::string other2 = "";
  std::int32_t nelion = 0;
  float gammar = 0.0f, gammas = 0.0f, gammaw = 0.0f;
  std::string ref = "SFIX";
  std::int32_t nblo = 0, nbup = 0, iso1 = 0;
  float x1 = 0.0f;
  std::int32_t iso2 = 0;
  float x2 = 0.0f, gflog = 0.0f, xj = 0.0f, xjp = 0.0f, code = 0.0f;
  float elo = 0.0f, gf = 0.0f, gs = 0.0f, gr = 0.0f, gw = 0.0f;
  float dwl = 0.0f, dgflog = 0.0f, dgammar = 0.0f, dgammas = 0.0f,
        dgammaw = 0.0f, extra1 = 0.0f;
  std::int32_t extra2 = 0;
  float extra3 = 0.0f;
};

// One line: its opacity at depth j and wavelength w is
//   eta x profile((w - wlvac) / width) x kappa_abs(wlvac, rhox_j),
// the profile being 1 at the centre.
struct Line {
  double wlvac = 0.0;
  double eta = 0.0;
  Profile profile = Profile::gauss;
  double width = 0.0;    // Doppler width, nm
  double damping = 0.0;  // Voigt damping parameter a
  double peak = 1.0;     // the unnormalised profile at the centre
  LineFields fields;
  // A line taken from a prepared run carries its whole 224-byte line record
  // instead of `fields`.
  std::vector<unsigned char> record;
};

enum class DepthSource { none, list, log, deck };
enum class Temperatures { grey, linear };

struct Recipe {
  bool card_given = false;
  std::array<double, 8> card{};  // rhoxj r1 r101 ph1 pc1 psi1 prddop prdpow

  double wlbeg = 0.0, wlend = 0.0, resolu = 0.0;
  float turbv = 0.0f;
  std::int32_t linout = 0;
  std::int32_t ifvac = 0;

  std::vector<double> edges;  // nm, increasing

  DepthSource depth_source = DepthSource::none;
  std::vector<double> depth_list;  // list, or (first, last, count) for log
  std::string depth_deck;          // deck file for DepthSource::deck

  OpacityLaw absorption;
  OpacityLaw scattering;  // k0 = 0: no continuous scattering
  std::vector<Line> lines;

  // The model deck, written only when asked for.
  bool deck = false;
  std::int32_t ifsurf = 1;
  std::vector<double> angles;
  bool deck_scattering = true;
  double teff = 5777.0, logg = 4.44;
  std::string title = "SYNTHFIX MODEL";
  Temperatures temperatures = Temperatures::grey;
  double source_a = 0.0, source_b = 0.0;  // linear source A + B tau

  std::string card_path = "fort.25";
  std::string continuum_path = "fort.10";
  std::string synthesis_path = "fort.9";
  std::string deck_path = "model.deck";
};

Recipe read_recipe(std::istream& in);

}  // namespace synthfix
