// platesink.cpp - the plate model's standard-error sink.
#include "capplate/platesink.hpp"

#include <cstdio>
#include <string>

namespace klova {

namespace {

void to_stderr(std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fputc('\n', stderr);
}

PlateErrSink g_sink = &to_stderr;

}  // namespace

void set_plate_error_sink(PlateErrSink sink) noexcept {
  g_sink = sink != nullptr ? sink : &to_stderr;
}

PlateErrSink plate_error_sink() noexcept {
  return g_sink;
}

void plate_error_write(std::string_view fmt, std::initializer_list<seqio::Item> items) noexcept {
  std::string text;
  try {
    text = seqio::format(fmt, items);
  } catch (const seqio::IoError& e) {
    seqio::record_write_error(seqio::IoError("standard error", 0, 0, e.expected(), e.found()));
    return;
  } catch (...) {
    // No memory for the text: the line is lost, and the run learns it.
    seqio::record_lost_write_error();
    return;
  }
  std::string_view rest = text;
  while (!rest.empty()) {
    const auto nl = rest.find('\n');
    g_sink(rest.substr(0, nl));
    if (nl == std::string_view::npos) break;
    rest.remove_prefix(nl + 1);
  }
}

}  // namespace klova
