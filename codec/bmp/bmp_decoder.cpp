/*
 * Reads a BMP file in resumable steps: headers, then masks or palette, then rows, which go out
 * through the callbacks. The state moves forward only, and DecodeRows refuses to run until
 * ReadHeader has brought it to the seek. A step that lacks input suspends and is later run again
 * from its first read, so it must not move the column or count a row before its reads have
 * succeeded. Release marks the point from which reading goes on.
 */
#include "codec/bmp/bmp_decoder.h"

#include <algorithm>
#include <limits>
#include <string_view>

#include "codec/pixel_packing.h"
#include "codec/row_size.h"
#include "graphics/dib/dib_format.h"

namespace {

constexpr std::string_view kCorrupt = "The Bmp File Is Corrupt";
constexpr std::string_view kUnsupported = "Unsupported Bmp File";

// The type is read as a little-endian number, so "B" is the low byte: 0x4D42.
constexpr uint16_t kFileType = 'B' | 'M' << 8;
constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kCoreHeaderSize = 12;
constexpr uint32_t kInfoHeaderSize = 40;
// The 40 bytes of the information header and three masks of 4 bytes. The alpha mask makes it 56.
constexpr uint32_t kSizeWithColorMasks = 52;
constexpr uint32_t kSizeWithAlphaMask = 56;

// What follows a count of 0. Any other value is the length of an absolute run.
constexpr uint8_t kEndOfLine = 0;
constexpr uint8_t kEndOfBitmap = 1;
constexpr uint8_t kDelta = 2;

// Both sizes are unsigned 16-bit numbers here, so they are read into locals and widened. The
// height cannot be negative, which makes these images bottom-up.
bool ReadCoreFields(ByteReader& in, bmp::Header& header) {
  uint16_t width = 0, height = 0;
  if (!in.ReadLE(width, height, header.planes, header.bit_count)) return false;
  header.width = width;
  header.height = height;
  return true;
}

bool ReadInfoFields(ByteReader& in, bmp::Header& header) {
  uint32_t compression = 0, image_size = 0, important_colors = 0;
  if (!in.ReadLE(header.width, header.height, header.planes, header.bit_count, compression,
                 image_size, header.x_pixels_per_meter, header.y_pixels_per_meter,
                 header.colors_used, important_colors))
    return false;
  // Any number passes the cast. IsSoundPairing later refuses those that are not among the four
  // known forms.
  header.compression = static_cast<BmpCompression>(compression);
  return true;
}

// Each run-length form codes pixels of one depth only.
bool IsSoundPairing(BmpCompression compression, int bits) {
  if (compression == BmpCompression::kRle8) return bits == 8;
  if (compression == BmpCompression::kRle4) return bits == 4;
  return compression == BmpCompression::kNone || compression == BmpCompression::kBitFields;
}

// A depth of 32 is tested first because shifting a 32-bit one by 32 is undefined, so its colour
// count has no limit. At 4 bits, up to 16 colours pass. The lowest height is refused because it
// has no positive counterpart for rows() to answer.
bool IsSound(const bmp::Header& header) {
  const int bits = header.bit_count;
  const bool indexable = bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24;
  return (bits == 32 || (indexable && header.colors_used <= 1u << bits)) && header.width > 0 &&
         header.height != std::numeric_limits<int32_t>::min() &&
         IsSoundPairing(header.compression, bits);
}

}  // namespace

PushResult CCodec_BmpDecodeContext::ReadHeader() {
  if (state_ == State::kHeaders) {
    if (const PushResult result = ReadHeaders(); result != PushResult::kDone) return result;
  }
  // A call that resumes in the palette or masks skips the headers, and one made after they are
  // complete changes nothing.
  if (state_ != State::kColors) return PushResult::kDone;
  return header_.compression == BmpCompression::kBitFields ? ReadMasks() : ReadPalette();
}

PushResult CCodec_BmpDecodeContext::ReadHeaders() {
  // A resumed call reads from the file type again, so no field of the earlier attempt may remain.
  header_ = {};
  uint16_t type = 0;
  uint32_t file_size = 0, reserved = 0;
  if (!in_.ReadLE(type, file_size, reserved, header_.data_offset)) return Suspend();
  if (type != kFileType) return Fail("Not A Bmp Image");
  const PushResult result = ReadInfoHeader();
  return result == PushResult::kDone ? PrepareRow() : result;
}

PushResult CCodec_BmpDecodeContext::ReadInfoHeader() {
  if (!in_.ReadLE(header_.info_size)) return Suspend();
  if (header_.info_size == kCoreHeaderSize)
    return ReadCoreFields(in_, header_) ? PushResult::kDone : Suspend();
  if (header_.info_size < kInfoHeaderSize) return Fail(kUnsupported);
  if (!ReadInfoFields(in_, header_)) return Suspend();

  // Even if the header is longer than 40 bytes, reading stops here when masks follow, so that
  // ReadMasks finds them next in the input.
  const bool masks_follow = header_.compression == BmpCompression::kBitFields &&
                            header_.planes == 1 && header_.colors_used == 0;
  if (header_.info_size == kInfoHeaderSize || masks_follow) return PushResult::kDone;
  // The extra fields of a longer header are skipped unread, which is accepted only for
  // uncompressed images with one plane.
  if (!in_.Skip(header_.info_size - kInfoHeaderSize)) return Suspend();
  const bool plain = header_.compression == BmpCompression::kNone && header_.planes == 1;
  return plain ? PushResult::kDone : Fail(kUnsupported);
}

