/*
 * Builds an element tree from XML bytes, answers queries about names and attributes, and releases
 * the tree. Parse wraps the bytes in a source and lets CXML_Parser produce the root. Children come
 * in through AddElement and AddContent, which hand ownership to AdoptChild, and FreeChild releases
 * them. Attribute queries split the name at its colon and leave the matching to CXML_AttrMap.
 */
#include "core/xml/xml_element.h"

#include <span>

#include "core/memory/allocated_object.h"
#include "core/xml/xml_data_buffer.h"
#include "core/xml/xml_parser.h"

namespace {

// What precedes the first colon is the prefix.
CXML_Name SplitQuery(CKV_ByteStringView qualified_name) {
  // "a:b:c" splits into "a" and "b:c". Without a colon the prefix is empty, which lets Lookup fall
  // back to an item with any prefix.
  const size_t colon = qualified_name.AsStd().find(':');
  if (colon == std::string_view::npos) return {{}, qualified_name};
  return {qualified_name.AsStd().substr(0, colon), qualified_name.AsStd().substr(colon + 1)};
}

}  // namespace

void CXML_ElementDeleter::operator()(CXML_Element* element) const {
  DeleteFromAllocator(element->allocator_, element);
}

CXML_ElementPtr CXML_Element::Parse(const void* data, size_t size, bool save_space_chars,
                                    size_t* parsed_size, IKV_Allocator* allocator,
                                    bool keep_entity_refs, bool keep_line_breaks) {
  // Null data counts as no bytes, whatever `size` says.
  const std::span bytes(static_cast<const uint8_t*>(data), data ? size : 0);
  if (parsed_size) *parsed_size = 0;
  if (!CXML_Parser::LooksLikeXml(bytes)) return nullptr;

  // Declared before the parser, which refers to it, so that it is destroyed after it.
  const KV_StreamPtr<IKV_BufferRead> source(
      NewInAllocator<CXML_DataBufAcc>(allocator, bytes, allocator));
  if (!source) return nullptr;
  CXML_Parser parser(*source, allocator,
                     {.save_space_chars = save_space_chars,
                      .keep_entity_refs = keep_entity_refs,
                      .keep_line_breaks = keep_line_breaks});
  CXML_ElementPtr root = parser.ParseRoot();
  // Set even when no root came out, so a caller can see how far the parser got.
  if (parsed_size) *parsed_size = static_cast<size_t>(parser.GetOffset());
  return root;
}

void CXML_Element::Empty() {
  prefix_.Empty(allocator_);
  tag_name_.Empty(allocator_);
  attributes_.RemoveAll();
  for (const Child child : children_) FreeChild(child);
  children_.RemoveAll();
}

CKV_ByteString CXML_Element::GetTagName(bool qualified) const {
  if (!qualified || prefix_.IsEmpty()) return tag_name_.view();
  // This text holds at least the colon, so an empty result means that it could not be built. The
  // answer is then empty too, not a tag name that lacks its prefix.
  const CKV_ByteString qualifier(prefix_.view(), ":");
  return qualifier.IsEmpty() ? qualifier : CKV_ByteString(qualifier.view(), tag_name_.view());
}

bool CXML_Element::HasAttr(CKV_ByteStringView qualified_name) const {
  return attributes_.Lookup(SplitQuery(qualified_name)) != nullptr;
}

bool CXML_Element::GetAttrValue(CKV_ByteStringView qualified_name, CKV_WideString& value) const {
  const CXML_AttrItem* item = attributes_.Lookup(SplitQuery(qualified_name));
  // Without a match `value` stays as it was, which is why GetAttrValueOrEmpty can start from an
  // empty string.
  if (item) value = item->value.view();
  return item != nullptr;
}

CKV_WideString CXML_Element::GetAttrValueOrEmpty(CKV_ByteStringView qualified_name) const {
  CKV_WideString value;
  GetAttrValue(qualified_name, value);
  return value;
}

bool CXML_Element::SetName(CXML_Name name) {
  return prefix_.Set(name.prefix, allocator_) && tag_name_.Set(name.local, allocator_);
}

void CXML_Element::AddElement(CXML_ElementPtr element) {
  element->parent_ = this;
  // Ownership leaves the smart pointer here, and AdoptChild must keep the element or free it.
  AdoptChild({.element = element.release(), .content = nullptr});
}

void CXML_Element::AddContent(CKV_WideStringView text) {
  if (text.IsEmpty()) return;
  const Child child = {.element = nullptr, .content = NewInAllocator<CXML_Content>(allocator_)};
  if (child.content && child.content->text.Set(text, allocator_)) {
    AdoptChild(child);
  } else {
    FreeChild(child);
  }
}

void CXML_Element::AdoptChild(Child child) {
  // The child is taken over in either case: if the list can't hold it, it is freed, and the caller
  // must not touch it again.
  if (children_.IsFull() || !children_.Add(child)) FreeChild(child);
}

// A child has at most one of the two pointers set. Both are null when AddContent got no memory,
// and then nothing happens. The text goes before the object that holds it.
void CXML_Element::FreeChild(Child child) {
  if (child.element) DeleteFromAllocator(allocator_, child.element);
  if (child.content) {
    child.content->text.Empty(allocator_);
    DeleteFromAllocator(allocator_, child.content);
  }
}
