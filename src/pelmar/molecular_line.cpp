/*
 * Copies the fixed columns of one molecular list record into the shared line record, plus the
 * molecule-only code, isotope and log value.
 */
#include "pelmar/molecular_line.h"

namespace pelmar {

void read_molecular_line(const common::ListRecord& record,
                         common::LineRecord& lindat, MolecularFields& fields) {
  // Arguments read as start column, width and decimals; the fields abut, covering columns 1 to 78.
  lindat.wl = record.real(1, 10, 4);
  lindat.gflog = record.real32(11, 7, 3);
  lindat.xj = record.real32(18, 5, 1);
  lindat.e = record.real(23, 10, 3);
  lindat.xjp = record.real32(33, 5, 1);
  lindat.ep = record.real(38, 11, 3);
  fields.icode = record.integer(49, 4);
  record.text(53, 8, &lindat.label[0], 8);
  record.text(61, 8, &lindat.labelp[0], 8);
  fields.iso = record.integer(69, 2);
  fields.loggr = record.real32(71, 8, 3);
}

}  // namespace pelmar
