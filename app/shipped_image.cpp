#include "app/shipped_image.h"

#include <QImageReader>

namespace netskim {

QPixmap shippedImage(const QString& fileName) {
  QImageReader reader(QStringLiteral(":/images/") + fileName, "png");
  reader.setAutoDetectImageFormat(false);
  return QPixmap::fromImage(reader.read());
}

}  // namespace netskim
