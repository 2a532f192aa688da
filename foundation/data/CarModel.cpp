/*
 * Works out a car's four stats and changes its upgrades, ownership and equipped bonuses. A stat
 * read finds its upgrade line by name, takes that line's value and scales it by the percentage
 * held in carExtraPowerList, which ApplyEquippedItemBonus fills. The bonus must therefore be
 * applied again after an equipped id changes, or the stats go on using the old one.
 */
#include "foundation/data/CarModel.h"

#include "engine/core/Log.h"
#include "foundation/data/BodyKitData.h"
#include "foundation/data/GameConfig.h"
#include "foundation/data/RimData.h"
#include "foundation/data/WheelData.h"

// The result points into the upgrade vector, so it must not be kept across a change to that
// vector.
const UpgradeItem* CarModel::FindUpgrade(std::string_view lineName) const {
    for (const auto& line : upgrade)
        if (line.name == lineName) return &line;
    return nullptr;
}

UpgradeItem* CarModel::FindUpgrade(std::string_view lineName) {
    // Casting const away is sound here because this overload runs on a non-const car.
    return const_cast<UpgradeItem*>(static_cast<const CarModel*>(this)->FindUpgrade(lineName));
}

float CarModel::Stat(const GameConfig& config, std::string_view lineName, float bonusPercent) {
    UpgradeItem* line = FindUpgrade(lineName);
    if (!line) {
        engine::Log::Error("[CarModel] car " + std::to_string(carId) + " has no upgrade line \"" +
                           std::string(lineName) + "\"");
        return 0;
    }
    // A bonus of 10 gives a factor of 1.1, and 0 leaves the line's value as it is.
    return line->GetcurentValue(config.upgradeScaleValue) * (bonusPercent / 100.0f + 1.0f);
}

float CarModel::maxSpeed(const GameConfig& config) { return Stat(config, kMaxSpeedLine, carExtraPowerList.maxSpeed); }
float CarModel::acceleration(const GameConfig& config) {
    return Stat(config, kAccelLine, carExtraPowerList.acceleration);
}
float CarModel::handling(const GameConfig& config) { return Stat(config, kHandlingLine, carExtraPowerList.handling); }
float CarModel::nitro(const GameConfig& config) { return Stat(config, kNitroLine, carExtraPowerList.nitro); }

void CarModel::ProcessUpgradeItem(std::string_view _itemName) {
    if (UpgradeItem* line = FindUpgrade(_itemName)) ++line->level;
}

// A level above the maximum also counts as full.
bool CarModel::isUpgradeMax() const {
    for (const auto& line : upgrade)
        if (line.level < line.maxLevel) return false;
    return true;
}

// Marks just the entries already in the lists, so the lists must have been filled beforehand;
// rental state is not touched.
void CarModel::UnlockAll() {
    isOwner = true;
    auto own = [](auto& list) {
        for (auto& entry : list) entry.isOwner = true;
    };
    own(color);
    own(wheel);
    own(plate);
    own(bodyKit);
    own(rim);
}

namespace {

template <class Catalogue, class List>
void ApplyKindBonus(CarExtraPower& bonus, const Catalogue& catalogue, const List& items, int equippedId) {
    // The catalogue's own power type switches the whole kind off, whatever its items say.
    if (catalogue.powerType == ExtraPowerType::None) return;
    for (const auto& item : items) {
        if (item.itemId != equippedId) continue;
        if (item.powerType != ExtraPowerType::None) bonus.UpdateValue(item.powerType, item.extraPower);
        // Item ids are taken as unique, so the search ends at the first match. An id that no item
        // carries changes nothing.
        return;
    }
}

} // namespace

void CarModel::ApplyEquippedItemBonus(const WheelData& tyres, const BodyKitData& bodyKits, const RimData& rims) {
    ApplyKindBonus(carExtraPowerList, tyres, tyres.listWheels, currentWheelIndex);
    ApplyKindBonus(carExtraPowerList, bodyKits, bodyKits.listBody, currentBodykitIndex);
    ApplyKindBonus(carExtraPowerList, rims, rims.listRims, currentRimIndex);
}

// The item lists, equipped ids and bonuses are not mapped, so reading the catalogue leaves them
// alone; DataManager sets them from defaults and the save.
void CarModel::Fields(engine::JsonFields<CarModel>& f) {
    f("name", &CarModel::name)("carId", &CarModel::carId)("isOwner", &CarModel::isOwner)
     ("unlockType", &CarModel::unlockType)("unlockPrice", &CarModel::unlockPrice)("carRace", &CarModel::carRace)
     ("carGarage", &CarModel::carGarage)("carAI", &CarModel::carAI)("CarThumbFull", &CarModel::CarThumbFull)
     ("canUseSpoiler", &CarModel::canUseSpoiler)("canUseWheel", &CarModel::canUseWheel)
     ("itemPricesList", &CarModel::itemPricesList)("carClass", &CarModel::carClass)("star", &CarModel::star)
     ("_defaultColorID", &CarModel::_defaultColorID)("adsCount", &CarModel::adsCount)
     ("isRented", &CarModel::isRented)("rentCount", &CarModel::rentCount)("Speedscale", &CarModel::Speedscale)
     ("Accelscale", &CarModel::Accelscale)("handlingscale", &CarModel::handlingscale)
     ("nitroScale", &CarModel::nitroScale)("upgrade", &CarModel::upgrade);
}
