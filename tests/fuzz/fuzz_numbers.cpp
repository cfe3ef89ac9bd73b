// fuzz_numbers.cpp - libFuzzer target: valid models with some of their
// numbers replaced by extremes (0, +-1e30, the smallest subnormals, NaN,
// Inf, overflowing texts, integers beyond 32 bits, the capacities and one
// beyond). The fuzzer's bytes choose the model (first byte), then, three
// bytes at a time, a number of the model and the extreme put in its place.
// Everything else of the model stays valid, so the runs reach the echo and
// the analysis with the extremes.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_run.hpp"

namespace {

constexpr std::string_view EXTREMES[] = {
    "0",      "-0",  "1",   "-1",   "0.5",   "1e30",       "-1e30",      "1e-45",       "4.9e-324",
    "1e-308", "NaN", "Inf", "-Inf", "1e999", "2147483647", "2147483648", "-2147483649", "20",
    "21",     "25",  "26",  "40",   "41",    "100",        "101",        "150",         "151",
    "200",    "201", "400", "401",  "2500",  "2501",       "1.0E+38",    "3*1",         "/",
};

// One number of a model: its place in the text.
struct Number {
  std::size_t at, len;
};

struct Model {
  std::string text;
  std::vector<Number> numbers;
};

// The numbers of `text`: runs of digits, signs, points and exponent letters
// that start like a number, outside quoted texts.
std::vector<Number> numbers_of(const std::string& text) {
  std::vector<Number> v;
  bool quoted = false;
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == '\'') {
      quoted = !quoted;
      ++i;
      continue;
    }
    if (c == '\n') quoted = false;
    const bool starts = std::isdigit(static_cast<unsigned char>(c)) ||
                        ((c == '-' || c == '+' || c == '.') && i + 1 < text.size() &&
                         std::isdigit(static_cast<unsigned char>(text[i + 1])));
    const bool after_gap =
        i == 0 || std::isspace(static_cast<unsigned char>(text[i - 1])) || text[i - 1] == ',';
    if (quoted || !starts || !after_gap) {
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    while (j < text.size() && (std::isdigit(static_cast<unsigned char>(text[j])) ||
                               std::string_view("+-.eEdD").find(text[j]) != std::string_view::npos))
      ++j;
    v.push_back({i, j - i});
    i = j;
  }
  return v;
}

const std::vector<Model>& models() {
  static const std::vector<Model> list = [] {
    std::vector<Model> m;
    // The first byte's value picks by position: keep the order, add at the end.
    for (const char* path : {KLOVA_SOURCE_DIR "/tests/data/quick-plane.inp",
                             KLOVA_SOURCE_DIR "/examples/all-options/all-options.inp",
                             KLOVA_SOURCE_DIR "/examples/space-batter-si/space-batter-si.inp",
                             KLOVA_SOURCE_DIR "/examples/space-envelopes/space-envelopes.inp",
                             KLOVA_SOURCE_DIR "/examples/space-plate-cap/space-plate-cap.inp",
                             KLOVA_SOURCE_DIR "/examples/plane-estimation/plane-estimation.inp"}) {
      std::ifstream in(path, std::ios::binary);
      std::ostringstream s;
      s << in.rdbuf();
      Model model{s.str(), {}};
      model.numbers = numbers_of(model.text);
      if (!model.numbers.empty()) m.push_back(std::move(model));
    }
    return m;
  }();
  return list;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  klova::fuzz::absolute_artifact_prefix(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto& list = models();
  if (list.empty() || size < 1) return 0;
  const Model& model = list[data[0] % list.size()];
  // Replacements by position; a later choice of the same number wins.
  std::vector<std::string_view> put(model.numbers.size());
  constexpr std::size_t NEXT = sizeof EXTREMES / sizeof EXTREMES[0];
  for (std::size_t k = 1; k + 2 < size; k += 3) {
    const std::size_t which = ((static_cast<std::size_t>(data[k]) << 8) | data[k + 1]) % model.numbers.size();
    put[which] = EXTREMES[data[k + 2] % NEXT];
  }
  std::string text;
  text.reserve(model.text.size() + 64);
  std::size_t from = 0;
  for (std::size_t n = 0; n < model.numbers.size(); ++n) {
    if (put[n].empty()) continue;
    text.append(model.text, from, model.numbers[n].at - from);
    text.append(put[n]);
    from = model.numbers[n].at + model.numbers[n].len;
  }
  text.append(model.text, from, std::string::npos);
  klova::fuzz::run_model(text);
  return 0;
}