PushResult CCodec_BmpDecodeContext::PrepareRow() {
  if (!IsSound(header_)) return Fail(kCorrupt);
  if (!KV_IsRowAddressable(header_.width, header_.bit_count)) return Fail();
  // The stored row is packed, while the output row has a byte for each component. A 1-bit row of
  // 16 pixels takes 2 bytes before padding, but 16 in the output.
  source_row_size_ = KV_AlignedPitch(header_.width, header_.bit_count);
  const uint32_t row_size = Codec_RowPitch(header_.width, header_.components(), 8);
  if (row_size == 0) return Fail(kCorrupt);
  if (!row_.Allocate(row_size)) return Fail(kOutOfMemory);
  state_ = State::kColors;
  return Release();
}

// The masks follow the first 40 bytes, whether or not the header counts them as its own.
PushResult CCodec_BmpDecodeContext::ReadMasks() {
  if (header_.bit_count != 16 && header_.bit_count != 32) return Fail(kCorrupt);
  // A header of 41 to 51 bytes would end in the middle of the masks. One of exactly 40 has them
  // behind it.
  if (header_.info_size > kInfoHeaderSize && header_.info_size < kSizeWithColorMasks)
    return PushResult::kMissingMasks;
  if (!in_.ReadLE(masks_.red, masks_.green, masks_.blue) ||
      (header_.info_size >= kSizeWithAlphaMask && !in_.ReadLE(masks_.alpha)))
    return Suspend();
  return EndHeader(0);
}

PushResult CCodec_BmpDecodeContext::ReadPalette() {
  if (header_.components() > 1) return EndHeader(0);
  // No stated count means the full table, such as 16 entries at 4 bits.
  const size_t entries = header_.colors_used ? header_.colors_used : 1u << header_.bit_count;
  const size_t entry_size = header_.info_size == kCoreHeaderSize ? 3 : 4;
  const auto table = in_.Bytes(entries * entry_size);
  if (!table) return Suspend();
  if (!palette_.Allocate(entries)) return Fail(kOutOfMemory);
  // Entries of three bytes must be widened one by one, as the palette holds 32-bit values.
  for (size_t i = 0; i < entries; ++i)
    KV_MemCopy(&palette_[i], &(*table)[i * entry_size], entry_size);
  return EndHeader(table->size());
}

PushResult CCodec_BmpDecodeContext::EndHeader(size_t palette_bytes) {
  const uint64_t header_end = uint64_t{kFileHeaderSize} + header_.info_size + palette_bytes;
  // Pixels cannot start inside the headers. With a 40-byte header and 16 entries of 4 bytes the
  // headers end at 14 + 40 + 64 = 118, so a stated offset of 54 is raised to 118.
  header_.data_offset = std::max(header_.data_offset, SaturatingCast<uint32_t>(header_end));
  state_ = State::kSeek;
  return Release();
}

PushResult CCodec_BmpDecodeContext::DecodeRows() {
  if (state_ != State::kSeek && state_ != State::kRows) return Fail("Any Uncontrol Error");
  if (!callbacks_.data_offset || !callbacks_.scanline_ready) return Fail();
  PushResult result = state_ == State::kSeek ? SeekToPixels() : PushResult::kDone;
  const bool run_length =
      header_.compression == BmpCompression::kRle8 || header_.compression == BmpCompression::kRle4;
  // Plain rows are all read in one turn, run-length data one command at a time. Both end by
  // setting the finished state, after which a further call fails.
  while (result == PushResult::kDone && state_ == State::kRows)
    result = run_length ? DecodeRleCommand() : DecodePlainRows();
  return result;
}

PushResult CCodec_BmpDecodeContext::SeekToPixels() {
  // The pending input belongs to the old position, so it is dropped before the caller is asked to
  // move. The new state keeps a resumed call from seeking twice.
  Input({});
  const bool positioned = callbacks_.data_offset(user_data_, header_.data_offset);
  state_ = positioned ? State::kRows : State::kFinished;
  return positioned ? PushResult::kDone : Fail("The Bmp File Is Corrupt, Unexpected Stream Offset");
}

PushResult CCodec_BmpDecodeContext::DecodePlainRows() {
  while (rows_delivered_ < header_.rows()) {
    const auto source = in_.Bytes(source_row_size_);
    if (!source) return Suspend();
    // The row is still read after this, so Release must leave its bytes in place.
    Release();
    Deliver(Unpack(source->data()));
  }
  state_ = State::kFinished;
  return PushResult::kDone;
}

