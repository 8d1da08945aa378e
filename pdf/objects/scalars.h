// The PDF objects that hold no other object: null, booleans, numbers, strings and names.
#pragma once

#include <cstdint>
#include <utility>

#include "core/numeric.h"
#include "core/strings/byte_string.h"
#include "pdf/objects/object.h"

class CPDF_Null final : public CPDF_Object {
 public:
  static constexpr PDF_ObjectType kType = PDF_ObjectType::kNull;

  CPDF_Null() : CPDF_Object(kType) {}
};

class CPDF_Boolean final : public CPDF_Object {
 public:
  static constexpr PDF_ObjectType kType = PDF_ObjectType::kBoolean;

  explicit CPDF_Boolean(bool value) : CPDF_Object(kType), value_(value) {}

  bool value() const { return value_; }

 private:
  const bool value_;
};

// A 64-bit integer or a real.
class CPDF_Number final : public CPDF_Object {
 public:
  static constexpr PDF_ObjectType kType = PDF_ObjectType::kNumber;

  explicit CPDF_Number(int32_t value) : CPDF_Number(int64_t{value}) {}
  explicit CPDF_Number(int64_t value) : CPDF_Object(kType), is_integer_(true), integer_(value) {}

  // With `force_fraction`, the text of a whole number ends in ".0".
  explicit CPDF_Number(float value, bool force_fraction = false)
      : CPDF_Object(kType), force_fraction_(force_fraction), real_(value) {}

  // `bits` are those of an int32 or of a float.
  CPDF_Number(bool is_integer, uint32_t bits);

  // Text with a full stop is a real, any other an integer.
  explicit CPDF_Number(CKV_ByteStringView text);

  bool IsInteger() const { return is_integer_; }
  bool force_fraction() const { return force_fraction_; }

  // The low 32 bits of an integer. A real is truncated, and saturates.
  int32_t GetInteger() const {
    return is_integer_ ? static_cast<int32_t>(integer_) : SaturatingCast<int32_t>(real_);
  }
  int64_t GetInteger64() const { return is_integer_ ? integer_ : SaturatingCast<int64_t>(real_); }
  float GetNumber() const { return is_integer_ ? static_cast<float>(integer_) : real_; }

  // An integer is written as GetInteger gives it.
  CKV_ByteString GetString() const;

 private:
  bool is_integer_ = false;
  bool force_fraction_ = false;
  float real_ = 0;
  int64_t integer_ = 0;
};

class CPDF_String final : public CPDF_Object {
 public:
  static constexpr PDF_ObjectType kType = PDF_ObjectType::kString;

  explicit CPDF_String(CKV_ByteString value, bool hex = false)
      : CPDF_Object(kType), value_(std::move(value)), hex_(hex) {}

  const CKV_ByteString& value() const { return value_; }

  // Whether the string was written in hexadecimal.
  bool IsHex() const { return hex_; }

 private:
  const CKV_ByteString value_;
  const bool hex_;
};

class CPDF_Name final : public CPDF_Object {
 public:
  static constexpr PDF_ObjectType kType = PDF_ObjectType::kName;

  // The name without its slash, its escapes already decoded.
  explicit CPDF_Name(CKV_ByteString value) : CPDF_Object(kType), value_(std::move(value)) {}

  const CKV_ByteString& value() const { return value_; }

 private:
  const CKV_ByteString value_;
};

// A name of a copy of `text`. Null when memory runs out, for the text too.
PDF_Owned<CPDF_Name> PDF_NewName(CKV_ByteStringView text);
