// The gateway's pictures before they are decoded: the sizes their headers name, crafted to
// name billions of pixels in a hundred bytes, and the scaling that refuses to decode what
// would take more than its bounds. Pictures refused here are never decoded, so none of these
// tests allocates what the headers name.
#include "gateway/picture_header.h"
#include "gateway/picture_scaling.h"

#include "crafted_pictures.h"
#include "fake_instance.h"
#include "site-layouts/image_layout.h"
#include "test_main.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QPainter>

using netskim::gateway::DecodeBounds;
using netskim::gateway::PictureFormat;
using netskim::gateway::PictureHeader;
using namespace netskim::test;

// Lets the two types be columns of a data table. The macro specialises a Qt template, so it has to
// stand outside every namespace and before the first addColumn or QFETCH that names the type.
Q_DECLARE_METATYPE(PictureFormat)
Q_DECLARE_METATYPE(DecodeBounds)

namespace {

QByteArray bytes(const std::string& text) { return QByteArray::fromStdString(text); }

std::string_view view(const QByteArray& bytes) {
  return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

// Each byte of `sampling` stands for one component, the horizontal factor in its upper four bits
// and the vertical one in its lower four. An `inFirstScan` of 1 puts one component alone in the
// first scan.
QByteArray jpeg(std::uint32_t width, std::uint32_t height, std::vector<std::uint8_t> sampling,
                bool progressive, std::uint32_t inFirstScan = 0) {
  return bytes(jpegHeader({width, height, std::move(sampling), progressive, inFirstScan}));
}

const std::vector<std::uint8_t> kGrey = {0x11};
// A unit of 4:2:0 is 16 x 16 pixels and holds 2 x 2 + 1 + 1 = 6 blocks. 4:2:2 has 4 blocks to 16 x
// 8 pixels, 4:4:4 has 3 to 8 x 8.
const std::vector<std::uint8_t> k420 = {0x22, 0x11, 0x11};
const std::vector<std::uint8_t> k422 = {0x21, 0x11, 0x11};
const std::vector<std::uint8_t> k444 = {0x11, 0x11, 0x11};

// The grey progressive JPEG of 32000 x 32000 that took 2 GB to decode, and its parts: SOI,
// DQT, SOF2, DHT, SOS, EOI.
const QByteArray kProgressive = jpeg(32000, 32000, kGrey, true);
// SOI takes 2 bytes and DQT 69, so the frame header starts at 71; its 13 bytes and the 22 of DHT
// put the scan header at 106. These offsets hold only for a picture of one component, as a frame
// header grows by 3 bytes with each further one.
constexpr int kFrameAt = 2 + 69;
constexpr int kScanAt = kFrameAt + 13 + 22;

// A photo of `size` as a real picture of `format`, with its data.
QByteArray photo(QSize size, const char* format, bool progressive = false) {
  QImage image(size, QImage::Format_RGB32);
  QPainter painter(&image);
  QLinearGradient gradient(0, 0, size.width(), size.height());
  gradient.setColorAt(0, Qt::darkBlue);
  gradient.setColorAt(1, Qt::yellow);
  painter.fillRect(image.rect(), gradient);
  painter.end();
  QByteArray written;
  QBuffer buffer(&written);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  writer.setProgressiveScanWrite(progressive);
  writer.write(image);
  return written;
}

// By the rows below, 200 x 200 becomes 75 x 75 and 4000 x 3000 becomes 100 x 75, so the box is 75
// high and at least 100 wide.
const QSize kThumbnail(netskim::sites::kThumbnailWidth, netskim::sites::kThumbnailHeight);

}  // namespace

// The tests go in steps: the first checks what readPictureHeader takes from the bytes, the second
// how withinBounds judges such a header, and the third runs scaledPicture as a whole and looks
// only at its outcome. The first two need no image data; the third mixes bare headers with real
// pictures.
class PictureTest : public QObject {
  Q_OBJECT

