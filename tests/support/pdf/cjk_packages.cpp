/*
 * Builds little-endian package files in memory and writes them where the CMap manager looks.
 * Package lays out a 20-byte header, a 73-byte record per entry and then the entries' data back to
 * back. The blob functions make data for such entries, in three shapes behind one common header.
 */
#include "tests/support/pdf/cjk_packages.h"

#include <zlib.h>

#include "pdf/cmap/cmap_manager.h"
#include "pdf/module_manager.h"

namespace cjk_package {
namespace {

template <typename T>
void Append(Bytes& bytes, const std::vector<T>& values) {
  for (const T value : values) {
    bytes.resize(bytes.size() + sizeof value);
    StoreLE<T>(&bytes[bytes.size() - sizeof value], value);
  }
}

void AppendWords(Bytes& bytes, const std::vector<size_t>& words) {
  Append(bytes, std::vector<uint32_t>(words.begin(), words.end()));
}

Bytes BlobHeader(uint8_t map_type, size_t first, size_t last, size_t count) {
  Bytes blob = {'K', 'V', 'M', 'P', 0, map_type, 0, 0};
  // 28 equals the size of this header, 8 bytes and 5 words.
  AppendWords(blob, {first, last, count, 28, 4});
  return blob;
}

Bytes Compress(const Bytes& data) {
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  // The bound is the worst case; compress puts the real size in its place.
  Bytes compressed(size);
  compress(compressed.data(), &size, data.data(), static_cast<uLong>(data.size()));
  compressed.resize(size);
  return compressed;
}

}  // namespace

Bytes Package(const std::vector<Entry>& entries) {
  constexpr size_t kHeaderSize = 20, kRecordSize = 73;
  Bytes file = {'K', 'V', 'F', 'C'}, contents;
  AppendWords(file, {0, entries.size(), kRecordSize, kHeaderSize});
  for (const Entry& entry : entries) {
    Bytes record(entry.name.begin(), entry.name.end());
    // Pads the name with zeros to 64 bytes, or cuts it there; with two words and the flag the
    // record comes to 73.
    record.resize(64);
    const Bytes stored = entry.compressed ? Compress(entry.data) : entry.data;
    // Offsets count from the start of the file, so `contents` must not hold this entry yet. Of two
    // entries, the first lies at 20 + 2 * 73 = 166.
    AppendWords(record,
                {kHeaderSize + entries.size() * kRecordSize + contents.size(), stored.size()});
    record.push_back(entry.compressed);
    Append(file, record);
    Append(contents, stored);
  }
  Append(file, contents);
  return file;
}

Bytes RunBlob(const std::vector<uint16_t>& runs, const std::string& base_name) {
  Bytes blob = BlobHeader(2, 0, 0, runs.size() / 3);
  Append(blob, runs);
  if (!base_name.empty()) AppendWords(blob, {base_name.size()});
  Append(blob, Bytes(base_name.begin(), base_name.end()));
  return blob;
}

Bytes DenseBlob(uint32_t first_code, const std::vector<uint16_t>& cids) {
  Bytes blob = BlobHeader(0, first_code, 0, cids.size());
  Append(blob, cids);
  return blob;
}

Bytes UnicodeBlob(uint32_t first_cid, const std::vector<uint32_t>& unicodes) {
  // The last CID is inclusive: 3 values from CID 5 give 5 and 7.
  Bytes blob = BlobHeader(0, first_cid, first_cid + unicodes.size() - 1, 0);
  Append(blob, unicodes);
  return blob;
}

Bytes With(Bytes bytes, size_t offset, uint32_t value) {
  StoreLE<uint32_t>(&bytes.at(offset), value);
  return bytes;
}

Folder::Folder() {
  PDF_GetModuleManager()->SetModuleFolder(CPDF_CMapManager::kPackageModuleName,
                                          folder_.path().string().c_str());
}

void Folder::Install(std::span<const uint8_t> package) const {
  folder_.Write(CPDF_CMapManager::kPackageFileName, package);
}

}  // namespace cjk_package
