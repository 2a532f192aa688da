/*
 * Maps object names to receivers and queues messages for the main thread. The name is looked up at
 * delivery, not in Send, so a receiver registered in between gets the message and one stopped in
 * between does not.
 */
#include "sdk/bridge/HostMessages.h"

#include "engine/core/Log.h"
#include "engine/core/MainThreadDispatcher.h"

#include <map>

namespace sdk::bridge {
namespace {

struct Listener {
    int id = 0;
    HostMessages::Receiver receiver;
};
// Main thread only.
std::map<std::string, Listener>& listeners() {
    static std::map<std::string, Listener> l;
    return l;
}
int nextId = 0;

} // namespace

int HostMessages::Listen(const std::string& objectName, Receiver receiver) {
    // A replacement gets a new id, so Stop with the replaced listener's id finds nothing and
    // leaves the newer receiver in place.
    int id = ++nextId;
    listeners()[objectName] = {id, std::move(receiver)};
    return id;
}

void HostMessages::Stop(int id) {
    auto& l = listeners();
    for (auto it = l.begin(); it != l.end(); ++it) {
        if (it->second.id == id) {
            l.erase(it);
            return;
        }
    }
}

void HostMessages::Send(std::string objectName, std::string method, std::string argument) {
    engine::MainThreadDispatcher::Enqueue([objectName = std::move(objectName), method = std::move(method),
                                           argument = std::move(argument)] {
        auto& l = listeners();
        auto it = l.find(objectName);
        // An empty receiver counts as no listener, because calling an empty std::function would
        // throw.
        if (it == l.end() || !it->second.receiver) {
            engine::Log::Warning("[HostMessages] no object " + objectName + " for " + method);
            return;
        }
        Receiver r = it->second.receiver;  // the receiver may stop listening while it runs
        r(method, argument);
    });
}

} // namespace sdk::bridge
