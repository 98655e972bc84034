// opacity_tables_generator <output dir> [<data dir>]
//
// Writes the generated tables of the continuous-opacity sources into
// <output dir> (src/varnel7v/opacity/ to update the committed ones):
// xkarsas_table.cpp and hrayop_table.cpp always, from physics alone;
// coulff_table.cpp and hminop_table.cpp when <data dir> (the folder holding
// opacity/ of the public reference data) is given.  Prints the distance of
// every given value from the computed one.
#include <cstdio>
#include <exception>
#include <string>

#include "tables.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: opacity_tables_generator <output dir> [<data dir>]\n");
    return 2;
  }
  try {
    const std::string out_dir = argv[1];
    opacity_tables::write_karsas_tables(out_dir);
    opacity_tables::write_rayleigh_tables(out_dir);
    if (argc == 3) {
      opacity_tables::write_coulff_table(argv[2], out_dir);
      opacity_tables::write_hminus_tables(argv[2], out_dir);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "opacity_tables_generator: %s\n", e.what());
    return 1;
  }
  return 0;
}
