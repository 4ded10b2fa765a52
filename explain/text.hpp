// Integers as every format writes them: decimal, '-' before a negative one.
#pragma once

#include <charconv>
#include <string>
#include <type_traits>

namespace explain {

template <class Integer>
void appendDecimal(std::string& text, Integer v) {
  static_assert(std::is_integral_v<Integer>);
  char digits[24];
  const auto r = std::to_chars(digits, digits + sizeof digits, v);
  text.append(digits, r.ptr);
}

template <class Integer>
std::string decimal(Integer v) {
  std::string text;
  appendDecimal(text, v);
  return text;
}

}  // namespace explain
