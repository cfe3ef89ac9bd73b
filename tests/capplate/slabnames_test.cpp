// slabnames_test.cpp - the plate file names and "gslab.dat".
#include "capplate/slabnames.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "capplate/plate_fixture.hpp"

namespace klova {
namespace {

// Exercises SLABNAMES on file names held in memory. Each test changes entries of the run's name
// list through set_names, calls SLABNAMES, and then checks the return code, the deck and key names
// handed back, and the list written to "gslab.dat". Accepted names must give the full list, while
// refused ones must leave no list behind.
class SlabNames : public test::PlateRun {};

// The five lines "gslab.dat" should hold for names built on `stem`: whole
// names, blank-padded to 75 characters when shorter.
std::vector<std::string> expected_list(const std::string& stem) {
  std::vector<std::string> v;
  for (const char* s : {"_plate.key", "_plate.dat", "_plate.lst", "_plate.stp", "_plate.log"}) {
    std::string line = stem + s;
    // The guard matters because resize would also cut a longer name to 75. "model_plate.key" has
    // 15 characters and gains 60 blanks.
    if (line.size() < 75) line.resize(75, ' ');
    v.push_back(line);
  }
  return v;
}

TEST_F(SlabNames, NamesFollowTheInputDataFile) {
  const std::string dir70(70, 'd');
  const std::string dir130 = std::string(60, 'e') + "/" + std::string(69, 'f');
  struct Case {
    std::string input, stem;
  };
  // Just the last extension is dropped, so "sub/pile.cap.dat" keeps ".cap". The two long
  // directories give key names of 82 and 146 characters, both past the padded width.
  for (const Case& c : std::vector<Case>{{"model.inp", "model"},
                                         {"model", "model"},
                                         {"sub/pile.cap.dat", "sub/pile.cap"},
                                         {dir70 + "/m.inp", dir70 + "/m"},
                                         {dir130 + "/model.inp", dir130 + "/model"}}) {
    set_names({{5, c.input}});
    FStr<256> deck, keys;
    int code = 0;
    SLABNAMES(deck, keys, code);
    ASSERT_EQ(code, 0) << c.input << ": " << RUNSTATE.ERRMSG.trimmed();
    EXPECT_EQ(read_lines("gslab.dat"), expected_list(c.stem)) << c.input;
    EXPECT_EQ(deck.trimmed(), c.stem + "_plate.dat");
    EXPECT_EQ(keys.trimmed(), c.stem + "_plate.key");
    const auto all = plate_file_names();
    // The trace name is in plate_file_names but is not among the five lines of the list.
    EXPECT_EQ(all[5], c.stem + "_plate.trc");
  }
  // A name of 75 characters gives exactly a line of 75; longer names stay whole.
  EXPECT_EQ(read_lines("gslab.dat")[0].size(), dir130.size() + 16);
}

TEST_F(SlabNames, APlateFileThatIsAFileOfTheRunIsRefused) {
  struct Case {
    int line;
    std::string name;
  };
  // The "./" and "sub/.." spellings name the same file as the plain form, so comparing raw text
  // would miss them.
  for (const Case& c : std::vector<Case>{{7, "model_plate.lst"},
                                         {9, "./model_plate.key"},
                                         {8, "sub/../model_plate.log"},
                                         {20, "gslab.dat"},
                                         {26, "fort3"}}) {
    // Clears the previous case's message, which could otherwise satisfy the search below.
    RUNSTATE = RUNSTATE_t{};
    std::filesystem::remove("gslab.dat");
    set_names({{c.line, c.name}});
    FStr<256> deck, keys;
    int code = 0;
    SLABNAMES(deck, keys, code);
    EXPECT_EQ(code, CODE_RUN_FILE_ERROR) << c.name;
    const std::string msg(RUNSTATE.ERRMSG.trimmed());
    EXPECT_NE(msg.find("line " + std::to_string(c.line) + " of Names.dat"), std::string::npos) << msg;
    EXPECT_FALSE(exists("gslab.dat")) << c.name;
    set_names();
  }
}

TEST_F(SlabNames, ANameLongerThanItsFieldIsRefused) {
  // The input name itself, at 254 characters, still fits its 256-character field; the added suffix
  // is what overflows.
  set_names({{5, std::string(250, 'm') + ".inp"}});  // 250 + "_plate.key": 260 characters
  FStr<256> deck, keys;
  int code = 0;
  SLABNAMES(deck, keys, code);
  EXPECT_EQ(code, CODE_RUN_FILE_ERROR);
  EXPECT_FALSE(exists("gslab.dat"));
}

}  // namespace
}  // namespace klova
