// The recording platform: Windows Sockets as a test sets them up.
#include "machine.h"
#include "../net.h"

using namespace machine;

// Socket services answered from state a test sets up, not from the network. Starting fails while
// sockets are marked absent and otherwise reports the configured version. Stream sockets get
// increasing handles, each tracked with its bound port (0 while unbound). Binding refuses an
// unknown socket, a port marked taken, or a port any open socket already holds. Every call passes
// a call text and its result to record, and functions that return a value return what record gives
// back.
int platNetStart(int* major, int* minor) {
    if (!st().socketsThere) return record(-1, "netStart()");
    if (major) *major = st().socketsMajor;
    if (minor) *minor = st().socketsMinor;
    return record(0, "netStart()");
}

void platNetStop() { record(0, "netStop()"); }

int platNetProtocolKnown(const char* name) {
    return record(name && !st().missingProtocols.count(name) ? 1 : 0, std::string("protocolKnown(") + q(name) + ")");
}

PlatSocket platNetStreamSocket(int protocol) {
    PlatSocket s = st().nextSocket++;
    st().openSockets[s] = 0;
    record(0, "streamSocket(" + std::to_string(protocol) + ")");
    return s;
}

int platNetBindAnyAddress(PlatSocket socket, int port) {
    std::string call = "bind(" + std::to_string(port) + ")";
    auto it = st().openSockets.find(socket);
    if (it == st().openSockets.end() || st().takenPorts.count(port)) return record(-1, call);
    for (const auto& kv : st().openSockets)
        if (kv.second == port) return record(-1, call);
    it->second = port;
    return record(0, call);
}

int platNetListen(PlatSocket socket, int backlog) {
    return record(st().openSockets.count(socket) ? 0 : -1, "listen(" + std::to_string(backlog) + ")");
}

void platNetClose(PlatSocket socket) {
    st().openSockets.erase(socket);
    record(0, "closeSocket()");
}
