/*
 * Reduces a graphics state dictionary to an array of resolved values indexed by key, so that
 * applying it takes no lookups by name. The code of each entry's name picks a slot, and a later
 * entry for the same slot overwrites the earlier one. The result holds bare pointers, so the
 * objects must outlive it.
 */
#include "pdf/page/ext_gstate.h"

#include <optional>

#include "core/numeric.h"
#include "pdf/objects/objects.h"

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
    // Codes hold four bytes, so SMask is matched by its beginning.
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

// As if each entry were applied in turn: where several write one field, the last that writes it
// counts.
PDF_ExtGState PDF_ExtGState::Read(const CPDF_Dictionary& dictionary) {
  PDF_ExtGState state;
  for (const auto& [key, stored] : dictionary) {
    const std::optional<Key> known = KeyOf(key.GetID());
    const CPDF_Object* value = known ? stored->GetDirect() : nullptr;
    if (!value) continue;
    Key field = *known;
    switch (field) {
      case kBG:
        // Without this test, a BG that follows BG2 would overwrite the slot BG2 has already
        // filled, since both end in values[kBG].
        if (dictionary.KeyExist("BG2")) continue;
        break;
      case kTR:
        if (dictionary.KeyExist("TR2")) continue;
        break;
      case kUCR:
        if (dictionary.KeyExist("UCR2")) continue;
        break;
      case kBG2: field = kBG; break;
      case kTR2: field = kTR; break;
      case kUCR2: field = kUCR; break;
      case kFont:
        // Leaving the switch by continue skips the store below, so a Font of another type keeps
        // what an earlier entry put in the slot.
        if (!PDF_Cast<CPDF_Array>(value)) continue;
        break;
      case kSMask:
        // Gathered over all entries: if a dictionary is followed by a name for the same slot,
        // values keeps the name but the flag stays true.
        state.has_soft_mask_dictionary |= PDF_Cast<CPDF_Dictionary>(value) != nullptr;
        break;
      default: break;
    }
    state.values[field] = value;
  }
  // Asks for the key itself, so op counts even where the loop skipped it and values[kop] is null.
  state.has_op_key = dictionary.KeyExist("op");
  return state;
}
