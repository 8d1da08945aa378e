#include "graphics/fonts/name_table.h"

#include <algorithm>
#include <optional>

#include "core/byte_reader.h"
#include "core/charset/char_map.h"
#include "core/charset/code_page.h"
#include "graphics/fonts/sfnt/file_layout.h"

namespace {

constexpr uint16_t kMacRoman = 0;
constexpr uint16_t kMacEnglish = 0;
constexpr uint16_t kPrimaryLanguageMask = 0x3FF;
constexpr uint16_t kWindowsEnglish = 0x09;
constexpr uint16_t kWindowsJapanese = 0x11;

struct NameRecord {
  uint16_t platform = 0;
  uint16_t encoding = 0;
  uint16_t language = 0;
  uint16_t name_id = 0;
  std::optional<std::span<const uint8_t>> text;  // nothing when it runs past the table
};

// Gives the records that lie between the header and the string storage.
class NameRecordReader {
 public:
  explicit NameRecordReader(std::span<const uint8_t> table) {
    uint16_t format, count, storage;
    if (!ByteReader(table).ReadBE(format, count, storage) || storage >= table.size()) return;
    records_ = ByteReader(table.first(storage));
    storage_ = ByteReader(table.subspan(storage));
    if (records_.Skip(sizeof format + sizeof count + sizeof storage)) remaining_ = count;
  }

  std::optional<NameRecord> Next() {
    NameRecord record;
    uint16_t length, offset;
    if (remaining_ == 0 || !records_.ReadBE(record.platform, record.encoding, record.language,
                                            record.name_id, length, offset)) {
      return std::nullopt;
    }
    --remaining_;
    record.text = storage_.BytesAt(offset, length);
    return record;
  }

 private:
  ByteReader records_;
  ByteReader storage_;
  uint16_t remaining_ = 0;
};

int32_t CodePageOfMacEncoding(uint16_t encoding) {
  constexpr std::pair<uint16_t, int32_t> kCodePages[] = {{1, 932},  {2, 950},  {3, 949},
                                                         {4, 1256}, {5, 1255}, {6, 1253},
                                                         {7, 1251}, {21, 874}, {25, 936}};
  for (const auto& [script, code_page] : kCodePages) {
    if (script == encoding) return code_page;
  }
  return kSystemCodePage;
}

CKV_WideString FromUtf16BE(std::span<const uint8_t> bytes) {
  CKV_WideString text;
  const auto length = static_cast<int32_t>(bytes.size() / 2);
  char16_t* units = text.GetBuffer(length);
  if (!units) return {};
  for (int32_t i = 0; i < length; ++i) units[i] = LoadBE<uint16_t>(&bytes[2 * i]);
  text.ReleaseBuffer(length);
  return text;
}

CKV_WideString DecodeRecord(const NameRecord& record) {
  if (record.platform != sfnt::kMacPlatform) return FromUtf16BE(*record.text);
  const CKV_CharMap* map = KV_GetCharMapByCodePage(CodePageOfMacEncoding(record.encoding));
  return map->GetWideString(CKV_ByteStringView(*record.text));
}

// Ends at a zero.
CKV_ByteString Utf8FromUtf16BE(std::span<const uint8_t> bytes) {
  const CKV_WideString units = FromUtf16BE(bytes);
  int32_t length = KV_WideStringLength(units.c_str());
  int32_t size = 3 * length;
  CKV_ByteString text;
  auto* buffer = reinterpret_cast<uint8_t*>(text.GetBuffer(size));
  if (!buffer) return {};
  KV_WideToUTF8(units.c_str(), &length, buffer, &size);
  text.ReleaseBuffer(size);
  return text;
}

CKV_ByteString AsciiFromMac(std::span<const uint8_t> bytes) {
  CKV_ByteString text;
  for (const uint8_t byte : bytes) {
    if (byte == 0) break;
    text += byte >= 0x20 && byte <= 0x7F ? static_cast<char>(byte) : '?';
  }
  return text;
}

// The text of the last usable record of each kind; empty when there is none.
struct Candidates {
  void Consider(const NameRecord& record) {
    if (record.platform == sfnt::kUnicodePlatform || record.platform == sfnt::kIsoPlatform) {
      unicode = *record.text;
    } else if (record.platform == sfnt::kWindowsPlatform) {
      ConsiderWindows(record);
    } else if (record.platform == sfnt::kMacPlatform && record.language == kMacEnglish) {
      mac_english = *record.text;
    } else if (record.platform == sfnt::kMacPlatform && record.encoding == kMacRoman) {
      mac_roman = *record.text;
    }
  }

  void ConsiderWindows(const NameRecord& record) {
    const uint16_t language = record.language & kPrimaryLanguageMask;
    if (!windows.empty() && language != kWindowsEnglish) return;
    const bool shift_jis = record.encoding == sfnt::kWindowsShiftJis;
    if (shift_jis || record.encoding == sfnt::kWindowsSymbol ||
        record.encoding == sfnt::kWindowsUnicodeBmp ||
        record.encoding == sfnt::kWindowsUnicodeFull) {
      windows = *record.text;
      windows_preferred = language == (shift_jis ? kWindowsJapanese : kWindowsEnglish);
    }
  }

  std::span<const uint8_t> unicode, mac_english, mac_roman, windows;
  bool windows_preferred = false;
};

}  // namespace

CKV_ByteString KV_GetMacRomanName(std::span<const uint8_t> table, uint16_t name_id) {
  NameRecordReader records(table);
  while (const auto record = records.Next()) {
    if (record->platform == sfnt::kMacPlatform && record->encoding == kMacRoman &&
        record->name_id == name_id && record->text) {
      return CKV_ByteStringView(*record->text);
    }
  }
  return {};
}

void KV_GetNameTableNames(std::span<const uint8_t> table, HeapVector<CKV_WideString>* names) {
  NameRecordReader records(table);
  while (const auto record = records.Next()) {
    if (record->name_id != sfnt::kFamilyName && record->name_id != sfnt::kPostScriptName) continue;
    if (!record->text) return;
    const CKV_WideString name = DecodeRecord(*record);
    if (name.IsEmpty() || std::find(names->begin(), names->end(), name) != names->end()) continue;
    if (!names->Append(name)) return;
  }
}

CKV_ByteString fonts::GetPreferredName(std::span<const uint8_t> table, uint16_t name_id) {
  Candidates found;
  NameRecordReader records(table);
  while (const auto record = records.Next()) {
    if (record->name_id == name_id && record->text && !record->text->empty())
      found.Consider(*record);
  }
  const auto mac = found.mac_english.empty() ? found.mac_roman : found.mac_english;
  if (!found.windows.empty() && (mac.empty() || found.windows_preferred)) {
    return Utf8FromUtf16BE(found.windows);
  }
  return mac.empty() ? Utf8FromUtf16BE(found.unicode) : AsciiFromMac(mac);
}
