// ioerror.cpp - the file layer's error type and the first-write-error slot.
#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "seqio/seqio.hpp"

namespace klova::seqio {

// IoError: file, 1-based line and column (0 = not applicable), what was
// expected, what was found, and the 1-based item index of a list read.
IoError::IoError(std::string file, long line, long col, std::string expected, std::string found, int item)
    : file_(std::move(file)),
      line_(line),
      col_(col),
      expected_(std::move(expected)),
      found_(std::move(found)),
      item_(item) {
  compose();
}

// Context from a caller that knows more (section, row, item name).
void IoError::set_context(std::string c) {
  context_ = std::move(c);
  compose();
}

void IoError::set_note(std::string n) {
  note_ = std::move(n);
  compose();
}

// "<file>, line L, col C: <context>: expected <expected>, found '<found>'",
// then "; <note>" when there is one; each empty or zero piece left out with
// its separator. An end of file is
// not a text of the file, so it is shown unquoted.
void IoError::compose() {
  std::string m = file_;
  const auto place = [&m](const char* label, long v) {
    if (v <= 0) return;
    if (!m.empty()) m += ", ";
    m += label;
    m += std::to_string(v);
  };
  place("line ", line_);
  place("col ", col_);

  std::string tail;
  if (!expected_.empty()) tail = "expected " + expected_;
  if (!found_.empty()) {
    if (!tail.empty()) tail += ", ";
    tail += "found ";
    if (found_ == END_OF_FILE) {
      tail += found_;
    } else {
      tail += '\'';
      tail += found_;
      tail += '\'';
    }
  }
  for (const std::string* piece : {&context_, &tail}) {
    if (piece->empty()) continue;
    if (!m.empty()) m += ": ";
    m += *piece;
  }
  if (!note_.empty()) m += "; " + note_;
  msg_ = std::move(m);
}

namespace {

// The first write error since the last take_write_error(). Writes run on many
// threads at once, so the slot has its own lock.
std::mutex g_write_error_mutex;
std::optional<IoError> g_write_error;
// A write failed whose error could not be kept (no memory left for its
// copy): the failure is still reported, without its own message.
std::atomic<bool> g_write_error_lost{false};

}  // namespace

// Called from writes, which must never throw: a copy that cannot be made
// (no memory left) is not let out, but the failure is marked, so the run
// still ends on a write error.
void record_write_error(const IoError& e) {
  try {
    const std::lock_guard<std::mutex> lock(g_write_error_mutex);
    if (!g_write_error) g_write_error = e;
  } catch (...) {
    g_write_error_lost.store(true, std::memory_order_relaxed);
  }
}

void record_lost_write_error() noexcept { g_write_error_lost.store(true, std::memory_order_relaxed); }

std::optional<IoError> take_write_error() {
  const std::lock_guard<std::mutex> lock(g_write_error_mutex);
  std::optional<IoError> out = std::move(g_write_error);
  g_write_error.reset();
  if (g_write_error_lost.exchange(false, std::memory_order_relaxed) && !out) {
    out.emplace("", 0, 0, "", "");
    out->set_context("a write failed with no memory left to say which");
  }
  return out;
}

}  // namespace klova::seqio
