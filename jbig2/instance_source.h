// Where text regions and refined symbols get the description of their symbol instances from
// (T.88 6.4.6 to 6.4.11): the arithmetic integer decoders, or Huffman tables and plain bits.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "jbig2/huffman_table.h"
#include "jbig2/integer_decoder.h"
#include "jbig2/refinement_region.h"
#include "jbig2/work_budget.h"

namespace jbig2 {

// In the order of a text region's table selection.
enum InstanceField { kFS, kDS, kDT, kRDW, kRDH, kRDX, kRDY, kRSize, kInstanceFieldCount };

// A read that answers nothing, or no data, has reported why.
class InstanceSource {
 public:
  virtual bool IsHuffman() const = 0;
  // The word for this coding in messages.
  const char* Name() const { return IsHuffman() ? "huffman" : "arith"; }

  virtual std::optional<int32_t> Read(InstanceField field) = 0;
  // IDS, whose out-of-band value ends a strip.
  virtual JBig2_ValueResult ReadNextS(int32_t& step) = 0;
  // CURT, for strips of 2^LOGSBSTRIPS rows.
  virtual int32_t ReadT(uint32_t LOGSBSTRIPS) = 0;
  virtual std::optional<uint32_t> ReadSymbolId() = 0;
  // RI.
  virtual std::optional<bool> ReadIsRefined() = 0;
  virtual std::optional<CJBig2_Bitmap> Refine(const CJBig2_RefinementRegionDecoder& procedure) = 0;

 protected:
  ~InstanceSource() = default;
};

class ArithInstanceSource final : public InstanceSource {
 public:
  ArithInstanceSource(CJBig2_Module* module, CJBig2_MQDecoder& mq,
                      std::span<JBig2_MQContext> refinement_contexts)
      : module_(module),
        mq_(mq),
        refinement_contexts_(refinement_contexts),
        fields_(module),
        IAIT_(module),
        IARI_(module),
        IAID_(module) {}

  [[nodiscard]] bool Init(uint32_t SBSYMCODELEN);

  bool IsHuffman() const override { return false; }
  std::optional<int32_t> Read(InstanceField field) override;
  JBig2_ValueResult ReadNextS(int32_t& step) override;
  int32_t ReadT(uint32_t LOGSBSTRIPS) override;
  std::optional<uint32_t> ReadSymbolId() override;
  std::optional<bool> ReadIsRefined() override;
  std::optional<CJBig2_Bitmap> Refine(const CJBig2_RefinementRegionDecoder& procedure) override;

  // Whether the decoder has run far past its data, so that a number read now would mean nothing;
  // reports it when it has. Each read above asks first.
  bool RanOut();

 private:
  CJBig2_Module* module_;
  CJBig2_MQDecoder& mq_;
  std::span<JBig2_MQContext> refinement_contexts_;
  Array<CJBig2_IntegerDecoder> fields_;  // IAFS to IARDY; no size is coded
  CJBig2_IntegerDecoder IAIT_;
  CJBig2_IntegerDecoder IARI_;
  CJBig2_SymbolIdDecoder IAID_;
};

struct InstanceCodes {
  std::array<const CJBig2_HuffmanCodeTable*, kInstanceFieldCount> tables = {};
  // Null inside a dictionary, where an ID is a plain number below `symbol_count`.
  const PrefixCode* SBSYMCODES = nullptr;
  size_t symbol_count = 0;
};

class HuffmanInstanceSource final : public InstanceSource {
 public:
  // `procedure` opens the messages. `budget` pays for what refinements read past their data.
  HuffmanInstanceSource(CJBig2_Module* module, WorkBudget* budget, const char* procedure,
                        CJBig2_DataReader& reader, const InstanceCodes& codes,
                        std::span<JBig2_MQContext> refinement_contexts)
      : module_(module),
        budget_(budget),
        procedure_(procedure),
        reader_(JBig2_HuffmanReader_Init(reader)),
        codes_(codes),
        refinement_contexts_(refinement_contexts) {}

  bool IsHuffman() const override { return true; }
  std::optional<int32_t> Read(InstanceField field) override;
  JBig2_ValueResult ReadNextS(int32_t& step) override;
  int32_t ReadT(uint32_t LOGSBSTRIPS) override;
  std::optional<uint32_t> ReadSymbolId() override;
  std::optional<bool> ReadIsRefined() override;
  std::optional<CJBig2_Bitmap> Refine(const CJBig2_RefinementRegionDecoder& procedure) override;

  std::nullopt_t ReportTooShort() const;

 private:
  CJBig2_Module* module_;
  WorkBudget* budget_;
  const char* procedure_;
  CJBig2_HuffmanReader reader_;
  const InstanceCodes& codes_;
  std::span<JBig2_MQContext> refinement_contexts_;
};

}  // namespace jbig2
