#include "search/images/gallery_page.h"

#include "net/percent_encoding.h"
#include "settings/program_directory.h"

namespace netskim {
namespace {

// The 43 lines of the gallery page's head, each ended by CR LF.
constexpr std::string_view kGalleryHead =
    "<html><head>\r\n"
    "<SCRIPT LANGUAGE=JAVASCRIPT>\r\n"
    "var oLastBtn=0;\r\n"
    "bIsMenu = false;\r\n"
    "if (window.Event)\r\n"
    "document.captureEvents(Event.MOUSEUP);\r\n"
    "function nocontextmenu()\r\n"
    "{\r\n"
    "event.cancelBubble = true;\r\n"
    "event.returnValue = false;\r\n"
    "return false;\r\n"
    "}\r\n"
    "function norightclick(e)\r\n"
    "{\r\n"
    "if (window.Event)\r\n"
    "{\r\n"
    "if (e.which !=1)\r\n"
    "return false;\r\n"
    "}\r\n"
    "else\r\n"
    "if (event.button !=1)\r\n"
    "{\r\n"
    "event.cancelBubble = true;\r\n"
    "event.returnValue = false;\r\n"
    "return false;\r\n"
    "}\r\n"
    "}\r\n"
    "document.oncontextmenu = nocontextmenu;\r\n"
    "document.onmousedown = norightclick;\r\n"
    "function onKeyDown() {\r\n"
    "if ( (event.altKey) || ((event.keyCode == 8) &&\r\n"
    "(event.srcElement.type != \"text\" &&\r\n"
    "event.srcElement.type != \"textarea\" &&\r\n"
    "event.srcElement.type != \"password\")) ||\r\n"
    "((event.ctrlKey) && ((event.keyCode == 78) || (event.keyCode == 82)) ) ||\r\n"
    "(event.keyCode == 116) ) {\r\n"
    "event.keyCode = 0;\r\n"
    "event.returnValue = false;\r\n"
    "}\r\n"
    "}\r\n"
    "</SCRIPT>\r\n"
    "</HEAD>\r\n"
    "<BODY onKeyDown=\"onKeyDown();\" MARGINHEIGHT=\"0\" MARGINWIDTH=\"0\" TOPMARGIN=\"0\" "
    "LEFTMARGIN=\"0\">\r\n";

bool needsEncoding(unsigned char c) {
  switch (c) {
    case '"':
    case '\'':
    case '<':
    case '>':
    case '`': return true;
    default: return c < 0x20 || c == 0x7f;
  }
}

// Text inside a quoted attribute: nothing in it can end the quotes or spell a tag.
std::string attributeText(std::string_view text) {
  std::string written;
  for (const char c : text) {
    switch (c) {
      case '&': written += "&amp;"; break;
      case '<': written += "&lt;"; break;
      case '>': written += "&gt;"; break;
      case '"': written += "&quot;"; break;
      case '\'': written += "&#39;"; break;
      case '\n': written += "&#10;"; break;
      default: written += c;
    }
  }
  return written;
}

}  // namespace

std::string_view galleryFrameText() {
  return "<HTML><frameset rows=100% border=0><frame noresize scrolling=auto name=blank "
         "src=images.html></frame></frameset></HTML>";
}

std::string safeAddress(std::string_view address) { return percentEncoded(address, needsEncoding); }

std::string galleryPageText(const std::vector<Thumbnail>& thumbnails,
                            const std::vector<std::string>& tips) {
  std::string page(kGalleryHead);
  for (std::size_t i = 0; i < thumbnails.size(); ++i) {
    const Thumbnail& thumbnail = thumbnails[i];
    const std::string image = safeAddress(thumbnail.imageAddress);
    page += "<p align=center><a href=\"http://";
    page += image;
    page += "\" target=\"_blank\"";
    if (i < tips.size() && !tips[i].empty()) {
      page += " title=\"";
      page += attributeText(tips[i]);
      page += '"';
    }
    page += "><img src=\"";
    page += safeAddress(thumbnail.thumbnailAddress);
    page += "\"><br>http://";
    page += image;
    page += "</a><p>\r\n";
  }
  return page;
}

std::optional<FileFailure> writeGalleryFiles(std::string_view programDirectory,
                                             const std::vector<Thumbnail>& thumbnails,
                                             const std::vector<std::string>& tips) {
  const std::string page = joinProgramPath(programDirectory, kGalleryPageFile);
  const std::string frame = joinProgramPath(programDirectory, kGalleryFrameFile);
  // Both go before either is written, so nothing of an earlier, longer file survives.
  if (auto failed = deleteGeneratedFile(page)) return failed;
  if (auto failed = deleteGeneratedFile(frame)) return failed;
  if (auto failed = writeFileText(page, galleryPageText(thumbnails, tips))) return failed;
  return writeFileText(frame, galleryFrameText());
}

}  // namespace netskim
