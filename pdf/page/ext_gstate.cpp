#include "pdf/page/ext_gstate.h"

#include <optional>
#include <utility>

#include "core/numeric.h"
#include "pdf/objects/dictionary.h"

namespace {

std::optional<PDF_ExtGState::Key> KeyOf(uint32_t code) {
  using Key = PDF_ExtGState::Key;
  switch (code) {
    case FourCC("AIS\0"): return Key::kAIS;
    case FourCC("BG\0\0"): return Key::kBG;
    case FourCC("BG2\0"): return Key::kBG2;
    case FourCC("BM\0\0"): return Key::kBM;
    case FourCC("CA\0\0"): return Key::kCA;
    case FourCC("ca\0\0"): return Key::kca;
    case FourCC("D\0\0\0"): return Key::kD;
    case FourCC("FL\0\0"): return Key::kFL;
    case FourCC("Font"): return Key::kFont;
    case FourCC("HT\0\0"): return Key::kHT;
    case FourCC("LC\0\0"): return Key::kLC;
    case FourCC("LJ\0\0"): return Key::kLJ;
    case FourCC("LW\0\0"): return Key::kLW;
    case FourCC("ML\0\0"): return Key::kML;
    case FourCC("OP\0\0"): return Key::kOP;
    case FourCC("OPM\0"): return Key::kOPM;
    case FourCC("RI\0\0"): return Key::kRI;
    case FourCC("SA\0\0"): return Key::kSA;
    case FourCC("SM\0\0"): return Key::kSM;
    case FourCC("SMas"): return Key::kSMask;
    case FourCC("TK\0\0"): return Key::kTK;
    case FourCC("TR\0\0"): return Key::kTR;
    case FourCC("TR2\0"): return Key::kTR2;
    case FourCC("UCR\0"): return Key::kUCR;
    case FourCC("UCR2"): return Key::kUCR2;
    case FourCC("op\0\0"): return Key::kop;
    default: return std::nullopt;
  }
}

}  // namespace

PDF_ExtGState PDF_ExtGState::Read(const CPDF_Dictionary& dictionary) {
  PDF_ExtGState state;
  for (const auto& [key, stored] : dictionary) {
    const std::optional<Key> known = KeyOf(key.GetID());
    if (const CPDF_Object* value = known ? stored->GetDirect() : nullptr)
      state.values[*known] = value;
  }
  for (const auto& [older, newer_key] :
       {std::pair{kBG, "BG2"}, std::pair{kTR, "TR2"}, std::pair{kUCR, "UCR2"}}) {
    if (dictionary.KeyExist(newer_key)) state.values[older] = nullptr;
  }
  state.has_op_key = dictionary.KeyExist("op");
  return state;
}
