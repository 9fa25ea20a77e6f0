/*
 * Thin wrappers over Winsock that let callers work with the portable Socket handle and
 * InvalidSocket instead of SOCKET and its error values. A Library object has to be alive around
 * every other call, because it starts and ends Winsock for the process. A listener comes from
 * bindLoopback, is polled with waitReadable and handed to acceptOne, and each socket obtained is
 * given back through closeSocket.
 */
#include <winsock2.h>
#include <ws2tcpip.h>

#include "tests/hostile/Sockets.h"

namespace mk::hostile::net {

namespace {

SOCKET raw(Socket s) {
    return static_cast<SOCKET>(s);
}

}  // namespace

Library::Library() {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
}

Library::~Library() {
    WSACleanup();
}

// Port 0 in the zeroed address lets the system choose a free port, which getsockname then reads
// back. The port argument is written only on success.
Socket bindLoopback(unsigned short& port, bool listening) {
    const SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET) {
        return InvalidSocket;
    }
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int len = sizeof(addr);
    if (bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 ||
        getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len) != 0 ||
        (listening && listen(s, 16) != 0)) {
        closesocket(s);
        return InvalidSocket;
    }
    port = ntohs(addr.sin_port);
    return static_cast<Socket>(s);
}

bool waitReadable(Socket s, int ms) {
    fd_set ready;
    FD_ZERO(&ready);
    FD_SET(raw(s), &ready);
    // Splits milliseconds into seconds and microseconds: 1500 gives 1 s and 500000 us.
    timeval wait{ms / 1000, ms % 1000 * 1000};
    return select(0, &ready, nullptr, nullptr, &wait) == 1;
}

Socket acceptOne(Socket listener) {
    const SOCKET s = accept(raw(listener), nullptr, nullptr);
    return s == INVALID_SOCKET ? InvalidSocket : static_cast<Socket>(s);
}

long receiveSome(Socket s, char* buffer, std::size_t size) {
    return recv(raw(s), buffer, static_cast<int>(size), 0);
}

bool sendAll(Socket s, const char* data, std::size_t size) {
    while (size > 0) {
        const int n = send(raw(s), data, static_cast<int>(size), 0);
        if (n <= 0) {
            return false;
        }
        // send may take only part of the data, so the rest goes out in the next pass.
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

void shutdownSend(Socket s) {
    shutdown(raw(s), SD_SEND);
}

void shutdownBoth(Socket s) {
    shutdown(raw(s), SD_BOTH);
}

void closeSocket(Socket s) {
    closesocket(raw(s));
}

}  // namespace mk::hostile::net
