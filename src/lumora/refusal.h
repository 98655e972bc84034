// Refusing an input that would give a wrong spectrum: one line on standard
// error naming the program, the reason and, where one file is at fault, its
// unit and file; the run ends with a non-zero status and every input,
// the synthesis file included, stays where it is.
#pragma once

#include <string>

namespace lumora {

[[noreturn]] void refuse(const std::string& reason);
[[noreturn]] void refuse(const std::string& reason, int unit);

// "unit <n>, file <name>", for messages that name several files.
std::string unit_and_file(int unit);

}  // namespace lumora
