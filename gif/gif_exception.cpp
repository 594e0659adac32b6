/*
 * Gives the English text for each id of the TGIFStringId table; GIFException and the codec's
 * warnings take their messages from here.
 */
#include "gif/gif_exception.h"

const char* GIFString(int id) {
  // The cases pair one for one with the enum values in the header, so a new id needs both an enum
  // entry and a case here.
  switch (id) {
    case 65280: return "Color table is empty";
    case 65281: return "Image is empty";
    case 65283: return "GIF Image";
    case 65284: return "Loading...";
    case 65285: return "Saving...";
    case 65286: return "Converting...";
    case 65287: return "Rendering...";
    case 65288: return "Copying...";
    case 65296: return "Internal error: Extension Instance does not match Extension Label";
    case 65297: return "Unsupported Application Extension block size";
    case 65298: return "Unknown GIF block type";
    case 65299: return "Object type not supported for operation";
    case 65300: return "Invalid GIF data";
    case 65301: return "Image height too small for contained frames";
    case 65302: return "Image width too small for contained frames";
    case 65303: return "Failed to store GIF on clipboard";
    case 65304: return "Image exceeds Logical Screen size";
    case 65305: return "No global or local color table defined";
    case 65306: return "Invalid pixel coordinates";
    case 65307: return "Unsupported PixelFormat";
    case 65308: return "Invalid image dimensions";
    case 65309: return "Image has no DIB";
    case 65310: return "Invalid stream operation";
    case 65311: return "Color not in color table";
    case 65315: return "Premature end of data";
    case 65316: return "Color table overflow";
    case 65317: return "Invalid color index";
    case 65318: return "Unsupported GIF version";
    case 65319: return "Invalid GIF signature";
    case 65322: return "Unknown extension type";
    case 65323: return "Invalid extension introducer";
    case 65324: return "Failed to allocate memory for GIF DIB";
    case 65325: return "Decoder bit buffer under-run";
    case 65326: return "Circular decoder table entry";
    case 65327: return "Invalid Image trailer";
    // Any id not listed, such as 65282 between listed ones, yields an empty string rather than
    // null, so the result can always be used as text.
    default: return "";
  }
}
