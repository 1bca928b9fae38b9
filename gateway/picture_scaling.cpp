#include "gateway/picture_scaling.h"

#include <QBuffer>
#include <QFutureWatcher>
#include <QImage>
#include <QImageReader>
#include <QPromise>
#include <QThreadPool>
#include <memory>
#include <mutex>

namespace netskim::gateway {
namespace {

constexpr qint64 kMiB = 1024 * 1024;

// The decoders' own check of the picture they allocate, a second line behind the header's:
// Qt's reader refuses a decoded picture beyond it. It holds for every reader in the program,
// whose other pictures are small, and is only ever lowered here.
void limitDecodedPictures() {
  static std::once_flag once;
  std::call_once(once, [] {
    const int mib = static_cast<int>(DecodeBounds{}.bytes / kMiB);
    const int limit = QImageReader::allocationLimit();
    if (limit == 0 || limit > mib) QImageReader::setAllocationLimit(mib);
  });
}

const char* qtFormat(PictureFormat format) {
  switch (format) {
    case PictureFormat::Png:
      return "png";
    case PictureFormat::Jpeg:
      return "jpeg";
    case PictureFormat::Gif:
      return "gif";
    case PictureFormat::WebP:
      return "webp";
  }
  return "";
}

// One thread of its own, so that the decodes of a gallery page run one after the other and
// take no more at once than one decode may: ten at 36 MiB each, run on four threads even one
// at a time, held 143 MiB between them, as the C library keeps what each thread freed for
// that thread. At the program's end it waits for the decode that still runs.
QThreadPool& scalingThread() {
  static QThreadPool thread;
  static std::once_flag once;
  std::call_once(once, [] { thread.setMaxThreadCount(1); });
  return thread;
}

// `picture` read by the decoder of the format whose header was read, and scaled down to fit
// `box`; nothing when that decoder finds it larger than its header said.
QImage decoded(const QByteArray& picture, const PictureHeader& header, QSize box) {
  QBuffer source;
  source.setData(picture);
  source.open(QIODevice::ReadOnly);
  QImageReader reader(&source, qtFormat(header.format));
  reader.setAutoDetectImageFormat(false);
  const QSize size = reader.size();
  if (!size.isValid() || static_cast<std::uint32_t>(size.width()) > header.width ||
      static_cast<std::uint32_t>(size.height()) > header.height) {
    return {};
  }
  // A JPEG is read at about the size it is wanted at, which is much faster and takes little;
  // other pictures are read whole first.
  if (header.format == PictureFormat::Jpeg &&
      (size.width() > box.width() || size.height() > box.height())) {
    reader.setScaledSize(size.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
  }
  QImage image = reader.read();
  if (image.width() > box.width() || image.height() > box.height()) {
    // Premultiplied in place first, as smooth scaling would otherwise copy it so.
    if (image.format() == QImage::Format_ARGB32) {
      image.convertTo(QImage::Format_ARGB32_Premultiplied);
    }
    image = image.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  }
  return image;
}

}  // namespace

Scaling scaledPicture(const QByteArray& picture, QSize box, const DecodeBounds& bounds) {
  const std::optional<PictureHeader> header = readPictureHeader(
      std::string_view(picture.constData(), static_cast<std::size_t>(picture.size())));
  if (!header || box.isEmpty()) return {};
  const auto boxWidth = static_cast<std::uint32_t>(box.width());
  const auto boxHeight = static_cast<std::uint32_t>(box.height());
  if (!withinBounds(*header, boxWidth, boxHeight, bounds)) return {std::nullopt, true};

  limitDecodedPictures();
  QImage image = decoded(picture, *header, box);
  if (image.isNull()) return {};
  QByteArray written;
  QBuffer target(&written);
  target.open(QIODevice::WriteOnly);
  if (!image.save(&target, "PNG")) return {};
  return {written, false};
}

void scalePictureLater(const QByteArray& picture, QSize box, QObject* context,
                       std::function<void(Scaling)> done) {
  auto promise = std::make_shared<QPromise<Scaling>>();
  auto* watcher = new QFutureWatcher<Scaling>(context);
  QObject::connect(watcher, &QFutureWatcherBase::finished, context,
                   [watcher, done = std::move(done)] {
                     watcher->deleteLater();
                     done(watcher->future().resultCount() > 0 ? watcher->result() : Scaling());
                   });
  watcher->setFuture(promise->future());
  promise->start();
  scalingThread().start([promise, picture, box] {
    promise->addResult(scaledPicture(picture, box));
    promise->finish();
  });
}

}  // namespace netskim::gateway
