#pragma once

#include <string>

#include "platform/core/exceptions.h"

// Ids of the codec's string table; GIFString gives the text of each.
enum TGIFStringId : int {
  sColorTableEmpty = 65280,
  sImageIsEmpty = 65281,
  sGIFImage = 65283,
  sProgressLoading = 65284,
  sProgressSaving = 65285,
  sProgressConverting = 65286,
  sProgressRendering = 65287,
  sProgressCopying = 65288,
  sExtensionLabelMismatch = 65296,
  sBadAppBlockSize = 65297,
  sUnknownBlockType = 65298,
  sUnsupportedObject = 65299,
  sInvalidData = 65300,
  sBadHeight = 65301,
  sBadWidth = 65302,
  sClipboardFailed = 65303,
  sScreenSizeExceeded = 65304,
  sNoColorTable = 65305,
  sInvalidPixelCoordinates = 65306,
  sUnsupportedPixelFormat = 65307,
  sInvalidImageDimensions = 65308,
  sNoDIB = 65309,
  sInvalidStreamOperation = 65310,
  sColorNotInTable = 65311,
  sPrematureEnd = 65315,
  sColorTableOverflow = 65316,
  sInvalidColorIndex = 65317,
  sUnsupportedVersion = 65318,
  sInvalidSignature = 65319,
  sUnknownExtension = 65322,
  sInvalidExtensionIntroducer = 65323,
  sDIBAllocFailed = 65324,
  sDecoderUnderrun = 65325,
  sDecoderCircular = 65326,
  sInvalidTrailer = 65327,
};

// The text of a string-table id ("" for an id the table lacks).
const char* GIFString(int id);

// Every error of the codec.
class GIFException : public EInvalidGraphic {
 public:
  using EInvalidGraphic::EInvalidGraphic;
  explicit GIFException(TGIFStringId id) : EInvalidGraphic(GIFString(id)) {}
};
