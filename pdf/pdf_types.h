#pragma once

// The whole object model in one include.
#include "pdf/pdf_array.h"
#include "pdf/pdf_binary.h"
#include "pdf/pdf_boolean.h"
#include "pdf/pdf_dictionary.h"
#include "pdf/pdf_exceptions.h"
#include "pdf/pdf_name.h"
#include "pdf/pdf_null.h"
#include "pdf/pdf_number.h"
#include "pdf/pdf_number_format.h"
#include "pdf/pdf_object.h"
#include "pdf/pdf_real.h"
#include "pdf/pdf_stream.h"
#include "pdf/pdf_text.h"
#include "pdf/pdf_text_format.h"
