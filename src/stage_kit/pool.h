// Walks over the actor pools that every stage shares: a record is free while its active flag is 0,
// and every search goes in slot order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "platform/platform.h"

// The first free record among the first `slots` of a pool; null when all are in use.
template <typename Record>
Record* FirstFree(Record* pool, int slots) {
  for (int i = 0; i < slots; ++i) {
    if (pool[i].active == 0) return &pool[i];
  }
  return nullptr;
}
template <typename Record, std::size_t N>
Record* FirstFree(Record (&pool)[N]) {
  return FirstFree(pool, static_cast<int>(N));
}

// How many records of a pool are in use.
template <typename Record>
int CountActive(const Record* pool, int count) {
  int n = 0;
  for (int i = 0; i < count; ++i) n += pool[i].active != 0;
  return n;
}
template <typename Record, std::size_t N>
int CountActive(const Record (&pool)[N]) {
  return CountActive(pool, static_cast<int>(N));
}

// A value a pool walk takes for each record (an image, a box): given as it is, or as a function
// giving it for the record.
template <typename Value, typename Record>
decltype(auto) ValueFor(const Value& value, const Record& r) {
  if constexpr (std::is_invocable_v<const Value&, const Record&>) {
    return value(r);
  } else {
    return value;
  }
}

// Where a spawn puts an actor: x = x + R(xRange), and y.
struct SpawnPoint {
  int x, xRange, y;
};

// Takes the first free record among the first `slots` and places it at the spawn point; null,
// with no roll drawn, when they are all in use.
template <typename Record>
Record* SpawnAt(Record* pool, int slots, const SpawnPoint& at) {
  Record* r = FirstFree(pool, slots);
  if (r == nullptr) return nullptr;
  r->active = 1;
  r->x = at.x + Roll(at.xRange);
  r->y = at.y;
  return r;
}
template <typename Record, std::size_t N>
Record* SpawnAt(Record (&pool)[N], const SpawnPoint& at) {
  return SpawnAt(pool, static_cast<int>(N), at);
}

// A fire or a drop from an actor picked at random: each free record of `slots`, in turn, draws one
// pick among the records of `carriers`; the first pick that lands on an active carrier gives the
// free record (and the carrier through `carrier`). A pick of a free carrier moves on to the next
// free record and a new pick. Null when no pick found a carrier.
template <typename Slot, std::size_t N, typename Carrier, std::size_t M>
Slot* PickCarrier(Slot (&slots)[N], Carrier (&carriers)[M], const Carrier** carrier) {
  for (Slot& slot : slots) {
    if (slot.active != 0) continue;
    const Carrier& c = carriers[Roll(static_cast<int>(M))];
    if (c.active == 0) continue;
    *carrier = &c;
    return &slot;
  }
  return nullptr;
}

// A step through a 120-entry movement table: it advances before it is looked up, so an actor that
// starts at step 0 first moves by entry 1.
inline void AdvanceStep(int32_t& step) {
  if (++step >= 120) step = 0;
}
