#pragma once
// The condition a tooltip shows by: a named predicate that the scene factory binds when
// it builds the tooltip (the name goes into logs). An unbound condition answers false.
#include <functional>
#include <string>

class ToolTipCondition {
public:
    ToolTipCondition() = default;
    ToolTipCondition(std::string name, std::function<bool()> predicate)
        : name_(std::move(name)), predicate_(std::move(predicate)) {}

    const std::string& name() const { return name_; }
    bool bound() const { return static_cast<bool>(predicate_); }
    bool Invoke() const { return predicate_ ? predicate_() : false; }

private:
    std::string name_;
    std::function<bool()> predicate_;
};
