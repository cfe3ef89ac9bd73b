#!/usr/bin/env bash
# Installs what a fresh machine lacks to build klova, with apt-get. Does
# nothing when everything is there.
#   scripts/deps.sh run    g++ and cmake: enough to build and run klova
#   scripts/deps.sh test   also GoogleTest, Google Benchmark, Eigen (the plate
#                          tests' reference solver; the engine does not use it)
#                          and clang++ with libFuzzer and the OpenMP runtime
#                          (the fuzz test) (the default)
set -euo pipefail
what=${1:-test}
need=()
command -v g++ >/dev/null || need+=(g++)
command -v cmake >/dev/null || need+=(cmake)
if [ "$what" = test ]; then
  [ -f /usr/include/gtest/gtest.h ] || need+=(libgtest-dev)
  [ -f /usr/include/benchmark/benchmark.h ] || need+=(libbenchmark-dev)
  [ -f /usr/include/eigen3/Eigen/Dense ] || need+=(libeigen3-dev)
  command -v clang++ >/dev/null || need+=(clang)
  compgen -G '/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-*.a' >/dev/null || need+=(libclang-rt-dev)
  compgen -G '/usr/lib/llvm-*/lib/libomp.so' >/dev/null || need+=(libomp-dev)
fi
if [ ${#need[@]} -gt 0 ]; then
  echo "installing: ${need[*]}"
  apt-get update -qq && apt-get install -y -qq "${need[@]}" >/dev/null
fi
