#!/usr/bin/env bash
# Installs what a fresh machine lacks to build klova (g++, cmake, GoogleTest,
# Google Benchmark, and Eigen for the plate tests). Does nothing when everything is there.
set -euo pipefail
need=()
command -v g++ >/dev/null || need+=(g++)
command -v cmake >/dev/null || need+=(cmake)
[ -f /usr/include/gtest/gtest.h ] || need+=(libgtest-dev)
[ -f /usr/include/benchmark/benchmark.h ] || need+=(libbenchmark-dev)
# Eigen: the reference solver of the plate tests (header-only; the engine does not use it).
[ -f /usr/include/eigen3/Eigen/Dense ] || need+=(libeigen3-dev)
if [ ${#need[@]} -gt 0 ]; then
  echo "installing: ${need[*]}"
  apt-get update -qq && apt-get install -y -qq "${need[@]}" >/dev/null
fi
