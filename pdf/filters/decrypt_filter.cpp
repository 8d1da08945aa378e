/*
 * Opens the handler's decryption context at the first input, passes the data through it, and
 * closes it at the finish or, failing that, on destruction.
 */
#include "pdf/filters/decrypt_filter.h"

CPDF_DecryptFilter::~CPDF_DecryptFilter() {
  CKV_BinaryBuffer dropped;
  FilterFinish(dropped);
}

void CPDF_DecryptFilter::FilterIn(std::span<const uint8_t> input, CKV_BinaryBuffer& output) {
  if (!context_) context_ = handler_.DecryptStart(object_number_, generation_);
  handler_.DecryptStream(*context_, input, output);
}

void CPDF_DecryptFilter::FilterFinish(CKV_BinaryBuffer& output) {
  if (context_) handler_.DecryptFinish(*context_, output);
  context_.reset();
}
