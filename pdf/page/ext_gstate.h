// An ExtGState dictionary (ISO 32000-1, 8.4.5) in the form that the gs operator applies: read once
// for a page, however often the page and its forms use it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/memory/memory.h"

class CPDF_Dictionary;
class CPDF_Object;

struct PDF_ExtGState : CKV_Object {
  // The keys that gs knows, in the order it applies them. Once read, no two of them write the same
  // field, so the order of the dictionary does not matter.
  enum Key : uint8_t {
    kAIS,
    kBG,
    kBG2,
    kBM,
    kCA,
    kca,
    kD,
    kFL,
    kFont,
    kHT,
    kLC,
    kLJ,
    kLW,
    kML,
    kOP,
    kOPM,
    kRI,
    kSA,
    kSM,
    kSMask,
    kTK,
    kTR,
    kTR2,
    kUCR,
    kUCR2,
    kop,
    kKeyCount,
  };

  // A key is known by its first four bytes, so several entries may write one field; the last of
  // them, in the dictionary's order, counts. A value that resolves to nothing counts as absent, a
  // Font that is no array writes nothing, and a key with a "2" hides the one without, whose field
  // it writes.
  static PDF_ExtGState Read(const CPDF_Dictionary& dictionary);

  // Resolved, and null when absent; never set for the keys with a "2".
  std::array<const CPDF_Object*, kKeyCount> values = {};
  bool has_op_key = false;                // OP then sets the stroke only, whatever op's value
  bool has_soft_mask_dictionary = false;  // whatever value counts, one soft mask was set
};
