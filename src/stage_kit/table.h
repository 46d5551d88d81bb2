// A view of a constant table of rows (a C array or a std::array), for the data a stage hands to
// the stage frame: its load rows and its wave schedule.
#pragma once

#include <array>
#include <cstddef>

template <typename Row>
struct Table {
  const Row* rows = nullptr;
  int count = 0;

  constexpr Table() = default;
  template <std::size_t N>
  constexpr Table(const Row (&array)[N]) : rows(array), count(static_cast<int>(N)) {}
  template <std::size_t N>
  constexpr Table(const std::array<Row, N>& array) : rows(array.data()), count(static_cast<int>(N)) {}

  constexpr const Row* begin() const { return rows; }
  constexpr const Row* end() const { return rows + count; }
};