 private slots:
  // What each header names, read from its bytes alone; a header cut short, malformed or of a
  // picture the decoders refuse anyway names nothing.
  void headersNameTheirSize_data() {
    QTest::addColumn<QByteArray>("picture");
    QTest::addColumn<bool>("read");
    QTest::addColumn<PictureFormat>("format");
    QTest::addColumn<quint32>("width");
    QTest::addColumn<quint32>("height");
    QTest::addColumn<quint32>("pixelBytes");
    QTest::addColumn<quint64>("coefficients");  // a JPEG's: 128 bytes a block of 8 x 8

    const auto row = [](const char* name, const QByteArray& picture, PictureFormat format,
                        quint32 width, quint32 height, quint32 pixelBytes = 4,
                        quint64 coefficients = 0) {
      QTest::newRow(name) << picture << true << format << width << height << pixelBytes
                          << coefficients;
    };
    // The format and the zeros only fill their columns: the test returns before comparing them
    // when `read` is false.
    const auto refused = [](const char* name, const QByteArray& picture) {
      QTest::newRow(name) << picture << false << PictureFormat::Png << 0u << 0u << 0u
                          << quint64{0};
    };
    const PictureFormat J = PictureFormat::Jpeg;
    // The rows below cut and patch this picture at fixed offsets, so its layout is checked first:
    // 106 bytes up to the scan header, 10 of SOS and 2 of EOI.
    QCOMPARE(kProgressive.size(), 118);
    row("progressive JPEG 32000 x 32000, no image data", kProgressive, J, 32000, 32000, 4,
        quint64{4000} * 4000 * 128);
    // 46000 / 8 = 5750 blocks each way, and 5750 * 5750 * 128 = 4,232,000,000 does not fit a
    // signed 32-bit integer, hence the 64-bit factor in front.
    row("progressive JPEG 46000 x 46000", jpeg(46000, 46000, kGrey, true), J, 46000, 46000, 4,
        quint64{5750} * 5750 * 128);
    // Units of 16 x 16 at 4:2:0, six blocks each; the last row of units half filled.
    row("progressive 4:2:0 photo 4000 x 3000", jpeg(4000, 3000, k420, true), J, 4000, 3000, 4,
        quint64{250} * 188 * 6 * 128);
    row("progressive 4:4:4 photo 4000 x 3000", jpeg(4000, 3000, k444, true), J, 4000, 3000, 4,
        quint64{500} * 375 * 3 * 128);
    row("baseline JPEG 65535 x 65535, read in one pass", jpeg(65535, 65535, k420, false), J,
        65535, 65535);
    // Baseline alone does not mean a single pass: with components left for later scans, the
    // coefficients of all three count, 125 * 125 * 3 * 128 = 6,000,000 bytes.
    row("baseline JPEG whose first scan lacks a component", jpeg(1000, 1000, k444, false, 1), J,
        1000, 1000, 4, quint64{125} * 125 * 3 * 128);
    // The length 10 is given because the literal holds a NUL byte that would end it. APP0's length
    // field, 4, counts itself and `JF`; the restart marker has no length, and the last two FF
    // bytes pad the marker that follows.
    const QByteArray before("\xff\xe0\x00\x04JF\xff\xd0\xff\xff", 10);  // APP0, RST0, fill
    row("JPEG with APP0, a restart marker and fill bytes before its tables",
        QByteArray(kProgressive).insert(2, before), J, 32000, 32000, 4,
        quint64{4000} * 4000 * 128);
    row("PNG 100000 x 100000", bytes(pngHeader(100000, 100000)), PictureFormat::Png, 100000,
        100000);
    row("PNG of 16-bit samples", bytes(pngHeader(300, 200, 16, 6)), PictureFormat::Png, 300,
        200, 8);
    row("GIF screen of 65535 x 65535", bytes(gifPicture(65535, 65535, {{0, 0, 1, 1}})),
        PictureFormat::Gif, 65535, 65535, 8);
    // Frames are given as left, top, width and height. The second reaches 60000 + 5000 = 65000 to
    // the right and the third 30000 + 30000 = 60000 down, so the width comes from one frame and
    // the height from another.
    row("GIF frames beyond a small screen",
        bytes(gifPicture(10, 10, {{0, 0, 5, 5}, {60000, 0, 5000, 10}, {0, 30000, 1, 30000}})),
        PictureFormat::Gif, 65000, 60000, 8);
    const QByteArray gif = bytes(gifPicture(10, 10, {{0, 0, 50000, 40000}}));
    row("GIF cut inside its frame's data", gif.left(gif.size() - 3), PictureFormat::Gif, 50000,
        40000, 8);
    // Lossy WebP stores a side as it is in 14 bits, up to 16383. Lossless stores it less one in 14
    // bits, up to 16384, and the extended canvas less one in 24 bits, up to 2^24.
    row("lossy WebP 16383 x 16383", bytes(webpHeader(WebPChunk::Lossy, 16383, 16383)),
        PictureFormat::WebP, 16383, 16383);
    row("lossless WebP 16384 x 16384", bytes(webpHeader(WebPChunk::Lossless, 16384, 16384)),
        PictureFormat::WebP, 16384, 16384, 8);
    row("extended WebP canvas of 2^24 x 2^24",
        bytes(webpHeader(WebPChunk::Extended, 1 << 24, 1 << 24)), PictureFormat::WebP, 1 << 24,
        1 << 24, 8);

    QByteArray twoFrames = kProgressive;
    twoFrames.insert(kFrameAt, kProgressive.mid(kFrameAt, 13));
    QByteArray scanFirst = kProgressive.left(kFrameAt) + kProgressive.mid(kScanAt, 10) +
                           kProgressive.mid(kFrameAt);
    // In the frame header 5 bytes of marker, length and precision come first, then 2 of height, 2
    // of width, the count of components, and the first one's id and sampling factors. So +5 and +6
    // are the height, and +11 the factors, where 0x01 means 0 across and 1 down.
    QByteArray noHeight = kProgressive;
    noHeight[kFrameAt + 5] = 0;
    noHeight[kFrameAt + 6] = 0;
    QByteArray zeroFactor = kProgressive;
    zeroFactor[kFrameAt + 11] = 0x01;
    refused("JPEG with bytes between its segments", QByteArray(kProgressive).insert(2, "x"));
    refused("JPEG cut inside its frame header", kProgressive.left(kFrameAt + 8));
    refused("JPEG cut before its scan", kProgressive.left(kScanAt));
    refused("JPEG with two frame headers", twoFrames);
    refused("JPEG with its scan before its frame", scanFirst);
    refused("JPEG of height 0", noHeight);
    refused("JPEG of a sampling factor 0", zeroFactor);
    refused("JPEG of two components", jpeg(100, 100, {0x11, 0x11}, false));
    refused("JPEG whose segment runs past the end", kProgressive.left(kScanAt + 6));
    refused("JPEG of its start alone", "\xff\xd8\xff");
    // Signature, chunk length, type and width end after 20 bytes, so 22 leave only half of the
    // height.
    refused("PNG cut inside its IHDR", bytes(pngHeader(100, 100)).left(22));
    refused("PNG of width 0", bytes(pngHeader(0, 100)));
    refused("PNG of width 2^31", bytes(pngHeader(0x80000000, 1)));
    refused("PNG whose first chunk is not IHDR",
            bytes(pngHeader(100, 100)).replace("IHDR", "IDAT"));
    refused("GIF without a frame", bytes(gifPicture(100, 100, {})));
    refused("GIF cut inside its screen", bytes(gifPicture(100, 100, {})).left(9));
    refused("GIF of one frame of no size", bytes(gifPicture(0, 0, {{0, 0, 0, 0}})));
    refused("WebP cut inside its canvas",
            bytes(webpHeader(WebPChunk::Extended, 100, 100)).left(26));
    refused("WebP of another chunk",
            bytes(webpHeader(WebPChunk::Lossy, 100, 100)).replace("VP8 ", "ALPH"));
    refused("empty", QByteArray());
    refused("SVG", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100000\"/>");
  }
  void headersNameTheirSize() {
    QFETCH(QByteArray, picture);
    QFETCH(bool, read);
    const std::optional<PictureHeader> header = netskim::gateway::readPictureHeader(view(picture));
    QCOMPARE(header.has_value(), read);
    if (!read) return;
    QTEST(header->format, "format");
    QTEST(header->width, "width");
    QTEST(header->height, "height");
    QTEST(header->pixelBytes, "pixelBytes");
    // QTEST fetches the column by the type of its argument, so the count is converted to the
    // quint64 the column was declared with.
    QTEST(quint64{header->coefficientBytes}, "coefficients");
  }

