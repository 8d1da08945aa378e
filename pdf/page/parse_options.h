// What the content interpreter is to make of a content.
#pragma once

#include <cstdint>

// An object limit stops parsing once the content has that many objects.
inline constexpr int32_t kNoObjectLimit = -1;

struct CPDF_ParseOptions {
  bool skip_graphics = false;      // makes no paths, shadings or image XObjects
  bool marked_content = true;      // gives objects their content marks
  bool forms_as_objects = true;    // otherwise a form's objects join the content that draws it
  bool resource_name_map = false;  // collects every name that the content holds
};
