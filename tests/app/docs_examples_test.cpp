// What a new user reads and runs first: the exit statuses and plate files
// that `klova --help` and docs/outputs.md list, and the example models, each
// run by the klova command in a copy of its folder.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "capplate/slabnames.hpp"
#include "model/filenames.hpp"
#include "runctl/rundir_fixture.hpp"

namespace klova {
namespace {

namespace fs = std::filesystem;

const fs::path kSource = KLOVA_SOURCE_DIR;

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs a shell command; its standard output and its exit status (-1 when it
// did not exit normally).
struct Shell {
  int status = -1;
  std::string out;
};
Shell shell(const std::string& command) {
  Shell r;
  FILE* p = ::popen(command.c_str(), "r");
  if (p == nullptr) return r;
  char buf[4096];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) r.out.append(buf, n);
  const int ws = ::pclose(p);
  if (ws != -1 && WIFEXITED(ws)) r.status = WEXITSTATUS(ws);
  return r;
}

std::string shell_quoted(const fs::path& p) {
  return "'" + p.string() + "'";
}

// The statuses of the lines of `text` from the line `heading` on that match
// `row` (its first group the status), up to the first line that is neither
// a row nor a continuation (`more`).
std::set<int> statuses(const std::string& text, const std::string& heading, const std::regex& row,
                       const std::regex& more) {
  std::set<int> codes;
  std::istringstream in(text);
  std::string line;
  bool inside = false;
  while (std::getline(in, line)) {
    if (!inside) {
      inside = line == heading;
      continue;
    }
    std::smatch m;
    if (std::regex_search(line, m, row))
      codes.insert(std::stoi(m[1]));
    else if (!std::regex_search(line, more) && !codes.empty())
      break;
  }
  return codes;
}

// The exit-status table of docs/outputs.md and the list of `klova --help`
// name the same statuses, and both name every plate file a run can write.
TEST(Documents, HelpAndOutputsListTheSameStatusesAndPlateFiles) {
  const Shell help = shell(shell_quoted(KLOVA_BIN) + " --help");
  ASSERT_EQ(help.status, 0);
  const std::string outputs = slurp(kSource / "docs" / "outputs.md");
  ASSERT_FALSE(outputs.empty());

  const std::set<int> listed =
      statuses(help.out, "Exit status:", std::regex(R"(^  (\d+) +\S)"), std::regex(R"(^ {5,}\S)"));
  const std::set<int> documented = statuses(outputs, "## Exit status of `klova`",
                                            std::regex(R"(^\| (\d+) \|)"), std::regex(R"(^\|---|^\| status)"));
  EXPECT_FALSE(listed.empty()) << help.out;
  EXPECT_EQ(listed, documented);
  // The statuses klova itself gives, beside the analysis's codes.
  for (int code : {0, 2, 4, 5, 90, 91}) EXPECT_EQ(listed.count(code), 1u) << code;

  // The plate files under the names the engine gives them.
  FILENAMES.INPFILE.assign("model.inp");
  std::vector<std::string> plate;
  for (const std::string& name : plate_file_names()) plate.push_back(fs::path(name).filename().string());
  for (const char* fixed : {"gslab.dat", "fort2", "fort3", "fort4"}) plate.emplace_back(fixed);
  for (const std::string& name : plate) {
    const std::string suffix = name.substr(name.find('_') == std::string::npos ? 0 : name.find('_'));
    EXPECT_NE(help.out.find(suffix), std::string::npos) << name << " is not in klova --help";
    EXPECT_NE(outputs.find(suffix), std::string::npos) << name << " is not in docs/outputs.md";
  }
}

class Examples : public test::RunDir {};

// Every example runs to completion through the klova command, in a copy of
// its folder: exit status 0 and the completion lines. Its .gitignore keeps
// the model and ignores every file the run wrote (checked when git can tell).
TEST_F(Examples, EveryExampleRunsToCompletionAndIgnoresItsOutputs) {
  std::vector<fs::path> models;
  for (const fs::directory_entry& e : fs::directory_iterator(kSource / "examples"))
    if (fs::exists(e.path() / "Names.dat")) models.push_back(e.path());
  ASSERT_GE(models.size(), 6u);

  // The runs go side by side: each is one process in its own folder.
  std::vector<std::future<Shell>> runs;
  for (const fs::path& src : models) {
    const fs::path dir = fs::current_path() / src.filename();
    fs::copy(src, dir, fs::copy_options::recursive);
    runs.push_back(std::async(std::launch::async, [dir] {
      return shell("cd " + shell_quoted(dir) + " && " + shell_quoted(KLOVA_BIN) + " . 2>klova.stderr");
    }));
  }
  const bool git = shell("git -C " + shell_quoted(kSource) + " rev-parse --is-inside-work-tree 2>/dev/null").status == 0;
  for (std::size_t k = 0; k < models.size(); ++k) {
    const fs::path& src = models[k];
    const fs::path dir = fs::current_path() / src.filename();
    SCOPED_TRACE(src.filename().string());
    const Shell run = runs[k].get();
    EXPECT_EQ(run.status, 0) << run.out << slurp(dir / "klova.stderr");
    EXPECT_EQ(run.out.rfind("     ANALYSIS COMPLETED\n", 0), 0u) << run.out;

    if (!git) continue;
    // The model: the folder's tracked files.
    std::set<std::string> model, written;
    std::istringstream tracked(shell("git -C " + shell_quoted(src) + " ls-files").out);
    for (std::string line; std::getline(tracked, line);) model.insert(line);
    EXPECT_EQ(model.count(".gitignore"), 1u);
    std::string args;
    for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
      const std::string name = e.path().filename().string();
      if (model.count(name) == 0 && name != "klova.stderr") written.insert(name), args += " " + shell_quoted(name);
    }
    EXPECT_FALSE(written.empty());
    std::set<std::string> ignored;
    std::istringstream out(shell("git -C " + shell_quoted(src) + " check-ignore --no-index --" + args).out);
    for (std::string line; std::getline(out, line);) ignored.insert(line);
    EXPECT_EQ(ignored, written) << "files of a run that the folder's .gitignore does not ignore";
    std::string model_args;
    for (const std::string& name : model) model_args += " " + shell_quoted(name);
    EXPECT_EQ(shell("git -C " + shell_quoted(src) + " check-ignore --no-index --" + model_args).out, "")
        << "files of the model that the folder's .gitignore ignores";
  }
}

}  // namespace
}  // namespace klova
