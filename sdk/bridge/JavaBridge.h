#pragma once
// The stand-in for the host's Java bridge: Java classes found by name, static and
// instance methods called by name with object, string, bool, int, long and float
// arguments, static fields read by name, and interface proxies that game code implements
// and Java code calls back. There is no JVM: the "classes" are C++ objects that the
// stand-in plug-ins register on the class path (JavaClasses.cpp).
//
// A call to a method the object lacks, or with arguments of the wrong kinds, logs
// "[JavaBridge] ..." and returns an empty value, as a failed call would raise an
// exception that the caller logs. Nothing throws across this API.
//
// Threads: calls into Java objects from the main thread; the objects' own state is theirs
// to guard. Proxies are called on whatever thread the Java code runs (a plug-in's worker):
// a proxy hands its work to the main thread before touching game state.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace sdk::bridge {

class JavaObject;
class JavaProxy;
using JavaRef = std::shared_ptr<JavaObject>;
using ProxyRef = std::shared_ptr<JavaProxy>;
using JavaValue = std::variant<std::monostate, bool, int, int64_t, float, std::string, JavaRef, ProxyRef>;
using JavaArgs = std::vector<JavaValue>;

// The argument at `index` when it holds a T; null otherwise.
template <class T>
const T* Arg(const JavaArgs& args, size_t index) {
    return index < args.size() ? std::get_if<T>(&args[index]) : nullptr;
}

class JavaObject : public std::enable_shared_from_this<JavaObject> {
public:
    explicit JavaObject(std::string className) : className_(std::move(className)) {}
    virtual ~JavaObject() = default;
    const std::string& className() const { return className_; }

    JavaValue Call(std::string_view method, const JavaArgs& args = {});
    // For a class object: a static method is a method of the class object.
    JavaValue CallStatic(std::string_view method, const JavaArgs& args = {}) { return Call(method, args); }
    JavaValue GetStatic(std::string_view field) const;
    bool HasMethod(std::string_view method) const;

protected:
    // The method answers for its own argument kinds: it returns false in `ok` (logged
    // by Call) when they do not fit.
    using Method = std::function<JavaValue(const JavaArgs& args, bool& ok)>;
    void Define(std::string name, Method method) { methods_[std::move(name)] = std::move(method); }
    void DefineField(std::string name, std::function<JavaValue()> read) { fields_[std::move(name)] = std::move(read); }

private:
    std::string className_;
    std::map<std::string, Method, std::less<>> methods_;
    std::map<std::string, std::function<JavaValue()>, std::less<>> fields_;
};

// A Java interface implemented by game code: Java calls its methods by name.
class JavaProxy : public std::enable_shared_from_this<JavaProxy> {
public:
    explicit JavaProxy(std::string interfaceName) : interfaceName_(std::move(interfaceName)) {}
    virtual ~JavaProxy() = default;
    const std::string& interfaceName() const { return interfaceName_; }
    // Any thread (the caller's).
    virtual void Invoke(std::string_view method, const JavaArgs& args) = 0;

private:
    std::string interfaceName_;
};

class JavaClass {
public:
    // The class object of that name; null (logged) when the class path lacks it.
    static JavaRef Find(std::string_view className);
    // Tests: puts a class on the class path (replacing one of the same name), or takes
    // it off with a null object; Reset brings back the stand-in's own class path.
    static void RegisterForTests(const std::string& className, JavaRef classObject);
    static void Reset();
};

} // namespace sdk::bridge
