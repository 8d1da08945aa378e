/*
 * Collects the bytes of one inline image and decides where they stop, by a method chosen from the
 * filters at construction. Read takes runs of bytes that cannot begin an ending, and looks singly
 * at the rest. In a search, bytes that may be the ending go into data_ at once and are counted in
 * held_; a mismatch only resets that count, which makes them data. All state lives in members, so
 * a piece may stop anywhere. Once usable_ is false nothing more is stored, and TakeStream answers
 * null.
 */
#include "pdf/page/interpreter/inline_data_reader.h"

#include <algorithm>
#include <utility>

#include "core/numeric.h"
#include "pdf/objects/syntax.h"
#include "pdf/page/interpreter/jpeg_extent.h"

namespace pdf {
namespace {

// What a decoder of 8-bit samples makes of the data, which must be what the dictionary promises.
std::optional<int64_t> JpegSize(const JpegExtent& jpeg) {
  if (jpeg.precision != 8) return std::nullopt;
  return int64_t{jpeg.samples_per_line} * jpeg.lines * jpeg.components;
}

}  // namespace

InlineDataReader::InlineDataReader(PDF_Owned<CPDF_Dictionary> dictionary,
                                   std::optional<int32_t> components)
    : dictionary_(std::move(dictionary)), components_(components) {
  ChooseMethod();
}

void InlineDataReader::ChooseMethod() {
  const CPDF_Object* filter = dictionary_->GetElement("Filter");
  const auto* filters = PDF_Cast<CPDF_Array>(filter);
  const auto* first = PDF_Cast<CPDF_Name>(filters ? filters->GetAt(0) : filter);
  if (!first) return BeginKnownLength(1);
  if (first->value() == "ASCII85Decode") {
    method_ = Method::kAscii85Marker;
  } else if (first->value() != "ASCIIHexDecode") {
    BeginSearch();
  } else if (filters && filters->size() > 1) {
    // The digits spell data that a further filter has yet to decode, so the dimensions of the
    // image do not give their number.
    method_ = Method::kHexMarker;
  } else {
    skip_white_space_ = true;
    BeginKnownLength(2);
  }
}

// A size that does not fit leaves missing_ at 0 and the image unusable, yet EI is still looked
// for, so that the content behind it can be read.
void InlineDataReader::BeginKnownLength(int32_t bytes_per_byte) {
  int32_t bits = dictionary_->GetInteger("BitsPerComponent");
  if (bits == 0 && dictionary_->GetInteger("ImageMask")) bits = 1;
  std::optional<int32_t> size = ImageSize(bits, components_.value_or(1));
  if (size) size = CheckedMultiply(*size, bytes_per_byte);
  usable_ = size.has_value();
  missing_ = static_cast<size_t>(size.value_or(0));
}

void InlineDataReader::BeginSearch() {
  method_ = Method::kSearch;
  const bool flate = OnlyFilter() == "FlateDecode";
  if (!flate && OnlyFilter() != "DCTDecode") return;
  const std::optional<int32_t> size = ExpectedSize();
  usable_ = size.has_value();
  if (!flate || !size) return;
  const CPDF_Array* parameter_list = dictionary_->GetArray("DecodeParms");
  // The check keeps a pointer to the parameters, which dictionary_ owns, so the dictionary must
  // stay until the search is over.
  flate_check_.emplace(
      *size, parameter_list ? parameter_list->GetDictAt(0) : dictionary_->GetDict("DecodeParms"));
}

// Without a colour space the image is a mask. Nothing for a negative size, or one beyond int32.
std::optional<int32_t> InlineDataReader::ImageSize(int32_t bits, int32_t components) const {
  const int64_t width = dictionary_->GetInteger("Width");
  const int64_t height = dictionary_->GetInteger("Height");
  const int64_t pixel_bits = components_ ? int64_t{bits} * components : 1;
  if (width < 0 || height < 0 || pixel_bits < 0) return std::nullopt;
  // Rows fill whole bytes: 5 pixels of 3 components at 4 bits are 60 bits, so 8 bytes. A saturated
  // product still fails the range test below, where a wrapped one could pass.
  const int64_t size =
      SaturatingMultiply(CeilDiv(SaturatingMultiply(width, pixel_bits), 8), height);
  if (!std::in_range<int32_t>(size)) return std::nullopt;
  return static_cast<int32_t>(size);
}

std::optional<int32_t> InlineDataReader::ExpectedSize() const {
  int32_t components = components_.value_or(1);
  // The larger count wins: a gray image of 8 bits, 10 pixels wide, with Colors 3 is expected to
  // have rows of 30 bytes. Without a colour space this changes nothing, as ImageSize then counts
  // one bit for a pixel.
  if (const CPDF_Dictionary* parameters = dictionary_->GetDict("DecodeParms"))
    components = std::max(components, parameters->GetInteger("Colors", 1));
  return ImageSize(dictionary_->GetInteger("BitsPerComponent"), components);
}

// Empty when there are several.
CKV_ByteStringView InlineDataReader::OnlyFilter() const {
  const CPDF_Array* filters = dictionary_->GetArray("Filter");
  if (!filters) return dictionary_->GetStringView("Filter");
  return filters->size() == 1 ? filters->GetStringViewAt(0) : CKV_ByteStringView();
}

bool InlineDataReader::Read(std::span<const uint8_t>& data) {
  for (;;) {
    if (match_ == Match::kNothing) data = data.subspan(TakePlainRun(data));
    if (data.empty()) return false;
    const Step step = method_ == Method::kKnownLength ? MatchAfterKnownLength(data.front())
                      : method_ == Method::kKeyword   ? MatchKeyword(data.front())
                                                      : MatchEnding(data);
    // The other two steps leave the byte in data: kRetry for another look in this loop, kEndBefore
    // for the caller.
    if (step == Step::kNext || step == Step::kEnd) data = data.subspan(1);
    if (step == Step::kEnd || step == Step::kEndBefore) return true;
  }
}

// Takes the leading bytes that cannot begin an ending, and answers their number.
size_t InlineDataReader::TakePlainRun(std::span<const uint8_t> data) {
  auto end = data.begin();
  switch (method_) {
    case Method::kSearch: end = std::ranges::find_if(data, PDF_IsWhiteSpace); break;
    case Method::kHexMarker: end = std::ranges::find(data, '>'); break;
    case Method::kAscii85Marker: end = std::ranges::find(data, '~'); break;
    case Method::kKeyword: break;
    case Method::kKnownLength: {
      // With 4 digits missing, "1F", a line feed and "2A" make two runs. The line feed ends the
      // first, and MatchAfterKnownLength drops it without lowering missing_.
      const std::span<const uint8_t> wanted = data.first(std::min(missing_, data.size()));
      end += (skip_white_space_ ? std::ranges::find_if(wanted, PDF_IsWhiteSpace) : wanted.end()) -
             wanted.begin();
      missing_ -= static_cast<size_t>(end - data.begin());
    }
  }
  Append({data.begin(), end});
  return static_cast<size_t>(end - data.begin());
}

InlineDataReader::Step InlineDataReader::MatchAfterKnownLength(uint8_t byte) {
  if (missing_ > 0) return Step::kNext;  // white space between hexadecimal digits
  if (match_ == Match::kE && byte == 'I') return Step::kEnd;
  match_ = match_ == Match::kNothing && byte == 'E' ? Match::kE : Match::kNothing;
  return Step::kNext;
}

InlineDataReader::Step InlineDataReader::MatchEnding(std::span<const uint8_t> data) {
  const uint8_t byte = data.front();
  const bool space = PDF_IsWhiteSpace(byte);
  switch (match_) {
    // TakePlainRun stopped at this byte, so it is already known to be one that can begin an
    // ending.
    case Match::kNothing:
      if (method_ == Method::kSearch) return Hold(byte, Match::kSpace);
      marker_ = method_ == Method::kHexMarker ? ">" : "~";
      return Hold(byte, method_ == Method::kHexMarker ? Match::kMarker : Match::kTilde);
    case Match::kTilde:
      if (byte != '>') return space ? Hold(byte, Match::kSpace) : Mismatch();
      marker_ = "~>";
      return Hold(byte, Match::kMarker);
    case Match::kMarker:
      if (space) return Hold(byte, Match::kSpace);
      return byte == 'E' ? Hold(byte, Match::kE) : Mismatch();
    case Match::kSpace:
      if (byte == 'E') return Hold(byte, Match::kE);
      // On more white space the held bytes become data and the marker is appended anew: "~>", two
      // line feeds and E leave "~>" and a line feed as data, and 4 bytes held. In a search marker_
      // is empty, so only the newest white space stays held.
      Mismatch();
      if (!space) return Step::kRetry;
      // More white space: the marker still counts as met.
      for (const uint8_t marker_byte : marker_) Hold(marker_byte, Match::kMarker);
      return Hold(byte, Match::kSpace);
    case Match::kE:
      if (byte != 'I') return Mismatch();
      return method_ == Method::kSearch ? Hold(byte, Match::kEI) : Step::kEnd;
    case Match::kEI:
      // The check gets the data without the held white space and EI. If it refuses, this white
      // space is looked at again, as it may begin the next ending.
      return space && (!flate_check_ || flate_check_->IsEnd(accepted(), data)) ? Step::kEnd
                                                                               : Mismatch();
  }
  return Step::kNext;
}

// Here held_ is the length of the current word, and a byte that is not regular ends it. A word
// other than EI becomes data together with that byte.
InlineDataReader::Step InlineDataReader::MatchKeyword(uint8_t byte) {
  if (PDF_SyntaxCharClass[byte] == PDF_CharClass::kRegular) return Hold(byte, Match::kNothing);
  if (CanEndHere()) return PDF_IsDelimiter(byte) ? Step::kEndBefore : Step::kEnd;
  Hold(byte, Match::kNothing);
  held_ = 0;
  return Step::kNext;
}

InlineDataReader::Step InlineDataReader::Hold(uint8_t byte, Match match) {
  Append({&byte, 1});
  // Bytes that were not stored must not be counted, or held_ could outgrow data_.
  if (usable_) ++held_;
  match_ = match;
  return Step::kNext;
}

// What was held is data after all.
InlineDataReader::Step InlineDataReader::Mismatch() {
  held_ = 0;
  match_ = Match::kNothing;
  // The same byte cannot come back here forever: from kNothing it is either taken in a plain run
  // or held.
  return Step::kRetry;
}

// The size of the JPEG that begins `data`, when its frame makes what the dictionary promises and
// something follows it.
std::optional<size_t> InlineDataReader::JpegDataSize(std::span<const uint8_t> data) const {
  if (method_ != Method::kSearch || !usable_ || OnlyFilter() != "DCTDecode") return std::nullopt;
  const std::optional<JpegExtent> jpeg = FindJpegExtent(data);
  const std::optional<int64_t> decoded_size = jpeg ? JpegSize(*jpeg) : std::nullopt;
  if (!decoded_size || *decoded_size != ExpectedSize() || jpeg->size >= data.size())
    return std::nullopt;
  return jpeg->size;
}

// Resetting held_ makes the word that is compared with EI start right behind the JPEG data.
void InlineDataReader::EndDataAtJpegEnd() {
  Mismatch();
  method_ = Method::kKeyword;
}

HeapArray<uint8_t> InlineDataReader::TakeBackTrailer() {
  HeapArray<uint8_t> trailer;
  // Held white space counts as something behind the JPEG, but a held E or EI does not, so an EI
  // that ends the content right after the image hands nothing back.
  const size_t known_size = match_ == Match::kSpace ? data_.span().size() : accepted_size();
  const std::optional<size_t> size = JpegDataSize(data_.span().first(known_size));
  if (!size || !trailer.Assign(data_.span().subspan(*size))) return trailer;
  data_.Delete(*size, std::ssize(trailer));
  EndDataAtJpegEnd();
  return trailer;
}

void InlineDataReader::TakeJpegBeforeTrailer(std::span<const uint8_t>& data) {
  if (!data_.span().empty()) return;
  const std::optional<size_t> size = JpegDataSize(data);
  if (!size) return;
  Append(data.first(*size));
  data = data.subspan(*size);
  EndDataAtJpegEnd();
}

bool InlineDataReader::CanEndHere() const {
  // A search accepts the end of the content as the end of the image; a known length or a marker
  // does not.
  return method_ == Method::kSearch ||
         (method_ == Method::kKeyword && CKV_ByteStringView(data_.span().last(held_)) == "EI");
}

PDF_Owned<CPDF_Stream> InlineDataReader::TakeStream() {
  if (!usable_) return nullptr;
  // An exact copy: a page may hold thousands of small images.
  HeapArray<uint8_t> bytes;
  if (!bytes.Assign(accepted())) return nullptr;
  // The dictionary moves into the stream, so a second call would have none to give.
  return PDF_New<CPDF_Stream>(std::move(bytes), std::move(dictionary_));
}

}  // namespace pdf
