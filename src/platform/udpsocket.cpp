#include "platform/udpsocket.h"

#include "platform/netconfig.h"

#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QStringList>
#include <QVariant>
#include <QUdpSocket>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {

namespace socketerror {
int fromQt(QAbstractSocket::SocketError error)
{
    const int e = static_cast<int>(error);
    return e < 0 ? kUnknownSocketError : kQtErrorBase + e;
}
} // namespace socketerror

QHostAddress strictIPv4(const QString &text)
{
    const QStringList parts = text.trimmed().split(QLatin1Char('.'));
    if (parts.size() != 4)
        return {};
    quint32 v = 0;
    for (const QString &part : parts) {
        bool ok = false;
        const uint n = part.toUInt(&ok, 10);
        if (!ok || part.isEmpty() || part.size() > 3 || n > 255 || !part.at(0).isDigit())
            return {};
        v = (v << 8) | n;
    }
    return QHostAddress(v);
}

namespace {

QHostAddress ipv4(const QString &text) { return strictIPv4(text); }

// The source address the kernel would pick to reach destination: a connected UDP socket
// sends nothing, but getsockname() then answers the chosen interface's address.
QHostAddress routedSourceAddress(const QHostAddress &destination)
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return {};
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on); // connect() to a broadcast needs it
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(netconfig::kDefaultArtNetPort);
    to.sin_addr.s_addr = htonl(destination.toIPv4Address());
    QHostAddress result;
    sockaddr_in local{};
    socklen_t len = sizeof local;
    if (::connect(fd, reinterpret_cast<sockaddr *>(&to), sizeof to) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr *>(&local), &len) == 0
        && local.sin_addr.s_addr != htonl(INADDR_ANY))
        result = QHostAddress(ntohl(local.sin_addr.s_addr));
    ::close(fd);
    return result;
}

// Without a route: the interface whose subnet holds destination, else the first one up.
QHostAddress interfaceAddressFor(const QHostAddress &destination)
{
    QHostAddress firstUp;
    for (const QNetworkInterface &itf : QNetworkInterface::allInterfaces()) {
        const auto flags = itf.flags();
        if (!(flags & QNetworkInterface::IsUp) || (flags & QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry &entry : itf.addressEntries()) {
            if (entry.ip().protocol() != QAbstractSocket::IPv4Protocol)
                continue;
            if (!destination.isNull() && destination.isInSubnet(entry.ip(), entry.prefixLength()))
                return entry.ip();
            if (firstUp.isNull())
                firstUp = entry.ip();
        }
    }
    return firstUp;
}

} // namespace

UDPSocket::UDPSocket()
{
    replaceSocket();
}

UDPSocket::~UDPSocket()
{
    // Queued deliveries die with context_; nothing may reach a half-destroyed subclass.
    QObject::disconnect(socket_, nullptr, &context_, nullptr);
    socket_->close();
}

int UDPSocket::Port() const
{
    return port_ == 0 && IsConnected() ? socket_->localPort() : port_;
}

void UDPSocket::setPort(int port)
{
    port_ = port;
}

bool UDPSocket::IsConnected() const
{
    return socket_->state() == QAbstractSocket::BoundState;
}

// Qt's socket engine records only the first error it meets and answers that one ever
// after, so a socket that failed to bind would name its bind error for every later
// failed send. Each bind therefore starts on a new QUdpSocket.
void UDPSocket::replaceSocket()
{
    if (socket_) {
        QObject::disconnect(socket_, nullptr, &context_, nullptr);
        socket_->close();
        socket_->deleteLater(); // Connect may run inside one of its signals
    }
    socket_ = new QUdpSocket(&context_);
    QObject::connect(socket_, &QUdpSocket::readyRead, &context_, [this] { deliverDataAvailable(); });
    QObject::connect(socket_, &QUdpSocket::errorOccurred, &context_,
                     [this](QAbstractSocket::SocketError e) { onQtError(e); });
}

void UDPSocket::Connect()
{
    replaceSocket();
    batch_.clear();
    if (port_ < 0 || port_ > 65535) {
        reportError(socketerror::kInvalidPort, QStringLiteral("Invalid port number %1").arg(port_));
        return;
    }
    const QString addressText = bindAddress_.isEmpty() ? netconfig::bindAddress() : bindAddress_;
    const QHostAddress address = ipv4(addressText);
    if (address.isNull()) {
        reportError(socketerror::kInvalidAddress, QStringLiteral("Invalid bind address \"%1\"").arg(addressText));
        return;
    }
    qtErrorSeen_ = false;
    // Not shared: a second program on the same port would take part of our unicast traffic.
    if (!socket_->bind(address, static_cast<quint16>(port_), QAbstractSocket::DontShareAddress)) {
        if (!qtErrorSeen_)
            reportError(socketerror::fromQt(socket_->error()), socket_->errorString());
        return;
    }
    socket_->setSocketOption(QAbstractSocket::MulticastLoopbackOption, QVariant(sendToSelf_ ? 1 : 0));
    socket_->setSocketOption(QAbstractSocket::MulticastTtlOption, QVariant(routerHops_));
    ownAddresses_.clear();
    if (address == QHostAddress(QHostAddress::AnyIPv4)) {
        for (const QHostAddress &a : QNetworkInterface::allAddresses())
            if (a.protocol() == QAbstractSocket::IPv4Protocol)
                ownAddresses_ << a;
    } else {
        ownAddresses_ << address;
    }
    lastError_ = 0;
}

void UDPSocket::Close()
{
    socket_->close();
    batch_.clear();
}

