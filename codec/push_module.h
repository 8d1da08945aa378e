// What the GIF and BMP decoders share. Their owner feeds them a file in pieces; when an operation
// needs more, the owner gives Input the unreleased bytes followed by new ones, and repeats it.

#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "codec/error_text.h"
#include "core/byte_reader.h"
#include "core/memory/memory.h"

enum class PushResult : int32_t {
  kError = 0,
  kDone = 1,
  kNeedsInput = 2,
  kMissingMasks = 3,  // A BMP header that is too short for its bit fields.
};

// The state of decoding one file. The bytes that a step reads are released only once the step is
// complete, so an interrupted one starts over.
class CCodec_DecodeHandle : public CKV_Object {
 public:
  virtual ~CCodec_DecodeHandle() = default;

  void Input(std::span<const uint8_t> data) { in_ = ByteReader(data); }
  std::span<const uint8_t> unreleased() const { return in_.data(); }

 protected:
  static constexpr std::string_view kOutOfMemory = "Out Of Memory";

  CCodec_DecodeHandle(void* user_data, codec::ErrorText& error)
      : user_data_(user_data), error_(error) {}

  // The three ways in which a step ends.
  PushResult Release() {
    Input(in_.Rest());
    return PushResult::kDone;
  }
  PushResult Suspend() {
    Input(unreleased());
    return PushResult::kNeedsInput;
  }
  // Some failures have no message, and leave the last one standing.
  PushResult Fail(std::string_view message = {}) {
    if (!message.empty()) error_.Set(message);
    Input(unreleased());
    return PushResult::kError;
  }

  void* const user_data_;
  ByteReader in_;

 private:
  codec::ErrorText& error_;
};

// The handles of a module share its callbacks and its error text, so they belong to one thread at a
// time. An operation that needs a callback which is not set fails.
class ICodec_PushModule : public CKV_Object {
 public:
  virtual ~ICodec_PushModule() = default;

  // `user_data` is the first argument of every callback.
  virtual CCodec_DecodeHandle* Start(void* user_data) = 0;
  void Finish(CCodec_DecodeHandle* handle) { delete handle; }

  // Borrows the data.
  void Input(CCodec_DecodeHandle* handle, const uint8_t* data, uint32_t size) {
    handle->Input({data, size});
  }

  uint32_t GetAvailableInput(CCodec_DecodeHandle* handle, const uint8_t** unread = nullptr) const {
    const std::span<const uint8_t> bytes = handle->unreleased();
    if (unread) *unread = bytes.empty() ? nullptr : bytes.data();
    return static_cast<uint32_t>(bytes.size());
  }

  const char* GetLastError() const { return error_.c_str(); }

 protected:
  codec::ErrorText error_;
};
