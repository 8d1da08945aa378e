// Shares profiles and transforms among equal requests, which are told by the profiles' digests.

#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "codec/icc/icc_interface.h"
#include "codec/icc/icc_profile.h"
#include "codec/icc/icc_transform.h"
#include "core/crypto/md5.h"
#include "core/locks/mutex.h"
#include "core/memory/heap_vector.h"

namespace icc {

// Threads may share it. A document has a handful of profiles, so lists serve.
class TransformCache {
 public:
  // Adds a use of the transform. Null on failure.
  Transform* Acquire(const CCodec_IccProfileSpec& source, const CCodec_IccProfileSpec& destination,
                     const CCodec_IccProfileSpec* proof, const TransformOptions& options);

  // Drops a use; the last one destroys the transform. False when it is not one of this cache's.
  bool Release(const Transform* transform);

 private:
  struct ProfileKey {
    IccColorCode color_code;
    IccProfileSource source;
    core::Md5Digest digest;

    bool operator==(const ProfileKey&) const = default;
  };

  struct TransformKey {
    ProfileKey source;
    ProfileKey destination;
    std::optional<ProfileKey> proof;
    uint32_t source_format;
    uint32_t destination_format;
    TransformOptions options;

    bool operator==(const TransformKey&) const = default;
  };

  // Profiles stay for good, and so does the failure to open one.
  struct ProfileEntry {
    ProfileKey key;
    Profile profile;
  };

  struct TransformEntry {
    TransformKey key;
    std::unique_ptr<Transform> transform;
    int64_t uses;
  };

  struct FoundProfile {
    ProfileKey key = {};
    // Null when it cannot be opened or has not the components asked for.
    cmsHPROFILE profile = nullptr;
  };

  static ProfileKey KeyOf(const CCodec_IccProfileSpec& spec);
  FoundProfile FindProfile(const CCodec_IccProfileSpec& spec);

  KV_Mutex mutex_;
  HeapVector<ProfileEntry> profiles_;
  HeapVector<TransformEntry> transforms_;
};

}  // namespace icc
