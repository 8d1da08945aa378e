/*
 * Splits the domain of one input among sub-functions and hands each call to one of them. TypeInit
 * loads the pieces under the caller's guard, while CountPiece adds their height, number and bytes
 * to this function's totals and ends the load at the first piece beyond a limit. CallInternal
 * takes the piece from PieceAt, maps the input from its bounds to its encoding and evaluates it.
 */
#include "pdf/function/stitching_function.h"

#include <algorithm>
#include <utility>

#include "pdf/document.h"
#include "pdf/function/function_guard.h"
#include "pdf/objects/objects.h"

bool CPDF_StitchFunc::TypeInit(const CPDF_Object& object, PDF_FunctionGuard& guard) {
  const CPDF_Dictionary& dictionary = *object.GetDict();
  const CPDF_Array* functions = dictionary.GetArray("Functions");
  const CPDF_Array* bounds = dictionary.GetArray("Bounds");
  const CPDF_Array* encode = dictionary.GetArray("Encode");
  if (!functions || functions->empty() || !bounds || !encode ||
      !pieces_.Allocate(functions->size()))
    return false;
  guard.Charge(pieces_.size() * sizeof(Piece));

  // Init left the number of Range pairs here; the pieces alone decide the count from now on.
  output_count_ = 0;
  CountedPieces counted;
  for (size_t i = 0; i < pieces_.size(); ++i) {
    Piece& piece = pieces_[i];
    piece.function = PDF_LoadFunction(document_, functions->GetDirectAt(i), &guard);
    if (!piece.function || !CountPiece(*piece.function, counted)) return false;
    // Domain 0 to 1 with Bounds 0.3 and 0.7 gives three pieces: 0 to 0.3, 0.3 to 0.7 and 0.7 to 1.
    piece.bounds = {i == 0 ? domain_[0].min : bounds->GetNumberAt(i - 1),
                    i + 1 == pieces_.size() ? domain_[0].max : bounds->GetNumberAt(i)};
    piece.encode = PDF_Interval::At(*encode, i);
    output_count_ = std::max(output_count_, piece.function->output_count());
  }
  first_piece_is_closed_ = document_ && document_->IsPdf2();
  return true;
}

// A piece named again costs nothing more. False once the tree is beyond the limits.
bool CPDF_StitchFunc::CountPiece(const CPDF_Function& function, CountedPieces& counted) {
  bool* seen = counted.FindOrInsert(&function);
  if (!seen) return false;
  if (std::exchange(*seen, true)) return true;
  height_ = std::max(height_, function.height() + 1);
  tree_count_ += function.tree_count();
  nested_bytes_ += function.tree_bytes();
  return height_ <= PDF_FunctionGuard::kMaxDepth &&
         tree_count_ <= PDF_FunctionGuard::kMaxFunctions &&
         nested_bytes_ <= PDF_FunctionGuard::kMaxNestedBytes;
}

bool CPDF_StitchFunc::CallInternal(std::span<const float> inputs, std::span<float> results) {
  const Piece& piece = PieceAt(inputs[0]);
  // With bounds 0.3 to 0.7 and the encoding 1 to 0, an input of 0.4 becomes 0.75. The copy is
  // needed because CallFirst clips its inputs in place.
  float x = pdf::MapInterval(inputs[0], piece.bounds, piece.encode);
  const size_t written = std::min(results.size(), piece.function->output_count());
  if (!piece.function->CallFirst({&x, 1}, results.first(written))) return false;
  std::ranges::fill(results.subspan(written), 0.0f);
  return true;
}

// The bounds of a file need not ascend, which rules out a binary search.
const CPDF_StitchFunc::Piece& CPDF_StitchFunc::PieceAt(float x) const {
  if (first_piece_is_closed_ && x <= pieces_[0].bounds.max) return pieces_[0];
  // The last piece is left out of the search and so takes whatever no other does, such as the
  // upper end of the domain or NaN. An input equal to a bound goes on to a later piece.
  return *std::find_if(pieces_.begin(), pieces_.end() - 1,
                       [x](const Piece& piece) { return x < piece.bounds.max; });
}