QString UDPSocket::LocalAddress(const QString &destination) const
{
    const QHostAddress bound = IsConnected() ? socket_->localAddress() : ipv4(bindAddress_);
    if (bound.protocol() == QAbstractSocket::IPv4Protocol && bound != QHostAddress(QHostAddress::AnyIPv4))
        return bound.toString();
    if (bindAddress_.isEmpty() && !IsConnected()) {
        const QHostAddress configured = ipv4(netconfig::bindAddress());
        if (!configured.isNull() && configured != QHostAddress(QHostAddress::AnyIPv4))
            return configured.toString();
    }
    const QHostAddress target = ipv4(destination);
    QHostAddress found = target.isNull() ? QHostAddress() : routedSourceAddress(target);
    if (found.isNull())
        found = interfaceAddressFor(target);
    return found.isNull() ? QStringLiteral("127.0.0.1") : found.toString();
}

bool UDPSocket::Write(const QString &address, int port, const QByteArray &data)
{
    if (!IsConnected())
        return false;
    const QHostAddress to = ipv4(address);
    if (to.isNull()) {
        reportError(socketerror::kInvalidAddress, QStringLiteral("Invalid destination address \"%1\"").arg(address));
        return false;
    }
    if (port < 1 || port > 65535) {
        reportError(socketerror::kInvalidPort, QStringLiteral("Invalid port number %1").arg(port));
        return false;
    }
    qtErrorSeen_ = false;
    const qint64 sent = socket_->writeDatagram(data, to, static_cast<quint16>(port));
    if (sent != data.size()) {
        if (!qtErrorSeen_)
            reportError(socketerror::fromQt(socket_->error()), socket_->errorString());
        return false;
    }
    lastError_ = 0;
    return true;
}

bool UDPSocket::PacketsAvailable() const
{
    if (!batch_.isEmpty())
        return true;
    return !deliveringData_ && IsConnected() && socket_->hasPendingDatagrams();
}

Datagram UDPSocket::Read()
{
    if (batch_.isEmpty() && !deliveringData_)
        fetchBatch();
    if (batch_.isEmpty())
        return {};
    ++readCount_;
    return batch_.takeFirst();
}

void UDPSocket::Purge()
{
    batch_.clear();
    while (IsConnected() && socket_->hasPendingDatagrams()) {
        fetchBatch();
        batch_.clear();
    }
}

// Tops the batch up from the system's queue. Qt's QUdpSocket raises readyRead once and
// then, until the next read call, keeps its read notifications off; a notification that
// finds the queue already emptied (the GLib dispatcher hands out notifications polled
// before an earlier handler read on) would leave them off for good. So every top-up makes
// at least one read call, even when nothing seems queued: a call that finds nothing
// still switches Qt's notifications back on.
void UDPSocket::fetchBatch()
{
    if (!IsConnected() || batch_.size() >= kBatchSize)
        return;
    if (readBuffer_.isEmpty())
        readBuffer_.resize(65536); // larger than any IPv4 UDP payload
    fetching_ = true;
    while (batch_.size() < kBatchSize) {
        QHostAddress from;
        quint16 port = 0;
        const qint64 n = socket_->readDatagram(readBuffer_.data(), readBuffer_.size(), &from, &port);
        if (n < 0)
            break; // the queue is empty, or an error of an earlier send surfaced
        if (!sendToSelf_ && isOwnDatagram(from, port))
            continue;
        bool mapped = false;
        const quint32 v4 = from.toIPv4Address(&mapped);
        if (mapped)
            from = QHostAddress(v4);
        batch_.append(Datagram{QByteArray(readBuffer_.constData(), n), from, port});
    }
    fetching_ = false;
}

bool UDPSocket::isOwnDatagram(const QHostAddress &from, int port) const
{
    if (port != socket_->localPort())
        return false;
    bool ok = false;
    const QHostAddress v4(from.toIPv4Address(&ok));
    return ok && ownAddresses_.contains(v4);
}

void UDPSocket::reportError(int code, const QString &message)
{
    lastError_ = code;
    QMetaObject::invokeMethod(
        &context_, [this, code, message] { deliverError(code, message); }, Qt::QueuedConnection);
}

void UDPSocket::onQtError(QAbstractSocket::SocketError error)
{
    // While topping up the batch: "nothing queued" ends the read, and the port-unreachable
    // answer to an earlier send (it surfaces on the next read on Linux) is no fault of
    // the receiving side.
    if (fetching_
        && (error == QAbstractSocket::TemporaryError || error == QAbstractSocket::ConnectionRefusedError))
        return;
    qtErrorSeen_ = true;
    reportError(socketerror::fromQt(error), socket_->errorString());
}

void UDPSocket::deliverError(int code, const QString &message)
{
    if (inErrorHandler_)
        return;
    inErrorHandler_ = true;
    Event_Error(code, message);
    inErrorHandler_ = false;
}

void UDPSocket::deliverDataAvailable()
{
    if (deliveringData_)
        return; // the running handler reads on, or the re-delivery below catches up
    fetchBatch();
    if (batch_.isEmpty())
        return;
    deliveringData_ = true;
    const quint64 before = readCount_;
    Event_DataAvailable();
    deliveringData_ = false;
    // Datagrams still waiting are offered again from the event loop, whether or not more
    // arrive, as long as the handler takes some each time.
    if (readCount_ != before && !redeliveryQueued_ && IsConnected()
        && (!batch_.isEmpty() || socket_->hasPendingDatagrams())) {
        redeliveryQueued_ = true;
        QMetaObject::invokeMethod(
            &context_,
            [this] {
                redeliveryQueued_ = false;
                deliverDataAvailable();
            },
            Qt::QueuedConnection);
    }
}

} // namespace platform
