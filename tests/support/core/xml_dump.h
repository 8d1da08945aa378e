// XML trees as text that a test can compare.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/xml/xml_element.h"
#include "core/xml/xml_parser.h"

// <p:a x="1">hi<b/></p:a> gives p:a x='1'("hi" b). A unit outside printable ASCII is written as
// {hex}, and no tree as "null".
std::string DumpXml(const CXML_Element* element);

// Runs the parser, without its start check, over a source that delivers `block_size` bytes at once.
CXML_ElementPtr ParseXmlInBlocks(std::string_view xml, size_t block_size,
                                 CXML_Parser::Options options);
