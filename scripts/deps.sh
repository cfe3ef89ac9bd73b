#!/usr/bin/env bash
# Installs what a fresh Debian or Ubuntu machine lacks to build klova, with
# apt-get. Does nothing when everything is there.
#   scripts/deps.sh run    g++, cmake and make: enough to build and run klova
#   scripts/deps.sh test   also GoogleTest, Eigen (the plate tests' reference
#                          solver; the engine does not use it) and clang++
#                          with libFuzzer and the OpenMP runtime (the fuzz
#                          test) (the default)
# apt-get needs root: as another user the script runs it through sudo when
# sudo exists, and otherwise prints the command to run and fails.
set -euo pipefail
what=${1:-test}
need=()
command -v g++ >/dev/null || need+=(g++)
command -v cmake >/dev/null || need+=(cmake)
command -v make >/dev/null || need+=(make)
if [ "$what" = test ]; then
  [ -f /usr/include/gtest/gtest.h ] || need+=(libgtest-dev)
  [ -f /usr/include/eigen3/Eigen/Dense ] || need+=(libeigen3-dev)
  command -v clang++ >/dev/null || need+=(clang)
  compgen -G '/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-*.a' >/dev/null || need+=(libclang-rt-dev)
  compgen -G '/usr/lib/llvm-*/lib/libomp.so' >/dev/null || need+=(libomp-dev)
fi
[ ${#need[@]} -eq 0 ] && exit 0

echo "installing: ${need[*]}"
if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null; then
  as_root=(sudo)
else
  echo "deps.sh: installing needs root and sudo is not available; as root, run" >&2
  echo "  apt-get update && apt-get install -y ${need[*]}" >&2
  echo "then run this command again" >&2
  exit 1
fi
if ! command -v apt-get >/dev/null; then
  echo "deps.sh: apt-get not found; install with your package manager: ${need[*]}" >&2
  exit 1
fi
${as_root[@]+"${as_root[@]}"} apt-get update -qq && ${as_root[@]+"${as_root[@]}"} apt-get install -y -qq "${need[@]}" >/dev/null
