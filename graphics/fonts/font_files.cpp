// The font mapper's catalogue of font files, and the choice among them.
#include "graphics/fonts/font_files.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "core/charset/char_map.h"
#include "core/streams/stream.h"
#include "graphics/fonts/charsets.h"
#include "graphics/fonts/face_names.h"
#include "graphics/fonts/font_manager.h"
#include "graphics/fonts/font_mapper.h"
#include "graphics/fonts/font_names.h"
#include "graphics/fonts/name_table.h"
#include "graphics/fonts/sfnt/file_layout.h"

namespace {

namespace bit = code_page_bit;

// Charset, pitch and slant add up to 90 + 25 + 10 = 125, so a font without the wanted name needs
// at least 3 points from its weight to reach kLeastScore.
constexpr int64_t kNameScore = 128;
constexpr int64_t kCharsetScore = 90;
constexpr int64_t kPitchScore = 25;
constexpr int64_t kSlantScore = 10;
constexpr int64_t kWeightPerPoint = 140;
// A font with another name has to agree in everything else.
constexpr int64_t kLeastScore = kNameScore;

// Fails, before taking memory, for bytes that the file does not have.
bool ReadBytes(IKV_FileRead* file, int64_t offset, size_t size, HeapArray<uint8_t>& bytes) {
  // A size of 0 succeeds without a read, as for a collection that lists no members.
  return offset + static_cast<int64_t>(size) <= file->GetSize() &&
         bytes.AllocateUninitialized(size) &&
         (size == 0 || file->ReadBlock(bytes.data(), offset, size));
}

// The table records follow the font header directly. In a collection the header lies at the
// member's own offset, not at the start of the file.
bool ReadTableDirectory(IKV_FileRead* file, int64_t offset, HeapArray<uint8_t>& directory) {
  HeapArray<uint8_t> header;
  if (!ReadBytes(file, offset, sfnt::kFontHeaderSize, header)) return false;
  const size_t count = LoadBE<uint16_t>(&header[sfnt::kTableCountOffset]);
  return ReadBytes(file, offset + std::ssize(header), count * sfnt::kTableRecordSize, directory);
}

// Used when the OS/2 table does not state the code pages. Encodings such as Unicode and Apple
// Roman point to no particular charset and add no bit.
uint32_t CharsetBitOfEncoding(FT_Encoding encoding) {
  switch (encoding) {
    case FT_ENCODING_WANSUNG:
    case FT_ENCODING_JOHAB: return bit::kKorean;
    case FT_ENCODING_BIG5: return bit::kTraditionalChinese;
    case FT_ENCODING_PRC: return bit::kSimplifiedChinese;
    case FT_ENCODING_SJIS: return bit::kJapanese;
    case FT_ENCODING_MS_SYMBOL: return bit::kSymbol;
    case FT_ENCODING_ADOBE_CUSTOM:
    case FT_ENCODING_ADOBE_EXPERT:
    case FT_ENCODING_ADOBE_STANDARD:
    case FT_ENCODING_ADOBE_LATIN_1: return bit::kOther;
    default: return 0;
  }
}

uint32_t CharsetBitsOfCodePages(uint32_t code_pages) {
  constexpr uint32_t kKept = bit::kLatin2 | bit::kGreek | bit::kTurkish | bit::kHebrew |
                             bit::kArabic | bit::kBaltic | bit::kThai | bit::kJapanese |
                             bit::kSimplifiedChinese | bit::kKorean | bit::kTraditionalChinese |
                             bit::kSymbol;
  // Johab is folded into Korean, so both Korean code pages answer to one bit. Code pages outside
  // the kept set count as kOther, and so does an empty range, so the result is never 0.
  const uint32_t bits = (code_pages & kKept) | (code_pages & bit::kJohab ? bit::kKorean : 0);
  return bits != 0 ? bits : bit::kOther;
}

uint32_t CharsetBits(FT_Face face) {
  constexpr size_t kCodePageRangeOffset = 78;
  const HeapArray<uint8_t> os2 = fonts::LoadSfntTable(face, FourCC("OS/2"));
  // The two 32-bit code page fields end at byte 78 + 8 = 86. A version 0 table stops at 78 and has
  // neither, so the charmaps decide instead. Only the first field is used.
  if (os2.size() >= kCodePageRangeOffset + 2 * sizeof(uint32_t)) {
    return CharsetBitsOfCodePages(LoadBE<uint32_t>(&os2[kCodePageRangeOffset]));
  }
  uint32_t bits = 0;
  for (const FT_CharMap map : fonts::Charmaps(face)) bits |= CharsetBitOfEncoding(map->encoding);
  return bits;
}

// "Arial" with "Bold" gives "Arial Bold", while "Regular" or an empty style leaves the family
// alone.
CKV_ByteString FullName(CKV_ByteString family, const CKV_ByteString& style) {
  if (family.IsEmpty()) family = "Untitled";
  return style.IsEmpty() || style == "Regular" ? family : family + " " + style;
}

void Describe(FT_Face face, CKV_FontFaceInfo& info) {
  info.weight = fonts::IsBold(face) ? kBoldWeight : kNormalWeight;
  info.italic = fonts::IsItalic(face);
  info.fixed_pitch = FT_IS_FIXED_WIDTH(face);
  info.charset_bits = CharsetBits(face);
  if (FT_IS_SFNT(face)) {
    const HeapArray<uint8_t> names = fonts::LoadSfntTable(face, FourCC("name"));
    info.name = FullName(KV_GetMacRomanName(names, sfnt::kFamilyName),
                         KV_GetMacRomanName(names, sfnt::kStyleName));
    KV_GetNameTableNames(names, &info.localized_names);
  } else {
    info.name = FullName(face->family_name, face->style_name);
  }
}

// Equal for two copies of one font.
CKV_ByteString Identity(const CKV_FontFaceInfo& info, std::span<const uint8_t> directory,
                        uint32_t offset) {
  // The sfnt table directory carries a checksum for each table, which tells apart fonts that agree
  // in name and traits. For other formats the directory is empty and the key rests on the name,
  // file size and traits.
  CKV_ByteString traits;
  traits.Format("%u,%u,%lld%c%d,%d", info.charset_bits, offset, info.file->GetSize(),
                info.italic ? 'I' : 'N', info.weight, info.fixed_pitch);
  return info.name + CKV_ByteStringView(directory) + traits;
}

struct WantedFont {
  bool MatchesName(const CKV_FontFaceInfo& info) const {
    if (fonts::Contains(KV_NormalizeFontName(info.name), normal_family)) return true;
    // The localized family is compared as Unicode with the names from the font's name table, so a
    // CJK font can be found by its native name even when its Roman name differs.
    return !localized_family.IsEmpty() &&
           std::ranges::any_of(info.localized_names, [&](const CKV_WideString& name) {
             return name.Find(localized_family) >= 0;
           });
  }

