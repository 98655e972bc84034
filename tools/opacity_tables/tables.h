// The four generated tables of the continuous-opacity sources, each written
// as src/varnel7v/opacity/<name>_table.cpp into the output folder.
#pragma once

#include <string>

namespace opacity_tables {

// xkarsas: exact hydrogenic photoionization cross-sections (no data needed).
void write_karsas_tables(const std::string& out_dir);
// hrayop: Rayleigh scattering of ground-state hydrogen (no data needed).
void write_rayleigh_tables(const std::string& out_dir);
// coulff: free-free Gaunt factors from van Hoof et al. 2014.
void write_coulff_table(const std::string& data_dir, const std::string& out_dir);
// hminop: H- free-free (John 1988) and bound-free (Wishart 1979, McLaughlin
// et al. 2017).
void write_hminus_tables(const std::string& data_dir, const std::string& out_dir);

}  // namespace opacity_tables
