// The reset helper of the tests reaches every shared record and every cache
// of the library, and restores their start values.
#include "support/library_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

bool is_word_char(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// The name declared by a line "inline XxxRecord name;" or
// "inline XxxCache name{...};", or "" for any other line.
std::string declared_name(const std::string& line) {
  std::istringstream in(line);
  std::string word, type, rest;
  if (!(in >> word) || word != "inline") return "";
  if (!(in >> type) || type.empty() || !std::isupper(static_cast<unsigned char>(type[0])))
    return "";
  const auto ends_with = [&](std::string_view suffix) {
    return type.size() > suffix.size() &&
           type.compare(type.size() - suffix.size(), suffix.size(), suffix) == 0;
  };
  if (!ends_with("Record") && !ends_with("Cache")) return "";
  if (!(in >> rest)) return "";
  std::size_t n = 0;
  while (n < rest.size() && is_word_char(rest[n])) ++n;
  if (n == 0 || n == rest.size() || (rest[n] != ';' && rest[n] != '{' && rest[n] != '='))
    return "";
  return rest.substr(0, n);
}

// Every `inline SomethingRecord name;` and `inline SomethingCache name;`
// declared in a header of the library.
std::set<std::string> declared_state() {
  std::set<std::string> names;
  for (const auto& entry :
       fs::recursive_directory_iterator(fs::path(SOURCE_DIR) / "src/varnel7v")) {
    if (entry.path().extension() != ".h") continue;
    std::ifstream in(entry.path());
    std::string line;
    while (std::getline(in, line)) {
      const std::string name = declared_name(line);
      if (!name.empty()) names.insert(name);
    }
  }
  return names;
}

TEST(LibraryState, ResetsEveryRecordAndCacheTheLibraryDeclares) {
  const std::set<std::string> declared = declared_state();
  ASSERT_GT(declared.size(), 30u);  // the scan found the records
  const auto listed = test_support::library_state_names();
  const std::set<std::string> reset(listed.begin(), listed.end());
  for (const std::string& name : declared) {
    EXPECT_TRUE(reset.count(name))
        << name << " is declared but reset_library_state() does not reset it";
  }
  for (const std::string& name : reset) {
    EXPECT_TRUE(declared.count(name))
        << name << " is reset but no header declares it";
  }
  EXPECT_EQ(reset.size(), listed.size()) << "a name is listed twice";
}

TEST(LibraryState, RestoresStartValues) {
  using namespace varnel7v;
  if_.ifcorr = 7;
  if_.ifop[op_cool] = 0;
  bhyd.bhyd[2][40] = 0.25;
  rhox.nrhox = 50;
  conv.mixlth = 2.0;
  temp.itemp = 12;
  expi_cache.x1 = 3.0;
  ttaup_cache.filled = true;
  test_support::reset_library_state();
  EXPECT_EQ(if_.ifcorr, 1);
  EXPECT_EQ(if_.ifop[op_cool], 1);
  EXPECT_EQ(bhyd.bhyd[2][40], 1.0);
  EXPECT_EQ(rhox.nrhox, 0);
  EXPECT_EQ(conv.mixlth, 1.0);
  EXPECT_EQ(temp.itemp, 0);
  EXPECT_EQ(expi_cache.x1, -1e20);
  EXPECT_FALSE(ttaup_cache.filled);
}

}  // namespace
