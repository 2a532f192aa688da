/*
 * Gives each reason for a rewarded ad a fixed number and pairs it with its text, which
 * EnumNameTable hands out in the form EnumNames.h defines.
 */
#pragma once
// Why a rewarded ad is asked for; the screen that asked acts on its own reasons only.
#include "foundation/data/EnumNames.h"

namespace Pelko {

enum class ADTYPE : int {
    None = 0, X3Gold = 1, BuyNitroIngame = 2, BuyNitroGarage = 3, GiftReward = 4, MoreTime = 5, MoreSpeed = 6,
    MoreNitro = 7, ReviveCrash = 8, ClaimCarGara = 9, Spin = 10, ReviveTimeUp = 11, RentCarGarage = 12,
    RentCarSuggestion = 13, ShopAdsReward = 14, SkipEventTimerGara = 15, SkipEventTimerOnLose = 16, ClaimGiftBox = 17
};

// The unnamed argument's value is not used; its type alone selects this overload. A reason added
// to the enum needs its own row here too, while std::to_array works out the new length by itself.
constexpr auto EnumNameTable(ADTYPE) {
    using E = ADTYPE;
    return std::to_array<EnumName<E>>(
        {{E::None, "None"}, {E::X3Gold, "X3Gold"}, {E::BuyNitroIngame, "BuyNitroIngame"},
         {E::BuyNitroGarage, "BuyNitroGarage"}, {E::GiftReward, "GiftReward"}, {E::MoreTime, "MoreTime"},
         {E::MoreSpeed, "MoreSpeed"}, {E::MoreNitro, "MoreNitro"}, {E::ReviveCrash, "ReviveCrash"},
         {E::ClaimCarGara, "ClaimCarGara"}, {E::Spin, "Spin"}, {E::ReviveTimeUp, "ReviveTimeUp"},
         {E::RentCarGarage, "RentCarGarage"}, {E::RentCarSuggestion, "RentCarSuggestion"},
         {E::ShopAdsReward, "ShopAdsReward"}, {E::SkipEventTimerGara, "SkipEventTimerGara"},
         {E::SkipEventTimerOnLose, "SkipEventTimerOnLose"}, {E::ClaimGiftBox, "ClaimGiftBox"}});
}

} // namespace Pelko
