// fstr.hpp - fixed-length, blank-padded text, as the report labels and the
// file-name list hold it. Assignment pads with blanks or cuts to the length.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace klova {

template <std::size_t N>
class FStr {
 public:
  FStr() { c_.fill(' '); }
  FStr(std::string_view s) { assign(s); }  // NOLINT: implicit like a text assignment
  FStr(const char* s) { assign(s); }       // NOLINT
  FStr(const std::string& s) { assign(s); }  // NOLINT

  FStr& operator=(std::string_view s) {
    assign(s);
    return *this;
  }
  FStr& operator=(const char* s) {
    assign(s);
    return *this;
  }
  FStr& operator=(const std::string& s) {
    assign(s);
    return *this;
  }
  void assign(std::string_view s) {
    const std::size_t k = std::min(N, s.size());
    std::copy_n(s.data(), k, c_.data());
    std::fill(c_.begin() + static_cast<std::ptrdiff_t>(k), c_.end(), ' ');
  }

  static constexpr std::size_t size() { return N; }
  std::string_view view() const { return {c_.data(), N}; }
  operator std::string_view() const { return view(); }  // NOLINT
  std::string str() const { return std::string(view()); }

  // The text without trailing blanks.
  std::string_view trimmed() const {
    std::size_t k = N;
    while (k > 0 && c_[k - 1] == ' ') --k;
    return {c_.data(), k};
  }
  bool blank() const { return trimmed().empty(); }

  char& operator[](std::size_t i) { return c_[i]; }  // 0-based
  char operator[](std::size_t i) const { return c_[i]; }
  char* data() { return c_.data(); }
  const char* data() const { return c_.data(); }

  friend bool operator==(const FStr& a, const FStr& b) { return a.c_ == b.c_; }
  friend bool operator==(const FStr& a, std::string_view b) { return a.view() == FStr(b).view(); }

 private:
  std::array<char, N> c_;
};

}  // namespace klova
