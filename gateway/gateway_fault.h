#pragma once
// The gateway's word on a request it could not complete, given as a proxy gives it (RFC 9209):
// its own answer, "502 Bad Gateway" or "504 Gateway Timeout" (or the 4xx of a request it
// refuses), with a Proxy-Status header that names the error and says why. The program then
// tells the user why rather than reading the answer as a page of the site.

#include <QByteArray>
#include <string>

namespace netskim::gateway {

struct GatewayFault {
  int status = 502;     // 502; 504 when the next hop did not answer in time; 4xx for a refusal
  std::string error;    // the error type: "connection_refused", "dns_error", ...
  std::string details;  // a sentence for the user: "The search instance refused ..."
  int receivedStatus = 0;  // the next hop's own status, when it answered with one
  bool empty() const { return error.empty(); }
};

// The whole response for `fault`: its status line, "Proxy-Status: netskim-gateway; error=...;
// [received-status=N; ]details=\"...\"" (the details in printable ASCII, each other character
// a "?"), and a short page saying the details.
QByteArray gatewayFaultResponse(const GatewayFault& fault);
// The same with `body` of `type` in place of the page (a picture's stand-in, say).
QByteArray gatewayFaultResponse(const GatewayFault& fault, const QByteArray& body,
                                const QByteArray& type);

}  // namespace netskim::gateway
