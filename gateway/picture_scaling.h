#pragma once
// The gallery's thumbnail of a result that names only its full picture: the picture scaled
// down to the thumbnail's box. Reading a picture of megabytes takes a while, so it is done on
// a thread of its own, away from the event loop that serves the tabs.

#include <QByteArray>
#include <QObject>
#include <QSize>
#include <functional>
#include <optional>

#include "gateway/picture_header.h"

namespace netskim::gateway {

// What scaling a picture gave: the picture as PNG, or nothing, and then whether its header
// named more than may be decoded (it was not decoded at all).
struct Scaling {
  std::optional<QByteArray> png;
  bool tooLarge = false;
};

// `picture` (PNG, JPEG, GIF, or WebP where Qt reads it) scaled to fit `box`, its sides in
// proportion, as PNG; a picture that fits already is written as PNG at its own size. Its header
// is read first, and a picture whose header cannot be read, or that would take more than
// `bounds` to decode, is not decoded.
Scaling scaledPicture(const QByteArray& picture, QSize box, const DecodeBounds& bounds = {});

// scaledPicture() on a thread of its own, one picture after the other; `done` is called with
// its answer on `context`'s thread, not at all once `context` is gone.
void scalePictureLater(const QByteArray& picture, QSize box, QObject* context,
                       std::function<void(Scaling)> done);

}  // namespace netskim::gateway
