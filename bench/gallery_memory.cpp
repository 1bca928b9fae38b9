// What a gallery page of pictures to be scaled costs the gateway: an image search of ten
// results that name only their full picture, through a gateway on loopback answering from a
// fake instance, and the ten thumbnails then asked at once, as the viewer asks them. Prints
// the peak of the process's resident memory from the search's start (Linux's VmHWM, reset
// before it) over what it held before, and what each thumbnail's answer began with.
// Run it alone, under a bound: prlimit --as=4000000000 build/bench/gallery_memory KIND.
//
// Usage: gallery_memory KIND [COUNT]
// KIND: progressive-32000 (a grey progressive JPEG header of 32000 x 32000, no image data),
// progressive-46000, photo (a 4000 x 3000 progressive colour JPEG), photo-baseline, small
// (a 400 x 300 PNG). COUNT: the results, 10 unless given.
#include "ask_gateway.h"
#include "crafted_pictures.h"
#include "fake_instance.h"
#include "gateway/gateway_server.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QJsonObject>
#include <QPainter>
#include <QRegularExpression>
#include <QTcpSocket>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace netskim;
using namespace netskim::test;

namespace {

// The peak resident memory, in MiB; resetting it first when asked.
double peakMiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024;
  }
  return -1;
}

void resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

QByteArray photo(bool progressive) {
  QImage image(4000, 3000, QImage::Format_RGB32);
  QPainter painter(&image);
  QLinearGradient gradient(0, 0, 4000, 3000);
  gradient.setColorAt(0, Qt::darkBlue);
  gradient.setColorAt(1, Qt::yellow);
  painter.fillRect(image.rect(), gradient);
  for (int i = 0; i < 200; ++i) painter.drawEllipse(QPoint(i * 20, (i * 37) % 3000), 90, 60);
  painter.end();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "jpeg");
  writer.setProgressiveScanWrite(progressive);
  writer.setQuality(80);
  writer.write(image);
  return bytes;
}

QByteArray pictureOf(const QString& kind) {
  const auto header = [](std::uint32_t side) {
    return QByteArray::fromStdString(jpegHeader({side, side, {0x11}, true, 0}));
  };
  if (kind == "progressive-32000") return header(32000);
  if (kind == "progressive-46000") return header(46000);
  if (kind == "photo") return photo(true);
  if (kind == "photo-baseline") return photo(false);
  if (kind == "small") return FakeInstance::png(QSize(400, 300));
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  const QString kind = argc > 1 ? QString::fromLatin1(argv[1]) : QString();
  const int count = argc > 2 ? std::atoi(argv[2]) : 10;
  const QByteArray picture = pictureOf(kind);
  if (picture.isEmpty() || count < 1) {
    std::fprintf(stderr, "usage: gallery_memory progressive-32000|progressive-46000|photo|"
                         "photo-baseline|small [COUNT]\n");
    return 2;
  }

  FakeInstance instance;
  gateway::RelayLimits limits;
  limits.reachable = gateway::AddressPolicy::loopback();
  gateway::GatewayServer gateway(instance.url(), sites::SiteHosts{}, limits, {});
  gateway.listen(0);
  const auto pictures = [&](QJsonObject& result, int i) {
    result["img_src"] = instance.pictureAddress(QStringLiteral("full%1").arg(i));
    instance.picture(QStringLiteral("full%1").arg(i), {200, picture, "image/jpeg"});
  };
  instance.answer("images", 1, {200, FakeInstance::results("pic", 1, count, 0, pictures)});

  const double before = peakMiB();
  resetPeak();
  const double held = peakMiB();
  QElapsedTimer clock;
  clock.start();
  const QByteArray page =
      askGateway(gateway.port(), "http://images.google.com/images?q=cats&start=0");
  QRegularExpressionMatchIterator found =
      QRegularExpression("src=(/images\\?q=tbn:[0-9a-f]+):").globalMatch(QString::fromLatin1(page));
  std::vector<std::unique_ptr<QTcpSocket>> askers;
  std::vector<QByteArray> answers;
  while (found.hasNext()) {
    const QByteArray target = found.next().captured(1).toLatin1() + ":x";
    askers.push_back(std::make_unique<QTcpSocket>());
    askers.back()->connectToHost(QHostAddress::LocalHost, gateway.port());
    askers.back()->write("GET http://images.google.com" + target +
                         " HTTP/1.1\r\nHost: images.google.com\r\n\r\n");
  }
  answers.resize(askers.size());
  waitUntil(
      [&] {
        bool all = true;
        for (std::size_t i = 0; i < askers.size(); ++i) {
          answers[i] += askers[i]->readAll();
          all = all && askers[i]->state() == QAbstractSocket::UnconnectedState;
        }
        return all;
      },
      120000);
  const double peak = peakMiB();
  const qint64 took = clock.elapsed();
  std::printf("%s: picture of %lld bytes, %zu thumbnails asked\n", qPrintable(kind),
              static_cast<long long>(picture.size()), askers.size());
  for (const QByteArray& answer : answers) {
    std::printf("  %s (%lld bytes)\n", answer.left(answer.indexOf('\r')).constData(),
                static_cast<long long>(answer.size()));
  }
  std::printf("resident before: %.1f MiB (peak %.1f MiB while the picture was made); "
              "peak during the search: %.1f MiB, %.1f MiB above; %lld ms\n",
              held, before, peak, peak - held, static_cast<long long>(took));
  return 0;
}
