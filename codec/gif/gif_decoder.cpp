#include "codec/gif/gif_decoder.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "codec/image_attributes.h"

namespace {

constexpr std::string_view kBadImageData = "Decode Image Data Error";

constexpr uint8_t kExtensionIntroducer = 0x21;
constexpr uint8_t kImageSeparator = 0x2C;
constexpr uint8_t kTrailer = 0x3B;

constexpr uint8_t kPlainTextLabel = 0x01;
constexpr uint8_t kGraphicControlLabel = 0xF9;
constexpr uint8_t kCommentLabel = 0xFE;

constexpr size_t kSignatureSize = 6;
constexpr size_t kPlainTextHeaderSize = 13;

// "GIF8?a".
bool IsSignature(std::span<const uint8_t> bytes) {
  return LoadBE<uint32_t>(bytes.data()) == FourCC("GIF8") && bytes.back() == 'a';
}

// A comment of two sub-blocks is how the author and the time are stored.
void ReadAuthorAndTime(std::span<const uint8_t> comment, CCodec_ImageAttributes& attributes) {
  constexpr size_t kTimeLength = CCodec_ImageAttributes::kTimeLength;
  if (comment.size() < kTimeLength + 2) return;
  const uint8_t author_length = comment.front();
  attributes.author.Load(&comment[1], author_length);
  const std::span<const uint8_t> rest = comment.subspan(1 + author_length);
  if (!rest.empty() && rest.front() == kTimeLength) attributes.SetTime(rest.subspan(1));
}

}  // namespace

PushResult CCodec_GifDecodeContext::ReadHeader() {
  const auto signature = in_.Bytes(kSignatureSize);
  if (!signature) return Suspend();
  if (!IsSignature(*signature)) return Fail("Not A Gif Image");

  gif::Screen screen;
  if (!in_.ReadLE(screen.width, screen.height, screen.color_table.packed, screen.background_index,
                  screen.aspect_ratio))
    return Suspend();
  const auto color_table = in_.Bytes(screen.color_table.bytes());
  if (!color_table) return Suspend();
  if (!screen.palette.Assign(*color_table)) return Fail(kOutOfMemory);
  screen_ = std::move(screen);
  return Release();
}

PushResult CCodec_GifDecodeContext::Proceed(State next) {
  state_ = next;
  return Release();
}

std::optional<std::span<const uint8_t>> CCodec_GifDecodeContext::TakeSubBlock() {
  const std::optional<uint8_t> size = in_.U8();
  return size ? in_.Bytes(*size) : std::nullopt;
}

PushResult CCodec_GifDecodeContext::ReadRecords() {
  PushResult result = PushResult::kDone;
  while (result == PushResult::kDone && state_ != State::kNothing) result = ReadNextPiece();
  return result;
}

PushResult CCodec_GifDecodeContext::ReadNextPiece() {
  switch (state_) {
    case State::kIntroducer: return ReadIntroducer();
    case State::kExtensionLabel: return ReadExtensionLabel();
    case State::kComment: return ReadCommentBlock();
    case State::kGraphicControl: return ReadGraphicControl();
    case State::kPlainText: return SkipPlainTextHeader();
    case State::kImageDescriptor: return ReadImageDescriptor();
    case State::kSkippedSubBlocks: return SkipSubBlock();
    case State::kNothing: break;
  }
  return PushResult::kDone;
}

PushResult CCodec_GifDecodeContext::ReadIntroducer() {
  switch (in_.U8().value_or(kTrailer)) {
    case kExtensionIntroducer: return Proceed(State::kExtensionLabel);
    case kImageSeparator: return Proceed(State::kImageDescriptor);
    case kTrailer: return Proceed(State::kNothing);
    default: return Release();
  }
}

PushResult CCodec_GifDecodeContext::ReadExtensionLabel() {
  const std::optional<uint8_t> label = in_.U8();
  if (!label) return Suspend();
  switch (*label) {
    case kPlainTextLabel: return Proceed(State::kPlainText);
    case kGraphicControlLabel: return Proceed(State::kGraphicControl);
    case kCommentLabel: comment_.Clear(); return Proceed(State::kComment);
    default: return Proceed(State::kSkippedSubBlocks);
  }
}

PushResult CCodec_GifDecodeContext::ReadCommentBlock() {
  const auto block = TakeSubBlock();
  if (!block) return Suspend();
  if (block->empty()) return Proceed(State::kIntroducer);
  return comment_.AppendAll(unreleased().first(in_.position())) ? Release() : Fail(kOutOfMemory);
}

PushResult CCodec_GifDecodeContext::ReadGraphicControl() {
  uint8_t block_size = 0, terminator = 0;
  if (!in_.ReadLE(block_size, pending_control_.packed, pending_control_.delay,
                  pending_control_.transparent_index, terminator))
    return Suspend();
  return Proceed(State::kIntroducer);
}

// Plain text is a graphic of its own, so it uses up the control record.
PushResult CCodec_GifDecodeContext::SkipPlainTextHeader() {
  if (!in_.Skip(kPlainTextHeaderSize)) return Suspend();
  pending_control_ = {};
  return Proceed(State::kSkippedSubBlocks);
}

