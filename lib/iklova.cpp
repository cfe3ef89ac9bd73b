// iklova.cpp - the shared library's one export.
#include "klova.h"
#include "runctl/rundrv.hpp"

extern "C" __attribute__((visibility("default"))) int IKLOVA(int a, int b) {
  return klova::IKLOVA(a, b);
}
