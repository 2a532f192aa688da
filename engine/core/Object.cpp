#include "engine/core/Object.h"

namespace engine {
namespace {
int g_nextInstanceId = 0;
}

Object::Object() : instanceId_(++g_nextInstanceId), token_(std::make_shared<detail::AliveToken>()) {
    token_->object = this;
}

Object::Object(const Object&) : Object() {}

Object::~Object() { token_->object = nullptr; }

} // namespace engine
