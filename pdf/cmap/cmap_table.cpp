#include "pdf/cmap/cmap_table.h"

#include <algorithm>
#include <bit>
#include <utility>

#include "pdf/cmap/builtin_cmaps.h"
#include "pdf/cmap/cjk_package.h"
#include "pdf/cmap/cmap_manager.h"
#include "pdf/cmap/cmap_text_parser.h"
#include "pdf/cmap/map_blobs.h"
#include "pdf/cmap/predefined_cmaps.h"
#include "pdf/cmap/range_search.h"
#include "pdf/objects/stream.h"
#include "pdf/objects/stream_accessor.h"
#include "pdf/objects/word_reader.h"

namespace {

uint32_t BigEndianValue(std::span<const uint8_t> bytes) {
  uint32_t value = 0;
  for (const uint8_t byte : bytes) value = value << 8 | byte;
  return value;
}

size_t LengthByMagnitude(uint32_t code) { return CeilDiv<size_t>(std::bit_width(code | 1), 8); }

// Takes the bounds as numbers, rather than byte by byte.
bool SpansCode(const PDF_CodeSpaceRange& range, uint32_t code) {
  return range.size > 0 && code >= BigEndianValue(std::span(range.low).first(range.size)) &&
         code <= BigEndianValue(std::span(range.high).first(range.size));
}

}  // namespace

std::strong_ordering PDF_CompareExtendedCIDRange(const PDF_ExtendedCIDRange& range, uint32_t code) {
  return pdf::CompareRange(range.first_code, uint64_t{range.first_code} + range.last_offset, code);
}

struct CPDF_CMapTable::Chain {
  // Adobe's CMaps have at most two below them.
  static constexpr int kMaxLength = 16;

  bool Admits(CKV_ByteStringView base_name) const {
    int length = 0;
    for (const Chain* link = this; link; link = link->users) {
      if (link->name.EqualNoCase(base_name) || ++length == kMaxLength) return false;
    }
    return true;
  }

  CKV_ByteStringView name;
  const Chain* users;
};

std::unique_ptr<CPDF_CMapTable> CPDF_CMapTable::CreateByName(CPDF_CMapManager& manager,
                                                             CKV_ByteStringView name, bool prompt) {
  auto table = std::make_unique<CPDF_CMapTable>();
  if (table) table->LoadByName(manager, name.AsStd().starts_with('/') ? name.Mid(1) : name, prompt);
  return table;
}

bool CPDF_CMapTable::LoadByName(CPDF_CMapManager& manager, CKV_ByteString name, bool prompt) {
  CPDF_CMapTable loaded;
  loaded.name_ = std::move(name);
  loaded.predefined_ = loaded.Load(manager, prompt, nullptr);
  *this = std::move(loaded);
  return predefined_;
}

bool CPDF_CMapTable::Load(CPDF_CMapManager& manager, bool prompt, const Chain* users) {
  vertical_ = name_.view().AsStd().ends_with('V');
  if (pdf::IsIdentityCMapName(name_)) {
    coding_ = PDF_CMapCoding::kCID;
    return true;
  }
  const PDF_CMapFamily* family = pdf::FindCMapFamily(name_);
  if (!family || !AdoptFamily(*family)) return false;
  builtin_ = PDF_FindEmbeddedCMap(name_, collection_);
  return builtin_ || LoadFromPackage(manager, prompt, users);
}

bool CPDF_CMapTable::AdoptFamily(const PDF_CMapFamily& family) {
  if (family.scheme == PDF_CodeScheme::kRanges) {
    if (!code_space_.Assign(family.ranges)) return false;
  } else {
    for (const PDF_CodeSpaceRange& run : family.ranges) {
      for (size_t byte = run.low[0]; byte <= run.high[0]; ++byte) lead_bytes_[byte] = true;
    }
  }
  collection_ = family.collection;
  coding_ = family.coding;
  scheme_ = family.scheme;
  return true;
}

