// The glyphs that one text-showing operator paints.
#pragma once

#include <cstdint>
#include <span>

#include "core/memory/heap_array.h"
#include "core/strings/byte_string.h"
#include "pdf/page/graphics_object.h"

// Not final: a text clip is a counted record of it.
class CPDF_TextObject : public CPDF_GraphicsObject {
 public:
  static constexpr PDF_PageObjectType kType = PDF_PageObjectType::kText;

  // The code that stands between two strings of a TJ array.
  static constexpr uint32_t kSeparator = 0xFFFFFFFF;

  CPDF_TextObject() : CPDF_GraphicsObject(kType) {}
  CPDF_TextObject(const CPDF_TextObject& other) : CPDF_TextObject() { Copy(other, true); }
  bool IsWholeCopyOf(const CPDF_TextObject& other) const { return count_ == other.count_; }

  std::span<const uint32_t> char_codes() const {
    return {codes_.empty() ? &single_code_ : codes_.data(), count_};
  }
  std::span<uint32_t> char_codes() {
    return {codes_.empty() ? &single_code_ : codes_.data(), count_};
  }

  // How far the char lies along the writing direction, in text space. For a separator it is the
  // adjustment instead, in thousandths of the font size.
  float GetCharPosition(size_t index) const { return index == 0 ? 0 : positions_[index - 1]; }

  // How far the whole text moves the pen.
  const PDF_Point& advance() const { return advance_; }

  // From text space to page space.
  CKV_Matrix GetTextMatrix() const;

  // Cuts the strings into the char codes of the text state's font. `kernings[i]` follows
  // `strings[i]`, and is 0 where it is missing. False, and nothing changes, without a font or
  // memory.
  bool SetSegments(std::span<const CKV_ByteString> strings, std::span<const float> kernings = {});

  // Computes the positions, the advance and the box; nothing without a font. `level` is the nesting
  // level of the content, which a Type 3 font needs.
  void CalcPositionData(float horizontal_scale, int32_t level);

  void Transform(const CKV_Matrix& matrix) override;

  PDF_Point position;       // of the first char, in page space
  int32_t text_block = -1;  // which BT of its content it follows

 private:
  bool CopyData(const CPDF_GraphicsObject& source, bool with_marks) override;

  // Makes `count` codes and their positions, all 0. A failure changes nothing.
  bool Allocate(size_t count);

  size_t count_ = 0;
  uint32_t single_code_ = 0;  // so that one char takes no allocation
  HeapArray<uint32_t> codes_;
  HeapArray<float> positions_;  // from the second char on
  PDF_Point advance_;
};
