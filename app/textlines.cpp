// textlines.cpp - bounded reading of the run's text files for the command.
#include "textlines.hpp"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <deque>
#include <iterator>
#include <memory>

#include "seqio/seqio.hpp"

namespace klova::app {

std::vector<std::string> text_lines(const std::string& name, std::size_t first, std::size_t last) {
  std::vector<std::string> out;
  struct stat st {};
  if (name.empty() || ::stat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return out;
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(name.c_str(), "rb"), &std::fclose);
  if (!f) return out;

  std::deque<std::string> tail;  // the last `last` lines
  std::string line;
  bool too_long = false;  // the line being read is over MAXLINE: skipped to its end
  const auto keep = [&](std::string&& l) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    if (first > 0) {
      out.push_back(std::move(l));
    } else {
      tail.push_back(std::move(l));
      if (tail.size() > last) tail.pop_front();
    }
  };
  char buf[64 * 1024];
  std::size_t n = 0;
  while ((first == 0 || out.size() < first) && (n = std::fread(buf, 1, sizeof buf, f.get())) > 0) {
    std::size_t at = 0;
    while (at < n && (first == 0 || out.size() < first)) {
      const void* nl = std::memchr(buf + at, '\n', n - at);
      const std::size_t end = nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - buf) : n;
      // A line over the bound ends a read from the start (what follows it
      // is not trusted); a tail read skips it and goes on, so that a good
      // report at the end of a long log is still found.
      if (too_long || line.size() + (end - at) > seqio::MAXLINE + 1) {
        if (first > 0) return out;
        too_long = true;
        line.clear();
      } else {
        line.append(buf + at, end - at);
      }
      at = end;
      if (nl) {
        if (!too_long) keep(std::move(line));
        line.clear();
        too_long = false;
        ++at;
      }
    }
  }
  if (!line.empty() && !too_long && (first == 0 || out.size() < first)) keep(std::move(line));
  if (first == 0) out.assign(std::make_move_iterator(tail.begin()), std::make_move_iterator(tail.end()));
  return out;
}

FileStamp stamp_of(const std::string& name) {
  FileStamp s;
  struct stat st {};
  if (name.empty() || ::stat(name.c_str(), &st) != 0) return s;
  s.exists = true;
  s.dev = st.st_dev;
  s.ino = st.st_ino;
  s.size = static_cast<unsigned long long>(st.st_size);
  s.mtime_ns = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
  return s;
}

}  // namespace klova::app
