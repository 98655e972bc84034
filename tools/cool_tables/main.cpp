// cool_tables_generator <data dir> <output .cpp>
//
// Builds the molecular tables of the COOL group (CH and OH cross-sections
// and partition functions, H2-H2 and H2-He collision-induced absorption) on
// the grids of varnel7v/opacity/cool_tables.h from the public reference data
// in <data dir> (the folder that holds opacity/), sets their reference
// cells, prints how far the computed cells lay from each, and writes the
// table source.
#include <cstdio>
#include <exception>

#include "adjust.h"
#include "cia.h"
#include "partition.h"
#include "photodissociation.h"
#include "table_writer.h"
#include "varnel7v/opacity/cool_tables.h"

int main(int argc, char** argv) {
  using namespace cool_gen;
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <data dir> <output .cpp>\n", argv[0]);
    return 2;
  }
  try {
    const std::string data = argv[1];
    Report report;
    CoolTables t;
    t.crossch = adopted_crossch(
        anchored_cross_sections(data, "crossch_15x105_log10cm2.txt", varnel7v::crossch_ne), report);
    t.crossoh = transposed(
        anchored_cross_sections(data, "crossoh_15x130_log10cm2.txt", varnel7v::crossoh_ne));
    t.partch = adopted_partition(MolecularPartition(data, "CH"), partch_ends, "partch", report);
    t.partoh = adopted_partition(MolecularPartition(data, "OH"), partoh_ends, "partoh", report);
    t.h2h2 = adopted_cia(
        CollisionInducedAbsorption(data, "borysow2001_h2h2_1000-7000K_cm-1amagat-2.dat"),
        h2h2_cells, "h2h2", report);
    t.h2he = adopted_cia(
        CollisionInducedAbsorption(data, "jorgensen2000_h2he_1000-7000K_cm-1amagat-2.dat"),
        h2he_cells, "h2he", report);
    for (const std::string& line : report) std::printf("%s\n", line.c_str());
    write_tables(argv[2], t, report);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "cool_tables_generator: %s\n", e.what());
    return 1;
  }
  return 0;
}
