/*
 * Gives engine objects their identity and liveness token, and stops the program when a checked Ref
 * is used while empty.
 */
#include "engine/core/Object.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"

#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>

namespace engine {
namespace {
int g_nextInstanceId = 0;
}

Object::Object() : instanceId_(++g_nextInstanceId), token_(std::make_shared<detail::AliveToken>()) {
    token_->object = this;
}

Object::Object(const Object&) : Object() {}

// Refs share ownership of the token, so it outlives the object and they read null from it.
Object::~Object() { token_->object = nullptr; }

namespace detail {
void EmptyRefDereferenced(const char* typeName) {
    int status = 0;
    char* readable = abi::__cxa_demangle(typeName, nullptr, nullptr, &status);
    const std::string line =
        std::string("[Ref] an empty Ref<") + (status == 0 && readable ? readable : typeName) + "> was dereferenced";
    // __cxa_demangle allocates with malloc; free accepts the null it returns on failure.
    std::free(readable);
    Log::Error(line);
    std::fprintf(stderr, "%s\n", line.c_str());  // the log may be buffered or off
    std::abort();
}
} // namespace detail

} // namespace engine
