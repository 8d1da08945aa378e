// The element tree of a small, forgiving XML reader. It reports no syntax errors, reads bytes as
// UTF-8, and skips declarations, processing instructions, comments and CDATA sections.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/containers/typed_array.h"
#include "core/memory/allocator.h"
#include "core/strings/alloc_string.h"
#include "core/strings/byte_string.h"
#include "core/strings/wide_string.h"
#include "core/xml/xml_attr_map.h"

class CXML_Element;

// Frees a tree through the allocator that it was built in.
struct CXML_ElementDeleter {
  void operator()(CXML_Element* element) const;
};

using CXML_ElementPtr = std::unique_ptr<CXML_Element, CXML_ElementDeleter>;

// A run of text between tags; never empty.
struct CXML_Content {
  CKV_AllocWideString text;
};

class CXML_Element {
 public:
  // The first element of the data, or null when there is none that can be used. When memory runs
  // short, pieces of the tree are missing.
  //
  // `save_space_chars` keeps the white space at both ends of a text run. `parsed_size` receives the
  // offset at which reading stopped. `keep_entity_refs` leaves references in text as they stand.
  // `keep_line_breaks` puts the tabs and line breaks that were skipped in front of the next run.
  static CXML_ElementPtr Parse(const void* data, size_t size, bool save_space_chars = false,
                               size_t* parsed_size = nullptr, IKV_Allocator* allocator = nullptr,
                               bool keep_entity_refs = false, bool keep_line_breaks = false);

  explicit CXML_Element(IKV_Allocator* allocator = nullptr)
      : allocator_(allocator), attributes_(allocator), children_(allocator) {}
  CXML_Element(const CXML_Element&) = delete;
  CXML_Element& operator=(const CXML_Element&) = delete;
  ~CXML_Element() { Empty(); }

  // Frees the name, the attributes and the children.
  void Empty();

  const CXML_Element* GetParent() const { return parent_; }
  CKV_ByteString GetTagName(bool qualified = false) const;

  // A name without a prefix finds the unprefixed attribute, or else the first with any prefix.
  bool HasAttr(CKV_ByteStringView qualified_name) const;
  bool GetAttrValue(CKV_ByteStringView qualified_name, CKV_WideString& value) const;
  CKV_WideString GetAttrValueOrEmpty(CKV_ByteStringView qualified_name) const;
  const CXML_AttrMap& GetAttributes() const { return attributes_; }

  // Elements and text runs count together, in document order. Each getter answers null for a child
  // of the other kind, and for an index out of range.
  int32_t CountChildren() const { return children_.GetSize(); }
  const CXML_Element* GetElement(int32_t index) const { return ChildAt(index).element; }
  const CXML_Content* GetContent(int32_t index) const { return ChildAt(index).content; }

 private:
  friend class CXML_Parser;
  friend CXML_ElementDeleter;

  // One of the two is set, and owned.
  struct Child {
    CXML_Element* element;
    CXML_Content* content;
  };

  Child ChildAt(int32_t index) const {
    return index >= 0 && index < CountChildren() ? children_[index] : Child{};
  }

  bool SetName(CXML_Name name);
  void AddElement(CXML_ElementPtr element);
  void AddContent(CKV_WideStringView text);
  void AdoptChild(Child child);
  void FreeChild(Child child);

  IKV_Allocator* const allocator_;
  const CXML_Element* parent_ = nullptr;
  CKV_AllocByteString prefix_;
  CKV_AllocByteString tag_name_;
  CXML_AttrMap attributes_;
  CKV_TypedArray<Child> children_;
};
