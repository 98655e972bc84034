// The shared line records on file: each append is one framed record whose
// payload the test decodes at the documented offsets.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/line_files.h"
#include "common/line_record.h"
#include "common/units.h"
#include "support/line_tapes.h"
#include "support/scratch_dir.h"

using namespace test_support;

namespace {

// Blank-fills the cell, then copies the text over its start without a terminating null, so shorter
// text leaves trailing blanks.
void fill(common::TextField10& cell, const char* text) {
  cell.fill(' ');
  std::memcpy(cell.data(), text, std::strlen(text));
}

}  // namespace

TEST(LineRecords, AppendsAreFramedRecordsOfTheDocumentedLayout) {
  ScratchDir dir;
  // Every unit the appends write is opened as binary before any record goes to it.
  for (int unit : {common::tape12, common::tape14, common::tape19, common::tape20})
    common::open_unit(unit, common::Form::binary);

  common::LineRecord l;
  l.wl = -589.0;
  l.e = 16973.366;
  l.ep = 0.0;
  fill(l.label, "3p 2P*3/2x");
  fill(l.labelp, "3s 2S 1/2y");
  fill(l.other1, "0123456789");
  fill(l.other2, "abcdefghij");
  l.wlvac = 589.15833;
  l.center = 1.5;
  l.concen = 2.5;
  l.nelion = 61;
  l.gammar = 6.16e7f;
  l.ref = {'N', 'I', 'S', 'T'};
  l.nblo = 3;
  l.nbup = 4;
  l.iso1 = 23;
  l.x1 = -0.5f;
  l.iso2 = 7;
  l.x2 = -1.5f;
  l.gflog = 0.108f;
  l.code = 11.0f;
  l.gw = -7.5f;
  l.dgammaw = 0.25f;
  l.extra1 = -0.025f;
  l.extra2 = 1000;
  l.extra3 = 9.0f;
  // The same record goes to units 14 and 20, which the check on fort.20 expects to be byte for
  // byte alike.
  common::append_tape14(l);
  common::append_tape20(l);
  // Positional fields of the unit 12 record; the checks below name only some of them.
  common::append_tape12({-7, 1e-20f, 61, 0.0f, 1.0f, 2.0f, 3.0f, 0.125f});
  common::append_tape19({589.15833, 1.0f, 2.0f, 3, 4, 61, -1, 15, 2, 5.0f,
                         6.0f, 7.0f, 0.5f, 1234, 7});
  // Closing writes out what each unit still holds before the files are read.
  for (int unit : {common::tape12, common::tape14, common::tape19, common::tape20})
    common::close_unit(unit);

  // Sizes include the length word before and after each payload, so fort.12's 40 bytes are 8 of
  // framing around 32 of payload.
  EXPECT_EQ(read_file("fort.14").size(), 232u);
  EXPECT_EQ(read_file("fort.12").size(), 40u);
  EXPECT_EQ(read_file("fort.19").size(), 72u);
  EXPECT_EQ(read_file("fort.20"), read_file("fort.14"));

  const DecodedLine d = decode_line(records_in("fort.14").at(0));
  EXPECT_EQ(d.wl, -589.0);
  EXPECT_EQ(d.e, 16973.366);
  EXPECT_EQ(d.label, "3p 2P*3/2x");
  EXPECT_EQ(d.labelp, "3s 2S 1/2y");
  EXPECT_EQ(d.other1, "0123456789");
  EXPECT_EQ(d.other2, "abcdefghij");
  EXPECT_EQ(d.wlvac, 589.15833);
  EXPECT_EQ(d.center, 1.5);
  EXPECT_EQ(d.concen, 2.5);
  EXPECT_EQ(d.nelion, 61);
  EXPECT_EQ(d.gammar, 6.16e7f);
  EXPECT_EQ(d.ref, "NIST");
  EXPECT_EQ(d.nblo, 3);
  EXPECT_EQ(d.nbup, 4);
  EXPECT_EQ(d.iso1, 23);
  EXPECT_EQ(d.x1, -0.5f);
  EXPECT_EQ(d.iso2, 7);
  EXPECT_EQ(d.x2, -1.5f);
  EXPECT_EQ(d.gflog, 0.108f);
  EXPECT_EQ(d.code, 11.0f);
  EXPECT_EQ(d.gw, -7.5f);
  EXPECT_EQ(d.dgammaw, 0.25f);
  EXPECT_EQ(d.extra1, -0.025f);
  EXPECT_EQ(d.extra2, 1000);
  EXPECT_EQ(d.extra3, 9.0f);

  // Expected values follow the initializer's order: gammaw is its sixth value, alpha its eighth.
  const Decoded12 r12 = decode12(records_in("fort.12").at(0));
  EXPECT_EQ(r12.nbuff, -7);
  EXPECT_EQ(r12.cgf, 1e-20f);
  EXPECT_EQ(r12.nelion, 61);
  EXPECT_EQ(r12.gammaw, 3.0f);
  EXPECT_EQ(r12.alpha, 0.125f);

  // From the initializer: cgf third, type seventh, ncon eighth, nelionx ninth, gammar tenth, alpha
  // thirteenth, nbuff fourteenth, lim fifteenth.
  const Decoded19 r19 = decode19(records_in("fort.19").at(0));
  EXPECT_EQ(r19.wlvac, 589.15833);
  EXPECT_EQ(r19.cgf, 2.0f);
  EXPECT_EQ(r19.type, -1);
  EXPECT_EQ(r19.ncon, 15);
  EXPECT_EQ(r19.nelionx, 2);
  EXPECT_EQ(r19.gammar, 5.0f);
  EXPECT_EQ(r19.alpha, 0.5f);
  EXPECT_EQ(r19.nbuff, 1234);
  EXPECT_EQ(r19.lim, 7);
}
