#pragma once
// One car of the catalogue with the player's state of it: ownership and rental, the
// items it owns and wears, its upgrade lines. The data hub keeps the working copy; the
// save merges into it by id (CarData::UpdateFromSaveData) and is rebuilt from it.
// Main thread.
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/JsonMap.h"
#include "foundation/data/EnumJson.h"
#include "foundation/data/BodyKitSaveData.h"
#include "foundation/data/CarClass.h"
#include "foundation/data/CarExtraPower.h"
#include "foundation/data/CarItemPrice.h"
#include "foundation/data/ColorSaveData.h"
#include "foundation/data/PlateSaveData.h"
#include "foundation/data/RimSaveData.h"
#include "foundation/data/UnlockType.h"
#include "foundation/data/UpgradeItem.h"
#include "foundation/data/WheelSaveData.h"

class GameConfig;
struct WheelData;
struct BodyKitData;
struct RimData;

class CarModel {
public:
    // The upgrade lines every car carries, by stat.
    static constexpr std::string_view kMaxSpeedLine = "max_speed";
    static constexpr std::string_view kAccelLine = "accel";
    static constexpr std::string_view kHandlingLine = "handling";
    static constexpr std::string_view kNitroLine = "nitro";

    std::string name;
    int carId = 0;             // 1-based position in the catalogue; key of the save records
    bool isOwner = false;
    UnlockType unlockType = UnlockType::Gold;
    int unlockPrice = 0;       // meaning by unlockType
    std::string carRace;       // template raced
    std::string carGarage;     // template shown in the garage
    std::string carAI;         // template of the rival; may be empty
    std::string CarThumbFull;  // resource path of the picture; loaded by the screen that shows it
    bool canUseSpoiler = true;
    bool canUseWheel = true;
    CarItemPrice itemPricesList;
    CarClass carClass = CarClass::A;
    int star = 0;              // out of five
    int _defaultColorID = 0;
    int adsCount = 0;          // rewarded ads watched toward a Reward unlock
    bool isRented = false;
    int rentCount = 0;         // races left on the rental
    float Speedscale = 0;      // the stat factors the upgrade lines were authored from
    float Accelscale = 0;
    float handlingscale = 0;
    float nitroScale = 0;
    std::vector<UpgradeItem> upgrade;
    std::vector<ColorSaveData> color;
    std::vector<WheelSaveData> wheel;
    std::vector<PlateSaveData> plate;
    std::vector<BodyKitSaveData> bodyKit;
    std::vector<RimSaveData> rim;
    int currentColorIndex = 0;  // equipped item ids; body kit 0 = none
    int currentWheelIndex = 0;
    int currentPlateIndex = 0;
    int currentBodykitIndex = 0;
    int currentRimIndex = 0;
    CarExtraPower carExtraPowerList;

    // The four stats: the line's value at its (clamped) level times the equipped bonus.
    // A car without the line logs an error and reports 0. Reading clamps a level above
    // the line's maximum and keeps the clamped level.
    float maxSpeed(const GameConfig& config);
    float acceleration(const GameConfig& config);
    float handling(const GameConfig& config);
    float nitro(const GameConfig& config);

    bool canUse() const { return isOwner || isRented; }

    // One more level on the first line of that name; unbounded here (the stats clamp,
    // the garage stops at the maximum).
    void ProcessUpgradeItem(std::string_view _itemName);
    // Every line at its maximum (true without lines).
    bool isUpgradeMax() const;
    // Owns the car and every item of its lists.
    void UnlockAll();

    // The bonus of the equipped tyre, body kit and rim, in that order, for each kind whose
    // catalogue raises a stat. Nothing is cleared first: a stat no equipped item sets keeps
    // its value. Run by the data hub whenever the car becomes current.
    void ApplyEquippedItemBonus(const WheelData& tyres, const BodyKitData& bodyKits, const RimData& rims);

    // The first line of that name, or null.
    UpgradeItem* FindUpgrade(std::string_view lineName);
    const UpgradeItem* FindUpgrade(std::string_view lineName) const;

    static void Fields(engine::JsonFields<CarModel>& f);

private:
    float Stat(const GameConfig& config, std::string_view lineName, float bonusPercent);
};

namespace engine::jsonmap {

// Upgrade lines as the catalogue writes them.
template <>
struct Codec<UpgradeItem> {
    template <class J>
    static bool Read(const J& v, UpgradeItem& out, Context& ctx) {
        if (!v.is_object()) {
            Report(ctx, "expected an object, got " + Describe(v));
            return false;
        }
        auto field = [&](const char* key, auto& member) {
            auto it = v.find(key);
            if (it == v.end()) return;
            PathScope scope(ctx, std::string(".") + key);
            Codec<std::remove_reference_t<decltype(member)>>::Read(*it, member, ctx);
        };
        field("name", out.name);
        field("id", out.id);
        field("level", out.level);
        field("maxLevel", out.maxLevel);
        field("valueBase", out.valueBase);
        return true;
    }
    static nlohmann::ordered_json Write(const UpgradeItem& u, Context& ctx) {
        return {{"name", u.name},
                {"id", u.id},
                {"level", u.level},
                {"maxLevel", u.maxLevel},
                {"valueBase", Codec<float>::Write(u.valueBase, ctx)}};
    }
};

} // namespace engine::jsonmap
