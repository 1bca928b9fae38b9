#include "gateway/gateway_fault.h"

#include <QString>

namespace netskim::gateway {
namespace {

QByteArray reasonPhrase(int status) {
  switch (status) {
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 504: return "Gateway Timeout";
    default: return "Bad Gateway";
  }
}

// A structured field's string: printable ASCII, its quote and backslash escaped.
QByteArray quoted(const std::string& text) {
  QByteArray written = "\"";
  for (const QChar c : QString::fromStdString(text)) {
    const char16_t unit = c.unicode();
    if (unit == '"' || unit == '\\') written += '\\';
    written += unit >= 0x20 && unit < 0x7F ? static_cast<char>(unit) : '?';
  }
  return written + '"';
}

}  // namespace

QByteArray gatewayFaultResponse(const GatewayFault& fault) {
  const QByteArray title = QByteArray::number(fault.status) + ' ' + reasonPhrase(fault.status);
  const QByteArray body = "<!DOCTYPE html>\n<html><head><meta charset=utf-8><title>" + title +
                          "</title></head>\n<body><h1>" + title + "</h1>\n<p>" +
                          QString::fromStdString(fault.details).toHtmlEscaped().toUtf8() +
                          "</p></body></html>\n";
  return gatewayFaultResponse(fault, body, "text/html; charset=utf-8");
}

QByteArray gatewayFaultResponse(const GatewayFault& fault, const QByteArray& body,
                                const QByteArray& type) {
  const QByteArray title = QByteArray::number(fault.status) + ' ' + reasonPhrase(fault.status);
  QByteArray status = "netskim-gateway; error=" + QByteArray::fromStdString(fault.error);
  if (fault.receivedStatus > 0) {
    status += "; received-status=" + QByteArray::number(fault.receivedStatus);
  }
  status += "; details=" + quoted(fault.details);
  return "HTTP/1.1 " + title + "\r\nProxy-Status: " + status + "\r\nContent-Type: " + type +
         "\r\nContent-Length: " + QByteArray::number(body.size()) +
         "\r\nConnection: close\r\n\r\n" + body;
}

}  // namespace netskim::gateway