const uint8_t* CCodec_BmpDecodeContext::Unpack(const uint8_t* source) {
  if (header_.bit_count == 1) {
    bmp::UnpackBits(source, header_.width, row_.data());
  } else if (header_.bit_count == 4) {
    codec::UnpackNibbles(source, header_.width, row_.data());
  } else if (header_.bit_count == 16) {
    bmp::UnpackFields16(source, header_.width, masks_, row_.data());
  } else if (header_.compression == BmpCompression::kBitFields) {
    // Only 32-bit rows come here, as ReadMasks lets no depth but 16 and 32 through.
    bmp::UnpackFields32(source, header_.width, masks_, row_.data());
  } else {
    // Rows of 8, 24 and unmasked 32 bits already have a byte for each component and go out without
    // a copy.
    return source;
  }
  return row_.data();
}

void CCodec_BmpDecodeContext::Deliver(const uint8_t* row) {
  // In a bottom-up image of 10 rows the first one delivered is y = 9.
  const int32_t y = header_.top_down() ? rows_delivered_ : header_.rows() - 1 - rows_delivered_;
  ++rows_delivered_;
  callbacks_.scanline_ready(user_data_, y, row, static_cast<int32_t>(row_.size()));
}

PushResult CCodec_BmpDecodeContext::DecodeRleCommand() {
  uint8_t count = 0, value = 0;
  if (!in_.ReadLE(count, value)) return Suspend();
  if (count > 0) return DecodeRun(count, value);
  if (value == kDelta) return DecodeDelta();
  if (value != kEndOfLine && value != kEndOfBitmap) return DecodeAbsoluteRun(value);

  const bool rows_left = rows_delivered_ < header_.rows();
  if (rows_left) DeliverRleRow();
  // This has to follow the delivery, which uses the column to know how much to clear.
  column_ = 0;
  // The end of the bitmap is valid even after the last row, but a further end of line is an error.
  // Rows not reached by then are not delivered.
  if (value == kEndOfBitmap || !rows_left) state_ = State::kFinished;
  return value == kEndOfBitmap || rows_left ? Release() : Fail(kCorrupt);
}

// A 4-bit run may reach into the padding of the stored row, which the output row can lack.
bool CCodec_BmpDecodeContext::RunFits(size_t count) const {
  const size_t end = column_ + count;
  if (header_.compression == BmpCompression::kRle8)
    return end <= std::min(source_row_size_, row_.size());
  // Five pixels from column 4 take the stored bytes 2 to 4, so the stored row needs at least 5
  // bytes.
  return end <= row_.size() ||
         (column_ < row_.size() && column_ / 2 + CeilDiv(count, 2) <= source_row_size_);
}

// Cuts the run off at the end of the output row. RunFits must have passed first, or the column
// could lie beyond the row and the subtraction would wrap.
std::span<uint8_t> CCodec_BmpDecodeContext::ClaimPixels(size_t count) {
  const auto pixels = row_.span().subspan(column_, std::min(count, row_.size() - column_));
  column_ += pixels.size();
  return pixels;
}

PushResult CCodec_BmpDecodeContext::DecodeRun(uint8_t count, uint8_t value) {
  if (!RunFits(count)) return Fail(kCorrupt);
  const std::span<uint8_t> pixels = ClaimPixels(count);
  if (header_.compression == BmpCompression::kRle8) {
    std::ranges::fill(pixels, value);
  } else {
    // The high half comes first, counted from the start of the run and not from the column: 0xA7
    // three times gives 10, 7, 10.
    for (size_t x = 0; x < pixels.size(); ++x) pixels[x] = x % 2 ? value & 0x0F : value >> 4;
  }
  return Release();
}

PushResult CCodec_BmpDecodeContext::DecodeAbsoluteRun(uint8_t count) {
  if (!RunFits(count)) return Fail(kCorrupt);
  const bool whole_bytes = header_.compression == BmpCompression::kRle8;
  const size_t size = whole_bytes ? count : CeilDiv(count, 2);
  // Absolute runs are padded to an even size: five 4-bit pixels take 3 bytes and one of padding.
  const auto source = in_.Bytes(size + size % 2);
  if (!source) return Suspend();
  // Claimed only once the bytes are there, since a suspended command is read again and would move
  // the column twice.
  const std::span<uint8_t> pixels = ClaimPixels(count);
  if (whole_bytes) {
    std::copy_n(source->data(), pixels.size(), pixels.data());
  } else {
    codec::UnpackNibbles(source->data(), pixels.size(), pixels.data());
  }
  return Release();
}

PushResult CCodec_BmpDecodeContext::DecodeDelta() {
  uint8_t dx = 0, dy = 0;
  if (!in_.ReadLE(dx, dy)) return Suspend();
  // The move must end within a row that is still to come: with 2 rows left, dy can be 1 at most.
  if (column_ + dx >= row_.size() || dy >= header_.rows() - rows_delivered_)
    return Fail("The Bmp File Is Corrupt Or Not Supported");
  for (; dy > 0; --dy) DeliverRleRow();
  // Added after the rows are delivered, so that the first of them clears only up to the old
  // column.
  column_ += dx;
  return Release();
}

// Nothing lies beyond the column, so a wide row that is mostly skipped is cheap to clear.
void CCodec_BmpDecodeContext::DeliverRleRow() {
  Deliver(row_.data());
  std::fill_n(row_.data(), column_, 0);
}
