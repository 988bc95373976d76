#pragma once
// A UDP socket with the shape the output sockets build on: a local port, bind (Connect)
// and Close, a connected state, the last error code, datagrams sent to an address and
// port (broadcast included) and read with their sender, and data-available and error
// events delivered on the main thread.
//
// Errors are never handed to a handler from inside the call that met them: they are
// recorded as LastErrorCode at once and delivered from the event loop afterwards, so a
// handler may open a modal dialog. An error met while an error handler is still running
// (its dialog open) is recorded but not delivered again. Error numbers are never 0.

#include "platform/event.h"

#include <QAbstractSocket>
#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>

class QUdpSocket;

namespace platform {

// Our socket error numbers. Qt's QAbstractSocket::SocketError e becomes
// kQtErrorBase + e, so that ConnectionRefusedError (0 in Qt) is not 0 here and
// UnknownSocketError (-1) becomes kUnknownSocketError.
namespace socketerror {
constexpr int kUnknownSocketError = 100;
constexpr int kQtErrorBase = 101;
constexpr int kAddressInUse = kQtErrorBase + QAbstractSocket::AddressInUseError; // 109
constexpr int kInvalidPort = 150;    // a port outside the range the socket accepts
constexpr int kInvalidAddress = 151; // an address text that is not dotted IPv4
int fromQt(QAbstractSocket::SocketError error);
} // namespace socketerror

// Dotted IPv4 text of exactly four decimal parts 0..255; a null address otherwise. Qt's
// own parser also takes "192.168.1" (as 192.168.0.1): a mistyped address must not
// become some other host.
QHostAddress strictIPv4(const QString &text);

struct Datagram {
    QByteArray data;
    QHostAddress address; // null when nothing was read
    int port = 0;
};

class UDPSocket {
public:
    UDPSocket();
    virtual ~UDPSocket();
    UDPSocket(const UDPSocket &) = delete;
    UDPSocket &operator=(const UDPSocket &) = delete;

    // The local port the socket binds to; while bound after asking for 0, the port the
    // system chose.
    int Port() const;
    void setPort(int port);

    // The local address Connect binds to; empty (the default) means the process's
    // configured bind address (platform::netconfig::bindAddress()).
    QString BindAddress() const { return bindAddress_; }
    void setBindAddress(const QString &address) { bindAddress_ = address; }

    // Binds to Port, closing first if already bound. Ports outside 0..65535 are refused.
    virtual void Connect();
    virtual void Close();
    bool IsConnected() const;
    // The number of the last error met, 0 after a successful bind or send.
    int LastErrorCode() const { return lastError_; }

    // The IPv4 address (dotted text) of the interface the socket sends from: the bound
    // address when bound to one, else the source address the routing table picks for
    // destination (nothing is sent to find it), else the first interface that is up.
    // Never 0.0.0.0: 127.0.0.1 when no other interface has an address.
    QString LocalAddress(const QString &destination = QString()) const;

    // Design values applied when binding: whether the socket receives what it sent
    // itself (its own broadcasts come back on Linux), and the multicast hop limit.
    bool SendToSelf() const { return sendToSelf_; }
    void setSendToSelf(bool on) { sendToSelf_ = on; }
    int RouterHops() const { return routerHops_; }
    void setRouterHops(int hops) { routerHops_ = hops; }

    // Sends one datagram to a dotted IPv4 address (broadcast allowed) and port. Answers
    // true when it left; false when not connected (silently) or on an error (reported).
    bool Write(const QString &address, int port, const QByteArray &data);
    // True while datagrams are queued for reading. Inside a data-available handler: while
    // the batch that event delivered still holds datagrams.
    bool PacketsAvailable() const;
    // The next queued datagram with its sender. The socket's own datagrams are skipped
    // unless SendToSelf is set; when nothing else is queued the answer has a null address.
    Datagram Read();
    // Drops every queued datagram.
    void Purge();

    // The most datagrams one data-available event hands over: under a flood the event
    // loop gets its turn between batches.
    static constexpr int kBatchSize = 64;

    Event<void()> DataAvailable;
    Event<void(int code, const QString &message)> Error;

protected:
    // Run from the event loop when datagrams are queued, with at most kBatchSize of them.
    // While datagrams remain after a run that read at least one, it is run again from the
    // event loop, so a handler may leave early and still see every datagram, in order.
    virtual void Event_DataAvailable() { DataAvailable.raise(); }
    // Run from the event loop for every error reported.
    virtual void Event_Error(int code, const QString &message) { Error.raise(code, message); }

    // Records code as LastErrorCode and queues Event_Error(code, message).
    void reportError(int code, const QString &message);
    // Lives as long as the socket: the context of its queued calls and timers.
    QObject *context() { return &context_; }

private:
    void replaceSocket();
    void deliverDataAvailable();
    void fetchBatch();
    void deliverError(int code, const QString &message);
    void onQtError(QAbstractSocket::SocketError error);
    bool isOwnDatagram(const QHostAddress &from, int port) const;

    QObject context_;
    QUdpSocket *socket_ = nullptr; // child of context_
    int port_ = 0;
    QString bindAddress_;
    bool sendToSelf_ = false;
    int routerHops_ = 32;
    int lastError_ = 0;
    bool qtErrorSeen_ = false;
    bool deliveringData_ = false;
    bool redeliveryQueued_ = false;
    bool inErrorHandler_ = false;
    bool fetching_ = false;
    QList<Datagram> batch_;   // read from the system, not yet handed to the reader
    QByteArray readBuffer_;   // room for the largest datagram
    quint64 readCount_ = 0;
    QList<QHostAddress> ownAddresses_;
};

} // namespace platform
