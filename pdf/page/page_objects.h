// Every kind of page object, and the content that holds them.
#pragma once

#include "pdf/page/form_content.h"
#include "pdf/page/form_object.h"
#include "pdf/page/graphics_object.h"
#include "pdf/page/image_object.h"
#include "pdf/page/path_object.h"
#include "pdf/page/shading_object.h"
#include "pdf/page/text_object.h"