  // Weight contributes whole points, one fewer for about every 140 units of difference, so it
  // mostly settles ties between fonts that agree in the rest. A difference well beyond
  // kBlackWeight makes this term negative.
  int64_t Score(const CKV_FontFaceInfo& info) const {
    return (MatchesName(info) ? kNameScore : 0) +
           (info.charset_bits & charset_bit ? kCharsetScore : 0) +
           (info.fixed_pitch == fixed_pitch ? kPitchScore : 0) +
           (info.italic == italic ? kSlantScore : 0) +
           (kBlackWeight - std::abs(int64_t{info.weight} - weight)) / kWeightPerPoint;
  }

  CKV_ByteString normal_family;
  CKV_WideString localized_family;  // for CJK charsets only
  uint32_t charset_bit;
  int32_t weight;
  bool italic;
  bool fixed_pitch;
};

// The family arrives as bytes in the code page of the charset and must be decoded before it can be
// compared with Unicode names.
CKV_WideString LocalizedFamily(const CKV_ByteString& family, int32_t charset) {
  if (!IsCjkCharset(charset)) return {};
  return KV_GetCharMapByCodePage(KV_CharsetToCodePage(charset))->GetWideString(family);
}

}  // namespace

// A file without the collection tag is taken as a single font at offset 0. In a collection, a
// member that cannot be opened is left out and the others are still added.
void CKV_FontMapper::AddFontFile(IKV_FileRead* file) {
  HeapArray<uint8_t> header, offsets;
  if (!file || !ReadBytes(file, 0, sfnt::kCollectionHeaderSize, header)) return;
  if (LoadBE<uint32_t>(header.data()) != sfnt::kCollectionTag) return AddFontFileFace(file, 0, 0);

  const size_t count = LoadBE<uint32_t>(&header[sfnt::kFontCountOffset]);
  // The whole offset array has to be present in the file; otherwise no member is added.
  if (!ReadBytes(file, std::ssize(header), count * sizeof(uint32_t), offsets)) return;
  // The engine has 16 bits for the index of a member.
  for (size_t i = 0; i < count && i <= UINT16_MAX; ++i) {
    AddFontFileFace(file, LoadBE<uint32_t>(&offsets[i * sizeof(uint32_t)]),
                    static_cast<int32_t>(i));
  }
}

