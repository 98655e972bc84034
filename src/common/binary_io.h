// Binary records built from items.
//
// write_binary(unit, a, b, span, ...) writes one record whose payload is the
// items back to back in their little-endian machine form; read_binary(unit,
// a, b, span, ...) fills the items in order from the next record's payload
// (fewer bytes than the record holds skip the rest; more are a failure).
// Items are arithmetic scalars, trivially copyable structs, and spans or
// arrays of them; text cells are char arrays.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstring>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "common/units.h"

static_assert(std::endian::native == std::endian::little,
              "binary records are little-endian and stored in machine form");

namespace common {
namespace detail {

template <class T>
struct is_span : std::false_type {};
template <class T, std::size_t N>
struct is_span<std::span<T, N>> : std::true_type {};
template <class T>
struct is_std_vector : std::false_type {};
template <class T, class A>
struct is_std_vector<std::vector<T, A>> : std::true_type {};

template <class T>
std::size_t item_size(const T& item) {
  if constexpr (is_span<T>::value || is_std_vector<T>::value) {
    return item.size() * sizeof(typename T::value_type);
  } else {
    static_assert(std::is_trivially_copyable_v<T>);
    return sizeof(T);
  }
}

template <class T>
const void* item_data(const T& item) {
  if constexpr (is_span<T>::value || is_std_vector<T>::value) {
    return item.data();
  } else {
    return &item;
  }
}

template <class T>
void* item_data_mut(T& item) {
  if constexpr (is_span<T>::value || is_std_vector<T>::value) {
    return item.data();
  } else {
    return &item;
  }
}

// One scratch buffer per process: records are assembled here so that a
// write costs no allocation once the buffer has grown to the largest record.
std::vector<std::byte>& scratch_buffer();

}  // namespace detail

template <class... Items>
void write_binary(int unit, const Items&... items) {
  std::vector<std::byte>& buf = detail::scratch_buffer();
  const std::size_t total = (std::size_t{0} + ... + detail::item_size(items));
  buf.resize(total);
  std::size_t at = 0;
  ((std::memcpy(buf.data() + at, detail::item_data(items),
                detail::item_size(items)),
    at += detail::item_size(items)),
   ...);
  write_binary_record(unit, std::span<const std::byte>(buf.data(), total));
}

template <class... Items>
std::size_t read_binary(int unit, Items&&... items) {
  std::vector<std::byte>& buf = detail::scratch_buffer();
  const std::size_t total = (std::size_t{0} + ... + detail::item_size(items));
  buf.resize(total);
  const std::size_t payload =
      read_binary_record(unit, std::span<std::byte>(buf.data(), total));
  std::size_t at = 0;
  ((std::memcpy(detail::item_data_mut(items), buf.data() + at,
                detail::item_size(items)),
    at += detail::item_size(items)),
   ...);
  return payload;
}

// A record that begins with its own item count n, then n items: returns n.
// When 0 <= n <= items.size() the n items are read (a record too short for
// them is a failure of the layer); otherwise no item is read and the caller
// refuses the count.  One read, however long the record.
template <class T>
std::int32_t read_counted_record(int unit, std::span<T> items) {
  static_assert(std::is_trivially_copyable_v<T>);
  std::vector<std::byte>& buf = detail::scratch_buffer();
  buf.resize(4 + items.size_bytes());
  const std::size_t payload = read_binary_record_partial(unit, buf);
  std::int32_t count = 0;
  if (payload < 4)
    layer_failure(exit_short_record, "record too short for its item count",
                  unit);
  std::memcpy(&count, buf.data(), 4);
  if (count < 0 || static_cast<std::size_t>(count) > items.size()) return count;
  const std::size_t bytes = static_cast<std::size_t>(count) * sizeof(T);
  if (payload < 4 + bytes)
    layer_failure(exit_short_record,
                  "record holds fewer items than its count " +
                      std::to_string(count),
                  unit);
  std::memcpy(items.data(), buf.data() + 4, bytes);
  return count;
}

}  // namespace common
