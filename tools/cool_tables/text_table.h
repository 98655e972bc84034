// Reading whitespace-separated numeric tables of the public data files.
#pragma once

#include <string>
#include <vector>

namespace cool_gen {

// The whole file, one string per line; throws when it cannot be read.
std::vector<std::string> read_lines(const std::string& path);

// The numbers of a line when every whitespace-separated field of it is a
// number (an empty vector otherwise, so comment, title and blank lines drop
// out).
std::vector<double> numeric_fields(const std::string& line);

// Every line of the file that is all numbers and has exactly `count`
// fields, in file order.
std::vector<std::vector<double>> numeric_rows(const std::string& path, std::size_t count);

}  // namespace cool_gen