void CKV_FontMapper::AddFontFileFace(IKV_FileRead* file, uint32_t offset, int32_t face_index) {
  // Declared before the face so that it is destroyed after it: the face reads through this record
  // until it is closed. Both serve only to describe the font and go away on return.
  HeapPtr<FT_StreamRec> stream;
  KV_FacePtr face;
  HeapArray<uint8_t> directory;
  if (!KV_OpenStreamFace(manager_->InitFontLibrary(), &face, file, &stream, face_index)) return;
  if (FT_IS_SFNT(face) && !ReadTableDirectory(file, offset, directory)) return;
  auto info = std::make_unique<CKV_FontFaceInfo>();
  if (!info) return;
  info->file = file;
  info->face_index = face_index;
  Describe(face.get(), *info);
  const CKV_ByteString key = Identity(*info, directory, offset);
  // The first copy of a font stays. Replacing it would destroy an entry whose pointer
  // MatchFontFiles may have handed out.
  if (!face_infos_.Find(key)) face_infos_.SetAt(key, std::move(info));
}

void CKV_FontMapper::RefreshFontFiles() {
  const CKV_ScopedLock lock(mutex());
  const int32_t count = enumerator_->CountFiles();
  // Only a changed count triggers a scan. The scan then goes through all files again, and the
  // identity keys keep those already known from being entered twice.
  if (std::exchange(enumerated_count_, count) == count) return;
  for (int32_t i = 0; i < count; ++i) AddFontFile(enumerator_->GetFontFile(i));
}

// Scores every catalogued font against the request and opens only the winner. The result is owned
// by face_infos_, not by the caller; null means that no font scored enough or that the best one
// could not be opened.
CKV_FontFaceInfo* CKV_FontMapper::MatchFontFiles(int32_t weight, bool italic, int32_t charset,
                                                 int32_t pitch_family,
                                                 const CKV_ByteString& family) {
  if (!enumerator_) return nullptr;
  RefreshFontFiles();
  const WantedFont wanted = {.normal_family = KV_NormalizeFontName(family),
                             .localized_family = LocalizedFamily(family, charset),
                             .charset_bit = KV_CharsetToBit(charset),
                             .weight = weight,
                             .italic = italic,
                             .fixed_pitch = (pitch_family & pitch_family::kFixed) != 0};
  CKV_FontFaceInfo* best = nullptr;
  // One below the least score, so that exactly 128 passes the strict comparison. On equal scores
  // the font met first is kept.
  int64_t best_score = kLeastScore - 1;
  for (const auto& [key, info] : face_infos_) {
    if (const int64_t score = wanted.Score(*info); score > best_score) {
      best = info.get();
      best_score = score;
    }
  }
  // A face opened for an earlier match is reused. The entry keeps the stream record beside the
  // face, which needs it for as long as it is open.
  if (!best || best->face) return best;
  const bool opened = KV_OpenStreamFace(manager_->InitFontLibrary(), &best->face, best->file,
                                        &best->stream, best->face_index);
  // After a failure the entry stays in the catalogue without a face, so a later match tries to
  // open it again.
  return opened ? best : nullptr;
}
