// The ways to get a stream's data, each with the same kind of result so that they can be compared.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "pdf/crypto_handler.h"
#include "pdf/objects/objects.h"

struct StreamReading {
  bool operator==(const StreamReading&) const = default;

  std::vector<uint8_t> data;
  bool failed = false;
  bool cut = false;  // at the bound of what the stream's bytes may decode to
};

// Through an accessor.
StreamReading ReadWhole(const CPDF_Stream* stream);

// Through a reader, `block_size` bytes at a time. Both this and the next give up at `limit` bytes.
StreamReading ReadInBlocks(const CPDF_Stream* stream, size_t block_size, size_t limit = SIZE_MAX);

// Through the dictionary's filters, of which there must be one, fed `piece_size` bytes at a time,
// with the output bound of a reader.
StreamReading FeedInPieces(const CPDF_Dictionary& dictionary, std::span<const uint8_t> raw,
                           size_t piece_size, size_t limit = SIZE_MAX);

// A toy cipher that, like a real one, depends on the object, and holds bytes back to the finish.
class ToyCipher final : public CPDF_CryptoHandler {
 public:
  static std::vector<uint8_t> Encrypt(std::vector<uint8_t> data, uint32_t object_number,
                                      uint32_t generation);

  int open_contexts() const { return open_contexts_; }

  uint32_t DecryptGetSize(uint32_t source_size) override { return source_size; }
  void* DecryptStart(uint32_t object_number, uint32_t generation) override;
  bool DecryptStream(void* context, std::span<const uint8_t> source,
                     CKV_BinaryBuffer& output) override;
  bool DecryptFinish(void* context, CKV_BinaryBuffer& output) override;

 private:
  int open_contexts_ = 0;
};
