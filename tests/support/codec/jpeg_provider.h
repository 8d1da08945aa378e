// An outside JPEG implementation whose every operation a test sets.
#pragma once

#include <gmock/gmock.h>

#include "codec/image_attributes.h"
#include "codec/jpeg/jpeg_module.h"

namespace codec_test {

// An operation with no action set answers gMock's default for its type, which is false, zero or a
// null pointer, and leaves its output parameters untouched. A test must therefore set an action on
// ReadInfo or ReadHeader before it can expect sizes from them.
struct MockJpegProvider : ICodec_JpegProvider {
  MOCK_METHOD(bool, ReadInfo,
              (const uint8_t*, uint32_t, int32_t*, int32_t*, int32_t*, int32_t*, bool*, int32_t**,
               uint8_t**, uint32_t*, CCodec_ImageAttributes*));
  MOCK_METHOD(bool, EncodeToBuffer,
              (const CKV_DIBSource*, uint8_t**, uint32_t*, const CCodec_JpegEncodeOptions&));
  // The void* is opaque to the mock, so a test can answer the address of any object of its own and
  // match it in later calls.
  MOCK_METHOD(void*, Start, ());
  MOCK_METHOD(void, Finish, (void*));
  MOCK_METHOD(void, Input, (void*, const uint8_t*, uint32_t));
  MOCK_METHOD(int32_t, ReadHeader, (void*, int32_t*, int32_t*, int32_t*, CCodec_ImageAttributes*));
  MOCK_METHOD(bool, SetColorTransform, (void*, bool));
  MOCK_METHOD(bool, StartScanline, (void*, int32_t));
  MOCK_METHOD(bool, ReadScanline, (void*, uint8_t*));
  MOCK_METHOD(uint32_t, GetAvailableInput, (void*, const uint8_t**));
  MOCK_METHOD(void*, CreateDecoder, (const uint8_t*, uint32_t, int32_t, int32_t, int32_t, bool));
  MOCK_METHOD(void, DestroyDecoder, (void*));
  MOCK_METHOD(void, SetTargetSize, (void*, int32_t, int32_t));
  MOCK_METHOD(bool, Rewind, (void*));
  // The mock keeps no row storage, so the test must keep alive the bytes it points to.
  MOCK_METHOD(const uint8_t*, GetNextLine, (void*));
  MOCK_METHOD(int32_t, GetInputBytesConsumed, (void*));
};

}  // namespace codec_test
