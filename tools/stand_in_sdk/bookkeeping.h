// How the stand-in records calls, fails them on request and tracks what it hands out.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "tools/stand_in_sdk/stand_in_sdk.h"

namespace stand_in {

using Result = uint32_t;

inline State& state() { return *StandIn_GetState(); }

inline std::string Utf8(std::wstring_view text) {
  std::string bytes(3 * text.size(), '\0');
  bytes.resize(WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                   bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr));
  return bytes;
}

struct Argument {
  Argument(int32_t number) : text(std::to_string(number)) {}
  Argument(const wchar_t* chars) : text(chars ? Utf8(chars) : "null") {}
  Argument(const void* pointer) : text(std::to_string(reinterpret_cast<uintptr_t>(pointer))) {}

  std::string text;
};

// The code with which this call of the entry point is to fail, or 0.
inline Result PlannedFailure(const char* entry_point) {
  const auto found = state().failures.find(entry_point);
  if (found == state().failures.end()) return 0;
  Failure& failure = found->second;
  const int call = failure.calls_seen++;
  return failure.only_call == Failure::kEveryCall || failure.only_call == call ? failure.code : 0;
}

// Records a call of the entry point and gives its planned failure.
inline Result Record(const char* entry_point, std::initializer_list<Argument> arguments = {}) {
  std::string list;
  for (const Argument& argument : arguments) {
    list += (&argument == arguments.begin() ? "" : ", ") + argument.text;
  }
  state().calls.push_back(std::string(entry_point) + "(" + list + ")");
  return PlannedFailure(entry_point);
}

// Fills results with an address that must never be used or released.
template <typename... T>
void Spoil(T**... results) {
  ((*results = reinterpret_cast<T*>(0xBAD0)), ...);
}

// Fills a count with a number that no caller may act on.
inline void SpoilCount(int32_t* count) {
  if (count) *count = 100;
}

// The objects of one kind that the caller holds, by the address under which it knows them.
template <typename T>
class Ledger {
 public:
  explicit Ledger(int State::*count) : count_(count) {}

  T* HandOut(std::unique_ptr<T> object, const void* address) {
    ++(state().*count_);
    return (objects_[address] = std::move(object)).get();
  }

  T* HandOut(T value) {
    auto object = std::make_unique<T>(std::move(value));
    const void* address = object.get();
    return HandOut(std::move(object), address);
  }

  bool Holds(const void* address) const {
    const bool held = objects_.contains(address);
    if (!held) ++state().misuses;
    return held;
  }

  bool Release(const void* address) {
    if (!Holds(address)) return false;
    objects_.erase(address);
    --(state().*count_);
    return true;
  }

 private:
  int State::*count_;
  std::map<const void*, std::unique_ptr<T>> objects_;
};

}  // namespace stand_in