bool CPDF_CMapTable::LoadFromPackage(CPDF_CMapManager& manager, bool prompt, const Chain* users) {
  PDF_CJKPackage* package = manager.OpenCJKPackage(prompt);
  HeapArray<uint8_t> blob;
  HeapArray<uint16_t> cids;
  if (!package || !package->ReadEntry(name_, blob) || !cids.Allocate(kDirectCodeCount))
    return false;
  const auto base_name = pdf::ReadCMapBlob(blob, cids.span().first<kDirectCodeCount>());
  if (!base_name) return false;

  const Chain chain = {name_, users};
  if (!base_name->IsEmpty() && chain.Admits(*base_name)) {
    base_ = std::make_unique<CPDF_CMapTable>();
    if (!base_) return false;
    base_->name_ = *base_name;
    base_->predefined_ = base_->Load(manager, prompt, &chain);
  }
  direct_cids_ = std::move(cids);
  return true;
}

bool CPDF_CMapTable::LoadFromStream(const CPDF_Stream* stream) {
  if (!stream) return false;
  CPDF_StreamAccessor accessor;
  accessor.LoadAllData(stream);
  ParseText(accessor.span());
  vertical_ = stream->GetDict() && stream->GetDict()->GetInteger("WMode") != 0;
  return true;
}

void CPDF_CMapTable::ParseText(std::span<const uint8_t> text) {
  if (!direct_cids_.Allocate(kDirectCodeCount)) return;
  CPDF_CMapTextParser parser(*this);
  PDF_SyntaxWordReader reader(text);
  for (CKV_ByteStringView word; !(word = reader.GetWord()).IsEmpty();) parser.ParseWord(word);
  parser.Finish();
}

uint32_t CPDF_CMapTable::ReadCharCode(std::span<const uint8_t> bytes, size_t& position) const {
  if (scheme_ == PDF_CodeScheme::kRanges) return ReadCodeByRanges(bytes, position);
  const auto take = [&]() -> uint32_t { return position < bytes.size() ? bytes[position++] : 0; };
  const uint32_t first = take();
  return scheme_ == PDF_CodeScheme::kTwoBytes || lead_bytes_[first] ? first << 8 | take() : first;
}

uint32_t CPDF_CMapTable::ReadCodeByRanges(std::span<const uint8_t> bytes, size_t& position) const {
  // No range is longer than four bytes, so none asks for a fifth.
  for (const size_t start = position; position < bytes.size();) {
    const auto code = bytes.subspan(start, ++position - start);
    const PDF_CodeSpaceMatch match = PDF_MatchCodeSpace(code, code_space_);
    if (match == PDF_CodeSpaceMatch::kComplete) return BigEndianValue(code);
    if (match == PDF_CodeSpaceMatch::kNone) break;
  }
  return 0;
}

size_t CPDF_CMapTable::CountCharCodes(std::span<const uint8_t> bytes) const {
  if (scheme_ == PDF_CodeScheme::kOneByte) return bytes.size();
  if (scheme_ == PDF_CodeScheme::kTwoBytes) return CeilDiv(bytes.size(), 2);
  size_t count = 0;
  for (size_t position = 0; position < bytes.size(); ++count) ReadCharCode(bytes, position);
  return count;
}

size_t CPDF_CMapTable::CharCodeLength(uint32_t code) const {
  if (scheme_ == PDF_CodeScheme::kOneByte) return 1;
  if (scheme_ == PDF_CodeScheme::kTwoBytes) return 2;
  for (const PDF_CodeSpaceRange& range : code_space_) {
    if (SpansCode(range, code)) return range.size;
  }
  return LengthByMagnitude(code);
}

size_t CPDF_CMapTable::WriteCharCode(PDF_CharCodeBytes& out, uint32_t code) const {
  const size_t length = scheme_ == PDF_CodeScheme::kRanges && code <= 0xFF
                            ? PDF_CodeLengthInRanges(code, code_space_)
                            : CharCodeLength(code);
  for (size_t i = length; i-- > 0; code >>= 8) out[i] = static_cast<uint8_t>(code);
  return length;
}

uint16_t CPDF_CMapTable::CIDOfCharCode(uint32_t code) const {
  if (builtin_) return PDF_CIDFromCharCode(builtin_, code);
  if (!HasDirectTable()) return static_cast<uint16_t>(code);
  const uint16_t cid = code < kDirectCodeCount ? direct_cids_[code] : ExtendedCID(code);
  return cid == 0 && base_ ? base_->CIDOfCharCode(code) : cid;
}

uint16_t CPDF_CMapTable::ExtendedCID(uint32_t code) const {
  const auto* range = pdf::FindRange(extended_cids_.span(), code, PDF_CompareExtendedCIDRange);
  return range ? static_cast<uint16_t>(range->first_cid + (code - range->first_code)) : 0;
}
