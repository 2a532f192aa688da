#pragma once
// The host's message facility: Java code calls a method of a named game object with one
// string. Send works from any thread and delivers on the main thread at the next frame
// to the receiver listening under that object name, which decides what the method name
// means; a message for an object nobody listens under is dropped with a log line.
// Listen and Stop: main thread.
#include <functional>
#include <string>

namespace sdk::bridge {

class HostMessages {
public:
    using Receiver = std::function<void(const std::string& method, const std::string& argument)>;
    // One receiver per object name: a later Listen replaces it. Returns an id for Stop.
    static int Listen(const std::string& objectName, Receiver receiver);
    static void Stop(int id);
    static void Send(std::string objectName, std::string method, std::string argument);
};

} // namespace sdk::bridge
