// echoprops.cpp - echo_pile_properties: TABLE E of the input echo, pile geometry and
// properties (see inpecho.hpp). Prints the property columns and section
// depths of PILESECT, which start_section_table fills before this table; the pile-cap
// pseudo-property (slot NPROPIN+1) is not listed.
#include <algorithm>

#include "echo/inpecho.hpp"
#include "model/blocks.hpp"
#include "model/labels.hpp"
#include "model/reportline.hpp"
#include "model/sectsoil.hpp"
#include "model/units.hpp"
#include "model/units_table.hpp"
#include "seqio/seqio.hpp"

namespace klova {

void echo_pile_properties() {
  const auto& T = PILESECT;
  const auto& U = ULABELS;
  constexpr int U32 = ECHOFILE;
  const int nprop = std::max(PROPIN.NPROPIN, 0);

  seqio::write(
      U32,
      "(///5X,'* TABLE E *   PILE GEOMETRY AND PROPERTIES '/5X,'              PILE TYPE = 1 - DRIVEN PILE'"
      "/5X,'                        = 2 - DRILLED SHAFT')");
  seqio::write(U32, "(/7X,'PROP  ',' SECTS ','  INC  ','   PILE TYPE',6X,'LENGTH,',A3,4X)",
               {U.ULDEPTH3.view()});
  for (int p = 1; p <= nprop; ++p) {
    WRBLANKS(U32, 5);
    WRINT(U32, 5, p);
    WRINT(U32, 7, T.NSECT(p));
    WRINT(U32, 8, T.NINC(p));
    WRINT(U32, 11, T.IPTYPE(p));
    WRBLANKS(U32, 3);
    WRREALG(U32, 16, 4, CVODEPTH(T.PLEN(p)));
    WREOL(U32);
  }

  seqio::write(U32, "(/5X,'* PILE SECTIONS *')");
  seqio::write(U32, "(/7X,'PROP    ','SECT',6X,'FROM,',A2,9X,'TO,',A2,4X,'CROSS SECT',2X)",
               {U.ULDEPTH2.view(), U.ULDEPTH2.view()});
  for (int p = 1; p <= nprop; ++p) {
    for (int s = 1; s <= T.NSECT(p); ++s) {
      WRBLANKS(U32, 5);
      WRINT(U32, 5, p);
      WRINT(U32, 8, s);
      WRBLANKS(U32, 1);
      WRREALG(U32, 14, 5, CVODEPTH(T.XTOP(p, s)));
      WRREALG(U32, 15, 5, CVODEPTH(T.XBOT(p, s)));
      WRINT(U32, 8, T.ISECXS(p, s));
      WREOL(U32);
    }
  }
}

}  // namespace klova
