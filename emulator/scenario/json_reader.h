// Binds a JSON object to a state record through the record's field list (state.h), so that a
// scenario file uses the field names of the state file. A field the object leaves out keeps its
// default; a key that is no field is an error.
//
// Values: integers as JSON numbers or as strings ("0x1F3C", "42"); byte strings as hexadecimal
// text (blanks and colons allowed: "50:0A:0B:8C:1D:2E:3F:00") or as arrays of numbers; enums by
// name; records as objects and lists as arrays.
#pragma once

#include <charconv>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "emulator/record_traits.h"

namespace emu {

class JsonReader {
 public:
  JsonReader(const nlohmann::json& object, std::string where, std::string* error)
      : object_(object), where_(std::move(where)), error_(error) {
    if (!object_.is_object()) Fail(where_ + " must be an object");
  }

  template <class T>
  void operator()(std::string_view key, T& value) {
    if (!ok_) return;
    const auto it = object_.find(std::string(key));
    if (it == object_.end()) return;
    used_.insert(std::string(key));
    Read(*it, where_ + "." + std::string(key), value);
  }

  // Every key of the object must have been a field.
  bool Finish() {
    if (!ok_) return false;
    for (const auto& item : object_.items()) {
      if (used_.count(item.key()) == 0)
        return Fail(where_ + ": unknown key \"" + item.key() + "\"");
    }
    return true;
  }

  // Reads one value outside a record (for the loader's own keys).
  template <class T>
  static bool ReadValue(const nlohmann::json& json, const std::string& where, T& value,
                        std::string* error) {
    const nlohmann::json empty = nlohmann::json::object();
    JsonReader reader(empty, where, error);
    reader.Read(json, where, value);
    return reader.ok_;
  }

 private:
  bool Fail(const std::string& text) {
    if (ok_) *error_ = text;
    ok_ = false;
    return false;
  }

  template <class T>
  void Read(const nlohmann::json& json, const std::string& where, T& value) {
    if constexpr (RecordList<T> || std::is_same_v<T, std::vector<Bytes>> || IntegerList<T>) {
      if (!json.is_array()) {
        Fail(where + " must be an array");
        return;
      }
      value.clear();
      for (std::size_t i = 0; i < json.size() && ok_; ++i) {
        typename T::value_type item{};
        Read(json[i], where + "[" + std::to_string(i) + "]", item);
        value.push_back(std::move(item));
      }
    } else if constexpr (Record<T>) {
      JsonReader inner(json, where, error_);
      if (inner.ok_) T::Fields(inner, value);
      if (!inner.Finish()) ok_ = false;
    } else if constexpr (std::is_same_v<T, bool>) {
      if (!json.is_boolean()) {
        Fail(where + " must be true or false");
        return;
      }
      value = json.get<bool>();
    } else if constexpr (IntegerField<T>) {
      ReadInteger(json, where, value);
    } else if constexpr (EnumField<T>) {
      if (!json.is_string() || !EnumFromName(json.get_ref<const std::string&>(), &value))
        Fail(where + " is not one of its names");
    } else if constexpr (std::is_same_v<T, std::string>) {
      if (!json.is_string()) {
        Fail(where + " must be a string");
        return;
      }
      value = json.get<std::string>();
    } else {
      static_assert(std::is_same_v<T, Bytes>);
      ReadBytes(json, where, value);
    }
  }

  template <class T>
  void ReadInteger(const nlohmann::json& json, const std::string& where, T& value) {
    if (json.is_number_unsigned()) {
      const auto number = json.get<std::uint64_t>();
      if (std::in_range<T>(number)) {
        value = static_cast<T>(number);
        return;
      }
    } else if (json.is_number_integer()) {
      const auto number = json.get<std::int64_t>();
      if (std::in_range<T>(number)) {
        value = static_cast<T>(number);
        return;
      }
    } else if (json.is_string()) {
      std::string_view digits = json.get_ref<const std::string&>();
      int base = 10;
      if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        digits.remove_prefix(2);
        base = 16;
      }
      std::uint64_t number = 0;
      const auto [end, ec] =
          std::from_chars(digits.data(), digits.data() + digits.size(), number, base);
      if (ec == std::errc() && end == digits.data() + digits.size() && std::in_range<T>(number)) {
        value = static_cast<T>(number);
        return;
      }
    }
    Fail(where + " must be an integer that fits its field");
  }

  void ReadBytes(const nlohmann::json& json, const std::string& where, Bytes& value) {
    value.clear();
    if (json.is_array()) {
      for (const auto& item : json) {
        std::uint8_t b = 0;
        ReadInteger(item, where, b);
        value.push_back(b);
      }
      return;
    }
    if (!json.is_string()) {
      Fail(where + " must be hexadecimal text or an array of bytes");
      return;
    }
    std::string digits;
    for (char c : json.get_ref<const std::string&>()) {
      if (c == ' ' || c == ':' || c == '-') continue;
      digits += c;
    }
    if (digits.size() % 2 != 0) {
      Fail(where + " has an odd number of hexadecimal digits");
      return;
    }
    for (std::size_t i = 0; i < digits.size(); i += 2) {
      std::uint8_t b = 0;
      const auto [end, ec] = std::from_chars(digits.data() + i, digits.data() + i + 2, b, 16);
      if (ec != std::errc() || end != digits.data() + i + 2) {
        Fail(where + " is not hexadecimal");
        return;
      }
      value.push_back(b);
    }
  }

  const nlohmann::json& object_;
  std::string where_;
  std::string* error_;
  bool ok_ = true;
  std::set<std::string> used_;
};

}  // namespace emu
