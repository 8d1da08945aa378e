// The head of the chain of an encrypted stream.
#pragma once

#include <cstdint>
#include <optional>

#include "pdf/crypto_handler.h"
#include "pdf/filters/data_filter.h"

class CPDF_DecryptFilter final : public CKV_DataFilter {
 public:
  CPDF_DecryptFilter(CPDF_CryptoHandler& handler, uint32_t object_number, uint32_t generation)
      : handler_(handler), object_number_(object_number), generation_(generation) {}
  ~CPDF_DecryptFilter() override;

 private:
  void FilterIn(std::span<const uint8_t> input, CKV_BinaryBuffer& output) override;
  void FilterFinish(CKV_BinaryBuffer& output) override;

  CPDF_CryptoHandler& handler_;
  const uint32_t object_number_;
  const uint32_t generation_;
  std::optional<void*> context_;  // a handler may well use null for one
};
