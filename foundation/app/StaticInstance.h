#pragma once
// Singleton bases for the game's managers. Each concrete T has one static Instance:
// - StaticInstance<T>: the newest object wins.
// - Singleton<T>: the first live object wins; a later one destroys its own object when
//   it is created and leaves Instance (and its sequences) alone.
// - PersistentSingleton<T>: a Singleton whose object survives every scene swap.
// Subclasses that override Awake/OnDestroy/OnApplicationQuit call the base first, and
// return at once from Awake when IsDuplicate() says the base refused them.
#include "engine/core/Component.h"
#include "engine/core/Engine.h"

template <typename T>
class StaticInstance : public engine::Component {
public:
    static T* Instance() { return instance_.get(); }
    static void SetInstance(T* value) { instance_ = value; }

    void Awake() override { instance_ = static_cast<T*>(this); }

    void OnApplicationQuit() override {
        if (T* i = instance_.get()) i->StopAllSequences();
        instance_ = nullptr;
        engine::Destroy(gameObject());
    }

    void OnDestroy() override {
        if (instance_.get() == static_cast<T*>(this)) {
            StopAllSequences();
            instance_ = nullptr;
        }
    }

    bool IsDuplicate() const { return duplicate_; }

protected:
    bool duplicate_ = false;

private:
    static inline engine::Ref<T> instance_;
};

template <typename T>
class Singleton : public StaticInstance<T> {
public:
    void Awake() override {
        T* current = StaticInstance<T>::Instance();
        if (current && current != static_cast<T*>(this)) {
            this->duplicate_ = true;
            engine::Destroy(this->gameObject());
            return;
        }
        StaticInstance<T>::Awake();
    }
};

template <typename T>
class PersistentSingleton : public Singleton<T> {
public:
    void Awake() override {
        Singleton<T>::Awake();
        if (!this->duplicate_) engine::DontDestroyOnLoad(this->gameObject());
    }
};
