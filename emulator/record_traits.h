// What the record visitors (the state file, the scenario loader) need to tell field kinds apart.
#pragma once

#include <cstdint>
#include <string_view>
#include <type_traits>
#include <vector>

#include "emulator/state.h"

namespace emu {

template <class T>
concept Record = requires {
  T::kRecord;
};

template <class T>
concept EnumField = std::is_enum_v<T>;

template <class T>
concept IntegerField = std::is_integral_v<T> && !std::is_same_v<T, bool>;

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};

template <class T>
concept RecordList = IsVector<T>::value && Record<typename T::value_type>;

template <class T>
concept IntegerList =
    IsVector<T>::value && IntegerField<typename T::value_type> && !std::is_same_v<T, Bytes>;

// The name of an enum value, or empty for a value without one.
template <EnumField E>
std::string_view EnumToName(E value) {
  for (const auto& entry : EnumNames(E{})) {
    if (entry.value == value) return entry.name;
  }
  return {};
}

template <EnumField E>
bool EnumFromName(std::string_view name, E* value) {
  for (const auto& entry : EnumNames(E{})) {
    if (entry.name == name) {
      *value = entry.value;
      return true;
    }
  }
  return false;
}

}  // namespace emu
