// slabnames.cpp - plate file names, their check against the run's files, and
// "gslab.dat".
#include "capplate/slabnames.hpp"

#include <filesystem>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "capplate/plateunits.hpp"
#include "model/filenames.hpp"
#include "model/runstate.hpp"
#include "seqio/seqio.hpp"

namespace klova {

namespace {

namespace fs = std::filesystem;

constexpr std::array<std::string_view, 6> SUFFIX = {"_plate.key", "_plate.dat", "_plate.lst",
                                                    "_plate.stp", "_plate.log", "_plate.trc"};
constexpr std::array<std::string_view, 6> ROLE = {
    "plate keyword model file", "plate model deck", "plate listing",
    "plate step results",       "plate log",        "plate trace"};

// A name as a full path, for comparing two names of one file: absolute,
// with ".", ".." and repeated separators resolved, and the links of the part
// that exists followed.
fs::path full_path(const std::string& name) {
  std::error_code ec;
  fs::path p = fs::weakly_canonical(fs::absolute(fs::path(name), ec), ec);
  if (ec) p = fs::absolute(fs::path(name), ec).lexically_normal();
  return p;
}

// The line of "Names.dat" (5..28) whose file is `p`, 0 when none is.
int run_file_line(const fs::path& p) {
  for (int k = 5; k <= NAMESLINES; ++k) {
    const std::string_view name = names_line(k);
    const std::string n(name.substr(0, name.find_last_not_of(' ') + 1));  // "" for a blank line
    if (n.empty()) continue;
    if (full_path(n) == p) return k;
  }
  return 0;
}

}  // namespace

std::array<std::string, 6> plate_file_names() {
  const fs::path inp(std::string(FILENAMES.INPFILE.trimmed()));
  std::array<std::string, 6> names;
  for (std::size_t k = 0; k < names.size(); ++k) {
    fs::path p = inp.parent_path() / (inp.stem().string() + std::string(SUFFIX[k]));
    names[k] = p.string();
  }
  return names;
}

std::string plate_file_clash() {
  const auto names = plate_file_names();
  std::vector<std::pair<std::string, std::string>> files;  // name, role
  for (std::size_t k = 0; k < names.size(); ++k) files.emplace_back(names[k], std::string(ROLE[k]));
  files.emplace_back("gslab.dat", "plate file list");
  files.emplace_back("fort2", "plate equation scratch file");
  files.emplace_back("fort3", "plate element scratch file");
  files.emplace_back("fort4", "plate scratch file");
  for (const auto& [name, role] : files)
    if (const int line = run_file_line(full_path(name)); line != 0)
      return role + " '" + name + "' is the file of line " + std::to_string(line) +
             " of Names.dat; give the run's files other names";
  return {};
}

void SLABNAMES(FStr<256>& deck, FStr<256>& keys, int& code) {
  const auto names = plate_file_names();
  for (std::size_t k = 0; k < names.size(); ++k) {
    if (names[k].size() > 256) {
      refuse_run(code, CODE_RUN_FILE_ERROR,
                 std::string(ROLE[k]) + " '" + names[k] +
                     "': the name is longer than 256 characters; give the input data file a shorter name");
      return;
    }
  }

  // 1. No plate file may be a file of the run.
  if (const std::string clash = plate_file_clash(); !clash.empty()) {
    refuse_run(code, CODE_RUN_FILE_ERROR, clash);
    return;
  }

  // 2. The list, one whole name a line, at least 75 characters each.
  try {
    seqio::open(PLATEGSLAB, "gslab.dat");
  } catch (const seqio::IoError& e) {
    refuse_run(code, CODE_RUN_FILE_ERROR, std::string("plate file list: ") + e.what());
    return;
  }
  for (int k : {0, 1, 2, 3, 4}) {
    std::string line = names[k];
    if (line.size() < 75) line.resize(75, ' ');
    seqio::write_raw(PLATEGSLAB, line + "\n");
  }
  seqio::close(PLATEGSLAB);
  if (auto w = seqio::take_write_error()) {
    refuse_run(code, CODE_RUN_FILE_ERROR, std::string("plate file list: cannot write: ") + w->what());
    return;
  }
  deck = names[1];
  keys = names[0];
}

}  // namespace klova
