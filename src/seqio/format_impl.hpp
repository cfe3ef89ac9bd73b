// format_impl.hpp - parsed form of a format text and the formatter that runs it.
//
// A format text such as "(5X,I6,6X,1P,6(G12.5,2X))" is parsed once into a flat
// list of nodes; groups are a GroupBegin/GroupEnd pair that point at each
// other. Parsed formats are kept per thread, keyed by their text, so the
// report writers that run millions of fields parse each format once and never
// take a lock.
//
// Used by format.cpp and by the unit writer (format_append avoids a temporary
// string per write statement).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "seqio/seqio.hpp"

namespace klova::seqio::detail {

enum class Op : std::uint8_t {
  Lit,         // literal text: pool[a, a+b)
  X,           // rep blanks (position editing: dropped at the end of a record)
  Slash,       // rep record ends
  Backslash,   // keep the line open at the end of the statement ("\" or "$")
  Scale,       // kP: a = k
  I,           // Iw[.m]: w, d = m (-1 when absent)
  F,           // Fw.d
  E,           // Ew.d[Ee]: e = exponent digits (-1 when absent)
  D,           // Dw.d
  G,           // Gw.d[Ee]
  A,           // A[w]: w = -1 when absent
  GroupBegin,  // rep(...): a = index of the GroupEnd
  GroupEnd,    // a = index of the GroupBegin
};

struct Node {
  Op op;
  std::int32_t rep = 1;  // repeat count (descriptors, groups), blank count (X), record count (/)
  std::int32_t w = -1;   // field width (0: minimal width for I, F, E, D)
  std::int32_t d = -1;   // decimals (F, E, D, G) or minimum digits (I)
  std::int32_t e = -1;   // exponent digits (E, G)
  std::int32_t a = 0;    // literal offset, scale factor or matching group node
  std::int32_t b = 0;    // literal length
  std::int32_t col = 0;  // 1-based column of the descriptor in the format text
};

// Deepest nesting of groups a format may have (the outer parentheses excluded).
constexpr int MAXDEPTH = 32;

struct Format {
  std::string text;         // the format text as given (messages)
  std::string pool;         // characters of the literals
  std::vector<Node> nodes;  // the list inside the outer parentheses
  std::int32_t revert = 0;  // where format reversion resumes: the last top-level group, or 0
  bool has_data = false;    // at least one data edit descriptor
  std::size_t hint = 0;     // characters of one pass (reserve for the result)
};

// Parses `fmt`; throws IoError("format", 0, col, "a valid format", fmt).
Format parse_format(std::string_view fmt);

// The parsed form of `fmt` from this thread's cache (parsed on first use).
const Format& cached_format(std::string_view fmt);

// Runs `f` over `items`, appending the records to `out` ('\n' after each;
// none after the last when the line is kept open). Throws IoError on an item
// whose kind does not match its descriptor or when items remain that no data
// descriptor can take.
void run_format(const Format& f, std::span<const Item> items, std::string& out);

// format() appending to `out` instead of returning a new string. When it
// throws, `out` is left as it was.
void format_append(std::string& out, std::string_view fmt, std::span<const Item> items);

}  // namespace klova::seqio::detail
