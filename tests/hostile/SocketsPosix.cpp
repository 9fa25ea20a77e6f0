/*
 * Carries out the server's socket calls on POSIX descriptors, turning the system's error returns
 * into InvalidSocket, false or a negative count, and keeps no state of its own.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "tests/hostile/Sockets.h"

namespace mk::hostile::net {

namespace {

int raw(Socket s) {
    return static_cast<int>(s);
}

}  // namespace

Library::Library() = default;
Library::~Library() = default;

Socket bindLoopback(unsigned short& port, bool listening) {
    const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    if (s < 0) {
        return InvalidSocket;
    }
    // Port 0 from the zeroed address lets the system choose a free port, and getsockname then
    // reads the choice back into addr.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof(addr);
    if (bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 ||
        getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len) != 0 ||
        (listening && listen(s, 16) != 0)) {
        close(s);
        return InvalidSocket;
    }
    port = ntohs(addr.sin_port);
    return s;
}

bool waitReadable(Socket s, int ms) {
    pollfd p{raw(s), POLLIN, 0};
    // poll also returns 1 for a hang-up or an error, which the next receive then reports; a
    // timeout (0) and a failure (-1) both give false.
    return poll(&p, 1, ms) == 1;
}

Socket acceptOne(Socket listener) {
    const int s = accept4(raw(listener), nullptr, nullptr, SOCK_CLOEXEC);
    return s < 0 ? InvalidSocket : s;
}

long receiveSome(Socket s, char* buffer, std::size_t size) {
    return recv(raw(s), buffer, size, 0);
}

bool sendAll(Socket s, const char* data, std::size_t size) {
    // One send may take only part of the bytes, so the loop goes on from where it stopped.
    while (size > 0) {
        // No SIGPIPE when the client has already gone.
        const ssize_t n = send(raw(s), data, size, MSG_NOSIGNAL);
        if (n <= 0) {
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

void shutdownSend(Socket s) {
    shutdown(raw(s), SHUT_WR);
}

void shutdownBoth(Socket s) {
    // The descriptor stays allocated, so the worker using it can still close it.
    shutdown(raw(s), SHUT_RDWR);
}

void closeSocket(Socket s) {
    close(raw(s));
}

}  // namespace mk::hostile::net
