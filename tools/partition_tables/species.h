// The level data of one element stage, as the partition-function tables sum
// them: the public NIST ASD and CHIANTI level lists of the shared data
// folder (atomic-levels/levels/<Sym>_<Roman>.txt), isoelectronic donors for
// the stages that have no list (atomic-levels/missing.txt, section A), and
// the ground weights of the next stage (the level-file headers, and
// missing.txt section B where a header does not know them).
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace partition_tables {

struct Species {
  enum class Kind {
    bare_nucleus,   // no electrons: U = 1
    hydrogen_like,  // one electron: levels IP (1 - 1/n^2), weight 2 n^2
    level_list,     // listed (or donated) levels
  };
  int z = 0;
  int stage = 0;
  Kind kind = Kind::level_list;
  double ip_cm = 0.0;      // ionization potential of the balance (cm^-1)
  double series_cm = 0.0;  // the level source's own series limit (else ip_cm)
  // Limit of the level sums, min(ip_cm, series_cm): above either no level
  // is bound for the balance or the source's levels autoionize.
  double limit_cm() const { return ip_cm < series_cm ? ip_cm : series_cm; }
  std::vector<double> energy_cm;  // excitation energies, ascending (level_list)
  std::vector<double> weight;     // statistical weights, > 0
  bool level_data = true;         // false: no levels known, the ground level of weight 1 stands in
  double parent_level_g = 0.0;    // ground-level weight of the next stage
  double parent_term_g = 0.0;     // ground-term weight of the next stage
  std::string origin;             // where the levels come from, for reports

  int electrons() const { return z - stage + 1; }
};

class DataFolder {
 public:
  // dir is the shared data folder holding atomic-levels/; reads
  // atomic-levels/missing.txt.  Throws std::runtime_error on unreadable or
  // malformed data.
  explicit DataFolder(std::string dir);

  // The level data of stage `stage` of element z, with the ionization
  // potential of the balance.  Throws when something needed is missing.
  Species species(int z, int stage) const;

 private:
  struct ParentWeights {
    double level = -1.0;  // < 0: not known
    double term = -1.0;
  };
  struct LevelFile;

  std::string levels_path(const std::string& name) const;
  bool has_level_file(const std::string& name) const;
  LevelFile read_level_file(const std::string& name) const;
  ParentWeights parent_weights(int z, int stage, const LevelFile* own,
                               const std::string& donor) const;

  std::string dir_;
  std::map<std::string, std::string> donors_;         // species -> donor ("" = none)
  std::map<std::string, ParentWeights> parent_rows_;  // species -> its parent's weights
};

}  // namespace partition_tables
