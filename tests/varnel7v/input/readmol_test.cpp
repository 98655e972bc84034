// The molecule list reader: components, equation numbering and limits.
#include "varnel7v/input/readmol.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "deck_fixture.h"

namespace {

using namespace varnel7v;
using deck_test::DeckTest;

// One record of the list: code F18.2, energy F7.3, six coefficients E11.4.
std::string record(double code, double e1 = 0.0, double e2 = 0.0) {
  char buffer[100];
  std::snprintf(buffer, sizeof buffer,
                "%18.2f%7.3f%11.4E%11.4E%11.4E%11.4E%11.4E%11.4E\n", code, e1,
                e2, 0.5, -0.25, 0.0, 0.0, 1.0);
  return buffer;
}

class Readmol : public DeckTest {
 protected:
  // Reads the list `text` as unit 2 and returns the listing.
  std::string read_list(const std::string& text) {
    test_support::write_file("fort.2", text);
    common::close_unit(6);
    ::setenv("FORT6", "listing", 1);
    readmol();
    common::close_unit(6);
    return listing();
  }
  std::vector<int> kcomps() const {
    return {ifequa.kcomps.begin(), ifequa.kcomps.begin() + ifequa.nloc};
  }
};

// H, H+, H-, H2, O, OH, H2O: equations 1 total, 2 hydrogen, 3 oxygen,
// 4 electron; a removed electron stands as 5.
TEST_F(Readmol, WorkedExample) {
  const std::string list = record(1.00) + record(1.01) + record(100.00, 0.754) +
                           record(101.00, 4.478, 1.2345e11) + record(8.00) +
                           record(108.00, 4.392) + record(10108.00, 9.5) + "\n";
  const std::string out = read_list(list);
  EXPECT_EQ(xnmol.nummol, 7);
  EXPECT_EQ(ifequa.nloc, 13);
  EXPECT_EQ(kcomps(),
            (std::vector<int>{2, 2, 5, 2, 4, 2, 2, 3, 2, 3, 2, 2, 3}));
  const std::vector<int> locj(ifequa.locj.begin(), ifequa.locj.begin() + 8);
  EXPECT_EQ(locj, (std::vector<int>{1, 2, 4, 6, 8, 9, 11, 14}));
  EXPECT_EQ(ifequa.nequa, 4);
  EXPECT_EQ(ifequa.idequa[1], 1);
  EXPECT_EQ(ifequa.idequa[2], 8);
  EXPECT_EQ(ifequa.idequa[3], 100);
  EXPECT_EQ(ifequa.ifequa[0], 2);
  EXPECT_EQ(ifequa.ifequa[7], 3);
  EXPECT_EQ(ifequa.ifequa[99], 4);
  EXPECT_EQ(ifequa.ifequa[100], 5);
  EXPECT_EQ(ifequa.ifequa[1], 0);
  EXPECT_EQ(xnmol.code[6], 10108.0);
  EXPECT_EQ(xnmol.code[7], 0.0);
  EXPECT_EQ(ifequa.equil[3][0], 4.478);
  EXPECT_EQ(ifequa.equil[3][1], 1.2345e11);
  EXPECT_EQ(ifequa.equil[3][6], 1.0);
  EXPECT_EQ(out.substr(0, 17), "1MOLECULES INPUT\n");
  EXPECT_NE(out.find("    4            101.00  4.478 1.2345E+11 5.0000E-01"
                     "-2.5000E-01 0.0000E+00 0.0000E+00 1.0000E+00\n"),
            std::string::npos);
  EXPECT_EQ(out.substr(out.size() - 90),
            " MOLECULES  USED   7  MAX 200\n COMPONENTS USED  13  MAX 600\n"
            " EQUATIONS  USED   4  MAX  30\n");
}

TEST_F(Readmol, EmptyList) {
  ifequa.kcomps[0] = 77;
  const std::string out = read_list("\n");
  EXPECT_EQ(xnmol.nummol, 0);
  EXPECT_EQ(ifequa.nloc, 0);
  EXPECT_EQ(ifequa.nequa, 1);
  EXPECT_EQ(ifequa.ifequa[100], 2);
  EXPECT_EQ(ifequa.kcomps[0], 77);
  EXPECT_EQ(out,
            "1MOLECULES INPUT\n MOLECULES  USED   0  MAX 200\n"
            " COMPONENTS USED   0  MAX 600\n EQUATIONS  USED   1  MAX  30\n");
}

TEST_F(Readmol, CodesAndTheirComponents) {
  // Without a decimal point the last two digits are decimals: 10108 is
  // H2 with eight electrons removed.
  read_list("             10108  1.000\n" + record(10001.00, 0.754) + "\n");
  EXPECT_EQ(xnmol.code[0], 101.08);
  EXPECT_EQ(ifequa.nequa, 3);  // total, hydrogen, electron
  EXPECT_EQ(kcomps(),
            (std::vector<int>{2, 2, 4, 4, 4, 4, 4, 4, 4, 4, 2, 3, 2}));
}

// The list stops, with a message, at 200 species or 600 component entries;
// the end record is then not read.
TEST_F(Readmol, FullTables) {
  std::string list;
  for (int i = 0; i < 200; ++i) list += record(101.00, 4.478);
  std::string out = read_list(list);
  EXPECT_EQ(xnmol.nummol, 200);
  EXPECT_NE(out.find("1TOO MANY MOLECULES\n MOLECULES  USED 200"),
            std::string::npos);
  list.clear();
  for (int i = 0; i < 100; ++i) list += record(10101010101.00, 1.0);
  out = read_list(list);
  EXPECT_EQ(xnmol.nummol, 100);
  EXPECT_EQ(ifequa.nloc, 600);
  EXPECT_NE(out.find("1TOO MANY MOLECULES\n"), std::string::npos);
}

TEST_F(Readmol, EachCallReadsTheListAgain) {
  read_list(record(1.00) + record(8.00) + "\n");
  read_list(record(6.00) + "\n");
  EXPECT_EQ(xnmol.nummol, 1);
  EXPECT_EQ(xnmol.code[0], 6.0);
  EXPECT_EQ(xnmol.code[1], 0.0);
  EXPECT_EQ(ifequa.idequa[1], 6);
}

TEST_F(Readmol, ReadMoleculesCard) {
  test_support::write_file("fort.2",
                           record(1.00) + record(106.00, 3.47) + "\n");
  if_.ifmol = 0;
  read_deck("READ MOLECULES\nMOLECULES ON\nEND\n");
  EXPECT_EQ(xnmol.nummol, 2);
  EXPECT_EQ(if_.ifmol, 1);
}

// Lists the tables cannot hold, and codes outside the code rule.
TEST_F(Readmol, Refusals) {
  std::string list594;
  for (int i = 0; i < 99; ++i) list594 += record(10101010101.00, 1.0);
  std::string atoms30;
  for (int z = 1; z <= 30; ++z) atoms30 += record(z);
  const struct {
    std::string list;
    const char* message;
    const char* reason;
  } refusals[] = {
      {list594 + record(101010101010101.00, 1.0), "1TOO MANY COMPONENTS\n",
       "600 component"},
      {atoms30 + "\n", "1TOO MANY EQUATIONS\n", "30 equations"},
      // Standard error names the entry that the listing echoes last.
      {record(1.00) + "          1.0E16\n", "",
       "entry 2 \\(code 10000000000000000.00\\): code of 1e16 or more"},
      {record(1.00) + record(0.5), "", "entry 2 \\(code 0.50\\): code below 1"},
      {record(-8.0), "", "entry 1 \\(code -8.00\\): code below 1"},
      // An entry without a dissociation energy takes its constant from the
      // ionization balance: one element, at a stage it has.
      {record(1.00) + record(1.02),
       " MOLECULE   2      1.02: STAGE  3 OF ELEMENT  1, WHICH HAS  2\n",
       "entry 2 \\(code 1.02\\): stage 3 of element 1, which has 2"},
      {record(26.10),
       " MOLECULE   1     26.10: STAGE 11 OF ELEMENT 26, WHICH HAS 10\n",
       "entry 1 \\(code 26.10\\): stage 11 of element 26, which has 10"},
      {record(8.0) + record(56.03),
       " MOLECULE   2     56.03: STAGE  4 OF ELEMENT 56, WHICH HAS  3\n",
       "stage 4 of element 56, which has 3"},
      {record(101.00),
       " MOLECULE   1    101.00: NO DISSOCIATION ENERGY, NOT ONE ELEMENT\n",
       "entry 1 \\(code 101.00\\) has no dissociation energy but is not one"},
      {record(1.00) + record(100.00),
       " MOLECULE   2    100.00: NO DISSOCIATION ENERGY, NOT ONE ELEMENT\n",
       "not one element"},
  };
  for (const auto& r : refusals) {
    SCOPED_TRACE(r.reason);
    EXPECT_EXIT(read_list(r.list),
                ::testing::ExitedWithCode(common::exit_program_stop), r.reason);
    const std::string out = listing();
    EXPECT_EQ(out.substr(out.size() - std::string(r.message).size()),
              r.message);
  }
  // The last stage of an element is an atomic ion the list may hold.
  read_list(record(1.01) + record(2.02) + record(26.09) + record(56.02) +
            "\n");
  EXPECT_EQ(xnmol.nummol, 4);
  // 29 component ids besides the total make 30 equations, the limit.
  std::string atoms29;
  for (int z = 1; z <= 29; ++z) atoms29 += record(z);
  read_list(atoms29 + "\n");
  EXPECT_EQ(ifequa.nequa, 30);
}

TEST_F(Readmol, MissingListIsAFailureOfTheFileLayer) {
  EXPECT_EXIT(readmol(), ::testing::ExitedWithCode(common::exit_file_missing),
              "unit 2");
}

}  // namespace
