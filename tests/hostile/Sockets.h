#pragma once
// The few socket calls the hostile server needs, over Winsock or POSIX sockets (chosen in CMake).
// Every listening socket is bound to 127.0.0.1 only.

#include <cstddef>
#include <cstdint>

namespace mk::hostile::net {

using Socket = std::intptr_t;
inline constexpr Socket InvalidSocket = -1;

// Holds the socket library open for its lifetime (Winsock needs it; POSIX does nothing).
class Library {
public:
    Library();
    ~Library();
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
};

// A socket bound to a free loopback port; listening when `listening`.
Socket bindLoopback(unsigned short& port, bool listening);
// True when the socket has something to read (or a connection to accept) within ms.
bool waitReadable(Socket s, int ms);
Socket acceptOne(Socket listener);
// The bytes read, 0 at the end of the stream, negative on an error.
long receiveSome(Socket s, char* buffer, std::size_t size);
// False when the peer went away before everything was sent.
bool sendAll(Socket s, const char* data, std::size_t size);
// Ends the server's side gracefully: the client reads everything sent, then the end.
void shutdownSend(Socket s);
// Ends both directions: wakes a send blocked on a peer that stopped reading.
void shutdownBoth(Socket s);
void closeSocket(Socket s);

}  // namespace mk::hostile::net
