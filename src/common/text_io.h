// Formatted text records on units.
//
//   static const common::Layout echo{R"("0",A3,"   WLBEG=",F10.4)"};
//   common::write_text(6, echo, common::cell(airvac), wlbeg);
//   common::read_text(5, control, common::cell_ref(airvac), wlbeg, ...);
//
// Write items: std::int32_t (and other integers of at most 32 bits), float,
// double, TextCell, std::string_view (a text cell of its length), and spans,
// vectors or arrays of these.  Read items: references to std::int32_t,
// float, double, TextCellRef, and spans of these.  A conversion failure or
// end of file is a failure of the unit-file layer naming the unit and file.
#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "common/layout.h"

namespace common {

template <std::size_t N>
TextCell cell(const std::array<char, N>& chars) {
  return TextCell{chars.data(), N};
}
template <std::size_t N>
TextCellRef cell_ref(std::array<char, N>& chars) {
  return TextCellRef{chars.data(), N};
}

namespace detail {

inline void add_out(std::vector<OutItem>& v, std::int32_t x) {
  v.push_back({OutItem::Kind::integer, x});
}
template <std::integral T>
  requires(!std::same_as<T, std::int32_t> && !std::same_as<T, bool> &&
           sizeof(T) <= 4)
void add_out(std::vector<OutItem>& v, T x) {
  add_out(v, static_cast<std::int32_t>(x));
}
inline void add_out(std::vector<OutItem>& v, float x) {
  OutItem item{OutItem::Kind::real32};
  item.f = x;
  v.push_back(item);
}
inline void add_out(std::vector<OutItem>& v, double x) {
  OutItem item{OutItem::Kind::real64};
  item.d = x;
  v.push_back(item);
}
inline void add_out(std::vector<OutItem>& v, TextCell x) {
  OutItem item{OutItem::Kind::text};
  item.t = x;
  v.push_back(item);
}
inline void add_out(std::vector<OutItem>& v, std::string_view x) {
  add_out(v, TextCell{x.data(), x.size()});
}
template <std::size_t N>
void add_out(std::vector<OutItem>& v, const std::array<char, N>& x) {
  add_out(v, TextCell{x.data(), N});
}
template <class T, std::size_t N>
void add_out(std::vector<OutItem>& v, std::span<T, N> xs) {
  for (const auto& x : xs) add_out(v, x);
}
template <class T>
void add_out(std::vector<OutItem>& v, const std::vector<T>& xs) {
  for (const auto& x : xs) add_out(v, x);
}
template <class T, std::size_t N>
  requires(!std::same_as<T, char>)
void add_out(std::vector<OutItem>& v, const std::array<T, N>& xs) {
  for (const auto& x : xs) add_out(v, x);
}

inline void add_in(std::vector<InItem>& v, std::int32_t& x) {
  v.push_back({OutItem::Kind::integer, &x});
}
inline void add_in(std::vector<InItem>& v, float& x) {
  v.push_back({OutItem::Kind::real32, &x});
}
inline void add_in(std::vector<InItem>& v, double& x) {
  v.push_back({OutItem::Kind::real64, &x});
}
inline void add_in(std::vector<InItem>& v, TextCellRef x) {
  v.push_back({OutItem::Kind::text, x.chars, x.length});
}
template <std::size_t N>
void add_in(std::vector<InItem>& v, std::array<char, N>& x) {
  add_in(v, TextCellRef{x.data(), N});
}
template <class T, std::size_t N>
void add_in(std::vector<InItem>& v, std::span<T, N> xs) {
  for (auto& x : xs) add_in(v, x);
}
template <class T, std::size_t N>
  requires(!std::same_as<T, char>)
void add_in(std::vector<InItem>& v, std::array<T, N>& xs) {
  for (auto& x : xs) add_in(v, x);
}

// Per-process scratch lists, reused by every statement.
std::vector<OutItem>& out_scratch();
std::vector<InItem>& in_scratch();

void write_records(int unit, const Layout& layout,
                   std::span<const OutItem> items);
void read_items(int unit, const Layout& layout, std::span<const InItem> items);

}  // namespace detail

template <class... Args>
void write_text(int unit, const Layout& layout, const Args&... args) {
  std::vector<OutItem>& items = detail::out_scratch();
  items.clear();
  (detail::add_out(items, args), ...);
  detail::write_records(unit, layout, items);
}

template <class... Args>
void read_text(int unit, const Layout& layout, Args&&... args) {
  std::vector<InItem>& items = detail::in_scratch();
  items.clear();
  (detail::add_in(items, args), ...);
  detail::read_items(unit, layout, items);
}

// The records a write would produce, joined by line feeds (each record ends
// with one).  For tests and for callers that build text in memory.
template <class... Args>
std::string format_text(const Layout& layout, const Args&... args) {
  std::vector<OutItem> items;
  (detail::add_out(items, args), ...);
  std::string record;
  std::string text;
  format_records(
      layout, items, record,
      [](std::string_view r, void* context) {
        std::string& t = *static_cast<std::string*>(context);
        t += r;
        t += '\n';
      },
      &text);
  return text;
}

}  // namespace common
