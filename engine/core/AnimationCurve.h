#pragma once
// A curve of keys (time, value, in and out slopes) evaluated as cubic Hermite segments.
// Outside its keys the curve holds the first or last value; an empty curve is 0.
// An infinite tangent makes its segment a step (the value holds until the next key).
// A plain value: copy it freely; not synchronised.
#include <initializer_list>
#include <vector>

namespace engine {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;   // slope arriving at the key, value per unit of time
    float outTangent = 0.0f;  // slope leaving the key
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> keys);
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // Flat at both ends, smooth between.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float value);

    float Evaluate(float time) const;

    // Inserted in time order; -1 (and nothing added) when a key already has that time.
    int AddKey(const Keyframe& key);
    // Smooth key: its slope is that of the line through its neighbours (0 at an end).
    int AddKey(float time, float value);
    void RemoveKey(int index);  // ignored when out of range
    void SetKeys(std::vector<Keyframe> keys);

    const std::vector<Keyframe>& keys() const { return keys_; }
    int length() const { return static_cast<int>(keys_.size()); }
    const Keyframe& operator[](int index) const { return keys_[index]; }

private:
    std::vector<Keyframe> keys_;  // sorted by time
};

} // namespace engine
