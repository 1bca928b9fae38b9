#pragma once
// What the gallery shows in place of a picture the gateway does not pass on: the gateway's
// fault as a proxy tells it (its status and Proxy-Status, for the log and the program), whose
// body is a drawing of the thumbnail's size that says why in a few words, so that the cell
// reads "Refused: private address" rather than showing a broken picture.

#include <QByteArray>
#include <QString>

#include "gateway/fetcher.h"
#include "gateway/gateway_fault.h"

namespace netskim::gateway {

// The few words for a picture that could not be fetched or was refused: "Refused: private
// address", "Refused: not a picture", "No picture: status 404", ...
QString pictureRefusalWords(const Fetched& fetched);
inline const QString kTooLargeWords = QStringLiteral("Refused: too large");

// A drawing of the thumbnail's box (SVG, written here, no script) holding `words` as text,
// the part after ": " on a line of its own.
QByteArray refusalDrawing(const QString& words);

// `fault`'s whole response with the drawing of `words` as its body.
QByteArray refusedPictureResponse(const GatewayFault& fault, const QString& words);

}  // namespace netskim::gateway
