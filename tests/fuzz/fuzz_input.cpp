// fuzz_input.cpp - libFuzzer target: the fuzzer's bytes are the input data
// file of a whole run (reader, conversion, echo, analysis, reports). The
// examples are the seed corpus; input.dict holds the reader's words.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_run.hpp"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  klova::fuzz::absolute_artifact_prefix(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  klova::fuzz::run_model(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
