// platesink.hpp - where the plate model's lines for the standard error stream
// go.
//
// The plate analysis writes short step and iteration lines and the
// diagnostics of its input checks for the person watching the run. They pass
// through one sink that a host program may replace (a window, a log of its
// own); by default they go to the process's standard error. Called on the
// calling thread only.
#pragma once

#include <initializer_list>
#include <string_view>

#include "seqio/seqio.hpp"

namespace klova {

// Receives one line, without its line end.
using PlateErrSink = void (*)(std::string_view line);

// Sets the sink; nullptr restores the standard error stream.
void set_plate_error_sink(PlateErrSink sink) noexcept;
// The sink in force.
PlateErrSink plate_error_sink() noexcept;

// Formats `items` by `fmt` (one write statement, possibly several lines) and
// hands each line to the sink. A format that cannot be used is recorded as a
// write error, as any other write.
void plate_error_write(std::string_view fmt, std::initializer_list<seqio::Item> items = {}) noexcept;

}  // namespace klova
