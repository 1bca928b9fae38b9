// netskim-gateway: answers Netskim's tabs from a metasearch instance's JSON search, on a
// loopback port that the program's proxy setting points at (scripts/live), as the program's
// live search does in-process.
// Usage: netskim-gateway INSTANCE-URL [--port N] [--allow-private LIST] [--log]

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QHostInfo>
#include <QUrl>
#include <algorithm>
#include <cstdio>

#include "gateway/gateway_server.h"
#include "site-layouts/port_file.h"

namespace {

int fail(const QString& message) {
  std::fprintf(stderr, "netskim-gateway: %s\n", qPrintable(message));
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace netskim::gateway;

  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName("netskim-gateway");

  QCommandLineParser options;
  options.setApplicationDescription(
      "Answers Netskim's searches on 127.0.0.1 from the JSON search of the metasearch instance "
      "at INSTANCE-URL, and passes the program's other requests on. Prints the port it listens "
      "on as the first line of its output.");
  options.addHelpOption();
  options.addPositionalArgument("INSTANCE-URL", "The instance, e.g. http://127.0.0.1:8888/");
  const QCommandLineOption portOption(
      "port", "Port to listen on; 0 (the default) picks a free one.", "port", "0");
  const QCommandLineOption portFileOption("port-file", "Also write the port into <file>.", "file");
  const QCommandLineOption tunnelPortOption(
      "tunnel-port", "The only port a CONNECT tunnel may go to (default 443).", "port", "443");
  const QCommandLineOption allowPrivateOption(
      "allow-private",
      "Loopback, link-local and private addresses the gateway may reach, which it refuses "
      "otherwise (for the instance, pictures and the requests it passes on): a comma-separated "
      "<list> of addresses, address:port, [IPv6]:port or networks (address/length), e.g. "
      "127.0.0.1:8888 for an instance on this machine.",
      "list");
  const QCommandLineOption logOption("log", "Write every request line and its outcome to stderr.");
  options.addOptions({portOption, portFileOption, tunnelPortOption, allowPrivateOption, logOption});
  options.process(app);

  if (options.positionalArguments().size() != 1) {
    return fail("name the instance: netskim-gateway INSTANCE-URL (see --help)");
  }
  const QUrl instance(options.positionalArguments().front(), QUrl::StrictMode);
  if (!instance.isValid() || instance.host().isEmpty() ||
      (instance.scheme() != "http" && instance.scheme() != "https")) {
    return fail("the instance must be an http:// or https:// address, not " +
                options.positionalArguments().front());
  }
  bool portIsNumber = false;
  const uint port = options.value(portOption).toUInt(&portIsNumber);
  if (!portIsNumber || port > 65535) return fail("the port must be a number from 0 to 65535");
  bool tunnelPortIsNumber = false;
  const uint tunnelPort = options.value(tunnelPortOption).toUInt(&tunnelPortIsNumber);
  if (!tunnelPortIsNumber || tunnelPort < 1 || tunnelPort > 65535) {
    return fail("the tunnel port must be a number from 1 to 65535");
  }

  RelayLimits limits;
  limits.tunnelPort = static_cast<quint16>(tunnelPort);
  for (const QString& list : options.values(allowPrivateOption)) {
    if (const std::optional<QString> wrong = limits.reachable.allowList(list)) {
      return fail("--allow-private takes addresses, address:port or networks, not \"" + *wrong +
                  "\"");
    }
  }
  // An instance at a refused address would fail every search: say so now.
  const auto instancePort =
      static_cast<quint16>(instance.port(instance.scheme() == "https" ? 443 : 80));
  const QList<QHostAddress> instanceAddresses = QHostInfo::fromName(instance.host()).addresses();
  if (!instanceAddresses.isEmpty() &&
      std::none_of(instanceAddresses.begin(), instanceAddresses.end(), [&](const QHostAddress& a) {
        return limits.reachable.allows(a, instancePort);
      })) {
    const QHostAddress& address = instanceAddresses.front();
    const QString written = address.protocol() == QAbstractSocket::IPv6Protocol
                                ? "[" + address.toString() + "]"
                                : address.toString();
    const QString kind = AddressPolicy::restrictedKind(address);
    const QString what = instance.host() == address.toString()
                             ? QStringLiteral("address %1 is %2").arg(address.toString(), kind)
                             : QStringLiteral("host %1 is %2, %3").arg(instance.host(),
                                                                  address.toString(), kind);
    return fail(QStringLiteral("the instance's %1, which the gateway reaches only when told: "
                               "start it with --allow-private %2:%3")
                    .arg(what, written)
                    .arg(instancePort));
  }
  GatewayServer server(instance, netskim::sites::SiteHosts{}, limits);
  server.setLogging(options.isSet(logOption));
  if (!server.listen(static_cast<quint16>(port))) {
    return fail("cannot listen on 127.0.0.1: " + server.errorString());
  }
  if (!netskim::sites::announcePort(server.port(),
                                   options.value(portFileOption).toStdString())) {
    return fail("cannot write the port file " + options.value(portFileOption));
  }
  std::fprintf(stderr, "netskim-gateway: listening on 127.0.0.1:%u for the instance at %s\n",
               static_cast<unsigned>(server.port()), qPrintable(instance.toDisplayString()));
  return app.exec();
}