  // The bounds keep ordinary pictures, progressive photos of 12 megapixels among them, and
  // refuse what a header names beyond them, in pixels or in the bytes decoding takes.
  void boundsKeepOrdinaryPictures_data() {
    QTest::addColumn<QByteArray>("picture");
    QTest::addColumn<bool>("within");
    QTest::newRow("progressive JPEG 32000 x 32000") << kProgressive << false;
    QTest::newRow("progressive JPEG 46000 x 46000") << jpeg(46000, 46000, kGrey, true) << false;
    QTest::newRow("baseline JPEG 32000 x 32000") << jpeg(32000, 32000, k420, false) << false;
    QTest::newRow("baseline photo 6000 x 4000") << jpeg(6000, 4000, k420, false) << true;
    // At 4000 x 3000 the sampling decides: the coefficients take 36,096,000 bytes at 4:2:0,
    // 48,000,000 at 4:2:2 and 72,000,000 at 4:4:4, which is refused.
    QTest::newRow("progressive 4:2:0 photo 4000 x 3000") << jpeg(4000, 3000, k420, true) << true;
    QTest::newRow("progressive 4:2:2 photo 4000 x 3000") << jpeg(4000, 3000, k422, true) << true;
    QTest::newRow("progressive 4:4:4 photo 4000 x 3000") << jpeg(4000, 3000, k444, true) << false;
    // The coefficients take 375 * 250 * 6 * 128 = 72,000,000 bytes, so a size that passes as
    // baseline fails as progressive.
    QTest::newRow("progressive photo 6000 x 4000") << jpeg(6000, 4000, k420, true) << false;
    QTest::newRow("PNG 4000 x 3000") << bytes(pngHeader(4000, 3000, 8, 6)) << true;
    // The same 12,000,000 pixels as in the row before, but 96,000,000 bytes instead of 48,000,000.
    QTest::newRow("PNG 4000 x 3000, 16-bit") << bytes(pngHeader(4000, 3000, 16, 6)) << false;
    QTest::newRow("PNG 100000 x 100000") << bytes(pngHeader(100000, 100000)) << false;
    // In 32 bits this product would wrap round to 1 and seem tiny, so the pixels have to be
    // counted in wider arithmetic.
    QTest::newRow("PNG 2^31-1 squared") << bytes(pngHeader(0x7fffffff, 0x7fffffff)) << false;
    QTest::newRow("GIF 2000 x 1500") << bytes(gifPicture(2000, 1500, {{0, 0, 1, 1}})) << true;
    QTest::newRow("GIF 65535 x 65535") << bytes(gifPicture(65535, 65535, {{0, 0, 1, 1}}))
                                       << false;
    QTest::newRow("lossy WebP 4000 x 3000") << bytes(webpHeader(WebPChunk::Lossy, 4000, 3000))
                                            << true;
    QTest::newRow("lossy WebP 16383 x 16383")
        << bytes(webpHeader(WebPChunk::Lossy, 16383, 16383)) << false;
    QTest::newRow("extended WebP 2^24 x 2^24")
        << bytes(webpHeader(WebPChunk::Extended, 1 << 24, 1 << 24)) << false;
  }
  void boundsKeepOrdinaryPictures() {
    QFETCH(QByteArray, picture);
    const std::optional<PictureHeader> header = netskim::gateway::readPictureHeader(view(picture));
    // Every row needs a readable header, so that a refusal comes from the bounds and not from the
    // reader.
    QVERIFY(header);
    QTEST(netskim::gateway::withinBounds(*header, kThumbnail.width(), kThumbnail.height(), {}),
          "within");
  }

