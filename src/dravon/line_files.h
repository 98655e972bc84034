// Creation of the run's four empty line files.
#pragma once

namespace dravon {

// Creates tapes 12, 14, 19 and 20 as new, empty files, all or none: when
// any of them exists already, none is created and the run stops.
void create_line_files();

// Removes the line files this run created; used when the run fails after
// creating them, so that no half-made set of files is left behind.
void remove_created_line_files();

}  // namespace dravon
