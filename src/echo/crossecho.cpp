// crossecho.cpp - the cross-section tables of the input echo: echo_cross_sections
// ("* PILE CROSS SECTIONS *") and echo_cross_section_properties ("* PILE CROSS SECTIONS
// PROPERTIES *"); contracts in echoprep.hpp.
//
// Every value printed is an input item of the cross section (PROPIN) in
// internal units, passed through its output conversion: section lengths,
// areas and second moments through the section conversions (millimetres in
// SI), forces, moduli, stresses, moments and rigidities through CVOFORCE.
// Ratios and strains (fraction of prestress losses, ESH, ESU, FU/FY) are
// printed as they stand.
#include <span>
#include <string_view>

#include "echo/echoprep.hpp"
#include "model/blocks.hpp"
#include "model/labels.hpp"
#include "model/reportline.hpp"
#include "model/units.hpp"
#include "seqio/seqio.hpp"

namespace klova {

namespace {

using seqio::write;

// Unit of a value line: section length, section area, stress or modulus,
// moment, force, or none.
enum class Unit { S, A, P, M, F, None };

// The printed value of an internal one.
double printed(Unit u, double v) {
  // Stresses, moments and forces share one conversion, so P, M and F fall through to CVOFORCE and
  // differ only in the unit text that unit_end writes. None leaves the switch and returns v
  // untouched. A new Unit without a case here would also be returned unconverted.
  switch (u) {
    case Unit::S: return CVOSECLEN(v);
    case Unit::A: return CVOSECAREA(v);
    case Unit::P:
    case Unit::M:
    case Unit::F: return CVOFORCE(v);
    case Unit::None: break;
  }
  return v;
}

// A blank and the unit, ending the line (no unit: the line end of WREOL).
void unit_end(int unit, Unit u) {
  // None of these formats ends in a backslash, so each write also closes the record that the label
  // and value left open. That is why this call has to come last on a line: anything written after
  // it starts a new line.
  const auto& L = ULABELS;
  switch (u) {
    case Unit::S: write(unit, "(' ',A2)", {L.ULSEC2.view()}); return;
    case Unit::A: write(unit, "(' ',A2,A2,A1)", {L.ULSEC2.view(), L.ULPOW.view(), L.ULTWO.view()}); return;
    case Unit::P:
      write(unit, "(' ',A3,A1,A2,A2,A1)",
            {L.ULFOROUT3.view(), L.ULSLASH.view(), L.ULLEN2.view(), L.ULPOW.view(), L.ULTWO.view()});
      return;
    case Unit::M: write(unit, "(' ',A3,A1,A2)", {L.ULFOROUT3.view(), L.ULDASH.view(), L.ULLEN2.view()}); return;
    case Unit::F: write(unit, "(' ',A3)", {L.ULFOROUT3.view()}); return;
    case Unit::None: WREOL(unit); return;
  }
}

// The unit pieces inside a line of two values, then the blanks that bring
// every unit to nine columns: "IN" + 7X, "LBS-IN" + 3X, "LBS/IN**2".
void unit_mid(int unit, Unit u) {
  // The nine columns add up as 2 + 7 for a section length, 3 + 1 + 2 + 2 + 1 for a stress and 3 +
  // 1 + 2 + 3 for a moment. The trailing backslash in each format keeps the record open for the
  // bottom value, so a changed label width needs its blanks adjusted with it.
  const auto& L = ULABELS;
  switch (u) {
    case Unit::S:
      write(unit, "(A2,\\)", {L.ULSEC2.view()});
      WRBLANKS(unit, 7);
      return;
    case Unit::P:
      write(unit, "(A3,A1,A2,A2,A1,\\)",
            {L.ULFOROUT3.view(), L.ULSLASH.view(), L.ULLEN2.view(), L.ULPOW.view(), L.ULTWO.view()});
      return;
    case Unit::M:
      write(unit, "(A3,A1,A2,\\)", {L.ULFOROUT3.view(), L.ULDASH.view(), L.ULLEN2.view()});
      WRBLANKS(unit, 3);
      return;
    case Unit::A:
    case Unit::F:
    case Unit::None: return;  // no two-value line of these units
  }
}

// Label formats of the value lines (each keeps the line open).
constexpr std::string_view EQDIAM = "(5X,' EQUIVALENT DIAMETER : ',\\)";
// Every label takes 5 blanks plus 23 characters, so the value after it starts in column 29
// whatever the label. A new label must be padded to the same 23 characters or its value moves out
// of the column.
constexpr std::string_view EXTDIAM = "(5X,' EXTERNAL DIAMETER   : ',\\)";
constexpr std::string_view INTDIAM = "(5X,' INTERNAL DIAMETER   : ',\\)";
constexpr std::string_view EXTWIDTH = "(5X,' EXTERNAL WIDTH      : ',\\)";
constexpr std::string_view EXTDEPTH = "(5X,' EXTERNAL DEPTH      : ',\\)";
constexpr std::string_view INTWIDTH = "(5X,' INTERNAL WIDTH      : ',\\)";
constexpr std::string_view INTDEPTH = "(5X,' INTERNAL DEPTH      : ',\\)";
constexpr std::string_view FLANGE = "(5X,' FLANGE THICKNESS    : ',\\)";
constexpr std::string_view WEB = "(5X,' WEB THICKNESS       : ',\\)";
constexpr std::string_view THICK = "(5X,' THICKNESS           : ',\\)";
constexpr std::string_view YOUNG = "(5X,' YOUNG MODULUS       : ',\\)";
constexpr std::string_view SHEAR = "(5X,' SHEAR MODULUS       : ',\\)";
constexpr std::string_view DIAMSTEEL = "(5X,' DIAMETER STEEL      : ',\\)";
constexpr std::string_view THICKSTEEL = "(5X,' THICKNESS STEEL     : ',\\)";
constexpr std::string_view VOIDDIAM = "(5X,' VOID DIAMETER       : ',\\)";
constexpr std::string_view EQYOUNG = "(5X,' EQ. YOUNG MODULUS   : ',\\)";
constexpr std::string_view COVER = "(5X,' COVER               : ',\\)";
// Unlike the labels above, this format has no trailing backslash: it takes the name as its A32
// item and ends the line itself, so it is passed to write directly and not to value_line.
constexpr std::string_view AISCNAME = "(5X,' AISC SECTION NAME   : ',A32)";

// Label, the value in WRREALG(13, 5), the unit.
void value_line(int unit, std::string_view label, Unit u, double v) {
  // The order makes one complete record: the label opens it, the value is appended and unit_end
  // closes it. The value v is in internal units, and u selects both its conversion and its unit
  // text, so the two cannot disagree.
  write(unit, label);
  WRREALG(unit, 13, 5, printed(u, v));
  unit_end(unit, u);
}

// Label, the top value, its unit, the bottom value, its unit.
void value_line2(int unit, std::string_view label, Unit u, double top, double bot) {
  // The columns run 28 for the label, 13 for the top value, 1 blank and 9 for its unit, so the
  // bottom value starts in column 52. Use it with S, P or M only, because unit_mid writes nothing
  // for the other units and the bottom value would then move left by nine columns.
  write(unit, label);
  WRREALG(unit, 13, 5, printed(u, top));
  WRBLANKS(unit, 1);
  unit_mid(unit, u);
  WRREALG(unit, 13, 5, printed(u, bot));
  unit_end(unit, u);
}

// Label and an integer in 13 columns, then the line end.
void count_line(int unit, std::string_view label, int n) {
  // The integer gets the same 13 columns as the values of value_line, so counts and measured items
  // end in the same column.
  write(unit, label);
  WRINT(unit, 13, n);
  WREOL(unit);
}

// The first 32 characters of a name (A32).
std::string_view name32(const FStr<80>& s) { return s.view().substr(0, 32); }

// ---------------------------------------------------------------- elastic sections

void type_line(int unit, int shape) {
  // Codes 0 to 3 have their own text and every other code is named an H section. An untapered
  // section arrives here only with shapes 0 to 4, but a tapered one arrives with whatever shape
  // code it has.
  switch (shape) {
    case 0: write(unit, "(5X,' CROSS SECTION TYPE  :',' GENERAL SECTION  ')"); return;
    case 1: write(unit, "(5X,' CROSS SECTION TYPE  :',' CIRCULAR PIPE    ')"); return;
    case 2: write(unit, "(5X,' CROSS SECTION TYPE  :',' RECTANGULAR PIPE ')"); return;
    case 3: write(unit, "(5X,' CROSS SECTION TYPE  :',' I SECTION        ')"); return;
    default: write(unit, "(5X,' CROSS SECTION TYPE  :',' H SECTION        ')"); return;
  }
}

// Only the name is chosen here. Which dimensions follow is decided by the callers, which take a
// kind above 11 as a pipe; kind 11 is therefore named HSS but listed with width, depth, flange and
// web.
void steel_kind_line(int unit, int kind) {
  switch (kind) {
    case 0: write(unit, "(5X,' CROSS SECTION TYPE  :',' AISC SECTION (W) ')"); return;
    case 1: write(unit, "(5X,' CROSS SECTION TYPE  :',' AISC SECTION (M) ')"); return;
    case 2: write(unit, "(5X,' CROSS SECTION TYPE  :',' AISC SECTION (S) ')"); return;
    case 3: write(unit, "(5X,' CROSS SECTION TYPE  :',' AISC SECTION (HP)')"); return;
    case 11: write(unit, "(5X,' CROSS SECTION TYPE  :',' AISC SECTION (HSS) ')"); return;
    case 12: write(unit, "(5X,' CROSS SECTION TYPE  :',' AISC SECTION (PIPE)')"); return;
    default: write(unit, "(5X,' CROSS SECTION TYPE  :',' AISC SECTION       ')"); return;
  }
}

// The dimension lines of a shape that is not a steel-table shape: which
// labels, and which items of the 18 section values (1 diameter, 2 internal
// diameter, 3/4 external width/depth, 5/6 internal width/depth, 7 flange,
// 8 web).
struct DimLine {
  // The label is one of the open-line formats above, and item is the second subscript into CSTOP
  // or CSBOT. One table can therefore serve the top and the bottom of a tapered section.
  std::string_view label;
  int item;
};
// The order of the entries is the order of the printed lines.
constexpr DimLine kGeneral[] = {{EQDIAM, 1}};
constexpr DimLine kCircular[] = {{EXTDIAM, 1}, {INTDIAM, 2}};
constexpr DimLine kRectangular[] = {{EQDIAM, 1}, {EXTWIDTH, 3}, {EXTDEPTH, 4}, {INTWIDTH, 5}, {INTDEPTH, 6}};
constexpr DimLine kFlanged[] = {{EQDIAM, 1}, {EXTWIDTH, 3}, {EXTDEPTH, 4}, {FLANGE, 7}, {WEB, 8}};

// The span only refers to the table. That is sound because the tables are constants at namespace
// scope and outlive each call; a table local to this function would leave the caller with a
// dangling view.
std::span<const DimLine> dims_of(int shape) {
  switch (shape) {
    case 0: return kGeneral;
    case 1: return kCircular;
    case 2: return kRectangular;
    default: return kFlanged;
  }
}

// Prints one elastic section in report order: type, shape with dimensions, moduli, then the
// specified moment capacities. The taper flag selects between value_line with the top values alone
// and value_line2 with top and bottom, while the space flag adds the shear modulus and the second
// bending axis.
void elastic_block(int unit, int c, bool space) {
  const auto& P = PROPIN;
  const int shape = P.XSSHAPE(c);
  // A flag above 0 specifies the moment capacity; 0 or below acts as 0.
  const bool mnflag = P.XSMNFLAG(c) > 0;

  // 1. Type.
  if (!mnflag) {
    write(unit, "(5X,' TYPE                : ',' ELASTIC')");
  } else {
    // Both lines put 28 columns before their text (5 + 5 + 16 + 2), the width of the value labels,
    // so the second half of the phrase stands directly under the first.
    write(unit, "(5X,' TYPE',16X,': ',' ELASTIC WITH')");
    write(unit, "(5X,5X,16X,2X,' SPEC. MOMENT CAPACITY')");
  }

  // An untapered section is described by CSTOP alone; CSBOT is read only in the tapered branches.
  // Without a taper, a shape outside 0 to 5 prints no shape or dimension line but still gets its
  // moduli.
  const bool tapered = P.XSTAPER(c) > 0;
  if (!tapered) {
    // 3. Shape and dimensions, one value each.
    if (shape >= 0 && shape <= 4) {
      type_line(unit, shape);
      for (const DimLine& d : dims_of(shape)) value_line(unit, d.label, Unit::S, P.CSTOP(c, d.item));
    } else if (shape == 5) {
      // A steel-table shape is described by its kind and table name. XSROUND decides whether its
      // diameter is labelled external or equivalent, and a kind above 11 is listed as a pipe, with
      // an internal diameter and a wall thickness taken from XSTHICK instead of the 18 section
      // values.
      const int kind = P.XSAISCK(c);
      steel_kind_line(unit, kind);
      write(unit, AISCNAME, {name32(P.XSSTEELNM(c))});
      value_line(unit, P.XSROUND(c) != 0 ? EXTDIAM : EQDIAM, Unit::S, P.CSTOP(c, 1));
      if (kind > 11) {
        value_line(unit, INTDIAM, Unit::S, P.CSTOP(c, 2));
        value_line(unit, THICK, Unit::S, P.XSTHICK(c));
      } else {
        // The flanged table is reused without item 1, since the diameter has just been printed
        // under a label chosen by XSROUND and would otherwise appear twice.
        for (const DimLine& d : kFlanged)
          if (d.item != 1) value_line(unit, d.label, Unit::S, P.CSTOP(c, d.item));
      }
    }
    // 5-7. Moduli and the specified capacities.
    value_line(unit, YOUNG, Unit::P, P.CSTOP(c, 17));
    // The shear modulus appears only in a space model and not for a general section (shape 0). The
    // tapered branch applies the same condition, so the two must be changed together.
    if (space && shape != 0) value_line(unit, SHEAR, Unit::P, P.CSTOP(c, 9));
  } else {
    // 4. Tapered: top and bottom on each line.
    type_line(unit, shape);
    write(unit, "(5X,' TAPERED SECTION       ','         TOP                  BOTTOM')");
    // Shapes outside 0 to 3 are listed with the flanged dimensions, in step with type_line, which
    // names them all H sections. Here that includes a tapered shape 5, which prints neither a
    // table name nor a kind.
    for (const DimLine& d : dims_of(shape < 0 || shape > 3 ? 4 : shape))
      value_line2(unit, d.label, Unit::S, P.CSTOP(c, d.item), P.CSBOT(c, d.item));
    value_line2(unit, YOUNG, Unit::P, P.CSTOP(c, 17), P.CSBOT(c, 17));
    if (space && shape != 0) value_line2(unit, SHEAR, Unit::P, P.CSTOP(c, 9), P.CSBOT(c, 9));
  }

  // A plane model bends about one axis, so its label names none. A space model names ZZ and adds a
  // YY line. The ZZ capacity is item 15 of the section values, but the YY capacity is kept apart
  // in XSMNY, whose second subscript is 1 for the top and 2 for the bottom.
  if (mnflag) {
    const std::string_view mz =
        space ? "(5X,' PLASTIC MOMENT ZZ   : ',\\)" : "(5X,' PLASTIC MOMENT      : ',\\)";
    constexpr std::string_view my = "(5X,' PLASTIC MOMENT YY   : ',\\)";
    if (!tapered) {
      value_line(unit, mz, Unit::M, P.CSTOP(c, 15));
      if (space) value_line(unit, my, Unit::M, P.XSMNY(c, 1));
    } else {
      value_line2(unit, mz, Unit::M, P.CSTOP(c, 15), P.CSBOT(c, 15));
      if (space) value_line2(unit, my, Unit::M, P.XSMNY(c, 1), P.XSMNY(c, 2));
    }
  }
}

// ---------------------------------------------------------------- nonlinear sections

// Nonlinear dimension items (XSNLDIM) and the steel thickness (XSNLMAT 1).
enum NlDim : int { W = 1, D = 2, EXTD = 3, VOIDD = 4, CHAMF = 5, WEBT = 6, FLANGET = 7, CASD = 8, CAST = 9, STEELD = 10 };

// The second subscript is one of the NlDim items. The result is in internal units, so it should be
// printed through value_line with Unit::S.
double nld(int c, int k) { return PROPIN.XSNLDIM(c, k); }

// Width, depth, flange and web thickness of a steel I/H section.
void flanged_dims(int unit, int c) {
  // Serves the I/H pile, the steel-table pile and both kinds of embedded flanged section. These
  // dimensions come from XSNLDIM, whereas the elastic sections take theirs from CSTOP, where the
  // item numbers are different.
  value_line(unit, EXTWIDTH, Unit::S, nld(c, W));
  value_line(unit, EXTDEPTH, Unit::S, nld(c, D));
  value_line(unit, FLANGE, Unit::S, nld(c, FLANGET));
  value_line(unit, WEB, Unit::S, nld(c, WEBT));
}

// Steel diameter and wall thickness of a pipe.
void pipe_dims(int unit, int c) {
  // The wall thickness is item 1 of XSNLMAT, not a dimension item; WEBT and FLANGET belong to
  // flanged sections only.
  value_line(unit, DIAMSTEEL, Unit::S, nld(c, STEELD));
  value_line(unit, THICKSTEEL, Unit::S, PROPIN.XSNLMAT(c, 1));
}

// A layout label and its text line (a code without a text leaves the label
// line open, as the report has always done).
void layout_line(int unit, std::string_view label, int code, std::string_view text1) {
  // The text for code 1 is passed in because it differs by caller: RECTANGULAR for rebars, SQUARE
  // for strands. The texts for codes 0 and 2 are common to both.
  write(unit, label);
  if (code == 0) write(unit, "(5X,' CIRCULAR    ')");
  if (code == 1) write(unit, text1);
  if (code == 2) write(unit, "(5X,' MANUAL      ')");
}

// The coordinates of the rebars or strands: n rows of table tab(c, k, 1..4)
// = area, Y, Z, diameter. Layout below 2: Y and Z; layout 2: all four.
template <class Tab>
void bar_list(int unit, int c, int layout, int n, const Tab& tab, std::string_view head2,
              std::string_view head4, std::string_view rowfmt) {
  // The template lets the rebar and strand tables share this code whatever their array types.
  // Headings and row labels are both 28 columns wide: a rebar row takes 5 + 9 + 4 + 7 + 3 and a
  // strand row 5 + 10 + 4 + 6 + 3. A layout above 2 prints nothing.
  const auto& L = ULABELS;
  const std::string_view s2 = L.ULSEC2.view();
  if (layout < 2) {
    write(unit, head2);
    // With two columns, the first unit ends in column 38 and the second in column 54. That step of
    // 16 equals a 13-column value plus the 3 blanks between values in the rows below, so both
    // widths have to change together.
    WRBLANKS(unit, 7);
    write(unit, "(' ',A2,\\)", {s2});
    WRBLANKS(unit, 13);
    write(unit, "(' ',A2,\\)", {s2});
    WREOL(unit);
    for (int k = 1; k <= n; ++k) {
      write(unit, rowfmt, {k});
      WRREALG(unit, 13, 5, CVOSECLEN(tab(c, k, 2)));
      WRBLANKS(unit, 3);
      WRREALG(unit, 13, 5, CVOSECLEN(tab(c, k, 3)));
      WREOL(unit);
    }
  } else if (layout == 2) {
    write(unit, head4);
    WRBLANKS(unit, 6);
    write(unit, "(' ',A2,'^2',\\)", {s2});
    WRBLANKS(unit, 12);
    write(unit, "(' ',A2,\\)", {s2});
    WRBLANKS(unit, 13);
    write(unit, "(' ',A2,\\)", {s2});
    WRBLANKS(unit, 13);
    write(unit, "(' ',A2,\\)", {s2});
    WREOL(unit);
    // The printed order is area, diameter, Y, Z, which is not the order of the table: the diameter
    // is its fourth column and is written second. Area goes through the area conversion and the
    // other three through the length conversion.
    for (int k = 1; k <= n; ++k) {
      write(unit, rowfmt, {k});
      WRREALG(unit, 13, 5, CVOSECAREA(tab(c, k, 1)));
      WRBLANKS(unit, 3);
      WRREALG(unit, 13, 5, CVOSECLEN(tab(c, k, 4)));
      WRBLANKS(unit, 3);
      WRREALG(unit, 13, 5, CVOSECLEN(tab(c, k, 2)));
      WRBLANKS(unit, 3);
      WRREALG(unit, 13, 5, CVOSECLEN(tab(c, k, 3)));
      WREOL(unit);
    }
  }
}

// Names the section type and lists its outer dimensions; strengths and reinforcement are left to
// nonlinear_block. The equivalent diameter comes from CSTOP and the other dimensions from XSNLDIM.
// Types 2, 3, 4 and 7 print no equivalent diameter, and a type outside 1 to 10 prints nothing
// here.
void nonlinear_type_lines(int unit, int c, int type) {
  const auto& P = PROPIN;
  const double eqd = P.CSTOP(c, 1);
  switch (type) {
    case 1:
      write(unit, "(5X,' CROSS SECTION TYPE  :',' RECTANGULAR CONCRETE PILE  ')");
      value_line(unit, EQDIAM, Unit::S, eqd);
      value_line(unit, EXTWIDTH, Unit::S, nld(c, W));
      value_line(unit, EXTDEPTH, Unit::S, nld(c, D));
      return;
    case 2:
      write(unit, "(5X,' CROSS SECTION TYPE  :',' ROUND CONCRETE SHAFT       ')");
      value_line(unit, EXTDIAM, Unit::S, nld(c, EXTD));
      return;
    case 3:
      write(unit, "(5X,' CROSS SECTION TYPE  :',' ROUND CONC. SHAFT, CASING (AND STEEL SECTION)')");
      value_line(unit, "(5X,' CONCRETE DIAMETER   : ',\\)", Unit::S, nld(c, EXTD));
      return;
    case 4:
      write(unit, "(5X,' CROSS SECTION TYPE  :',' ROUND PRESTRESSED PILE     ')");
      value_line(unit, EXTDIAM, Unit::S, nld(c, EXTD));
      value_line(unit, VOIDDIAM, Unit::S, nld(c, VOIDD));
      return;
    case 5:
      write(unit, "(5X,' CROSS SECTION TYPE  :',' SQUARE PRESTRESSED PILE    ')");
      value_line(unit, EQDIAM, Unit::S, eqd);
      value_line(unit, EXTWIDTH, Unit::S, nld(c, W));
      value_line(unit, "(5X,' CORNER CHAMFER      : ',\\)", Unit::S, nld(c, CHAMF));
      value_line(unit, VOIDDIAM, Unit::S, nld(c, VOIDD));
      return;
    case 6:
      write(unit, "(5X,' CROSS SECTION TYPE  :',' OCTOGONAL PRESTRESSED PILE ')");
      value_line(unit, EQDIAM, Unit::S, eqd);
      value_line(unit, EXTWIDTH, Unit::S, nld(c, W));
      value_line(unit, VOIDDIAM, Unit::S, nld(c, VOIDD));
      return;
    case 7:
      write(unit, "(5X,' CROSS SECTION TYPE  :',' STEEL PIPE PILE            ')");
      pipe_dims(unit, c);
      return;
    case 8:
      // The I/H flag names an H section at 1 alone, here and for an
      // embedded section.
      if (P.XSIHFLAG(c) == 1)
        write(unit, "(5X,' CROSS SECTION TYPE  :',' STEEL H SECTION PILE       ')");
      else
        write(unit, "(5X,' CROSS SECTION TYPE  :',' STEEL I SECTION PILE       ')");
      value_line(unit, EQDIAM, Unit::S, eqd);
      flanged_dims(unit, c);
      return;
    case 9:
      write(unit, "(5X,' CROSS SECTION TYPE  :',' STEEL AISC SECTION PILE    ')");
      write(unit, AISCNAME, {name32(P.XSSTEELNM(c))});
      // A nonzero XSEQDPRT leaves the equivalent diameter out. The test below it is the one
      // elastic_block uses: kinds above 11 are pipes, all others flanged.
      if (P.XSEQDPRT(c) == 0) value_line(unit, EQDIAM, Unit::S, eqd);
      if (P.XSAISCK(c) > 11)
        pipe_dims(unit, c);
      else
        flanged_dims(unit, c);
      return;
    case 10:
      write(unit, "(5X,' CROSS SECTION TYPE  :',' USER DEFINED EI            ')");
      value_line(unit, EQDIAM, Unit::S, eqd);
      return;
    default: return;
  }
}

// The embedded steel section of cross section c: 1 pipe, 2 I or H, 3
// steel-table shape; any other code has none, as 0.
int embedded_kind(int c) {
  // Folding unknown codes to 0 keeps two decisions in nonlinear_block consistent: a code such as 7
  // prints NONE as the embedded section and also prints no steel modulus or yield stress.
  const int k = PROPIN.XSEMBK(c);
  return k >= 1 && k <= 3 ? k : 0;
}

// Types 1 to 3 are reinforced concrete, 4 to 6 prestressed, 7 to 9 steel and 10 a user-defined EI.
// The numbered parts below test these ranges independently and may overlap: a cased shaft, type 3,
// passes through concrete strength, casing, embedded steel and rebars. An unknown type prints only
// the TYPE line.
void nonlinear_block(int unit, int c, bool space) {
  const auto& P = PROPIN;
  const int type = P.XSNLTYPE(c);
  write(unit, "(5X,' TYPE                : ',' NONLINEAR')");
  nonlinear_type_lines(unit, c, type);
  const auto& M = P.XSNLMAT;  // 1 steel thickness, 2 fc, 3/4 casing E/fy, 5/6 steel E/fy

  // 1. Concrete strength.
  if (type >= 1 && type <= 6) value_line(unit, "(5X,' CONCRETE FC         : ',\\)", Unit::P, M(c, 2));

  // 2. Casing and embedded steel section of a cased shaft.
  if (type == 3) {
    // Both casing dimensions must be positive. A casing with a diameter but zero thickness is
    // reported as NO CASING, and its modulus and yield stress are left out as well.
    if (nld(c, CASD) > 0.0 && nld(c, CAST) > 0.0) {
      value_line(unit, "(5X,' DIAMETER CASING     : ',\\)", Unit::S, nld(c, CASD));
      value_line(unit, "(5X,' THICKNESS CASING    : ',\\)", Unit::S, nld(c, CAST));
      value_line(unit, "(5X,' ES CASING           : ',\\)", Unit::P, M(c, 3));
      value_line(unit, "(5X,' FY CASING           : ',\\)", Unit::P, M(c, 4));
    } else {
      write(unit, "(5X,' DIAMETER CASING     : NO CASING')");
    }
    switch (embedded_kind(c)) {
      case 0: write(unit, "(5X,' EMBEDDED STEEL SECT : NONE')"); break;
      case 1:
        write(unit, "(5X,' EMBEDDED STEEL SECT : PIPE')");
        pipe_dims(unit, c);
        break;
      case 2:
        if (P.XSIHFLAG(c) == 1)
          write(unit, "(5X,' EMBEDDED STEEL SECT : H   ')");
        else
          write(unit, "(5X,' EMBEDDED STEEL SECT : I   ')");
        flanged_dims(unit, c);
        break;
      case 3:
        write(unit, "(5X,' EMBEDDED STEEL SECT : AISC')");
        write(unit, AISCNAME, {name32(P.XSSTEELNM(c))});
        if (P.XSAISCK(c) > 11)
          pipe_dims(unit, c);
        else
          flanged_dims(unit, c);
        break;
      default: break;
    }
  }

  // 3. Steel of the steel piles and of an embedded section.
  if ((type >= 7 && type <= 9) || (type == 3 && embedded_kind(c) != 0)) {
    value_line(unit, "(5X,' ES STEEL            : ',\\)", Unit::P, M(c, 5));
    value_line(unit, "(5X,' FY STEEL            : ',\\)", Unit::P, M(c, 6));
  }

  // 4-6. Reinforced concrete: rebars, equivalent modulus, confinement.
  if (type >= 1 && type <= 3) {
    // Without rebars the whole reinforcement part is skipped, but the equivalent modulus further
    // down is still printed because it stands outside this test.
    const int nr = P.XSNREBAR(c);
    if (nr > 0) {
      const int lay = P.XSRBLAY(c);
      count_line(unit, "(5X,' NUMBER REBARS       : ',\\)", nr);
      // Below layout 2 all bars share one diameter and area, so these are printed once and the
      // cover follows the layout. With layout 2 each bar carries its own area and diameter, which
      // bar_list prints per row, and no cover is given.
      if (lay < 2) {
        value_line(unit, "(5X,' DIAMETER REINF.     : ',\\)", Unit::S, P.XSRBDIAM(c));
        value_line(unit, "(5X,' AREA REINFORCEMENT  : ',\\)", Unit::A, P.XSRBAREA(c));
      }
      value_line(unit, "(5X,' ES REINFORCEMENT    : ',\\)", Unit::P, P.XSRBE(c));
      value_line(unit, "(5X,' FY REINFORCEMENT    : ',\\)", Unit::P, P.XSRBFY(c));
      layout_line(unit, "(5X,' REINF. LAYOUT       : ',\\)", lay, "(5X,' RECTANGULAR ')");
      if (lay < 2) value_line(unit, COVER, Unit::S, P.XSRBCOVER(c));
      bar_list(unit, c, lay, nr, P.XSREBAR, "(5X,' REINF. COORDS       : ',\\)",
               "(5X,' REINF. A , D, COORDS: ',\\)", "(5X,' - REBAR ',I4,7X,' : ',\\)");
    }
    value_line(unit, EQYOUNG, Unit::P, P.CSTOP(c, 17));
    if (type <= 2 && P.XSCONF(c) > 0) {
      write(unit, "(5X,' CONFINED SECTION      ',\\)");
      WREOL(unit);
      if (type == 2) {
        write(unit, "(5X,' TRANSV. REINF. TYPE : ',\\)");
        if (P.XSTRTYPE(c) == 0) write(unit, "(5X,' SPIRAL      ')");
        if (P.XSRBLAY(c) == 1) write(unit, "(5X,' HOOP        ')");
      }
      count_line(unit, "(5X,' NUMBER TR. REBARS   : ',\\)", P.XSNTR(c));
      // Leg counts in two directions are printed only for the rectangular pile; the round shaft
      // gets a transverse reinforcement type line instead.
      if (type == 1) {
        count_line(unit, "(5X,' NUMBER LEGS Y       : ',\\)", P.XSNLEGY(c));
        count_line(unit, "(5X,' NUMBER LEGS Z       : ',\\)", P.XSNLEGZ(c));
      }
      value_line(unit, "(5X,' DIAMETER TR. REINF. : ',\\)", Unit::S, P.XSTRDIAM(c));
      value_line(unit, "(5X,' AREA TRANSV. REINF. : ',\\)", Unit::A, P.XSTRAREA(c));
      value_line(unit, "(5X,' SPACING TR. REINF.  : ',\\)", Unit::S, P.XSTRSPAC(c));
      value_line(unit, "(5X,' FY TRANSV. REINF.   : ',\\)", Unit::P, P.XSTRFY(c));
      if (P.XSHARDEN(c) > 0) {
        // Strains and a ratio: no unit, no conversion.
        write(unit, "(5X,' USE STRAIN HARDENING MODEL ')");
        value_line(unit, "(5X,' ESH                 : ',\\)", Unit::None, P.XSESH(c));
        value_line(unit, "(5X,' ESU                 : ',\\)", Unit::None, P.XSESU(c));
        value_line(unit, "(5X,' FU/FY               : ',\\)", Unit::None, P.XSFUFY(c));
      }
    }
  }

  // 7. Prestressed piles: strands, then the equivalent modulus.
  if (type >= 4 && type <= 6) {
    // The strands follow the pattern of the rebars: a zero count skips everything up to the list,
    // common diameter and area appear only below layout 2, and the equivalent modulus is printed
    // in either case.
    const int ns = P.XSNSTRAND(c);
    if (ns > 0) {
      const int lay = P.XSSTLAY(c);
      count_line(unit, "(5X,' NUMBER STRANDS      : ',\\)", ns);
      if (lay < 2) {
        value_line(unit, "(5X,' DIAMETER STRAND     : ',\\)", Unit::S, P.XSSTDIAM(c));
        value_line(unit, "(5X,' AREA STRAND         : ',\\)", Unit::A, P.XSSTAREA(c));
      }
      write(unit, "(5X,' STRAND TYPE         : ',\\)");
      switch (P.XSSTTYPE(c)) {
        case 1: write(unit, "(5X,' GRADE 250 LO-LAX      ')"); break;
        case 2: write(unit, "(5X,' GRADE 270 LO-LAX      ')"); break;
        case 3: write(unit, "(5X,' GRADE 300 LO-LAX      ')"); break;
        case 4: write(unit, "(5X,' SMOOTH 145            ')"); break;
        case 5: write(unit, "(5X,' SMOOTH 160            ')"); break;
        case 6: write(unit, "(5X,' DEFORMED 150          ')"); break;
        case 7: write(unit, "(5X,' DEFORMED 157          ')"); break;
        case 8: write(unit, "(5X,' DEFORMED 160          ')"); break;
        case 9: write(unit, "(5X,' CARBON FIBER COMPOSITE CABLE(CFCC)')"); break;
        default:
          // The default case is reached by 0, by codes above 9 and by negative codes. The first
          // two are named user-defined; a negative code gets no text.
          if (P.XSSTTYPE(c) == 0 || P.XSSTTYPE(c) > 9) write(unit, "(5X,' USER-DEFINED          ')");
          break;
      }
      value_line(unit, "(5X,' FU STRAND           : ',\\)", Unit::P, P.XSSTFU(c));
      value_line(unit, "(5X,' ES STRAND           : ',\\)", Unit::P, P.XSSTES(c));
      value_line(unit, "(5X,' INITIAL PRESS. FORCE: ',\\)", Unit::F, P.XSFUFY(c));
      value_line(unit, "(5X,' FRACT. PRESS. LOSSES: ',\\)", Unit::None, P.XSPLOSS(c));
      // The force after losses is read from its own item, not worked out here from the initial
      // force and the loss fraction printed above it.
      value_line(unit, "(5X,' FORCE AFTER LOSSES  : ',\\)", Unit::F, P.XSSTFAL(c));
      layout_line(unit, "(5X,' STRAND LAYOUT       : ',\\)", lay, "(5X,' SQUARE      ')");
      if (lay < 2) value_line(unit, COVER, Unit::S, P.XSSTCOVER(c));
      bar_list(unit, c, lay, ns, P.XSSTRAND, "(5X,' STRAND COORDS       : ',\\)",
               "(5X,' STRAND A , D, COORDS: ',\\)", "(5X,' - STRAND ',I4,6X,' : ',\\)");
    }
    value_line(unit, EQYOUNG, Unit::P, P.CSTOP(c, 17));
  }

  // 8. User-defined EI: the modulus wherever an axis bends elastically (no
  // moment-curvature set about z, or in space none about y).
  if (type == 10 && (P.XSMCZ(c) == 0 || (space && P.XSMCY(c) == 0)))
    value_line(unit, YOUNG, Unit::P, P.CSTOP(c, 17));
}

// ---------------------------------------------------------------- properties rows

void elastic_heading(int unit, bool space) {
  // The label pieces in the braces are consumed in order by the A fields of the format: 20 in
  // space and 12 in the plane. A column added to or removed from the format needs the same change
  // in its list, and in elastic_values, which writes the numbers beneath.
  const auto& L = ULABELS;
  const std::string_view s2 = L.ULSEC2.view(), pw = L.ULPOW.view(), two = L.ULTWO.view(),
                         four = L.ULFOUR.view(), f3 = L.ULFOROUT3.view(), dash = L.ULDASH.view(),
                         l2 = L.ULLEN2.view();
  if (space)
    write(unit,
          "(/2X,'  SECT',9X,'DIAM,',A2,3X,2X,'PERIM,',A2,1X,2X,'AREA,',A2,A2,A1,2X,' Iz,',A2,A2,A1,3X,"
          "' Iy,',A2,A2,A1,2X,' GJ,',A3,A1,A2,A2,A1,2X,' Mn,',A3,A1,A2,3X,' Vn,',A3)",
          {s2, s2, s2, pw, two, s2, pw, four, s2, pw, four, f3, dash, l2, pw, two, f3, dash, l2, f3});
  else
    write(unit,
          "(/5X,'  SECT',11X,'DIAM,',A2,5X,3X,'PERIM,',A2,4X,'AREA,',A2,A2,A1,4X,'  I,',A2,A2,A1,4X,"
          "' Mn,',A3,A1,A2,5X,' Vn,',A3)",
          {s2, s2, s2, pw, two, s2, pw, four, f3, dash, l2, f3});
}

// Differs from the elastic heading by the EI index columns, one for each bending axis, under which
// nonlinear_row writes the numbers of the moment-curvature sets.
void nonlinear_heading(int unit, bool space) {
  const auto& L = ULABELS;
  const std::string_view s2 = L.ULSEC2.view(), pw = L.ULPOW.view(), two = L.ULTWO.view(),
                         four = L.ULFOUR.view(), f3 = L.ULFOROUT3.view(), dash = L.ULDASH.view(),
                         l2 = L.ULLEN2.view();
  if (space)
    write(unit,
          "(/2X,'  SECT',4X,'DIAM,',A2,3X,'PERIM,',A2,1X,'AREA,',A2,A2,A1,2X,' Iz,',A2,A2,A1,2X,"
          "' Iy,',A2,A2,A1,1X,' GJ,',A3,A1,A2,A2,A1,2X,' EIz IND ',' EIy IND ',1X,' Mn,',A3,A1,A2,3X,"
          "' Vn,',A3)",
          {s2, s2, s2, pw, two, s2, pw, four, s2, pw, four, f3, dash, l2, pw, two, f3, dash, l2, f3});
  else
    write(unit,
          "(/5X,'  SECT',11X,'DIAM,',A2,5X,'PERIM,',A2,4X,'AREA,',A2,A2,A1,4X,'  I,',A2,A2,A1,4X,"
          "' EI INDEX ',4X,' Mn,',A3,A1,A2,5X,' Vn,',A3)",
          {s2, s2, s2, pw, two, s2, pw, four, f3, dash, l2, f3});
}

// Values of one end of an elastic section (e = 1 top, 2 bottom), printed.
struct EndValues {
  // The members are already in output units, so elastic_values writes them without another
  // conversion. The plane table leaves iy and gj out.
  double diam, perim, area, iz, iy, gj, mn, vn;
};
EndValues end_values(int c, int e) {
  // The reference selects the top or bottom table without copying it; any e other than 1 means the
  // bottom. The perimeter is kept separately in XSPERIM and takes e as its subscript. The returned
  // list fills EndValues by position, so reordering the members would put values under the wrong
  // headings without a compile error.
  const auto& P = PROPIN;
  const auto& V = e == 1 ? P.CSTOP : P.CSBOT;
  return {CVOSECLEN(V(c, 1)),     CVOSECLEN(P.XSPERIM(c, e)), CVOSECAREA(V(c, 10)), CVOSECINER(V(c, 11)),
          CVOSECINER(V(c, 12)),   CVOFORCE(V(c, 14)),         CVOFORCE(V(c, 15)),   CVOFORCE(V(c, 16))};
}

void elastic_values(int unit, const EndValues& v, bool space) {
  // Writes the numbers and closes the line; elastic_row must have written the leading columns
  // first, 12 in space and 16 in the plane. The perimeter is wider than its neighbours in space,
  // while the plane row has six equal columns of 14.
  if (space) {
    WRREALG(unit, 12, 4, v.diam);
    WRREALG(unit, 14, 5, v.perim);
    WRREALG(unit, 12, 4, v.area);
    WRREALG(unit, 12, 4, v.iz);
    WRREALG(unit, 12, 4, v.iy);
    WRBLANKS(unit, 1);
    WRREALG(unit, 12, 4, v.gj);
    WRREALG(unit, 12, 4, v.mn);
    WRREALG(unit, 12, 4, v.vn);
  } else {
    for (double x : {v.diam, v.perim, v.area, v.iz, v.mn, v.vn}) WRREALG(unit, 14, 5, x);
  }
  WREOL(unit);
}

void elastic_row(int unit, int c, bool space) {
  const bool tapered = PROPIN.XSTAPER(c) > 0;
  // Tapered or not, the values start in the same column. In space 2 + 5 + 1 columns are followed
  // by either a blank and TOP or 4 blanks, giving 12. In the plane 5 + 5 + 1 are followed by
  // either a blank, TOP and a blank or 5 blanks, giving 16.
  WRBLANKS(unit, space ? 2 : 5);
  WRINT(unit, 5, c);
  WRBLANKS(unit, 1);
  if (tapered) {
    WRBLANKS(unit, 1);
    WRSTR3(unit, "TOP");
    if (!space) WRBLANKS(unit, 1);
  } else {
    WRBLANKS(unit, space ? 4 : 5);
  }
  elastic_values(unit, end_values(c, 1), space);
  if (tapered) {
    // The bottom row replaces the section number with blanks of the same width: 8 in space for 2 +
    // 5 + 1 and 11 in the plane for 5 + 5 + 1. BOT then stands directly under TOP.
    WRBLANKS(unit, space ? 8 : 11);
    WRBLANKS(unit, 1);
    WRSTR3(unit, "BOT");
    if (!space) WRBLANKS(unit, 1);
    elastic_values(unit, end_values(c, 2), space);
  }
}

void nonlinear_row(int unit, int c, bool space) {
  // For an axis of a user-defined-EI section, the second moment and the set number exclude each
  // other. With XSMCZ = 3 the row shows Iz as 0 and index 3; with XSMCZ = 0 it shows the stored Iz
  // and index 0. Every other nonlinear type shows 0 in all of these columns.
  const auto& P = PROPIN;
  const bool user_ei = P.XSNLTYPE(c) == 10;
  // Second moments only where a user-defined-EI section bends elastically;
  // set numbers only where it names a set.
  const double iz = user_ei && P.XSMCZ(c) == 0 ? CVOSECINER(P.CSTOP(c, 11)) : 0.0;
  const double iy = user_ei && P.XSMCY(c) == 0 ? CVOSECINER(P.CSTOP(c, 12)) : 0.0;
  const int setz = user_ei && P.XSMCZ(c) > 0 ? P.XSMCZ(c) : 0;
  const int sety = user_ei && P.XSMCY(c) > 0 ? P.XSMCY(c) : 0;
  // Only the top values and the first perimeter are used, as a nonlinear section has a single row
  // and no taper is looked at here.
  const double diam = CVOSECLEN(P.CSTOP(c, 1)), perim = CVOSECLEN(P.XSPERIM(c, 1)),
               area = CVOSECAREA(P.CSTOP(c, 10)), gj = CVOFORCE(P.CSTOP(c, 14)),
               mn = CVOFORCE(P.CSTOP(c, 15)), vn = CVOFORCE(P.CSTOP(c, 16));
  if (space) {
    WRBLANKS(unit, 2);
    WRINT(unit, 5, c);
    WRBLANKS(unit, 1);
    for (double x : {diam, perim, area, iz, iy}) WRREALG(unit, 11, 4, x);
    WRBLANKS(unit, 2);
    WRREALG(unit, 11, 4, gj);
    WRBLANKS(unit, 2);
    WRINT(unit, 5, setz);
    WRBLANKS(unit, 4);
    WRINT(unit, 5, sety);
    WRBLANKS(unit, 4);
    WRREALG(unit, 11, 4, mn);
    WRREALG(unit, 11, 4, vn);
  } else {
    // The leading 5 + 5 + 1 + 5 columns match the 16 of a plane elastic row, so diameter,
    // perimeter, area and second moment line up in both tables. The set about Y is not printed, as
    // the plane table has one index column.
    WRBLANKS(unit, 5);
    WRINT(unit, 5, c);
    WRBLANKS(unit, 1);
    WRBLANKS(unit, 5);
    for (double x : {diam, perim, area, iz}) WRREALG(unit, 14, 5, x);
    WRBLANKS(unit, 5);
    WRINT(unit, 5, setz);
    WRREALG(unit, 14, 5, mn);
    WRREALG(unit, 14, 5, vn);
  }
  WREOL(unit);
}

}  // namespace

// echo_cross_sections: see echoprep.hpp.
void echo_cross_sections(const int& unit) {
  // Sections are numbered from 1, and the number printed is the subscript used in every PROPIN
  // array. Any NDIM other than 2 is treated as space. With no sections only the title is written.
  const auto& P = PROPIN;
  const bool space = ANLFLAGS.NDIM != 2;
  write(unit, "(/5X,'* PILE CROSS SECTIONS *')");
  for (int c = 1; c <= P.NCROSS; ++c) {
    write(unit, "(/5X,' CROSS SECTION       : ',I5/5X,' SECTION NAME        : ',A32)",
          {c, name32(P.XSNAME(c))});
    if (P.XSNONLIN(c) == 0)
      elastic_block(unit, c, space);
    else
      nonlinear_block(unit, c, space);
  }
}

// echo_cross_section_properties: see echoprep.hpp.
void echo_cross_section_properties(const int& unit) {
  // The sections are gone through once to see which kinds exist and then once for each kind
  // present, so an empty group prints no heading. The rows keep their original numbers: with
  // section 2 nonlinear among three, the elastic table lists 1 and 3 and the nonlinear table lists
  // 2.
  const auto& P = PROPIN;
  const bool space = ANLFLAGS.NDIM != 2;
  write(unit, "(/5X,'* PILE CROSS SECTIONS PROPERTIES *')");
  bool any_elastic = false, any_nonlinear = false;
  // The conditional picks one of the two flags as the target of the assignment, so each section
  // sets exactly one of them.
  for (int c = 1; c <= P.NCROSS; ++c) (P.XSNONLIN(c) == 0 ? any_elastic : any_nonlinear) = true;
  if (any_elastic) {
    write(unit, "(/5X,'         ELASTIC SECTIONS         ')");
    elastic_heading(unit, space);
    for (int c = 1; c <= P.NCROSS; ++c)
      if (P.XSNONLIN(c) == 0) elastic_row(unit, c, space);
  }
  if (any_nonlinear) {
    write(unit, "(/5X,'         NONLINEAR SECTIONS       ')");
    nonlinear_heading(unit, space);
    for (int c = 1; c <= P.NCROSS; ++c)
      if (P.XSNONLIN(c) != 0) nonlinear_row(unit, c, space);
  }
}

}  // namespace klova