  // A picture beyond the bounds is refused from its header, unread; one whose header cannot
  // be read is not decoded either, even where a decoder would read it; ordinary pictures
  // are scaled down to the thumbnail's box, or kept at their size when they fit it. Small
  // bounds stand in for the standard ones where a decoder would take what the picture names.
  void scalingDecodesOnlyWithinBounds_data() {
    // Three outcomes are told apart: too large, not scaled though not too large, and scaled to the
    // size given.
    QTest::addColumn<QByteArray>("picture");
    QTest::addColumn<DecodeBounds>("bounds");
    QTest::addColumn<bool>("tooLarge");
    QTest::addColumn<QSize>("scaled");  // invalid: not scaled
    const DecodeBounds standard;
    const DecodeBounds small{256 * 256, 1024 * 1024};
    // 1024 / 8 = 128 blocks each way make 2,097,152 bytes of coefficients, twice the 1,048,576
    // bytes that the small bounds allow.
    QTest::newRow("progressive JPEG beyond the bytes")
        << jpeg(1024, 1024, kGrey, true) << small << true << QSize();
    QTest::newRow("baseline JPEG beyond the pixels")
        << jpeg(5200, 5200, kGrey, false) << standard << true << QSize();
    QTest::newRow("PNG beyond the pixels") << FakeInstance::png(QSize(1000, 1000)) << small << true
                                           << QSize();
    QTest::newRow("GIF beyond the pixels") << bytes(gifPicture(600, 600, {{0, 0, 600, 600}}))
                                           << small << true << QSize();
    QTest::newRow("JPEG with bytes between its segments")
        << QByteArray(jpeg(400, 300, kGrey, true)).insert(2, "x") << standard << false << QSize();
    QTest::newRow("BMP") << photo(QSize(400, 300), "bmp") << standard << false << QSize();
    QTest::newRow("progressive photo 4000 x 3000")
        << photo(QSize(4000, 3000), "jpeg", true) << standard << false << QSize(100, 75);
    QTest::newRow("baseline photo 4000 x 3000")
        << photo(QSize(4000, 3000), "jpeg") << standard << false << QSize(100, 75);
    // 25 * 25 * 128 = 80,000 bytes of coefficients pass the small bounds. The file has no image
    // data, yet a scaled picture is expected of it.
    QTest::newRow("progressive JPEG header within the bytes")
        << jpeg(200, 200, kGrey, true) << small << false << QSize(75, 75);
    QTest::newRow("PNG 400 x 300") << FakeInstance::png(QSize(400, 300)) << standard << false
                                   << QSize(100, 75);
    QTest::newRow("PNG that fits") << FakeInstance::png(QSize(8, 6)) << standard << false
                                   << QSize(8, 6);
    // The height is the tighter side: 300 / 75 = 4, so the width becomes 200 / 4 = 50.
    QTest::newRow("GIF 200 x 300") << bytes(gifPicture(200, 300, {{0, 0, 200, 300}}))
                                   << standard << false << QSize(50, 75);
  }
  void scalingDecodesOnlyWithinBounds() {
    QFETCH(QByteArray, picture);
    QFETCH(DecodeBounds, bounds);
    QFETCH(QSize, scaled);
    const netskim::gateway::Scaling scaling =
        netskim::gateway::scaledPicture(picture, kThumbnail, bounds);
    QTEST(scaling.tooLarge, "tooLarge");
    QCOMPARE(scaling.png.has_value(), scaled.isValid());
    // Decoding the result with its format fixed checks that the bytes are a PNG as well as their
    // size.
    if (scaling.png) QCOMPARE(QImage::fromData(*scaling.png, "PNG").size(), scaled);
  }
};

NETSKIM_TEST_MAIN(PictureTest)
#include "picture_tests.moc"
