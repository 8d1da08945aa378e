// Lets the caller of a progressive operation interrupt it between two steps.

#pragma once

class IKV_Pause {
 public:
  virtual ~IKV_Pause() = default;

  // True makes the operation return and wait to be continued.
  virtual bool NeedToPauseNow() = 0;
};

// Pauses at every opportunity.
class CKV_Pause final : public IKV_Pause {
 public:
  bool NeedToPauseNow() override { return true; }
};
