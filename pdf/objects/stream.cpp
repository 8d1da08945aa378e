/*
 * Holds a stream's dictionary and raw bytes, and reads any range of those bytes from memory or
 * from the file. The generation number alone tells the two kinds apart, and `location_` carries
 * the size for both.
 */
#include "pdf/objects/stream.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "core/numeric.h"

CPDF_Stream::CPDF_Stream(HeapArray<uint8_t> data, PDF_Owned<CPDF_Dictionary> dictionary)
    : CPDF_Object(kType, kInMemoryGeneration),
      dictionary_(std::move(dictionary)),
      memory_(std::move(data)),
      location_{.size = memory_.size()} {
  ContainDictionary();
}

// The cap keeps 0xFFFFFFFF for streams in memory: a file stream given that number gets 0xFFFFFFFE,
// so IsInMemory stays false for it.
CPDF_Stream::CPDF_Stream(const PDF_StreamLocation& location, PDF_Owned<CPDF_Dictionary> dictionary,
                         uint32_t generation, CPDF_CryptoHandler* crypto_handler)
    : CPDF_Object(kType, std::min(generation, kInMemoryGeneration - 1)),
      dictionary_(std::move(dictionary)),
      location_(location),
      crypto_handler_(crypto_handler) {
  ContainDictionary();
}

CPDF_Stream::~CPDF_Stream() {
  if (location_.file && location_.owns_file) location_.file->Release();
}

void CPDF_Stream::ContainDictionary() {
  if (dictionary_) SetContainer(*dictionary_, this);
}

bool CPDF_Stream::ReadRawData(uint64_t offset, std::span<uint8_t> buffer) const {
  if (buffer.empty()) return true;
  // Subtracting after the first test cannot wrap, as a sum could. With 100 raw bytes, 20 bytes at
  // offset 90 fail because 20 > 10.
  if (offset > raw_size() || buffer.size() > raw_size() - offset) return false;
  if (IsInMemory()) {
    KV_MemCopy(buffer.data(), memory_.data() + offset, buffer.size());
    return true;
  }
  const std::optional<uint64_t> position = CheckedAdd(location_.offset, offset);
  if (!location_.file || !position || !std::in_range<int64_t>(*position)) return false;
  return location_.file->ReadBlock(buffer.data(), static_cast<int64_t>(*position), buffer.size());
}
