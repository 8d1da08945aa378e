// The data of an inline image, between ID and EI. Nothing gives its length, so its end is found by
// its size, by its filter's end marker, or by a search for EI.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "core/buffers/binary_buffer.h"
#include "core/strings/string_view.h"
#include "pdf/objects/objects.h"
#include "pdf/page/interpreter/flate_end_check.h"

namespace pdf {

// Reads one image. The data comes in pieces that may be cut anywhere.
class InlineDataReader {
 public:
  // `dictionary` has its abbreviations expanded. `components` is nothing without a colour space.
  InlineDataReader(PDF_Owned<CPDF_Dictionary> dictionary, std::optional<int32_t> components);

  // Whether the image has ended. Leaves in `data` what follows it.
  bool Read(std::span<const uint8_t>& data);

  // For the end of the content, when no EI has been found. JPEG data knows its own length, so what
  // has been taken beyond it is handed back, to be read once more. Empty when there is none.
  HeapArray<uint8_t> TakeBackTrailer();

  // For data in what an image handed back, which holds no EI that a search could find, since that
  // image searched it all: JPEG data is taken at once up to its end, and is then ended by the
  // keyword EI as that image's was, instead of being searched to the end of the content again.
  // Call it before the image's first Read.
  void TakeJpegBeforeTrailer(std::span<const uint8_t>& data);

  // Whether the image counts when the content ends here.
  bool CanEndHere() const;

  // Null when the image has an impossible size, or memory ran out.
  PDF_Owned<CPDF_Stream> TakeStream();

 private:
  enum class Method : uint8_t {
    kKnownLength,
    kSearch,         // for EI between white space
    kHexMarker,      // for ">" and EI
    kAscii85Marker,  // for "~>", or "~" and white space, and EI
    kKeyword,        // for the word EI
  };

  // How much of an ending has been matched.
  enum class Match : uint8_t { kNothing, kTilde, kMarker, kSpace, kE, kEI };

  // What a byte did: kRetry leaves it to be looked at again.
  enum class Step : uint8_t { kNext, kRetry, kEnd, kEndBefore };

  void ChooseMethod();
  void BeginKnownLength(int32_t bytes_per_byte);
  void BeginSearch();
  std::optional<int32_t> ImageSize(int32_t bits, int32_t components) const;
  std::optional<int32_t> ExpectedSize() const;
  CKV_ByteStringView OnlyFilter() const;
  std::optional<size_t> JpegDataSize(std::span<const uint8_t> data) const;
  void EndDataAtJpegEnd();

  size_t TakePlainRun(std::span<const uint8_t> data);
  Step MatchAfterKnownLength(uint8_t byte);
  Step MatchEnding(std::span<const uint8_t> data);
  Step MatchKeyword(uint8_t byte);
  Step Hold(uint8_t byte, Match match);
  Step Mismatch();
  void Append(std::span<const uint8_t> bytes) { usable_ = usable_ && data_.Append(bytes); }
  std::span<const uint8_t> accepted() const { return data_.span().first(accepted_size()); }
  size_t accepted_size() const { return data_.span().size() - held_; }

  PDF_Owned<CPDF_Dictionary> dictionary_;
  const std::optional<int32_t> components_;
  Method method_ = Method::kKnownLength;
  bool usable_ = true;

  size_t missing_ = 0;  // of a known length
  bool skip_white_space_ = false;
  std::optional<FlateEndCheck> flate_check_;

  CKV_BinaryBuffer data_;
  size_t held_ = 0;  // bytes at the end of `data_` that may yet turn out to be the ending
  Match match_ = Match::kNothing;
  CKV_ByteStringView marker_;  // the filter's end marker, as it was met
};

}  // namespace pdf
