#include "group/dload.hpp"

namespace klova {

// Placeholders until the distributed-loads issue (issue 13) builds them: no
// distributed load reaches the piles yet.
void DLOADCASE(int& /*icase*/) {}
void DLOADCOMB(int& /*icomb*/) {}
void DLOADAXIAL(Vec6& /*F*/) {}
void DLOADZERO() {}
void DLOADSCALE(double& /*fac*/) {}

}  // namespace klova
