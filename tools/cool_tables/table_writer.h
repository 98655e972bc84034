// Writes src/varnel7v/opacity/cool_tables.cpp.
#pragma once

#include <string>
#include <vector>

#include "adjust.h"

namespace cool_gen {

struct CoolTables {
  Grid crossch, crossoh;
  std::vector<double> partch, partoh;
  Grid h2h2, h2he;
};

// The table source with its provenance header and the distance report.
void write_tables(const std::string& path, const CoolTables& tables, const Report& report);

}  // namespace cool_gen
