// A colour transform between two profiles: the handle that the ICC module gives out.

#pragma once

#include <lcms2.h>

#include <cstdint>
#include <memory>

#include "core/memory/memory.h"

namespace icc {

struct TransformEnd {
  cmsHPROFILE profile;
  uint32_t format;
};

struct TransformOptions {
  int32_t intent = 0;
  int32_t flags = 0;
  int32_t proofing_intent = 0;
  int32_t proofing_flags = 0;

  bool operator==(const TransformOptions&) const = default;
};

class Transform : public CKV_Object {
 public:
  // Null on failure, or when a format is 0. `proof` may be null. With `same_profile`, pixels are
  // copied where the formats allow it. The profiles need not outlive the transform.
  static std::unique_ptr<Transform> Create(TransformEnd source, TransformEnd destination,
                                           const TransformOptions& options,
                                           cmsHPROFILE proof = nullptr, bool same_profile = false);

  void TranslateColor(const float* in, float* out) const;
  void TranslateRow(uint8_t* destination, const uint8_t* source, uint32_t pixels) const;

 private:
  enum class Shortcut { kNone, kCopy, kSwapRedAndBlue };

  struct HandleDeleter {
    void operator()(cmsHTRANSFORM handle) const { cmsDeleteTransform(handle); }
  };

  Transform() = default;

  static Shortcut ShortcutBetween(uint32_t source_format, uint32_t destination_format);
  void CopyColor(const float* in, float* out) const;

  std::unique_ptr<void, HandleDeleter> handle_;
  uint32_t source_format_ = 0;
  uint32_t destination_format_ = 0;
  bool source_is_xyz_ = false;
  Shortcut shortcut_ = Shortcut::kNone;
};

}  // namespace icc