PushResult CCodec_GifDecodeContext::SkipSubBlock() {
  const auto block = TakeSubBlock();
  if (!block) return Suspend();
  return Proceed(block->empty() ? State::kIntroducer : State::kSkippedSubBlocks);
}

PushResult CCodec_GifDecodeContext::ReadImageDescriptor() {
  if (screen_.width == 0 || screen_.height == 0) return Fail("No Image Header Info");
  CCodec_GifFrame frame;
  CCodec_GifImageDescriptor& descriptor = frame.descriptor;
  if (!in_.ReadLE(descriptor.left, descriptor.top, descriptor.width, descriptor.height,
                  descriptor.color_table.packed))
    return Suspend();
  const auto color_table = in_.Bytes(descriptor.color_table.bytes());
  if (!color_table || !in_.ReadLE(frame.min_code_size)) return Suspend();

  const CKV_Rect rect = descriptor.rect();
  if (rect.right <= screen_.width && rect.bottom <= screen_.height &&
      ListFrame(std::move(frame), *color_table) == PushResult::kError)
    return PushResult::kError;
  pending_control_ = {};
  return Proceed(State::kSkippedSubBlocks);
}

PushResult CCodec_GifDecodeContext::ListFrame(CCodec_GifFrame frame,
                                              std::span<const uint8_t> color_table) {
  if (!callbacks_.input_position) return Fail();
  if (!color_table.empty()) {
    if (!callbacks_.local_palette_buffer) return Fail();
    frame.palette = callbacks_.local_palette_buffer(user_data_, frame_count(),
                                                    static_cast<int32_t>(color_table.size()));
    if (frame.palette) std::ranges::copy(color_table, frame.palette);
    // An owner may hand back the global palette.
    if (frame.palette != screen_.palette.data()) frame.palette_owner.reset(frame.palette);
  }
  callbacks_.input_position(user_data_, &frame.data_position);
  frame.data_position += static_cast<uint32_t>(in_.position());
  frame.control = pending_control_;
  return frames_.Append(std::move(frame)) ? PushResult::kDone : Fail(kOutOfMemory);
}

const CCodec_GifFrame* CCodec_GifDecodeContext::FindFrame(int32_t index) const {
  return index >= 0 && index < frame_count() ? &frames_[index] : nullptr;
}

PushResult CCodec_GifDecodeContext::DecodeFrame(int32_t index) {
  const CCodec_GifFrame* frame = FindFrame(index);
  if (!frame || !CCodec_GifLzwDecoder::IsMinCodeSize(frame->min_code_size)) return Fail();
  if (state_ != State::kNothing || (rows_ && index != current_frame_)) return Fail(kBadImageData);

  PushResult result = rows_ ? PushResult::kDone : StartFrame(index);
  if (result == PushResult::kDone) result = DecodeSubBlocks();
  if (result != PushResult::kNeedsInput) rows_.reset();
  return result;
}

PushResult CCodec_GifDecodeContext::StartFrame(int32_t index) {
  if (!callbacks_.frame_start || !callbacks_.scanline_ready) return Fail();
  const CCodec_GifFrame& frame = frames_[index];
  rows_.emplace(frame.descriptor, callbacks_.scanline_ready, user_data_);
  if (!lzw_) lzw_ = std::make_unique<CCodec_GifLzwDecoder>();
  if (!lzw_ || !rows_->Allocate()) return Fail(kOutOfMemory);
  lzw_->Init(frame.min_code_size);
  current_frame_ = index;
  frame_has_data_ = false;

  Input({});
  const CKV_Rect rect = frame.descriptor.rect();
  const CCodec_GifControl& control = frame.control;
  if (!callbacks_.frame_start(user_data_, frame.data_position, &rect,
                              frame.descriptor.color_table.entries(), frame.palette, control.delay,
                              control.expects_user_input(),
                              control.has_transparency() ? control.transparent_index : -1,
                              control.disposal_method(), frame.descriptor.interlaced()))
    return Fail("Error Read Record Position Data");
  return PushResult::kDone;
}

PushResult CCodec_GifDecodeContext::DecodeSubBlocks() {
  using Result = CCodec_GifLzwDecoder::Result;
  while (const auto block = TakeSubBlock()) {
    Release();
    if (block->empty()) {
      if (!frame_has_data_) return Fail(kBadImageData);
      rows_->FinishFrame();
      return PushResult::kDone;
    }
    frame_has_data_ = true;
    const Result result = rows_->Decode(*lzw_, *block);
    if (result == Result::kFailed) return Fail(kBadImageData);
    if (result == Result::kEndCode || result == Result::kGoalReached) {
      rows_->FinishRow();
      return PushResult::kDone;
    }
  }
  return Suspend();
}

void CCodec_GifDecodeContext::Describe(int32_t index, CCodec_ImageAttributes& attributes) const {
  attributes.gif_left = frames_[index].descriptor.left;
  attributes.gif_top = frames_[index].descriptor.top;
  attributes.aspect_ratio = screen_.aspect_ratio;
  ReadAuthorAndTime(comment_, attributes);
}
