#include "core/streams/file_stream.h"

#include <utility>

#include "core/memory/allocated_object.h"
#include "core/streams/file_access.h"
#include "core/streams/shared_stream.h"

namespace {

// The position is the file's own.
class CKV_CRTFileStream final : public core::SharedStream<CKV_CRTFileStream, IKV_FileStream> {
 public:
  CKV_CRTFileStream(KV_FileAccessPtr file, IKV_Allocator* allocator)
      : SharedStream(allocator), file_(std::move(file)) {}

  bool Flush() override {
    const CKV_ScopedLock lock(mutex());
    return file_->Flush();
  }

 private:
  int64_t DataSize() override { return file_->GetSize(); }
  int64_t Tell() override { return file_->GetPosition(); }
  bool Seek(int64_t position) override { return file_->SetPosition(position) == position; }
  size_t Read(void* buffer, size_t size) override { return file_->Read(buffer, size); }

  bool ReadAt(void* buffer, int64_t position, size_t size) override {
    const int64_t end = position + static_cast<int64_t>(size);
    if (range() && end > range()->start + range()->size) return false;
    return file_->ReadPos(buffer, size, position) == size;
  }

  bool WriteAt(const void* data, int64_t position, size_t size) override {
    return file_->WritePos(data, size, position) == size;
  }

  const KV_FileAccessPtr file_;
};

template <typename Char>
KV_StreamPtr<IKV_FileStream> CreateFileStream(const Char* path, uint32_t mode,
                                              IKV_Allocator* allocator) {
  KV_FileAccessPtr file = KV_CreateFileAccess(allocator);
  if (!file || !path || !file->Open(path, mode)) return nullptr;
  return KV_StreamPtr<IKV_FileStream>(
      NewInAllocator<CKV_CRTFileStream>(allocator, std::move(file), allocator));
}

}  // namespace

KV_StreamPtr<IKV_FileStream> KV_CreateFileStream(const char* path, uint32_t mode,
                                                 IKV_Allocator* allocator) {
  return CreateFileStream(path, mode, allocator);
}

KV_StreamPtr<IKV_FileStream> KV_CreateFileStream(const char16_t* path, uint32_t mode,
                                                 IKV_Allocator* allocator) {
  return CreateFileStream(path, mode, allocator);
}
