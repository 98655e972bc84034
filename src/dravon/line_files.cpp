#include "dravon/line_files.h"

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/run_parameters.h"
#include "common/units.h"

namespace dravon {
namespace {

std::vector<std::string>& created() {
  static std::vector<std::string> names;
  return names;
}

}  // namespace

void create_line_files() {
  // An earlier run's files are the user's to remove: refuse before creating
  // anything, so the existing files and their tape 93 stay as they were.
  for (int unit : common::line_file_units) {
    const std::string name = common::bound_file_name(unit);
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::symlink_status(name, ec)))
      common::error_stop("line file already exists; remove the files of the "
                         "earlier run first (unit " + std::to_string(unit) +
                         ", file " + name + ")");
  }
  for (int unit : common::line_file_units) {
    common::open_unit(unit, common::Form::binary, {common::Status::new_file});
    created().push_back(common::bound_file_name(unit));
    common::close_unit(unit);
  }
}

void remove_created_line_files() {
  for (const std::string& name : created()) ::unlink(name.c_str());
  created().clear();
}

}  // namespace dravon
