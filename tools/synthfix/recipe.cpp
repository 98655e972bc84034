/*
 * Reads the keyword recipe line by line into a Recipe and checks it as a whole at the end. Each
 * line, cut at its first '#', is split into whitespace words, and read_keyword dispatches on the
 * first word. Words hands out numbers and words with messages that name the line. Every error goes
 * through fail, which prints and exits with status 1, so no partly read recipe is ever returned.
 * Later keywords replace earlier scalar settings, while edges, lines and intensity angles add to
 * what earlier lines gave.
 */
#include "recipe.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <istream>
#include <sstream>

#include "run_lines.h"

namespace synthfix {

// Declared [[noreturn]], so callers such as rhox_from_deck may end a path on it without returning
// a value.
void fail(const std::string& reason) {
  std::fprintf(stderr, "synthfix: %s\n", reason.c_str());
  std::exit(1);
}

// For example k0 1, lambda0 500, p -1 and q 0 give 2 at 250 nm for any rhox.
double OpacityLaw::at(double wave, double rhox) const {
  return k0 * std::pow(wave / lambda0, p) * std::pow(rhox / rhox0, q);
}

namespace {

struct Words {
  std::vector<std::string> w;
  std::string where;

  // The whole word must parse: "1.5x" fails because strtod stops before the end, and a word with
  // no number fails because end stays at its start.
  double number(std::size_t i) const {
    if (i >= w.size()) fail(where + ": a number is missing");
    char* end = nullptr;
    const double v = std::strtod(w[i].c_str(), &end);
    if (end == w[i].c_str() || *end != '\0')
      fail(where + ": not a number: " + w[i]);
    return v;
  }
  double number_or(std::size_t i, double fallback) const {
    return i < w.size() ? number(i) : fallback;
  }
  // Any number without a fraction and within int32 magnitude is accepted, so "3e2" gives 300 while
  // "2.5" fails.
  std::int32_t integer(std::size_t i) const {
    const double v = number(i);
    if (v != std::trunc(v) || std::fabs(v) > 2147483647.0)
      fail(where + ": not an integer: " + w[i]);
    return static_cast<std::int32_t>(v);
  }
  const std::string& word(std::size_t i) const {
    if (i >= w.size()) fail(where + ": a word is missing");
    return w[i];
  }
};

OpacityLaw read_law(const Words& x) {
  OpacityLaw law;
  // Only k0 is required; the defaults 500, 0, 1 and 0 make a law constant in wavelength and depth.
  law.k0 = x.number(1);
  law.lambda0 = x.number_or(2, 500.0);
  law.p = x.number_or(3, 0.0);
  law.rhox0 = x.number_or(4, 1.0);
  law.q = x.number_or(5, 0.0);
  if (law.k0 < 0.0 || law.lambda0 <= 0.0 || law.rhox0 <= 0.0)
    fail(x.where + ": the law needs k0 >= 0, lambda0 > 0 and rhox0 > 0");
  return law;
}

Line read_line(const Words& x) {
  Line line;
  line.wlvac = x.number(1);
  line.eta = x.number(2);
  // The shape is read before the width, so a line that stops after ETA reports a missing word.
  const std::string& shape = x.word(3);
  line.width = x.number(4);
  std::size_t next = 5;
  if (shape == "gauss") {
    line.profile = Profile::gauss;
  } else if (shape == "voigt") {
    line.profile = Profile::voigt;
    line.damping = x.number(5);
    next = 6;
  } else {
    fail(x.where + ": the profile is gauss or voigt, not " + shape);
  }
  // damping stays 0 for gauss lines, so its test only matters for voigt.
  if (line.wlvac <= 0.0 || line.width <= 0.0 || line.eta < 0.0 ||
      line.damping < 0.0)
    fail(x.where + ": a line needs wlvac > 0, eta >= 0, width > 0, a >= 0");
  line.fields.wl = line.wlvac;
  for (; next < x.w.size(); ++next) {
    const std::string& opt = x.w[next];
    if (opt.rfind("wl=", 0) == 0) {
      // A one-off Words with the value at index 1 gives the text after "wl=" the same number
      // checks and line-named messages.
      Words v{{"", opt.substr(3)}, x.where};
      line.fields.wl = v.number(1);
    } else {
      fail(x.where + ": unknown line option " + opt);
    }
  }
  return line;
}

void read_keyword(Recipe& r, const Words& x) {
  const std::string& key = x.w[0];
  if (key == "card") {
    r.card_given = true;
    // All eight values are read, missing ones as 0; the count test after this needs the keyword
    // plus at least three values.
    for (std::size_t i = 0; i < 8; ++i) r.card[i] = x.number_or(i + 1, 0.0);
    if (x.w.size() < 4) fail(x.where + ": card needs at least rhoxj r1 r101");
  } else if (key == "run") {
    r.wlbeg = x.number(1);
    r.wlend = x.number(2);
    r.resolu = x.number(3);
  } else if (key == "turbv") {
    r.turbv = static_cast<float>(x.number(1));
  } else if (key == "linout") {
    r.linout = x.integer(1);
  } else if (key == "ifvac") {
    r.ifvac = x.integer(1);
  } else if (key == "edges") {
    for (std::size_t i = 1; i < x.w.size(); ++i) r.edges.push_back(x.number(i));
  } else if (key == "depths") {
    const std::string& how = x.word(1);
    if (how == "list") {
      r.depth_source = DepthSource::list;
      for (std::size_t i = 2; i < x.w.size(); ++i)
        r.depth_list.push_back(x.number(i));
    } else if (how == "log") {
      r.depth_source = DepthSource::log;
      // The log form packs first, last and count into depth_list, which make_model unpacks.
      r.depth_list = {x.number(2), x.number(3), double(x.integer(4))};
    } else if (how == "deck") {
      r.depth_source = DepthSource::deck;
      r.depth_deck = x.word(2);
    } else {
      fail(x.where + ": depths list, log or deck, not " + how);
    }
  } else if (key == "absorption") {
    r.absorption = read_law(x);
  } else if (key == "scattering") {
    r.scattering = read_law(x);
  } else if (key == "line") {
    r.lines.push_back(read_line(x));
  } else if (key == "run-lines") {
    RunLinesRecipe run;
    run.parameters_path = x.word(1);
    run.lines_path = x.word(2);
    run.eta_per_gf = x.number(3);
    run.doppler_kms = x.number(4);
    run.damping = x.number(5);
    if (run.eta_per_gf < 0.0 || run.doppler_kms <= 0.0 || run.damping < 0.0)
      fail(x.where + ": run-lines needs ETA_PER_GF >= 0, DOPPLER > 0, A >= 0");
    // Sets the run's range, resolving power, turbv, linout and ifvac at once and appends the
    // lines; later run, turbv, linout or ifvac keywords replace those values.
    add_run_lines(r, run);
  } else if (key == "deck") {
    r.deck = true;
    const std::string& how = x.word(1);
    if (how == "flux") {
      r.ifsurf = 1;
    } else if (how == "intensity") {
      r.ifsurf = 2;
      for (std::size_t i = 2; i < x.w.size(); ++i) r.angles.push_back(x.number(i));
      if (r.angles.empty()) fail(x.where + ": intensity needs direction cosines");
    } else {
      fail(x.where + ": deck flux or deck intensity MU..., not " + how);
    }
  } else if (key == "deck-scattering") {
    // Any word other than "on" turns deck scattering off.
    r.deck_scattering = x.word(1) == "on";
  } else if (key == "teff") {
    r.teff = x.number(1);
  } else if (key == "logg") {
    r.logg = x.number(1);
  } else if (key == "title") {
    // Words are joined by single spaces, so the title's original spacing is not kept.
    r.title.clear();
    for (std::size_t i = 1; i < x.w.size(); ++i)
      r.title += (i > 1 ? " " : "") + x.w[i];
  } else if (key == "temperature") {
    const std::string& how = x.word(1);
    if (how == "grey") {
      r.temperatures = Temperatures::grey;
    } else if (how == "linear") {
      r.temperatures = Temperatures::linear;
      r.source_a = x.number(2);
      r.source_b = x.number(3);
    } else {
      fail(x.where + ": temperature grey or linear A B, not " + how);
    }
  } else if (key == "output") {
    const std::string& which = x.word(1);
    const std::string& path = x.word(2);
    if (which == "card") r.card_path = path;
    else if (which == "continuum") r.continuum_path = path;
    else if (which == "synthesis") r.synthesis_path = path;
    else if (which == "deck") r.deck_path = path;
    else fail(x.where + ": output card, continuum, synthesis or deck");
  } else {
    fail(x.where + ": unknown keyword " + key);
  }
}

// Runs once after the last line, so requirements that span keywords hold whatever order the recipe
// uses.
void check(const Recipe& r) {
  if (!r.card_given) fail("the recipe has no card");
  if (r.resolu <= 0.0 || r.wlbeg <= 0.0 || r.wlend <= r.wlbeg)
    fail("run needs wlbeg > 0, wlend > wlbeg and resolu > 0");
  if (r.edges.size() < 2 || r.edges.size() > 377)
    fail("edges needs 2 to 377 wavelengths");
  // With two or more edges the loop runs at least once, so the first edge's sign is always tested.
  for (std::size_t i = 1; i < r.edges.size(); ++i)
    if (!(r.edges[i] > r.edges[i - 1]) || r.edges[0] <= 0.0)
      fail("edges must be positive and increasing");
  if (r.depth_source == DepthSource::none) fail("the recipe has no depths");
  // k0 defaults to 0, so a recipe without an absorption keyword stops here.
  if (r.absorption.k0 <= 0.0) fail("the recipe has no absorption law");
  // make_model takes tau as kappa0 rhox for a linear source, which is the continuum optical depth
  // only when absorption is constant in depth and scattering is absent.
  if (r.temperatures == Temperatures::linear &&
      (r.absorption.q != 0.0 || r.scattering.k0 != 0.0))
    fail("a linear source needs absorption constant in depth and no "
         "continuous scattering");
}

}  // namespace

Recipe read_recipe(std::istream& in) {
  const std::string path = "recipe";
  Recipe r;
  std::string text;
  for (int number = 1; std::getline(in, text); ++number) {
    const std::size_t hash = text.find('#');
    // A '#' anywhere ends the line's content; there is no escape.
    if (hash != std::string::npos) text.erase(hash);
    Words x;
    // Numbers count every physical line, blank and comment lines included, so messages match the
    // recipe text.
    x.where = path + " line " + std::to_string(number);
    std::istringstream words(text);
    for (std::string w; words >> w;) x.w.push_back(w);
    if (!x.w.empty()) read_keyword(r, x);
  }
  check(r);
  return r;
}

}  // namespace synthfix
