// The PDF stream: a dictionary and raw data, which lies in memory or in a file. Its decoded data is
// read whole with a CPDF_StreamAccessor, or in pieces with a CPDF_StreamFilter.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "core/memory/heap_array.h"
#include "core/streams/stream.h"
#include "pdf/objects/dictionary.h"
#include "pdf/objects/object.h"

class CPDF_CryptoHandler;

// Where the raw data of a stream lies in a file.
struct PDF_StreamLocation {
  IKV_FileRead* file = nullptr;
  bool owns_file = false;  // the stream releases the file when it dies
  uint64_t offset = 0;
  uint64_t size = 0;
};

class CPDF_Stream final : public CPDF_Object {
 public:
  static constexpr PDF_ObjectType kType = PDF_ObjectType::kStream;

  // The generation number of every stream whose data is in memory.
  static constexpr uint32_t kInMemoryGeneration = 0xFFFFFFFF;

  CPDF_Stream(HeapArray<uint8_t> data, PDF_Owned<CPDF_Dictionary> dictionary);

  // `crypto_handler` is null for plain data. It must outlive the stream, as must a borrowed file.
  CPDF_Stream(const PDF_StreamLocation& location, PDF_Owned<CPDF_Dictionary> dictionary,
              uint32_t generation = 0, CPDF_CryptoHandler* crypto_handler = nullptr);
  ~CPDF_Stream();

  // Null for a stream that was made without one.
  CPDF_Dictionary* GetDict() const { return dictionary_.get(); }

  uint64_t raw_size() const { return location_.size; }
  bool IsInMemory() const { return generation() == kInMemoryGeneration; }

  // Empty for a stream in a file.
  std::span<const uint8_t> memory() const { return memory_.span(); }
  CPDF_CryptoHandler* crypto_handler() const { return crypto_handler_; }

  // Fills all of `buffer` from the raw data at `offset`, or answers false.
  [[nodiscard]] bool ReadRawData(uint64_t offset, std::span<uint8_t> buffer) const;

 private:
  void ContainDictionary();

  const PDF_Owned<CPDF_Dictionary> dictionary_;
  const HeapArray<uint8_t> memory_;
  const PDF_StreamLocation location_;
  CPDF_CryptoHandler* const crypto_handler_ = nullptr;
};
