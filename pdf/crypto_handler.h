// What the PDF layer needs of the security handler of an encrypted document.
#pragma once

#include <cstdint>
#include <span>

#include "core/buffers/binary_buffer.h"

// Each DecryptStart is followed by any number of DecryptStream and by exactly one DecryptFinish.
// What those two append is the data, whatever they answer.
class CPDF_CryptoHandler {
 public:
  virtual ~CPDF_CryptoHandler() = default;

  // The room to reserve for the plain text.
  virtual uint32_t DecryptGetSize(uint32_t source_size) = 0;

  // Answers the context of the other two calls.
  virtual void* DecryptStart(uint32_t object_number, uint32_t generation) = 0;
  virtual bool DecryptStream(void* context, std::span<const uint8_t> source,
                             CKV_BinaryBuffer& output) = 0;

  // Appends what remains, and ends the context.
  virtual bool DecryptFinish(void* context, CKV_BinaryBuffer& output) = 0;
};
