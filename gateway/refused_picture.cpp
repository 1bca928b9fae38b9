#include "gateway/refused_picture.h"

#include "site-layouts/image_layout.h"

namespace netskim::gateway {
namespace {

QByteArray textLine(const QString& text, int y) {
  return "<text x=\"50%\" y=\"" + QByteArray::number(y) +
         "\" font-family=\"sans-serif\" font-size=\"11\" text-anchor=\"middle\" "
         "fill=\"#444444\">" +
         text.toHtmlEscaped().toUtf8() + "</text>";
}

}  // namespace

QString pictureRefusalWords(const Fetched& fetched) {
  if (fetched.failure == Fetched::Failure::NotAllowed)
    return QStringLiteral("Refused: private address");
  if (fetched.failure == Fetched::Failure::TooLarge) return kTooLargeWords;
  if (fetched.ok()) return QStringLiteral("Refused: not a picture");
  if (fetched.refused()) return QStringLiteral("No picture: status %1").arg(fetched.status);
  if (fetched.failure == Fetched::Failure::TimedOut)
    return QStringLiteral("No picture: no answer");
  return QStringLiteral("No picture: not reached");
}

QByteArray refusalDrawing(const QString& words) {
  const int width = sites::kThumbnailWidth;
  const int height = sites::kThumbnailHeight;
  const qsizetype cut = words.indexOf(QStringLiteral(": "));
  const QByteArray lines =
      cut < 0 ? textLine(words, height / 2 + 4)
              : textLine(words.left(cut + 1), height / 2 - 3) +
                    textLine(words.mid(cut + 2), height / 2 + 12);
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + QByteArray::number(width) +
         "\" height=\"" + QByteArray::number(height) + "\"><rect x=\"0.5\" y=\"0.5\" width=\"" +
         QByteArray::number(width - 1) + "\" height=\"" + QByteArray::number(height - 1) +
         "\" fill=\"#f0f0f0\" stroke=\"#a0a0a0\"/>" + lines + "</svg>\n";
}

QByteArray refusedPictureResponse(const GatewayFault& fault, const QString& words) {
  return gatewayFaultResponse(fault, refusalDrawing(words), "image/svg+xml");
}

}  // namespace netskim::gateway
