#include "pdf/cmap/cjk_package.h"

#include <algorithm>
#include <utility>

#include "codec/flate/flate_module.h"
#include "core/byte_reader.h"
#include "core/streams/file_stream.h"
#include "pdf/module_manager.h"

namespace {

constexpr size_t kHeaderSize = 20;
constexpr size_t kNameSize = 64;
constexpr size_t kMinRecordSize = 73;
constexpr size_t kMaxRecordSize = 128;

// Many times what a map of 65,536 codes or CIDs needs.
constexpr int64_t kMaxInflatedSize = 16 << 20;

bool Inflate(HeapArray<uint8_t>& data) {
  const CPDF_ModuleManager* manager = PDF_GetModuleManager();
  ICodec_FlateModule* flate = manager ? manager->GetFlateModule() : nullptr;
  if (!flate) return false;
  flate->SetMaxOutputSize(kMaxInflatedSize);
  uint8_t* output = nullptr;
  uint32_t size = 0;
  const int32_t consumed = flate->DecodeFlateOrLzw(
      /*lzw=*/false, data.data(), static_cast<uint32_t>(data.size()), /*early_change=*/false,
      /*predictor=*/0, 0, 0, 0, /*estimated_size=*/0, &output, &size);
  data = HeapArray<uint8_t>::Adopt(output, size);
  return consumed >= 0 && !data.empty();
}

}  // namespace

std::unique_ptr<PDF_CJKPackage> PDF_CJKPackage::Open(const char* path) {
  auto package = std::make_unique<PDF_CJKPackage>();
  if (!package) return nullptr;
  package->file_ = KV_CreateFileRead(path);
  if (!package->file_ || !package->ReadHeader()) return nullptr;
  return package;
}

bool PDF_CJKPackage::ReadHeader() {
  uint8_t header[kHeaderSize];
  if (!Read(0, header)) return false;
  ByteReader in(header);
  return in.U32BE() == FourCC("KVFC") && in.Skip(sizeof(uint32_t)) &&
         in.ReadLE(entry_count_, record_size_, directory_offset_) &&
         record_size_ >= kMinRecordSize && record_size_ <= kMaxRecordSize;
}

bool PDF_CJKPackage::ReadEntry(CKV_ByteStringView name, HeapArray<uint8_t>& data) {
  const std::optional<Entry> entry = FindEntry(name);
  if (!entry || int64_t{entry->offset} + entry->size > file_->GetSize()) return false;
  HeapArray<uint8_t> contents;
  if (!contents.AllocateUninitialized(entry->size) || !Read(entry->offset, contents)) return false;
  if (entry->compressed && !Inflate(contents)) return false;
  data = std::move(contents);
  return true;
}

std::optional<PDF_CJKPackage::Entry> PDF_CJKPackage::FindEntry(CKV_ByteStringView name) {
  uint8_t buffer[kMaxRecordSize];
  const std::span record(buffer, record_size_);
  for (int64_t i = 0; i < entry_count_ && Read(directory_offset_ + i * record_size_, record); ++i) {
    const std::span stored_name(buffer, std::find(buffer, buffer + kNameSize, 0));
    ByteReader in(record.subspan(kNameSize));
    if (Entry entry; name.EqualNoCase(CKV_ByteStringView(stored_name)) &&
                     in.ReadLE(entry.offset, entry.size, entry.compressed)) {
      return entry;
    }
  }
  return std::nullopt;
}

bool PDF_CJKPackage::Read(int64_t offset, std::span<uint8_t> buffer) {
  return file_->ReadBlock(buffer.data(), offset, buffer.size());
}
