// The reset helper of the tests reaches every shared record and every cache
// of the library, and restores their start values.
#include "support/library_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

// Every `inline SomethingRecord name;` and `inline SomethingCache name;`
// declared in a header of the library.
std::set<std::string> declared_state() {
  const std::regex declaration(
      R"(^\s*inline\s+([A-Z]\w*(Record|Cache))\s+(\w+)\s*(;|\{|=))");
  std::set<std::string> names;
  for (const auto& entry :
       fs::recursive_directory_iterator(fs::path(SOURCE_DIR) / "src/varnel7v")) {
    if (entry.path().extension() != ".h") continue;
    std::ifstream in(entry.path());
    std::string line;
    std::smatch m;
    while (std::getline(in, line)) {
      if (std::regex_search(line, m, declaration)) names.insert(m[3]);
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
