#pragma once

#include "pdf/pdf_dictionary_wrapper.h"

// Outline entries; the system makes only the root, which stays empty.
class TPdfOutlineEntry : public TPdfDictionaryWrapper {};

class TPdfOutlineRoot : public TPdfOutlineEntry {};
