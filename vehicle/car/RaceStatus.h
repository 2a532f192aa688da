#pragma once
// Vehicle code asks "is a race on?" here rather than of the race, so the car compiles
// without race headers: the race scene's controller answers while it lives (it takes
// the role when it wakes and gives it up when it goes). With no one answering, no race
// is on. Main thread only.
namespace KRT {

class RaceStatus {
public:
    static bool RaceOn() { return answering_ && answering_->isRace(); }

    virtual bool isRace() const = 0;

protected:
    RaceStatus() = default;
    RaceStatus(const RaceStatus&) = delete;
    RaceStatus& operator=(const RaceStatus&) = delete;
    ~RaceStatus() {
        if (answering_ == this) answering_ = nullptr;
    }
    void AnswerRaceStatus() { answering_ = this; }

private:
    static inline RaceStatus* answering_ = nullptr;
};

} // namespace KRT
