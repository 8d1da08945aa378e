// Stitching functions (ISO 32000-1, 7.10.4).
#pragma once

#include "core/containers/ptr_map.h"
#include "pdf/function/function.h"

// Only the first input counts. Outputs that the chosen sub-function lacks are 0.
class CPDF_StitchFunc final : public CPDF_Function {
 public:
  // The document may be null.
  explicit CPDF_StitchFunc(CPDF_Document* document)
      : CPDF_Function(PDF_FunctionType::kStitching), document_(document) {}

 private:
  struct Piece {
    PDF_Interval bounds;
    PDF_Interval encode;
    PDF_SharedFunction function;
  };

  bool TypeInit(const CPDF_Object& object, PDF_FunctionGuard& guard) override;
  bool CallInternal(std::span<const float> inputs, std::span<float> results) override;
  const Piece& PieceAt(float x) const;
  using CountedPieces = CKV_MapPtrTemplate<const CPDF_Function*, bool>;
  bool CountPiece(const CPDF_Function& function, CountedPieces& counted);

  CPDF_Document* const document_;
  HeapArray<Piece> pieces_;
  bool first_piece_is_closed_ = false;  // it also takes its upper bound
};
