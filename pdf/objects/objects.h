// Every kind of PDF object, for code that walks a document.
#pragma once

#include "pdf/objects/array.h"
#include "pdf/objects/dictionary.h"
#include "pdf/objects/object.h"
#include "pdf/objects/reference.h"
#include "pdf/objects/scalars.h"
#include "pdf/objects/stream.h"
