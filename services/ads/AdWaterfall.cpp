/*
 * Picks which unit id to request next and sends the request; Tiers holds references, so changes
 * made here land in the unit's own fields.
 */
#include "services/ads/AdWaterfall.h"

#include "services/ads/AdsUnitIds.h"

namespace Pelko::AdWaterfall {

std::optional<std::string> NextId(Tiers t, bool reset) {
    if (reset) t.retry = 0;
    int n = static_cast<int>(t.ids.size());
    if (t.retry < 0 || t.retry >= n) return std::nullopt;
    // With three ids and a cappingTime of 30, three failures block requests until more than 30 s
    // after the last one. A refusal leaves timeLoad alone, so asking again does not lengthen the
    // wait.
    if (t.cappingFail && t.failCount >= n) {
        if (engine::Clock::MonotonicSeconds() - t.timeLoad > t.cappingTime) t.failCount = 0;
        else return std::nullopt;
    }
    t.timeLoad = engine::Clock::MonotonicSeconds();
    return t.ids[static_cast<size_t>(t.retry)];
}

bool NextTier(Tiers t) {
    ++t.failCount;
    if (t.retry >= static_cast<int>(t.ids.size()) - 1) return false;
    ++t.retry;
    return true;
}

void Request(sdk::ads::AdFormat format, const std::string& id, LoadAnswer onLoaded) {
    sdk::ads::FullScreenAd::Load(format, AdsUnitIds::Trim(id), {}, [onLoaded = std::move(onLoaded)](auto ad, auto error) {
        AdsBinding::OnMain([onLoaded, ad, error] { onLoaded(ad, error); });
    });
}

} // namespace Pelko::AdWaterfall
